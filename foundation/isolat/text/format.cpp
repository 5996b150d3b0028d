/*
 * Formats text into a caller's buffer of limited size. One path formats directly; the other first
 * rewrites references such as `@2%` into plain conversions, puts the arguments in the order in
 * which they are named, and then joins the first path.
 */
#include "foundation/format.h"

#include <vector>

using namespace brevon;

namespace {

/// Whether `text` begins with "@n%", where n is 1 to 9.
bool BeginsWithReference(std::string_view text) {
  return text.size() >= 3 && text[0] == '@' && IsDigit(text[1]) && text[1] != '0' && text[2] == '%';
}

}  // namespace

int16_t OSCVSPRINTF(char* text, int16_t maximum, const char* format, ArgList args) {
  const std::string formatted = Format(TextOrEmpty(format), args);
  return static_cast<int16_t>(CopyText(TextBuffer(text, maximum + 1), formatted));
}

int16_t OSRVSPRINTF(char* text, int16_t maximum, const char* format, ArgList args) {
  std::string plain;
  std::vector<Arg> reordered;
  for (std::string_view rest = TextOrEmpty(format); !rest.empty(); rest.remove_prefix(1)) {
    if (BeginsWithReference(rest)) {
      reordered.push_back(args[rest[1] - '1']);
      // Two characters go and the % stays to be copied: `@2%s @1%s` becomes `%s %s`, with the
      // second argument first.
      rest.remove_prefix(2);
    }
    plain += rest.front();
  }
  // Once there is a reference, only the referenced arguments are passed on, so a plain conversion
  // beside it draws from that list too.
  return OSCVSPRINTF(text, maximum, plain.c_str(), reordered.empty() ? args : ArgList(reordered));
}

int16_t _OSCSPRINTF(char* text, int16_t maximum, const char* format, ArgList args) {
  return OSCVSPRINTF(text, maximum, format, args);
}

int16_t _OSRSPRINTF(char* text, int16_t maximum, const char* format, ArgList args) {
  return OSRVSPRINTF(text, maximum, format, args);
}
