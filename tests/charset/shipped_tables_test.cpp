// Translation and collation with the tables that the build writes.

#include <numeric>
#include <random>

#include "charset/builder/iconv.h"
#include "charset/engine/header.h"
#include "charset/engine/vmbcs.h"
#include "charset/tables.h"
#include "platform/file_seam.h"
#include "tests/charset/charset_test.h"

namespace brevon::charset {
namespace {

using Translation = CharsetTest;
using Collating = CharsetTest;
using Sessions = CharsetTest;

/// ASCII has a character set of ours but no code page; it goes by the platform's number for it.
constexpr uint16_t kAsciiPage = 20127;

// Checks the shipped tables for one code page per parameter against iconv, in both directions.
class EveryCodePage : public CharsetTest, public ::testing::WithParamInterface<uint16_t> {
 protected:
  // Translate needs the character set, so it is looked up first. A page without one fails here,
  // and GoogleTest then skips the body of the test.
  void SetUp() override {
    uint16_t number = GetParam();
    if (number == kAsciiPage) {
      charset_ = KQSTR_CS_ASCII;
      return;
    }
    ASSERT_EQ(KQSTRCSIDCONV(&charset_, &number, KQSTR_CODEPAGE_TO_CSID), KQSTR_OK);
  }
  // Tells whether the bytes, of which there must be at least one, are exactly one character of the
  // page. Of the pages tested only 932 has lead bytes: there 0x82 0xA0 is one character and 0x82
  // alone is none, while in CP1252 two bytes are always two characters.
  bool IsOneCharacter(std::string_view bytes) const {
    const bool is_lead = GetParam() == 932 && IsBuiltInLeadByte(kCp932Group, bytes[0]);
    return bytes.size() == (is_lead ? 2U : 1U);
  }

