// The formatting rules of wsprintf.

#include <charconv>
#include <optional>

#include "platform/text.h"

namespace brevon {
namespace {

struct Conversion {
  bool left_aligned = false;
  bool hex_prefix = false;
  bool zero_padded = false;
  size_t width = 0;
  // Kept apart from zero because "%.0s" prints nothing, while "%s" without a precision runs to the
  // terminator or to kMaxFormatted.
  std::optional<size_t> precision;
  bool is_long = false;
  char type = '\0';
};

bool Consume(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

size_t ConsumeNumber(std::string_view& text) {
  size_t number = 0;
  for (; !text.empty() && IsDigit(text[0]); text.remove_prefix(1)) {
    // Capping at every digit keeps the product from overflowing, so an absurdly long number just
    // ends up as kMaxFormatted.
    number = std::min(number * 10 + (text[0] - '0'), kMaxFormatted);
  }
  return number;
}

/// Reads what follows a "%".
Conversion ConsumeConversion(std::string_view& format) {
  Conversion conversion;
  for (;;) {
    if (Consume(format, '-')) {
      conversion.left_aligned = true;
    } else if (Consume(format, '#')) {
      conversion.hex_prefix = true;
    } else if (Consume(format, '0')) {
      // A leading zero is taken as a flag before the width is read: "%08x" gives zero_padded and a
      // width of 8.
      conversion.zero_padded = true;
    } else {
      break;
    }
  }
  conversion.width = ConsumeNumber(format);
  if (Consume(format, '.')) conversion.precision = ConsumeNumber(format);
  conversion.is_long = Consume(format, 'l');
  // A format that ends inside a conversion keeps the type '\0', which Convert turns into empty
  // text.
  if (!format.empty()) {
    conversion.type = format[0];
    format.remove_prefix(1);
  }
  return conversion;
}

std::string FormatNumber(const Conversion& conversion, Arg arg) {
  const bool is_signed = conversion.type == 'd' || conversion.type == 'i';
  const bool is_hex = ToLower(conversion.type) == 'x';
  int64_t value = conversion.is_long ? arg.Long() : arg.Word();
  if (is_signed) {
    // Narrowing brings the sign back: a word of 0xFFFF prints as -1 with "%d". The 64-bit variable
    // also lets std::abs take -2147483648 without overflow.
    value = conversion.is_long ? static_cast<int32_t>(value) : static_cast<int16_t>(value);
  }

  std::string text = value < 0 ? "-" : is_hex && conversion.hex_prefix ? "0x" : "";
  char buffer[16];
  const std::string_view digits(
      buffer, std::to_chars(buffer, std::end(buffer), std::abs(value), is_hex ? 16 : 10).ptr);
  size_t least_digits = conversion.precision.value_or(0);
  // Zeros go between the sign or prefix and the digits, so these count against the width: -42
  // under "%06d" needs five digits and becomes "-00042". Left alignment turns this off.
  if (conversion.zero_padded && !conversion.left_aligned && conversion.width > text.size()) {
    least_digits = std::max(least_digits, conversion.width - text.size());
  }
  text.append(std::max(least_digits, digits.size()) - digits.size(), '0').append(digits);
  return conversion.type == 'X' ? ToUpper(text) : text;
}

std::string Convert(const Conversion& conversion, ArgList& args) {
  switch (conversion.type) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
      return FormatNumber(conversion, args.Next());
    case 's': {
      const char* text = args.Next().Text();
      // With a precision, the text needs no terminator within that many characters.
      return {text, strnlen(text, conversion.precision.value_or(kMaxFormatted))};
    }
    case 'c': {
      const char c = static_cast<char>(args.Next().Word());
      // A zero character adds no text, though the width still pads it.
      return std::string(c ? 1 : 0, c);
    }
    case '\0':
      return {};
    default:
      // This also makes "%%" a percent sign, and no argument is used up.
      return {conversion.type};
  }
}

}  // namespace

std::string Format(std::string_view format, ArgList args) {
  std::string result;
  while (!format.empty() && result.size() < kMaxFormatted) {
    if (!Consume(format, '%')) {
      result += format[0];
      format.remove_prefix(1);
      continue;
    }
    const Conversion conversion = ConsumeConversion(format);
    const std::string text = Convert(conversion, args);
    const std::string padding(std::max(conversion.width, text.size()) - text.size(), ' ');
    result += conversion.left_aligned ? text + padding : padding + text;
  }
  // The loop checks the length only between pieces, so the last one may have run past the limit.
  result.resize(std::min(result.size(), kMaxFormatted));
  return result;
}

}  // namespace brevon
