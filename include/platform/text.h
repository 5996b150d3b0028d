// Text in the system's code page, 1252: formatting, comparison, case, and fixed buffers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/args.h"

namespace brevon {

/// The most characters that one formatting call produces.
inline constexpr size_t kMaxFormatted = 1024;

/// Formats by the rules of `wsprintf`: the conversions d, i, u, x, X, c and s, with the flags -, #
/// and 0, a width and a precision. A number has 16 bits unless the conversion has the prefix l.
BRV_VISIBLE std::string Format(std::string_view format, ArgList args);
template <Argument... T>
std::string Format(std::string_view format, const T&... args) {
  return Format(format, ArgList(PackArgs(args...)));
}

/// Copies as much of `text` as fits before a NUL. Returns the number of characters stored.
inline size_t CopyText(std::span<char> buffer, std::string_view text) {
  if (buffer.empty()) return 0;
  const size_t length = std::min(text.size(), buffer.size() - 1);
  if (length > 0) std::memmove(buffer.data(), text.data(), length);
  buffer[length] = '\0';
  return length;
}

/// Copies all of `text` and a NUL, or nothing: for paths and names, which must never be cut.
[[nodiscard]] inline bool CopyWholeText(std::span<char> buffer, std::string_view text) {
  return text.size() < buffer.size() && CopyText(buffer, text) == text.size();
}

/// A caller's buffer and its size, as they arrive at an export; empty when null or not positive.
inline std::span<char> TextBuffer(char* buffer, int size) {
  return {buffer, buffer && size > 0 ? static_cast<size_t>(size) : 0};
}

/// The text in a fixed buffer, which need not end in a NUL when it is full.
inline std::string_view TextIn(std::span<const char> buffer) {
  return {buffer.data(), buffer.empty() ? 0 : strnlen(buffer.data(), buffer.size())};
}

/// A caller's text, with null as "".
constexpr std::string_view TextOrEmpty(const char* text) { return text ? text : ""; }

/// A UTF-8 continuation byte is 10xxxxxx: the tag bits, and the tag they hold.
inline constexpr uint8_t kUtf8ContinuationTagBits = 0xC0;
inline constexpr uint8_t kUtf8ContinuationTag = 0x80;

/// True for a byte that continues a UTF-8 character rather than starting one.
constexpr bool IsUtf8Continuation(char c) {
  return (static_cast<uint8_t>(c) & kUtf8ContinuationTagBits) == kUtf8ContinuationTag;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// Without the blanks, tabs and line ends at either end.
constexpr std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kSpace), text.size()));
  return text.substr(0, text.find_last_not_of(kSpace) + 1);
}

BRV_VISIBLE char ToUpper(char c);
BRV_VISIBLE char ToLower(char c);
BRV_VISIBLE std::string ToUpper(std::string_view text);
BRV_VISIBLE std::string ToLower(std::string_view text);
BRV_VISIBLE bool EqualIgnoringCase(std::string_view a, std::string_view b);

/// The Unicode character that a byte of code page 1252 stands for.
BRV_VISIBLE char16_t AnsiToUnicode(char c);

/// Between code page 1252 and the UTF-8 of the world outside. What 1252 lacks becomes "?".
BRV_VISIBLE std::string AnsiToUtf8(std::string_view text);
BRV_VISIBLE std::string Utf8ToAnsi(std::string_view text);

}  // namespace brevon

/// `brevon::Format` into a buffer, cut to fit. Returns the number of characters stored.
inline int16_t wvsprintf(std::span<char> buffer, const char* format, ArgList args) {
  return static_cast<int16_t>(brevon::CopyText(buffer, brevon::Format(format, args)));
}
template <brevon::Argument... T>
int16_t wsprintf(std::span<char> buffer, const char* format, const T&... args) {
  return wvsprintf(buffer, format, brevon::PackArgs(args...));
}

/// Dictionary order: -1, 0 or 1. Letters decide first, then accents, then case (lower first).
BRV_EXPORT int16_t lstrcmp(const char* a, const char* b);
/// The same order without regard to case.
BRV_EXPORT int16_t lstrcmpi(const char* a, const char* b);

/// Change case in place and return `text`. Only bytes that change are written.
BRV_EXPORT char* AnsiUpper(char* text);
BRV_EXPORT char* AnsiLower(char* text);

/// The classes of a character of code page 1252, accented letters included.
BRV_EXPORT BOOL IsCharAlpha(char c);
BRV_EXPORT BOOL IsCharAlphaNumeric(char c);
BRV_EXPORT BOOL IsCharUpper(char c);
BRV_EXPORT BOOL IsCharLower(char c);

/// Code page 1252 has no lead bytes.
constexpr BOOL IsDBCSLeadByte(char) { return false; }

/// Translates from code page 437; the two texts may be the same.
BRV_EXPORT void OemToAnsi(const char* oem, char* ansi);
