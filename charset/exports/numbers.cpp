/*
 * Reads numbers from strings with the C library. `Narrow` first turns the text into bytes, one for
 * each unit, and the exports parse those. Text without a number gives 0 and still `KQSTR_OK`; a
 * failure means that a required pointer is null.
 */
#include "charset/numbers.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include "charset/engine/session.h"

using namespace brevon;
using namespace brevon::charset;

namespace {

constexpr size_t kMaxNarrowed = 255;
constexpr int16_t kMaxBase = 36;

/// The text as bytes for the C library: all of a byte string, or the ASCII that a Unicode string
/// starts with. `separator` becomes the C library's decimal point.
std::string Narrow(Text text, char16_t separator = 0) {
  const bool is_wide = text.width() > 1;
  // A unit of a byte string is one byte, so a separator with a high byte could not match it.
  if (!is_wide) separator = LOBYTE(separator);
  std::string bytes;
  for (; *text != 0 && !(is_wide && bytes.size() == kMaxNarrowed); ++text) {
    if (is_wide && !IsAscii(*text) && *text != separator) break;
    // With "," as the separator and "." as the locale's point, "3,14" becomes "3.14". The default
    // separator of 0 matches nothing, as the loop ends at a zero.
    bytes += *text == separator ? *std::localeconv()->decimal_point : static_cast<char>(*text);
  }
  return bytes;
}

// The number is read in 64 bits and then cut to the size of `Integer`: "65537" read as an
// `int16_t` is 1.
template <typename Integer>
kqtSTATUS ReadDecimal(const Session* session, const void* text, Integer* value) {
  if (!AllGiven(session, text, value)) return KQSTR_ERR_FAIL;
  *value = static_cast<Integer>(std::strtoll(Narrow(session->At(text)).c_str(), nullptr, 10));
  return KQSTR_OK;
}

}  // namespace

kqtSTATUS KQSTRATOI(kqtSTRHStr session, const void* text, int16_t* value) {
  return ReadDecimal(session, text, value);
}

kqtSTATUS KQSTRATOL(kqtSTRHStr session, const void* text, int32_t* value) {
  return ReadDecimal(session, text, value);
}

kqtSTATUS KQSTRATOF(kqtSTRHStr session, const void* text, double* value,
                    const char16_t* separator) {
  if (!AllGiven(session, text, value, separator)) return KQSTR_ERR_FAIL;
  *value = std::strtod(Narrow(session->At(text), *separator).c_str(), nullptr);
  return KQSTR_OK;
}

kqtSTATUS KQSTRSTRTOUL(kqtSTRHStr session, const void* text, const void** end, int16_t base,
                       uint32_t* value) {
  if (!AllGiven(session, text, value)) return KQSTR_ERR_FAIL;
  std::string digits = Narrow(session->At(text));
  if (session->is_unicode()) {
    // A Unicode string is cut at the first unit that is no hexadecimal digit, so a sign, a leading
    // blank or the "x" of "0x" ends it. The `min` covers `npos`, when there is nothing to cut.
    digits.resize(std::min(digits.size(), digits.find_first_not_of("0123456789ABCDEFabcdef")));
  }
  // Starts at the first digit, so a base that is refused reports that nothing was read.
  char* rest = digits.data();
  const bool is_base = base == 0 || (base >= 2 && base <= kMaxBase);
  const int64_t number = is_base ? std::strtoll(digits.data(), &rest, base) : 0;
  // Negative numbers wrap, so "-1" in a byte string gives 0xFFFFFFFF. A number beyond either
  // bound, such as "4294967296", gives `UINT32_MAX`.
  const bool fits = number >= -int64_t{UINT32_MAX} && number <= UINT32_MAX;
  *value = fits ? static_cast<uint32_t>(number) : UINT32_MAX;
  // An offset in bytes serves as one in units because `Narrow` writes one byte for each unit.
  if (end) *end = (session->At(text) + (rest - digits.data())).address();
  return KQSTR_OK;
}
