// The string functions. Those that treat both widths alike are tested in both.

#include "charset/strings.h"

#include <cctype>

#include "charset/classes.h"
#include "charset/format.h"
#include "charset/numbers.h"
#include "charset/run_length.h"
#include "charset/search.h"
#include "tests/charset/charset_test.h"

namespace brevon::charset {
namespace {

using namespace std::string_literals;

// The parameter is the character set of the session, so each test of this suite runs once with
// one-byte units and once with two-byte units. Offsets are counted in units and multiplied by
// `width_` only where bytes are addressed, which lets one set of expected numbers serve both runs.
class BothWidths : public CharsetTest, public ::testing::WithParamInterface<kqtSTRCharSet> {
 protected:
  /// A Latin-1 text as a terminated string of the session.
  std::string S(std::string_view text) const {
    // Latin-1 codes equal the first 256 UTF-16 units, so a zero byte after each character gives
    // little-endian UTF-16: "ab" becomes 61 00 62 00 00 00. The terminator is as wide as a unit.
    std::string bytes;
    for (const char c : text) bytes.append(1, c).append(width_ - 1, 0);
    return bytes.append(width_, 0);
  }

  /// Where a search from `start` ends, in units; -1 for null and -2 when it reports no find.
  template <typename... Parameters>
  int Find(kqtSTATUS (*search)(kqtSTRHStr, const void**, Parameters...), const std::string& text,
           size_t start, auto... arguments) {
    // The search takes its start from the same pointer that it writes its result to.
    const void* position = &text[start * width_];
    // A search that reports no find must leave the position where it was. That keeps -2 apart from
    // -1, which is a successful call that sets the position to null.
    if (search(session_, &position, arguments...) == KQSTR_ERR_NOT_FOUND) {
      EXPECT_EQ(position, &text[start * width_]);
      return -2;
    }
    return position ? (static_cast<const char*>(position) - text.data()) / width_ : -1;
  }

