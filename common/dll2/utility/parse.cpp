#include "common/parse.h"

#include <cstring>

#include "platform/module.h"
#include "platform/text.h"

namespace {

template <typename T>
const char* ReadNumber(const char* text, T* value) {
  uint32_t number = 0;
  for (text = SKIPWHITESPACE(text); *text >= '0' && *text <= '9'; ++text) {
    number = number * 10 + (*text - '0');
  }
  if (value) *value = static_cast<T>(number);
  return text;
}

const char* ReadField(const char* text, bool in_quotes, char* field) {
  const size_t length = std::strcspn(text, in_quotes ? "\"" : ",");
  if (field) *std::copy_n(text, length, field) = '\0';
  return text + length;
}

const char* Convert(char letter, const char* text, bool in_quotes, ArgList& outputs) {
  switch (brevon::ToLower(letter)) {
    case 's':
      return ReadField(text, in_quotes, outputs.Next().Pointer<char*>());
    case 'b':
      return ReadNumber(text, outputs.Next().Pointer<uint8_t*>());
    case 'd':
      return ReadNumber(text, outputs.Next().Pointer<int16_t*>());
    case 'l':
      return ReadNumber(text, outputs.Next().Pointer<int32_t*>());
    default:
      return text;
  }
}

/// Where a numeral goes when the caller gives no buffer.
struct Numeral {
  static constexpr size_t kLongest = 127;
  char letters[kLongest + 1];
};

}  // namespace

const char* ATOI(const char* text, int16_t* value) { return ReadNumber(text, value); }
const char* ATOUI(const char* text, uint16_t* value) { return ReadNumber(text, value); }
const char* ATOL(const char* text, int32_t* value) { return ReadNumber(text, value); }
const char* ATODW(const char* text, uint32_t* value) { return ReadNumber(text, value); }
const char* ATOB(const char* text, uint8_t* value) { return ReadNumber(text, value); }

const char* _ARGSCAN(const char* text, BOOL* matched, const char* format, ArgList outputs) {
  bool in_quotes = false;
  bool agrees = true;
  for (text = SKIPWHITESPACE(text); agrees && *format && *text;) {
    const char wanted = *format++;
    if (ISWHITESPACE(wanted)) {
      text = SKIPWHITESPACE(text);
    } else if (wanted == '%') {
      if (*format == 'f') ++format;
      if (*format) text = Convert(*format++, text, in_quotes, outputs);
    } else if (wanted == *text) {
      in_quotes ^= *text++ == '"';
    } else {
      agrees = false;
    }
  }
  if (matched) *matched = agrees;
  return text;
}

const char* SKIPWHITESPACE(const char* text) { return text + std::strspn(text, " \t"); }

BOOL ISWHITESPACE(uint16_t character) {
  return LOBYTE(character) == ' ' || LOBYTE(character) == '\t';
}

BOOL ISCRLF(uint16_t character) { return LOBYTE(character) == '\r' || LOBYTE(character) == '\n'; }

char* STRIPTRAILINGSPACES(char* text) {
  for (size_t end = std::strlen(text); end > 0 && text[end - 1] == ' '; --end) text[end - 1] = '\0';
  return text;
}

char* ONELINE(char* text, uint16_t count) {
  char* const limit = text + strnlen(text, count);
  char* const end = std::find_if(text, limit, ISCRLF);
  if (end != limit) end[1] = '\0';
  *end = '\0';
  return text;
}

char* DTOROMAN(uint32_t value, BOOL upper_case, char* buffer, uint16_t size) {
  constexpr std::pair<uint32_t, std::string_view> kSigns[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  if (!buffer) {
    buffer = brevon::LibraryData<Numeral>().letters;
    size = Numeral::kLongest;
  }
  std::string numeral;
  for (const auto& [worth, letters] : kSigns) {
    for (; value >= worth && numeral.size() < size; value -= worth) numeral += letters;
  }
  brevon::CopyText({buffer, size + size_t{1}}, numeral);
  return upper_case ? AnsiUpper(buffer) : buffer;
}
