// The ids of the event pump's strings in QWRES.
#pragma once

#include <cstdint>

namespace brevon::ids {

/// The caption of the error that a failed paint shows.
inline constexpr uint16_t kPaintFailed = 13999;

}  // namespace brevon::ids