  const kqtSTRHStr session_ = Set(GetParam());
  const int width_ = GetParam() == kUnicode ? 2 : 1;
};

INSTANTIATE_TEST_SUITE_P(Strings, BothWidths, ::testing::Values(kAnsi, kUnicode));

TEST_P(BothWidths, Measures) {
  uint16_t size = 0;
  KQSTRLEN(session_, S("abc").data(), &size);
  EXPECT_EQ(size, 3);
  // The size in bytes includes the terminator, the length above does not: 3 units, but 4 * 2 = 8
  // bytes in UTF-16.
  KQSTRLENBYTES(session_, S("abc").data(), &size);
  EXPECT_EQ(size, 4 * width_);
  KQSTRSIZEOFNULL(session_, &size);
  EXPECT_EQ(size, width_);
  // The count limits the units, terminator included. "ab" has 3 of them, so counts 0, 2, 3 and 9
  // give 0, 2, 3 and 3 units.
  for (const uint16_t count : {0, 2, 3, 9}) {
    KQSTRNLENBYTES(session_, S("ab").data(), count, &size);
    EXPECT_EQ(size, std::min<int>(count, 3) * width_);
  }
  EXPECT_EQ(KQSTRLEN(nullptr, "", &size), KQSTR_ERR_FAIL);
}

TEST_P(BothWidths, CopiesAndJoins) {
  std::string text = S("########");
  // Two units are copied and no terminator follows, so the "#" after them stays.
  KQSTRNCPY(session_, text.data(), S("abc").data(), 2);
  EXPECT_EQ(text, S("ab######"));
  // A source shorter than the count is padded with zeros up to it: "x" and two zeros for 3.
  KQSTRNCPY(session_, text.data(), S("x").data(), 3);
  EXPECT_EQ(text, S("x\0\0#####"s));
  KQSTRCAT(session_, text.data(), S("yz").data());
  KQSTRNCAT(session_, text.data(), S("1234").data(), 2);
  EXPECT_EQ(text, S("xyz12\0##"s));
  // The copy overwrites three units, "ab" and its terminator, and leaves "12" behind it.
  // `KQSTRTERM` then clears just the first unit. In the expected literal, `\000` has all three
  // octal digits so that "12" is not read as part of the escape.
  KQSTRCPY(session_, text.data(), S("ab").data());
  KQSTRTERM(session_, text.data());
  EXPECT_EQ(text, S("\0b\00012\0##"s));
}

TEST_P(BothWidths, ComparesByCode) {
  // Codes decide, not the alphabet: "a" (0x61) follows "B" (0x42), and 0xE9 follows "z", which a
  // signed byte would reverse. A count of 2 ends before "abc" and "abd" differ, and a count of 0
  // makes any two texts equal.
  const std::tuple<const char*, const char*, uint16_t, int> cases[] = {{"a", "B", 9, 1},
                                                                       {"z", "\xE9", 9, -1},
                                                                       {"ab", "a", 9, 1},
                                                                       {"abc", "abd", 2, 0},
                                                                       {"a", "b", 0, 0}};
  int16_t order = 9;
  for (const auto& [a, b, count, expected] : cases) {
    KQSTRNCMP(session_, S(a).data(), S(b).data(), count, &order);
    EXPECT_EQ(order, expected) << a << " " << b;
  }
  KQSTRCMP(session_, S("abc").data(), S("abd").data(), &order);
  EXPECT_EQ(order, -1);
}

TEST_P(BothWidths, ConvertsCaseAndAccents) {
  const auto convert = [&](uint16_t flags) {
    std::string target = S("######");
    EXPECT_EQ(KQSTRCONV(session_, target.data(), S("aZ\xE9\xD8\xDF\t").data(), flags), KQSTR_OK);
    return target;
  };
  // With both case flags set, upper case wins. 0xDF stays as it is, since its capital is no single
  // Latin-1 unit.
  EXPECT_EQ(convert(KQSTR_CONV_UPPER | KQSTR_CONV_LOWER), S("AZ\xC9\xD8\xDF\t"));
  EXPECT_EQ(convert(KQSTR_CONV_LOWER), S("az\xE9\xF8\xDF\t"));
  EXPECT_EQ(convert(KQSTR_CONV_UPPER | KQSTR_CONV_STRIP_ACCENTS), S("AZEO\xDF\t"));
  EXPECT_EQ(convert(KQSTR_CONV_HALF_PITCH), S("aZ\xE9\xD8\xDF\t"));
  // Without flags the call succeeds but writes nothing to the target.
  EXPECT_EQ(convert(0), S("######"));
}

TEST_P(BothWidths, Searches) {
  const std::string text = S("abcabd");
  EXPECT_EQ(Find(KQSTRCHR, text, 0, u"b"), 1);
  EXPECT_EQ(Find(KQSTRRCHR, text, 0, u"b"), 4);
  // Searching for the terminator finds the end of the text, unit 6.
  EXPECT_EQ(Find(KQSTRRCHR, text, 0, u""), 6);
  // A one-byte session reads just the first byte of the unit, 0x62, which is "b". In UTF-16 the
  // whole of 0x162 is compared and is not in the text.
  EXPECT_EQ(Find(KQSTRCHR, text, 0, u"\x162"), width_ == 1 ? 1 : -1);
  EXPECT_EQ(Find(KQSTRPBRK, text, 0, S("dc").data()), 2);
  EXPECT_EQ(Find(KQSTRPBRK, text, 0, S("xy").data()), -1);
  EXPECT_EQ(Find(KQSTRSTR, text, 0, S("abd").data()), 3);
  // The sought text agrees with all six units and then meets the terminator, where the comparison
  // has to stop.
  EXPECT_EQ(Find(KQSTRSTR, text, 0, S("abcabde").data()), -1);
  EXPECT_EQ(Find(KQSTRSTR, text, 6, S("").data()), 6);
  EXPECT_EQ(Find(KQSTRNEXT, text, 5), 6);
  // At the terminator the position stays, so stepping forward cannot leave the text.
  EXPECT_EQ(Find(KQSTRNEXT, text, 6), 6);
  EXPECT_EQ(Find(KQSTRPREV, text, 6), 5);
  uint16_t count = 0;
  KQSTRSPN(session_, text.data(), S("ba").data(), &count);
  EXPECT_EQ(count, 2);
  KQSTRCSPN(session_, text.data(), S("d").data(), &count);
  EXPECT_EQ(count, 5);
}

TEST_P(BothWidths, SplitsIntoTokens) {
  std::string text = S(",a,,bc");
  void* token = text.data();
  for (const int start : {1, 4}) {
    EXPECT_EQ(KQSTRTOK(session_, &token, S(",").data()), KQSTR_OK);
    // Passing null makes the next call go on behind the token before, so the pointer is reset
    // after each check.
    EXPECT_EQ(std::exchange(token, nullptr), &text[start * width_]);
  }
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(KQSTRTOK(session_, &token, S(",").data()), KQSTR_ERR_NOT_FOUND);
  // The separator behind "a" was overwritten with a terminator. The one after it was skipped, so
  // no empty token came between "a" and "bc".
  EXPECT_EQ(text, S(",a\0,bc"s));
}

TEST_P(BothWidths, FindsWordsAndLineBreaks) {
  const std::string text = S("(n\xE9v), word2");
  EXPECT_EQ(Find(KQSTRNEXTWORD, text, 0), 1);
  EXPECT_EQ(Find(KQSTRNEXTWORD, text, 1), 7);
  EXPECT_EQ(Find(KQSTRNEXTWORD, text, 7), -2);
  // Unit 9 lies inside "word2", yet the answer is the start of the word before it, not of "word2"
  // itself. From the end of the text, the next line, "word2" is the previous word.
  EXPECT_EQ(Find(KQSTRPREVWORD, text, 9, text.data()), 1);
  EXPECT_EQ(Find(KQSTRPREVWORD, text, 12, text.data()), 7);
  EXPECT_EQ(Find(KQSTRPREVWORD, text, 3, text.data()), -2);
  EXPECT_EQ(Find(KQSTRPREVWORD, text, 3, &text[width_]), -2);
  // A break comes at the space and again behind it, at units 6 and 7.
  EXPECT_EQ(Find(KQSTRLINEBRK, text, 0), 6);
  EXPECT_EQ(Find(KQSTRLINEBRK, text, 6), 7);
  EXPECT_EQ(Find(KQSTRLINEBRK, text, 7), -2);
  if (width_ == 1) return;
  const std::string unspaced = Wide(u"ab日本.cd\0"s);
  // Each ideograph is a word of its own without spaces around it. The last check shows that no
  // line may break between 本 and the full stop: from unit 3 the next break is at 5, behind the
  // stop.
  EXPECT_EQ(Find(KQSTRNEXTWORD, unspaced, 0), 2);
  EXPECT_EQ(Find(KQSTRNEXTWORD, unspaced, 2), 3);
  EXPECT_EQ(Find(KQSTRPREVWORD, unspaced, 3, unspaced.data()), 2);
  EXPECT_EQ(Find(KQSTRPREVWORD, unspaced, 2, unspaced.data()), 0);
  EXPECT_EQ(Find(KQSTRLINEBRK, unspaced, 3), 5);
}

TEST_P(BothWidths, ClassesCharacters) {
  constexpr std::string_view kOthers = "\xC9\xE9\xA0\xBF\xAD";
  const auto never = +[](int) { return 0; };
  // Each row has a predicate, the C function that it must agree with below 0x80, and those of
  // `kOthers` that belong to the class.
  const std::tuple<decltype(&KQSTRISALPHA), int (*)(int), std::string> classes[] = {
      {KQSTRISALPHA, isalpha, "\xC9\xE9"}, {KQSTRISALNUM, isalnum, "\xC9\xE9"},
      {KQSTRISUPPER, isupper, "\xC9"},     {KQSTRISLOWER, islower, "\xE9"},
      {KQSTRISSPACE, isspace, "\xA0"},     {KQSTRISPUNCT, ispunct, "\xBF"},
      {KQSTRISCNTRL, iscntrl, "\xAD"},     {KQSTRISDIGIT, isdigit, ""},
      {KQSTRISXDIGIT, isxdigit, ""},       {KQSTRISASCII, isascii, ""},
      {KQSTRISFORCEBRK, never, ""},        {KQSTRISLEADBYTE, never, ""}};
  for (const auto& [predicate, ascii_rule, members] : classes) {
    // On a little-endian machine the low byte of the unit comes first, so its address serves a
    // one-byte session as well.
    for (char16_t unit = 0; unit < 0x80; ++unit) {
      EXPECT_EQ(predicate(session_, &unit), ascii_rule(unit) ? KQSTR_TRUE : KQSTR_OK) << int{unit};
    }
    for (const char c : kOthers) {
      EXPECT_EQ(predicate(session_, S({&c, 1}).data()) == KQSTR_TRUE,
                members.find(c) != members.npos);
    }
  }
}

TEST_P(BothWidths, ReadsNumbers) {
  int16_t word = 0;
  // The literal is split because a hexadecimal escape takes every hexadecimal digit that follows,
  // and would swallow the "3". Reading stops at 0xE9, which leaves -12.
  KQSTRATOI(session_,
            S(" -12\xE9"
              "3")
                .data(),
            &word);
  EXPECT_EQ(word, -12);
  int32_t number = 0;
  KQSTRATOL(session_, S("100000x").data(), &number);
  EXPECT_EQ(number, 100000);
  double real = 0;
  // The last argument names the decimal separator, so the text reads as 1.5e1, which is 15.
  KQSTRATOF(session_,
            S("1\xB7"
              "5e1")
                .data(),
            &real, u"\xB7");
  EXPECT_EQ(real, 15.0);

  // Reading stops at the first character that is no digit in the base: "1AZ" gives 0x1A = 26 after
  // 2 units. "100000000" in base 16 is one more than 32 bits hold, so the value is the largest
  // one, though all 9 digits are taken. Base 99 takes nothing and gives 0.
  const std::tuple<const char*, int16_t, uint32_t, int> cases[] = {
      {"1AZ", 16, 26, 2}, {"19A", 10, 19, 2}, {"100000000", 16, 0xFFFFFFFF, 9}, {"12", 99, 0, 0}};
  for (const auto& [digits, base, expected, taken] : cases) {
    const std::string text = S(digits);
    const void* end = nullptr;
    uint32_t value = 9;
    KQSTRSTRTOUL(session_, text.data(), &end, base, &value);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(end, &text[taken * width_]);
  }
}

TEST_P(BothWidths, Formats) {
  const std::string expected = S("[   ab|ab   |a|  a|x|-0007|70000|ff]");
  std::string output(expected.size(), '#');
  const std::string ab = S("ab");
  // The type of the argument tells the formatter the width of the string: `char` pointers for one
  // byte, untyped ones for UTF-16.
  const Arg text = width_ == 1 ? Arg(ab.data()) : Arg(static_cast<const void*>(ab.data()));
  uint16_t count = 0;
  EXPECT_EQ(_KQSTRSPRINTF(session_, &count, output.data(),
                          S("[%5s|%-5s|%.1s|%3.1s|%c|%05d|%ld|%x]").data(), text, text, text, text,
                          'x', -7, 70000, 255),
            KQSTR_OK);
  EXPECT_EQ(output, expected);
  // The count is in units and leaves out the terminator.
  EXPECT_EQ(count, 36);
  EXPECT_EQ(_KQSTRSPRINTF(session_, &count, output.data(), S("").data()), KQSTR_ERR_FAIL);
}

using Strings = CharsetTest;

TEST_F(Strings, FormatKeepsWhatIsNoConversionAndSurvivesWrongArguments) {
  char16_t output[32];
  // `%y` is copied and uses up no argument, so `%c` still gets the letter. The first `%s` meets a
  // one-byte string in a UTF-16 session and the second finds no argument left; both write nothing.
  // The unfinished `%5` is copied too.
  _KQSTRSPRINTF(Set(kUnicode), nullptr, output, u"%y %c %Ld %hd <%s%s> %5", u'Ж', 70000, 3,
                "bytes");
  EXPECT_EQ(output, u"%y Ж 70000 3 <> %5"s);
}

TEST_F(Strings, CaseMappingSparesTrailBytes) {
  // In code page 932, 0x83 begins a two-byte character, so the 0x61 behind it is no "a" and must
  // stay. The last 0x83 has no second byte, and the terminator must not be taken for one.
  char text[] = "a\x83\x61z\x83";
  KQSTRIUPR(Set(KQSTR_CS_CP932), text);
  EXPECT_STREQ(text, "A\x83\x61Z\x83");
}

TEST_F(Strings, KeysCompose) {
  // An accent may come before or after its letter, and four hexadecimal digits give a code. An
  // empty expectation marks keys that do not compose: the call fails and leaves an empty result.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"e'", u"é"},  {u"^O", u"Ô"}, {u"A\x304", u"Ā"}, {u"ss", u"ß"}, {u"00E9", u"é"},
      {u"0000", u""}, {u"qq", u""},  {u"e", u""},       {u"abc", u""}};
  char16_t result[KQSTR_COMPOSED_SIZE];
  for (const auto& [keys, expected] : cases) {
    EXPECT_EQ(KQSTRCOMPOSEKEY(Set(kUnicode), keys.c_str(), result),
              expected.empty() ? KQSTR_ERR_FAIL : KQSTR_OK);
    EXPECT_EQ(result, expected);
  }
  EXPECT_EQ(KQSTRCOMPOSEKEY(Set(kAnsi), "e'", result), KQSTR_ERR_FAIL);
}

TEST_F(Strings, RunLengthCodingSplitsAtLongRunsAndRestoresTheText) {
  using Blocks = std::vector<std::pair<int, int>>;  // Size and info.
  // The low bit of the info marks a block that stores one byte for each unit, and its high byte is
  // the one that those units share: six Cyrillic letters take 6 bytes with 0x0401. Info 0 means
  // two bytes for each unit. A run of four letters inside other text does not earn a block of its
  // own, so seven units take 14 bytes. With room for 9 bytes the first block ends after four
  // letters, as many as fit uncoded.
  const std::tuple<std::u16string, uint16_t, Blocks> cases[] = {
      {u"стуфхц", 64, {{6, 0x0401}}},
      {u"abстуфхцz", 64, {{4, 0}, {6, 0x0401}, {1, 0x0001}}},
      {u"abстуфz", 64, {{14, 0}}},
      {u"стуфхцz", 9, {{4, 0x0401}, {6, 0}}},
      {u"", 64, {{0, 0}}}};
  for (const auto& [text, room, expected] : cases) {
    Blocks blocks;
    std::u16string restored;
    const char16_t* position = text.c_str();
    // The body runs first so that an empty text is coded as well, as one block of size 0. The
    // limit of 9 blocks ends the loop if the position stops advancing.
    do {
      uint8_t block[64];
      // A block of 64 bytes can hold one unit in each byte, and the decoder adds a terminator.
      char16_t units[65];
      uint16_t size = 0;
      uint16_t info = 0;
      ASSERT_EQ(KQSTRRUNLENENCODE(block, &position, room, &size, &info), KQSTR_OK);
      ASSERT_EQ(KQSTRRUNLENDECODE(units, block, size, info), KQSTR_OK);
      blocks.emplace_back(size, info);
      restored += units;
    } while (*position != 0 && blocks.size() < 9);
    EXPECT_EQ(blocks, expected);
    EXPECT_EQ(restored, text);
  }
}

}  // namespace
}  // namespace brevon::charset
