// The ids of the database's strings in QWRES.
#pragma once

#include <cstdint>

namespace brevon::ids {

inline constexpr uint16_t kFilterRemoved = 1523;
inline constexpr uint16_t kPasswordsDiffer = 8051;
inline constexpr uint16_t kLegacyPassword = 8060;  ///< The text of the 1.x file's password prompt.
inline constexpr uint16_t kNoLockFile = 8071;      ///< The lock file's path, the database's name.
inline constexpr uint16_t kPasswordSet = 8072;

// The alerts about a busy lock, by the range that is in the way. Each takes the database's name.
inline constexpr uint16_t kReadLockGate = 15000;
inline constexpr uint16_t kReadLockWriter = 15001;
inline constexpr uint16_t kReadLockSlots = 15002;
inline constexpr uint16_t kWriteLockGate = 15003;
inline constexpr uint16_t kWriteLockReaders = 15004;
inline constexpr uint16_t kWriteLockPending = 15005;
inline constexpr uint16_t kWriteLockWriter = 15006;

}  // namespace brevon::ids
