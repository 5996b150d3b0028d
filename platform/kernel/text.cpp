// Code page 1252: letters, order, and the way to and from Unicode.

#include "platform/text.h"

#include <bit>
#include <compare>

namespace brevon {
namespace {

constexpr uint8_t kFirstHigh = 0x80;

/// The characters from 0x80 to 0x9F; all others have their own number in Unicode.
constexpr char16_t kC1Characters[] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

/// The plain letter that each character from 0x80 sorts with; "." for what is no letter.
constexpr std::string_view kBaseLetters =
    "...f......s.o.z...........s.o.zy................................"
    "aaaaaaaceeeeiiiidnooooo.ouuuuytsaaaaaaaceeeeiiiidnooooo.ouuuuyty";

/// Code page 437 from 0x80, with its line-drawing characters as the nearest ASCII ones.
constexpr std::u16string_view kOemCharacters =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    u"###|++++++|+++++++++-++++++++-+++++++++++++#####"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(kBaseLetters.size() == 128 && kOemCharacters.size() == 128);

/// The pairs of upper and lower case that are not 0x20 apart.
constexpr std::string_view kOddUpper = "\x8A\x8C\x8E\x9F";
constexpr std::string_view kOddLower = "\x9A\x9C\x9E\xFF";
constexpr uint8_t kCaseDistance = 'a' - 'A';

/// The accented capitals run from "À" to "Þ", apart from the multiplication sign among them.
constexpr uint8_t kFirstAccentedUpper = 0xC0;
constexpr uint8_t kLastAccentedUpper = 0xDE;
constexpr uint8_t kMultiplicationSign = 0xD7;

constexpr bool IsRegularUpper(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') ||
         (byte >= kFirstAccentedUpper && byte <= kLastAccentedUpper && byte != kMultiplicationSign);
}

/// The lower-case letter without its accent; 0 for what is no letter.
char BaseLetter(char c) {
  const auto byte = static_cast<uint8_t>(c);
  const char base = byte < kFirstHigh ? ToLower(c) : kBaseLetters[byte - kFirstHigh];
  return base >= 'a' && base <= 'z' ? base : '\0';
}

char UnicodeToAnsi(char32_t character) {
  if (character <= UINT8_MAX && AnsiToUnicode(character) == character) return character;
  const auto found = std::ranges::find(kC1Characters, character);
  return found == std::end(kC1Characters) ? '?' : kFirstHigh + (found - kC1Characters);
}

// The weights of a character, from the most important: punctuation sorts before digits, and digits
// before letters.
constexpr int kDigitWeights = 0x100;
constexpr int kLetterWeights = 0x200;

int LetterWeight(char c) {
  if (const char base = BaseLetter(c)) return kLetterWeights + base;
  return IsDigit(c) ? kDigitWeights + c : static_cast<uint8_t>(c);
}
int AccentWeight(char c) { return static_cast<uint8_t>(ToLower(c)); }
int CaseWeight(char c) { return c != ToLower(c); }

int16_t Compare(std::string_view a, std::string_view b,
                std::initializer_list<int (*)(char)> weights) {
  for (const auto weight : weights) {
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](char x, char y) { return weight(x) <=> weight(y); });
    if (std::is_neq(order)) return std::is_lt(order) ? -1 : 1;
  }
  return 0;
}

char* ChangeCase(char* text, char (*change)(char)) {
  for (char* c = text; c && *c; ++c) {
    if (change(*c) != *c) *c = change(*c);
  }
  return text;
}

std::string Mapped(std::string_view text, char (*map)(char)) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), map);
  return result;
}

// A UTF-8 continuation byte carries six bits of the character.
constexpr uint8_t kContinuationPayload = 0x3F;
constexpr int kContinuationBits = 6;

}  // namespace

char ToLower(char c) {
  if (IsRegularUpper(c)) return c + kCaseDistance;
  const size_t odd = kOddUpper.find(c);
  return odd == kOddUpper.npos ? c : kOddLower[odd];
}

char ToUpper(char c) {
  if (IsRegularUpper(c - kCaseDistance)) return c - kCaseDistance;
  const size_t odd = kOddLower.find(c);
  return odd == kOddLower.npos ? c : kOddUpper[odd];
}

std::string ToUpper(std::string_view text) { return Mapped(text, ToUpper); }
std::string ToLower(std::string_view text) { return Mapped(text, ToLower); }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b,
                            [](char x, char y) { return x == y || ToLower(x) == ToLower(y); });
}

char16_t AnsiToUnicode(char c) {
  const auto byte = static_cast<uint8_t>(c);
  const size_t index = byte - kFirstHigh;
  return index < std::size(kC1Characters) ? kC1Characters[index] : byte;
}

std::string AnsiToUtf8(std::string_view text) {
  std::string utf8;
  for (const char c : text) {
    const char16_t unit = AnsiToUnicode(c);
    const int continuations = unit < 0x80 ? 0 : unit < 0x800 ? 1 : 2;
    constexpr uint8_t kLead[] = {0x00, 0xC0, 0xE0};
    utf8 += static_cast<char>(kLead[continuations] | unit >> kContinuationBits * continuations);
    for (int i = continuations - 1; i >= 0; --i) {
      utf8 += static_cast<char>(kUtf8ContinuationTag |
                                (unit >> kContinuationBits * i & kContinuationPayload));
    }
  }
  return utf8;
}

std::string Utf8ToAnsi(std::string_view text) {
  std::string ansi;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i++]);
    const int length = std::countl_one(lead);
    if (length == 0) {
      ansi += static_cast<char>(lead);
      continue;
    }
    char32_t character = lead & 0xFF >> length;
    int read = 1;
    for (; read < length && i < text.size() && IsUtf8Continuation(text[i]); ++read) {
      character = character << kContinuationBits | (text[i++] & kContinuationPayload);
    }
    // An overlong form must not smuggle in an ASCII character.
    const bool valid = length > 1 && read == length && character >= kFirstHigh;
    ansi += valid ? UnicodeToAnsi(character) : '?';
  }
  return ansi;
}

}  // namespace brevon

using namespace brevon;

int16_t lstrcmp(const char* a, const char* b) {
  return Compare(TextOrEmpty(a), TextOrEmpty(b), {LetterWeight, AccentWeight, CaseWeight});
}

int16_t lstrcmpi(const char* a, const char* b) {
  return Compare(TextOrEmpty(a), TextOrEmpty(b), {LetterWeight, AccentWeight});
}

char* AnsiUpper(char* text) { return ChangeCase(text, ToUpper); }
char* AnsiLower(char* text) { return ChangeCase(text, ToLower); }

BOOL IsCharAlpha(char c) { return BaseLetter(c) != 0; }
BOOL IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || IsDigit(c); }
BOOL IsCharUpper(char c) { return ToLower(c) != c; }
BOOL IsCharLower(char c) { return IsCharAlpha(c) && !IsCharUpper(c); }

void OemToAnsi(const char* oem, char* ansi) {
  for (; *oem; ++oem) {
    const auto byte = static_cast<uint8_t>(*oem);
    *ansi++ = byte < kFirstHigh ? *oem : UnicodeToAnsi(kOemCharacters[byte - kFirstHigh]);
  }
  *ansi = '\0';
}
