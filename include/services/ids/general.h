// The ids of the strings in QWRES that belong to no single library.
#pragma once

#include <cstdint>

namespace brevon::ids {

inline constexpr uint16_t kCaption = 1;
inline constexpr uint16_t kPrivateProfile = 9;
inline constexpr uint16_t kSharedProfile = 35;
inline constexpr uint16_t kSiteOpen = 36;  ///< The site's directory.

// The services number their strings from 40000.
inline constexpr uint16_t kNetworkError = 40000;    ///< The file.
inline constexpr uint16_t kDirectoryError = 40100;  ///< The error, its detail.

}  // namespace brevon::ids
