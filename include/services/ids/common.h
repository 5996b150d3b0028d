// The ids of the common library's strings and dialogs in QWRES.
#pragma once

#include <cstdint>

namespace brevon::ids {

// These take the least and the greatest value that is allowed.
inline constexpr uint16_t kWholeNumberRange = 20000;
inline constexpr uint16_t kNumberRange = 21000;
inline constexpr uint16_t kDateRange = 22000;
inline constexpr uint16_t kTimeRange = 23000;

inline constexpr uint16_t kFindProgramTitle = 27330;
inline constexpr uint16_t kProgramFilter = 30110;  ///< Its last character is its separator.

inline constexpr char kSimpleStatusDialog[] = "SIMPLESTATUS";
inline constexpr char kCancelStatusDialog[] = "CANCELSTATUS";
inline constexpr uint16_t kStatusText = 100;
inline constexpr uint16_t kStatusGauge = 101;

}  // namespace brevon::ids
