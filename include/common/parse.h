// QWDLL2: reading numbers and fields from text, and small things done to text.
#pragma once

#include "platform/args.h"

// Each skips blanks and tabs and reads digits, without a sign, into a value that wraps at its
// width; no digits give 0. It returns the position after the digits.
BRV_EXPORT const char* ATOI(const char* text, int16_t* value);
BRV_EXPORT const char* ATOUI(const char* text, uint16_t* value);
BRV_EXPORT const char* ATOL(const char* text, int32_t* value);
BRV_EXPORT const char* ATODW(const char* text, uint32_t* value);
BRV_EXPORT const char* ATOB(const char* text, uint8_t* value);

/// Reads `text` by `format` until either ends, and returns the position reached. `matched`, when
/// given, receives 0 if the text contradicts the format, else 1. In the format:
///
///     a blank or tab   skips blanks and tabs
///     %b %d %l         read a number into the next pointer, of 8, 16 or 32 bits; "%fd" is "%d"
///     %s               copies up to a comma, or within quotes up to the quote, into the next
///                      pointer, which must have room for the rest of the text
///     anything else    must be there
BRV_EXPORT const char* _ARGSCAN(const char* text, BOOL* matched, const char* format,
                                ArgList outputs);
template <typename... T>
const char* _ARGSCAN(const char* text, BOOL* matched, const char* format, T*... outputs) {
  return _ARGSCAN(text, matched, format, ArgList(brevon::PackArgs(outputs...)));
}

/// The first character that is neither a blank nor a tab.
BRV_EXPORT const char* SKIPWHITESPACE(const char* text);

// Only the low byte counts.
BRV_EXPORT BOOL ISWHITESPACE(uint16_t character);
BRV_EXPORT BOOL ISCRLF(uint16_t character);

/// Overwrites the blanks (not tabs) at the end with NULs. Returns `text`.
BRV_EXPORT char* STRIPTRAILINGSPACES(char* text);

/// Cuts the text at its first line break, or else after `count` characters. Returns `text`.
BRV_EXPORT char* ONELINE(char* text, uint16_t count);

/// The first `size` letters of a roman numeral, in `buffer` of `size` + 1 bytes. Without a buffer,
/// up to 127 letters in one of the library's, valid until the next call.
BRV_EXPORT char* DTOROMAN(uint32_t value, BOOL upper_case, char* buffer, uint16_t size);
