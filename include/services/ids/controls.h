// The ids of the controls' strings in QWRES.
#pragma once

#include <cstdint>

namespace brevon::ids {

inline constexpr uint16_t kRangeDuration = 30;  ///< Hours, minutes.
inline constexpr uint16_t kColorStatusFace = 30151;
inline constexpr uint16_t kColorStatusLabel = 30160;

}  // namespace brevon::ids
