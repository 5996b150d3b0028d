/*
 * Builds a string from a format and an argument list. A byte format goes whole to `Format`; a
 * Unicode one is walked by `FormatUnicode`, which parses each conversion, pads strings and
 * characters itself and leaves the other types to `Format`. The result is complete before any of
 * it is copied to the output.
 */
#include "charset/format.h"

#include <string>

#include "charset/engine/session.h"

using namespace brevon;
using namespace brevon::charset;

namespace {

constexpr size_t kMaxWidth = 0xFFFF;

/// What follows a "%" in a Unicode format.
struct Conversion {
  // Gains one character for each unit that the parser takes, so its size is also the distance to
  // advance in the format.
  std::string spelling = "%";
  bool left_justified = false;
  size_t width = 0;
  size_t precision = kUnlimited;

  // Meaningful only once `ParseConversion` has succeeded, as the type is the last thing it takes.
  char type() const { return spelling.back(); }
};

/// Nothing when `format` does not start with a conversion.
std::optional<Conversion> ParseConversion(Text format) {
  Conversion conversion;
  const auto take = [&](std::string_view choices) {
    // The range check must come before the cast, which would turn a unit such as 0x0164 into 0x64,
    // a "d".
    if (!IsPlain(*format) || choices.find(static_cast<char>(*format)) == choices.npos) return false;
    conversion.spelling += static_cast<char>(*format);
    ++format;
    return true;
  };
  const auto take_number = [&] {
    size_t number = 0;
    while (take("0123456789")) {
      // Clamped at each digit, so a long number cannot overflow. Without digits the result is 0,
      // so "%.s" prints nothing of its string.
      number = std::min(number * 10 + (conversion.spelling.back() - '0'), kMaxWidth);
    }
    return number;
  };

  // At most one flag is taken. In "%-+5d" the "+" fits none of the later steps, so there is no
  // conversion and the "%" is copied as plain text.
  conversion.left_justified = take("-+ #") && conversion.spelling.back() == '-';
  conversion.width = take_number();
  if (take(".")) conversion.precision = take_number();
  take("lLh");
  return take("diuoxXfeEgGcspn") ? std::optional(conversion) : std::nullopt;
}

/// Without what the platform's formatter would print in place of the number.
std::string PlatformSpelling(std::string spelling) {
  // With the replacement below, "%+Ld" becomes "%ld" and "%hd" becomes "%d".
  std::erase_if(spelling, [](char c) { return c == 'h' || c == '+' || c == ' '; });
  std::replace(spelling.begin(), spelling.end(), 'L', 'l');
  return spelling;
}

void AppendPadded(std::u16string& output, Text text, const Conversion& conversion) {
  const size_t length = text.Length(conversion.precision);
  // The `min` keeps the subtraction from wrapping when the text is longer than the width. "%6.3s"
  // with "abcd" has a length of 3 and 3 blanks.
  const size_t blanks = conversion.width - std::min(conversion.width, length);
  if (!conversion.left_justified) output.append(blanks, u' ');
  for (size_t i = 0; i < length; ++i) output += text[i];
  if (conversion.left_justified) output.append(blanks, u' ');
}

/// A byte string or a number in the place of a Unicode string reads as "".
const void* WideText(Arg arg) {
  const void* pointer = arg.Pointer();
  return pointer && pointer != arg.Text() ? pointer : u"";
}

std::u16string FormatUnicode(const Session& session, Text format, ArgList args) {
  std::u16string output;
  while (*format != 0) {
    const auto conversion = *format == u'%' ? ParseConversion(format + 1) : std::nullopt;
    if (!conversion) {
      output += *format;
      ++format;
      continue;
    }
    format = format + conversion->spelling.size();
    // Each conversion uses up one argument, whatever its type; plain text uses none.
    const Arg arg = args.Next();
    if (conversion->type() == 's') {
      AppendPadded(output, session.At(WideText(arg)), *conversion);
    } else if (conversion->type() == 'c') {
      // A zero character makes an empty string, so only its padding is printed.
      const char16_t character[] = {arg.Word(), 0};
      AppendPadded(output, session.At(character), *conversion);
    } else {
      // The width and precision travel in the spelling, so no padding is added here.
      const std::string number = Format(PlatformSpelling(conversion->spelling), arg);
      output.append(number.begin(), number.end());
    }
  }
  return output;
}

}  // namespace

kqtSTATUS _KQSTRSPRINTF(kqtSTRHStr session, uint16_t* count, void* output, const void* format,
                        ArgList args) {
  if (!AllGiven(session, output, format)) return KQSTR_ERR_FAIL;
  const auto deliver = [&](const auto& text) {
    // The extra unit is the terminator, which `count` leaves out.
    session->MutableAt(output).Put(session->At(text.c_str()), text.size() + 1);
    if (count) *count = static_cast<uint16_t>(text.size());
    // An empty result is written and counted like any other, but reported as a failure.
    return text.empty() ? KQSTR_ERR_FAIL : KQSTR_OK;
  };
  return session->is_unicode() ? deliver(FormatUnicode(*session, session->At(format), args))
                               : deliver(Format(static_cast<const char*>(format), args));
}
