// The ids of the database's strings in QWRES.
#pragma once

#include <cstdint>

namespace brevon::ids {

/// The help file of the database's dialogs.
inline constexpr uint16_t kDatabaseHelpFile = 21;
inline constexpr uint16_t kEveryoneElse =
    500;  ///< The row of the access list for the default level.
inline constexpr uint16_t kFilterRemoved = 1523;
inline constexpr uint16_t kCloseButton = 1702;  ///< Cancel, once there is nothing left to cancel.
inline constexpr uint16_t kPasswordsDiffer = 8051;
inline constexpr uint16_t kAccessListChanged = 8070;
inline constexpr uint16_t kNoLockFile = 8071;  ///< The lock file's path, the database's name.
inline constexpr uint16_t kPasswordSet = 8072;
inline constexpr uint16_t kAccessListNeedsOwner = 8073;

// The alerts about a busy lock, by the range that is in the way. Each takes the database's name.
inline constexpr uint16_t kReadLockGate = 15000;
inline constexpr uint16_t kReadLockWriter = 15001;
inline constexpr uint16_t kReadLockSlots = 15002;
inline constexpr uint16_t kWriteLockGate = 15003;
inline constexpr uint16_t kWriteLockReaders = 15004;
inline constexpr uint16_t kWriteLockPending = 15005;
inline constexpr uint16_t kWriteLockWriter = 15006;

// The database's dialogs. Their help contexts lie in the help file above.
inline constexpr char kAccessListDialog[] = "ACLMAINTAIN";
inline constexpr char kPasswordDialog[] = "PASSWORD";
inline constexpr char kVerifyPasswordDialog[] = "VERIFYPASSWORD";
inline constexpr char kLegacyPasswordDialog[] = "TALVERNPASSWORD";
inline constexpr char kNoPasswordDialog[] = "ACLNOPASSWORD";
inline constexpr uint32_t kAccessListHelp = 460;
inline constexpr uint32_t kPasswordHelp = 620;

/// The controls of the access list's dialog.
namespace access_list {
inline constexpr uint16_t kNamesButton = 20;  ///< Opens the directory's name picker.
inline constexpr uint16_t kAdd = 21;
inline constexpr uint16_t kChange = 23;
inline constexpr uint16_t kDelete = 24;
inline constexpr uint16_t kList = 104;  ///< Item data: the entry's offset; 0 for the default row.
inline constexpr uint16_t kName = 105;
/// Radio buttons for the levels from 5 down to 0, in this order.
inline constexpr uint16_t kOwnerLevel = 106;
inline constexpr uint16_t kNoLevel = 111;
inline constexpr uint16_t kPassword = 113;
/// With the first control that has no id, it marks where the name picker goes.
inline constexpr uint16_t kPickerArea = 140;
}  // namespace access_list

/// The text that the password dialogs ask for.
inline constexpr uint16_t kPasswordText = 101;

// The warning about a network file without a password.
inline constexpr uint16_t kSetPasswordButton = 110;
inline constexpr uint16_t kDoNotWarnBox = 111;

}  // namespace brevon::ids
