/*
 * Tests a single character for property bits, using fixed rules for ASCII and the session's
 * property table for everything else.
 */
#include "charset/engine/properties.h"

namespace brevon::charset {
namespace {

// Bits combine: 'F' is an upper-case letter and a hex digit, 'G' only a letter, and tab to
// carriage return are both control and space. 0x7F lies past '~' and counts as control.
constexpr uint16_t AsciiProperties(char16_t unit) {
  if (unit >= '0' && unit <= '9') return kDigit | kHexDigit;
  if (unit >= 'A' && unit <= 'Z') return kUpperCase | (unit <= 'F' ? kHexDigit : 0);
  if (unit >= 'a' && unit <= 'z') return kLowerCase | (unit <= 'f' ? kHexDigit : 0);
  if (unit >= '\t' && unit <= '\r') return kControl | kSpace;
  if (unit == ' ') return kSpace;
  return unit < ' ' || unit > '~' ? kControl : kPunctuation;
}

}  // namespace

bool HasProperty(const Session& session, Text text, uint16_t properties) {
  const char16_t unit = *text;
  if (IsAscii(unit)) return (AsciiProperties(unit) & properties) != 0;
  // The caller may have given a lone unit, so nothing after it is read.
  const Character character{.bytes = {text.address(), text.width()},
                            .key = uint32_t{session.optimisation_group()} << 8 | unit};
  return (session.Find(TableClass::kProperty, character, sizeof properties).value() & properties) !=
         0;
}

}  // namespace brevon::charset
