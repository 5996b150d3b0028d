// Taking one character off a string, in whatever character set.
#pragma once

#include "charset/engine/session.h"

namespace brevon::charset {

/// The character at `text`, which must not be the terminator. It takes at least one unit and never
/// the terminator; one that the terminator cuts short has no target. `remaining` is the number of
/// characters that may still be read.
Character ReadCharacter(const Session& session, const uint8_t* text, size_t remaining = kUnlimited);

/// Whether each unit is a character by itself, and is its own key.
bool ReadsUnitByUnit(const Session& session);

/// A Unicode character together with the unit after it, which must not be the terminator.
Character WithNextUnit(const Character& character);

/// The size in bytes of a character of a double-byte group that starts with `byte`.
size_t SizeInGroup(const Session& session, uint8_t group, uint8_t byte);

}  // namespace brevon::charset
