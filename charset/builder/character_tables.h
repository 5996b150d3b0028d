// The tables that say something about single characters.
#pragma once

#include "charset/builder/encodings.h"
#include "charset/builder/unicode_data.h"

namespace brevon::charset {

/// The upper-case, lower-case, strip-accents and property tables of Unicode or of a single-byte
/// code page.
std::vector<Bytes> CharacterTables(const Encoding& encoding, const UnicodeData& data);

/// A letter and an accent key in either order, or a character and a combining mark.
Bytes ComposeTable(const UnicodeData& data);

/// Made from its own source alone, since stored indexes depend on every weight.
Bytes CollationTable();

}  // namespace brevon::charset
