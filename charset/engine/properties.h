// The classes of a character.
#pragma once

#include "charset/engine/session.h"

namespace brevon::charset {

inline constexpr uint16_t kLetter = kUpperCase | kLowerCase;
inline constexpr uint16_t kAlphanumeric = kLetter | kDigit;

/// Whether the unit at `text`, taken by itself, has any of these `Property` bits.
bool HasProperty(const Session& session, Text text, uint16_t properties);

}  // namespace brevon::charset
