// Names and texts: 16-bit Unicode in the file, the site's code page at the exports.
// What fails here records `RV_Warning`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "charset/session.h"
#include "platform/bytes.h"

namespace brevon::portdb {

/// Opens the two sessions that all tasks share, unless they are open.
bool OpenTextSessions();
kqtSTRHStr UnicodeSession();
kqtSTRHStr CodePageSession();

/// The stored form of the first `max_characters` characters of `text`, which ends at any NUL.
std::optional<std::u16string> ToStoredText(std::string_view text,
                                           size_t max_characters = std::string_view::npos);
std::optional<std::string> FromStoredText(std::u16string_view text);

/// The text in `bytes`, up to its terminator or their end.
std::u16string LoadText(ByteView bytes);
/// Fills `bytes` with as much of `text` as fits before a terminator, and zeros.
void StoreText(ByteSpan bytes, std::u16string_view text);

enum class Case { kCounts, kIgnored };

/// Collates two terminated stored texts, which need no alignment: -1, 0 or 1.
std::optional<int> CompareText(const void* a, const void* b, Case letter_case);

}  // namespace brevon::portdb