  const std::string name_ = GetParam() == kAsciiPage ? "ASCII" : "CP" + std::to_string(GetParam());
  kqtSTRCharSet charset_ = 0;
};

TEST_P(EveryCodePage, ReadsAsIconvDoes) {
  const Iconv decode(kIconvUnicode, name_);
  for (int first = 1; first <= 0xFF; ++first) {
    // A second byte of 0 stands for none, so this covers single bytes as well as pairs. The first
    // byte starts at 1 because a zero would end the text.
    for (int second = 0; second <= 0xFF; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second != 0) bytes += static_cast<char>(second);
      if (!IsOneCharacter(bytes)) continue;
      // What iconv cannot decode must come out as the replacement "?".
      ASSERT_EQ(Translate(kUnicode, charset_, bytes), decode(bytes).value_or(Wide(u"?")))
          << first << " " << second;
    }
  }
}

TEST_P(EveryCodePage, WritesAsIconvDoes) {
  const Iconv encode(name_, kIconvUnicode);
  // Fifteen blocks of 0x1111 units make up 1 to 0xFFFF exactly. Blocks keep each call well below
  // the limit of 65535 bytes that FailsBeyond65535Bytes checks. The counter has 32 bits because
  // the last step reaches 0x10000, which 16 bits would turn into 0.
  for (uint32_t first = 1; first <= 0xFFFF; first += 0x1111) {
    std::u16string units(0x1111, 0);
    std::iota(units.begin(), units.end(), first);
    std::string expected;
    for (const char16_t unit : units) {
      const auto bytes = encode(Wide({&unit, 1}));
      // iconv's answer counts only if it is a single character of the page; for any other the
      // translation is expected to give "?".
      expected += bytes && IsOneCharacter(*bytes) ? *bytes : "?";
    }
    ASSERT_EQ(Translate(charset_, kUnicode, Wide(units)), expected) << "from " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryCodePage,
                         ::testing::Values(437, 850, 851, 852, 855, 857, 860, 861, 862, 863, 865,
                                           866, 869, 874, 932, 1250, 1251, 1252, 1253, 1254, 1255,
                                           1256, kAsciiPage));

TEST_F(Translation, SpellsVmbcsByGroup) {
  const std::string text = Wide(u"aé€Ж\r\nあｳ");
  // The letter é goes without its group byte and € has group 2. The two-byte あ follows one 0x10,
  // but the one-byte ｳ follows two, so that a reader can tell their lengths apart. Line ends carry
  // the group 0x0F.
  const std::string vmbcs = "a\x82\x02\x80\x04\xC6\x0F\r\x0F\n\x10\x82\xA0\x10\x10\xB3";
  EXPECT_EQ(Translate(KQSTR_CS_VMBCS, kUnicode, text), vmbcs);
  EXPECT_EQ(Translate(kUnicode, KQSTR_CS_VMBCS, vmbcs), text);
  // Reading is more lenient than writing: é may keep its group 1. A kana and its voicing mark stay
  // two units.
  EXPECT_EQ(Translate(kUnicode, KQSTR_CS_VMBCS,
                      "\x01\x82\x10\x10\xB3\x10\x10\xDE\x10\x10\xB3\x10\x10\xDD"),
            Wide(u"éｳﾞｳﾝ"));
  EXPECT_EQ(Translate(KQSTR_CS_CP850, KQSTR_CS_VMBCS, vmbcs), "a\x82??\r\n??");
  // Characters of the target's own group lose the group byte and keep their bytes: 0xF0 0x40
  // passes as it is, and so does 0xB1 after a single 0x10.
  EXPECT_EQ(Translate(KQSTR_CS_CP932, KQSTR_CS_VMBCS, vmbcs + "\x10\xF0\x40\x10\xB1z"),
            "a??\x84\x47\r\n\x82\xA0\xB3\xF0\x40\xB1z");
}

TEST_F(Translation, VmbcsKeepsEveryCharacterThatItHas) {
  int kept = 0;
  // The counter wraps from 0xFFFF to 0, which ends the loop. Units without a spelling are dropped
  // and so come back empty.
  for (char16_t unit = 1; unit != 0; ++unit) {
    const std::string vmbcs =
        Translate(KQSTR_CS_VMBCS, kUnicode, Wide({&unit, 1}), KQSTR_XLATE_DROP);
    if (vmbcs.empty()) continue;
    ASSERT_EQ(Translate(kUnicode, KQSTR_CS_VMBCS, vmbcs), Wide({&unit, 1}));
    ++kept;
  }
  // Without this a table that dropped everything would pass.
  EXPECT_GT(kept, 7800);
}

TEST_F(Translation, NeverTakesTheTerminatorForPartOfACharacter) {
  EXPECT_EQ(Translate(kUnicode, KQSTR_CS_CP932, "a\x82"), Wide(u"a?"));
  // Each text stops inside a character: after the group, after a lead byte, or after the second
  // group byte. One "?" replaces the whole fragment, however many bytes are left of it, and
  // reading stops at the terminator.
  for (const char* cut : {"a\x01", "a\x10", "a\x10\x82", "a\x10\x10", "a\x14\x41"}) {
    EXPECT_EQ(Translate(kUnicode, KQSTR_CS_VMBCS, cut), Wide(u"a?"));
    EXPECT_EQ(Translate(KQSTR_CS_CP932, KQSTR_CS_VMBCS, cut), "a?");
  }
  EXPECT_EQ(Translate(kUnicode, KQSTR_CS_VMBCS, "\x10\x10\xB3\x10"), Wide(u"ｳ?"));
}

TEST_F(Translation, ReplacesDropsOrRefuses) {
  EXPECT_EQ(Translate(KQSTR_CS_ASCII, kUnicode, Wide(u"\téx")), "\t?x");
  EXPECT_EQ(Translate(kUnicode, KQSTR_CS_ASCII, "\t\xE9x"), Wide(u"\t?x"));
  EXPECT_EQ(Translate(kAnsi, kUnicode, Wide(u"aЖb"), KQSTR_XLATE_DROP), "ab");
  EXPECT_EQ(Translate(kAnsi, kUnicode, Wide(u"a"), 1 | KQSTR_XLATE_NO_FALLBACK),
            Failure(KQSTR_ERR_FAIL));
  EXPECT_EQ(Translate(kUnicode, kUnicode, Wide(u"a")), Failure(KQSTR_ERR_FAIL));
  // A failed change of source leaves the session fit for the next.
  EXPECT_EQ(Translate(kAnsi, KQSTR_CS_CP437, "a"), Failure(KQSTR_ERR_TABLE));
  EXPECT_EQ(Translate(kAnsi, kUnicode, Wide(u"é")), "\xE9");
}

TEST_F(Translation, CountedCopyPadsOrLeavesOpen) {
  const auto copy = [&](kqtSTRCharSet from, const char* text, uint16_t count, uint16_t flags) {
    std::u16string target = u"######";
    EXPECT_EQ(KQSTRNCPYXLATE(Set(kUnicode), Set(from), target.data(), text, count, flags),
              KQSTR_OK);
    // Shows the zeros written as '0', so that padding and terminators can be told from the '#'
    // units that were not touched.
    std::replace(target.begin(), target.end(), u'\0', u'0');
    return target;
  };
  // The count is in characters of the source: é is one, and so are the two bytes of あ and the
  // three of ｳ below. Three characters under a count of 5 get two zeros; a count that is used up
  // leaves no terminator.
  EXPECT_EQ(copy(kAnsi, "a\xE9z", 5, 0), u"aéz00#");
  EXPECT_EQ(copy(kAnsi, "a\xE9z", 2, 0), u"aé####");
  EXPECT_EQ(copy(kAnsi, "a\xE9z", 0, 0), u"######");
  EXPECT_EQ(copy(kAnsi, "a\xE9z", 5, KQSTR_XLATE_TERMINATE), u"aéz0##");
  EXPECT_EQ(copy(kAnsi, "a\xE9z", KQSTR_NO_LIMIT, 0), u"aéz0##") << "no padding without a count";
  EXPECT_EQ(copy(KQSTR_CS_CP932, "\x82\xA0xy", 2, 0), u"あx####");
  EXPECT_EQ(copy(KQSTR_CS_VMBCS, "\x10\x10\xB3\x10\x10\xDE", 1, 0), u"ｳ#####");
}

TEST_F(Translation, FailsBeyond65535Bytes) {
  std::u16string target(32767, u'#');
  // With the terminator, 32766 units take 65534 bytes and 32767 would take 65536. The longer text
  // fails, yet the target still ends at its last unit, index 32766.
  for (const size_t length : {32766, 32767}) {
    const std::string text(length, 'a');
    EXPECT_EQ(KQSTRCPYXLATE(Set(kUnicode), Set(kAnsi), target.data(), text.c_str(), 0),
              length == 32766 ? KQSTR_OK : KQSTR_ERR_FAIL);
    EXPECT_EQ(target.find(u'\0'), 32766U);
  }
}

TEST_F(Collating, OrdersWordsAsDocumented) {
  // "ab" stands before "ä", and "ä" before "A": the accent and case of one character decide before
  // the next character is looked at.
  const std::vector<std::u16string> ascending = {
      u"",  u"'", u"-", u" ", u"\t", u"\r", u"§",  u"е",  u"ё", u"ж",
      u"€", u"1", u"9", u"a", u"a1", u"ab", u"ä",  u"A",  u"b", u"e",
      u"é", u"É", u"f", u"ß", u"t",  u"Z",  u"あ", u"一", u"!", u"~"};
  for (size_t i = 0; i < ascending.size(); ++i) {
    for (size_t k = 0; k < ascending.size(); ++k) {
      // The difference of the two tests is the sign expected: for i = 2 and k = 5 it is 0 - 1 =
      // -1.
      EXPECT_EQ(Order(ascending[i], ascending[k]), (i > k) - (i < k)) << i << " against " << k;
    }
  }
}

TEST_F(Collating, HeedsFlagsAndCount) {
  // Plain ASCII can be compared without tables, as the engine tests show, and other text cannot.
  // Several checks are therefore repeated with € in front, so that both ways have to heed the
  // flags and the count.
  EXPECT_EQ(Order(u"Émile ЖΩ", u"éMILE жω", KQSTR_IGNORE_CASE), 0);
  EXPECT_EQ(Order(u"€ Émile", u"€ éMILE", KQSTR_IGNORE_CASE), 0);
  EXPECT_EQ(Order(u"émile", u"emile", KQSTR_IGNORE_CASE), 1);
  EXPECT_EQ(Order(u"émile", u"emile", KQSTR_IGNORE_ACCENTS), 0);
  EXPECT_EQ(Order(u"Émile", u"emile", KQSTR_IGNORE_ACCENTS), 1);
  EXPECT_EQ(Order(u"a1", u"az", KQSTR_DIGITS_LAST), 1);
  EXPECT_EQ(Order(u"€1", u"€z", KQSTR_DIGITS_LAST), 1);
  EXPECT_EQ(Order(u"abc", u"abd", 0, 2), 0);
  EXPECT_EQ(Order(u"€bc", u"€bd", 0, 2), 0);
  EXPECT_EQ(Order(u"a", u"ab", 0, 2), -1);
  EXPECT_EQ(Order(u"a", u"b", 0, 0), 0);

  int16_t order = 0;
  EXPECT_EQ(KQSTRNEQUAL(Set(kAnsi), "abc", "abz", 0, 2, &order), KQSTR_OK);
  EXPECT_EQ(order, -1) << "a byte session compares whole strings";
}

TEST_F(Collating, GivesEveryUnitAPlaceOfItsOwn) {
  const kqtSTRHStr session = Set(kUnicode);
  for (const uint16_t flags : {uint16_t{0}, KQSTR_IGNORE_CASE, KQSTR_DIGITS_LAST}) {
    const auto compare = [&](char16_t a, char16_t b) {
      int16_t order = 0;
      // The count of 1 lets a single unit be passed without a terminator.
      KQSTRNEQUAL(session, &a, &b, flags, 1, &order);
      return order;
    };
    std::u16string units(0xFFFF, 0);
    std::iota(units.begin(), units.end(), 1);
    std::sort(units.begin(), units.end(),
              [&](char16_t a, char16_t b) { return compare(a, b) < 0; });
    // After sorting, units that compare equal stand side by side, so neighbours are enough. Only
    // without regard to case may two of them tie, and then they must have the same lower case.
    for (size_t i = 1; i < units.size(); ++i) {
      if (compare(units[i - 1], units[i]) != 0) continue;
      char16_t pair[] = {units[i - 1], units[i], 0};
      KQSTRILWR(session, pair);
      ASSERT_TRUE(flags == KQSTR_IGNORE_CASE && pair[0] == pair[1]) << int{units[i]};
    }
  }
}

TEST_F(Collating, IsATotalOrder) {
  constexpr std::u16string_view kAlphabet = u"aAáÁ -1~\nяЯ€あ一\x7F21";
  // A fixed seed gives the same words in each run. They have 0 to 4 characters, so empty and
  // repeated words can occur.
  std::mt19937 random(7);
  std::vector<std::u16string> words(200);
  for (std::u16string& word : words) {
    for (size_t length = random() % 5; length > 0; --length)
      word += kAlphabet[random() % kAlphabet.size()];
  }
  std::stable_sort(words.begin(), words.end(), [&](auto& a, auto& b) { return Order(a, b) < 0; });
  for (size_t i = 0; i < words.size(); ++i) {
    for (size_t k = 0; k < words.size(); ++k) {
      // Sorting compares only some of the pairs. Checking each against its position also catches
      // an order that is not transitive.
      ASSERT_EQ(Order(words[i], words[k]), words[i] == words[k] ? 0 : i < k ? -1 : 1);
    }
  }
}

TEST_F(Collating, StaysTheOrderOfStoredIndexes) {
  const Bytes file = ReadWholeFile((LibraryDirectory() + "/" + library::kFileName).c_str()).value();
  // The field at 34 counts the index entries, which the directory follows. Its first entry gives
  // the offset and length of the first table, which has to be the collation.
  const size_t directory = library::kHeaderSize + Load<uint16_t>(file, 34) * kIndexStride;
  const ByteView table =
      ByteView(file).subspan(Load<uint32_t>(file, directory), Load<uint32_t>(file, directory + 4));
  ASSERT_EQ(Header(table).table_class(), TableClass::kCollate);
  uint64_t checksum = 0xCBF29CE484222325;
  // Each byte goes into the sum before the multiplication, so a changed byte and a changed order
  // of bytes both show. Indexes sorted by the old weights would not agree with a table that fails
  // here.
  for (const uint8_t byte : table) checksum = (checksum ^ byte) * 0x100000001B3;
  EXPECT_EQ(checksum, 0x818edd67af9c7358U);
}

TEST_F(Sessions, ReadEachTableOnce) {
  int operations = 0;
  SetFileHook([&](const FileOperation&) { return ++operations, kDosOk; });
  // The sessions of the first round are closed before the second begins, so the tables must
  // outlast them for the second to do without any file operation.
  for (const bool is_first : {true, false}) {
    operations = 0;
    UniqueStrSession unicode;
    UniqueStrSession ansi;
    ASSERT_EQ(OpenStrSession(unicode, kUnicode), KQSTR_OK);
    ASSERT_EQ(OpenCodePageSession(ansi, 1252, "USA", "enu"), KQSTR_OK);
    char16_t text[2];
    EXPECT_EQ(KQSTRCPYXLATE(unicode.get(), ansi.get(), text, "\xE9", 0), KQSTR_OK);
    EXPECT_EQ(operations > 0, is_first);
    EXPECT_EQ(OpenFileCount(), 0U);
  }
  SetFileHook(nullptr);
}

TEST_F(Sessions, MapCodePages) {
  kqtSTRCharSet charset = kUnicode;
  uint16_t page = 0;
  EXPECT_EQ(KQSTRCSIDCONV(&charset, &page, KQSTR_CSID_TO_CODEPAGE), KQSTR_OK);
  EXPECT_EQ(page, 1200);
  page = 1257;
  // A page without a character set leaves the caller's value as it was.
  EXPECT_EQ(KQSTRCSIDCONV(&charset, &page, KQSTR_CODEPAGE_TO_CSID), KQSTR_ERR_NOT_FOUND);
  EXPECT_EQ(charset, kUnicode);
}

TEST_F(Sessions, ListTablesInTheirOwnCharacterSet) {
  const auto first_name = [](kqtSTRHStr session, uint16_t type, size_t size) {
    kqtSTRTableListTag* list = nullptr;
    EXPECT_EQ(KQSTRGETTABLELIST(session, type, &list), KQSTR_OK);
    // Frees the list only after the returned string has copied the name out of it.
    const ScopeExit free_list([&] { KQSTRFREETABLELIST(list); });
    return std::string(reinterpret_cast<const char*>(list->TableName), size);
  };
  // Sizes are in bytes, so the 17 characters of the Unicode name take 34.
  EXPECT_EQ(first_name(Set(kUnicode), KQSTR_TABLES_COLLATION, 34), Wide(u"Unicode collation"));
  EXPECT_EQ(first_name(Set(kAnsi), KQSTR_TABLES_TRANSLATION, 17), "CP1252 to Unicode");
  EXPECT_EQ(first_name(nullptr, KQSTR_TABLES_TRANSLATION, 16), "Unicode to ASCII");
  EXPECT_EQ(first_name(Set(KQSTR_CS_ASCII), KQSTR_TABLES_TRANSLATION, 1), std::string(1, 0));
  kqtSTRTableListTag* list = nullptr;
  EXPECT_EQ(KQSTRGETTABLELIST(nullptr, 3, &list), KQSTR_ERR_TABLE);
}

}  // namespace
}  // namespace brevon::charset
