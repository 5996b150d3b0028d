// The table format, on small table files written for the purpose.

#include <cstdlib>

#include "charset/tables.h"
#include "platform/file_seam.h"
#include "tests/charset/charset_test.h"

namespace brevon::charset {
namespace {

using namespace std::string_literals;

// Covers key 0 alone, so a lookup of any character in a text runs off its end. Between uses it for
// the way back, and several tests use it where a lookup has to fail.
const ChainWriter kEmptyChain = ChainWriter(kOneByte).Range(kOneByte, 0, 0, "");
// Where the first sub-table starts in a table written by Between. RefusesDamagedTables also counts
// back from here, by 2 and 4 bytes, to reach fields of the main header.
constexpr size_t kFirstSubTable = header::kTranslationSize + kMainHeaderSize;

// The given chain serves only the way from the first character set to the second. Seen from a
// session of the second set the table goes by the name "back", which SetsAndDescribesListedTables
// relies on.
Bytes Between(kqtSTRCharSet from, kqtSTRCharSet to, const ChainWriter& chain,
              uint16_t revision = 1) {
  return WriteTranslation({.table_class = TableClass::kTranslation,
                           .charset = from,
                           .name = "there",
                           .revision = revision,
                           .second_charset = to,
                           .second_name = "back"},
                          chain, kEmptyChain);
}

/// Gives every character one target.
ChainWriter Always(const std::string& target) {
  // The sub-table's width is the length of the target, so "old" makes a three-byte one. A plain z
  // still comes through as itself, as the lead byte test shows, so callers need é or bytes above
  // 0x7F to see the target.
  return ChainWriter(kByteString).Range(WordOf(target.size()), 0, 0xFFFFFFFF, target);
}

// Keys are four bytes wide because a contraction is looked up by two units at once: "ch" has the
// key 0x00630068, with the first letter in the high half.
Bytes Weights(TableClass table_class, const std::map<uint32_t, uint32_t>& weights) {
  Mapping targets;
  for (const auto& [key, weight] : weights) targets[key] = LongTarget(weight);
  return WriteTable(
      {.table_class = table_class, .charset = kUnicode, .lower_case_bit = 1, .upper_case_bit = 2},
      ChainWriter(kLong).Sorted(kLong, 4, targets));
}

class Engine : public CharsetTest {
 protected:
  // Replaces the site's table file with one that holds this chain alone, then translates out of
  // Unicode. Sessions from an earlier call are closed on the way, so one test can try many chains.
  std::string Through(const ChainWriter& chain, std::u16string_view text,
                      kqtSTRCharSet to = kAnsi) {
    InstallTables({Between(kUnicode, to, chain)});
    return Translate(to, kUnicode, Wide(text));
  }
  // Opens a session of its own rather than one from the fixture, so that a refusal comes back as a
  // status. It also checks that a failed opening leaves the session empty.
  static kqtSTATUS Open() {
    UniqueStrSession session;
    const kqtSTATUS status = OpenStrSession(session, kUnicode);
    EXPECT_EQ(static_cast<bool>(session), status == KQSTR_OK);
    return status;
  }
};

TEST_F(Engine, AsksTheFirstSubTableThatCoversAKey) {
  ChainWriter chain(kPerSubTable);
  // An array answers for its whole span, holes included: 0x101 gives "?" although both later
  // sub-tables have a target for it. A sorted sub-table answers only for the keys it lists, so
  // 0x104 passes it by and reaches "any".
  chain.Array(kOneByte, {{0x100, "a"}, {0x102, "c"}})
      .Sorted(kTwoBytes, 2, {{0x01, "lo"}, {0x101, "no"}, {0x103, "dd"}, {0xFF21, "hi"}})
      .Range(3, 0x100, 0x1FF, "any");
  EXPECT_EQ(Through(chain, u"\x100\x101\x102\x103\x104\x01\xFF21\x200"), "a?cddanylohi?");
  // With keys one byte wide only the low byte of the unit is compared, so 0x141 matches 0x41 while
  // 0x142 finds nothing.
  EXPECT_EQ(Through(ChainWriter(kOneByte).Sorted(kOneByte, 1, {{0x41, "x"}}), u"\x141\x142"), "x?");
}

TEST_F(Engine, TakesALeadingZeroForAHoleUnlessSubTablesGiveTheKind) {
  for (const uint8_t kind : {kTwoBytes, kPerSubTable}) {
    // The target is a zero byte and then 0x41. A chain of two-byte targets reads the zero as "no
    // target" and gives "?"; when the kind comes from the sub-table the same bytes are the unit
    // 0x4100.
    InstallTables({Between(kAnsi, kUnicode, ChainWriter(kind).Range(kTwoBytes, 1, 1, "\0\x41"s))});
    EXPECT_EQ(Translate(kUnicode, kAnsi, "\x01"), Wide(kind == kPerSubTable ? u"\x4100" : u"?"));
  }
}

TEST_F(Engine, FollowsTheFailureAction) {
  // Indexed by the number of the action. Action 1 hands on the unit itself, low byte first; 5 and
  // 6 differ from 2 only in writing two and four zeros; 7 ends up like 0.
  const std::string results[] = {"?", "\x34\x12", "\0"s, "\1", "\0"s, "\0\0"s, "\0\0\0\0"s, "?"};
  for (uint8_t action = 0; action < std::size(results); ++action) {
    InstallTables(
        {Between(kUnicode, kAnsi, ChainWriter(1, FailureAction{action}).Range(1, 0, 0, ""))});
    // Some results are zero bytes, which Translate would take for the end of the text. With a
    // count of 1 and no flags nothing is written after the one character, so the first '#' left
    // over marks the end of the result.
    std::string target(6, '#');
    ASSERT_EQ(KQSTRNCPYXLATE(Set(kAnsi), Set(kUnicode), target.data(), u"\x1234", 1, 0), KQSTR_OK);
    EXPECT_EQ(target.substr(0, target.find('#')), results[action]) << int{action};
  }
}

TEST_F(Engine, ComputesTargets) {
  using enum Operation;
  // The computed value is written high byte first without leading zeros: 0x4142 shifted right by 8
  // is 0x41, or "A". Operation 12 ignores its operand. A shift by 32 is undefined in C++ for a
  // 32-bit value, so it needs an answer of its own, "?". A group is added twice to a value of one
  // byte, as in "gg\xB1", and once to a longer one.
  const std::tuple<Operation, uint32_t, char16_t, std::string> cases[] = {
      {kKeep, 0, 0x4142, "AB"},         {Operation{12}, 1, 0x4142, "AB"},
      {kToWeight, 0, 0x1F42, "B"},      {kToWeight, 0, 0x4142, "AB"},
      {kAdd, 2, 0x4142, "AD"},          {kSubtract, 1, 0x4142, "AA"},
      {kMultiply, 2, 0x2122, "BD"},     {kDivide, 2, 0x8284, "AB"},
      {kShiftLeft, 1, 0x2122, "BD"},    {kShiftRight, 8, 0x4142, "A"},
      {kShiftLeft, 32, 0x4142, "?"},    {kAnd, 0xFF, 0x4142, "B"},
      {kOr, 0x20, 0x4142, "Ab"},        {kAddGroup, 'g', 0x4142, "gAB"},
      {kAddGroup, 'g', 0xB1, "gg\xB1"}, {kDropGroup, 0, 0x1042, "B"},
      {kDropGroup, 0, 0x4142, "AB"}};
  for (const auto& [operation, operand, unit, result] : cases) {
    const auto chain = ChainWriter(kByteString).Computed(kLong, 0, 0xFFFF, operation, operand);
    EXPECT_EQ(Through(chain, {&unit, 1}), result) << static_cast<int>(operation);
  }
  // A chain of words writes both bytes, low one first, whatever width the sub-table names: 0x4142
  // + 1 is 0x4143, which comes out as "CA".
  EXPECT_EQ(Through(ChainWriter(kWord).Computed(kOneByte, 0, 0xFFFF, kAdd, 1), u"\x4142"), "CA");
}

TEST_F(Engine, WritesVmbcsWithoutTheOptimisationGroupWhereItCan) {
  const auto write = [&](uint8_t kind, const std::string& stored) {
    // The stored target ends in a z that lies beyond the number of characters the kind calls for
    // and must not be written, except for the first z of the third case, which is a character
    // itself. Zero bytes between characters are skipped. Group 1 is left out before 0x82 but kept
    // before 0x41, which would otherwise read as a plain "A".
    return Through(ChainWriter(kind).Range(8, 1, 1, stored), u"\1", KQSTR_CS_VMBCS);
  };
  EXPECT_EQ(write(kOneVmbcs, "\0\x01\x82z"s), "\x82");
  EXPECT_EQ(write(kTwoVmbcs, "\x01\x41\0\x02\x82z"s), "\x01\x41\x02\x82");
  EXPECT_EQ(write(kThreeVmbcs, "z\x10\x82\xA0\x10\x10\xB3z"), "z\x10\x82\xA0\x10\x10\xB3");
}

TEST_F(Engine, ReadsAUnitWithItsMarks) {
  ChainWriter chain(kOneByte);
  // A unit with one mark has a key of both, the base in the high half: é with U+0301 is
  // 0x00E90301. Two or more marks no longer fit in a key and are looked up as sequences.
  chain.Sorted(1, 4, {{0xE9, "0"}, {0x301, "m"}, {0xE90301, "1"}})
      .Sequences(1, {{u"é\x301\x302", "2"}, {u"é\x301\x301\x301\x301\x301", "5"}});
  InstallTables({Between(kUnicode, kAnsi, chain),
                 WriteTable({TableClass::kNonSpacing, kUnicode},
                            ChainWriter(1, FailureAction::kZero).Range(1, 0x300, 0x36F, "\1"))});
  // The z at the end shows where reading resumes after the marks. Two marks have no sequence here,
  // so the whole cluster gives a single "?".
  const auto marked = [&](size_t marks) {
    return Translate(kAnsi, kUnicode, Wide(u"é" + std::u16string(marks, 0x301) + u"z"));
  };
  EXPECT_EQ(Translate(kAnsi, kUnicode, Wide(u"éé\x301é\x301\x302")), "012");
  EXPECT_EQ(marked(2), "?z");
  EXPECT_EQ(marked(5), "5z");
  EXPECT_EQ(marked(6), "??z") << "the base alone, then the marks as one character";
}

TEST_F(Engine, PrefersALeadByteTableToTheBuiltInOne) {
  const Bytes translation = Between(KQSTR_CS_CP949, kAnsi, Always("x"));
  // Without a table 0xA1 is a lead byte and takes the z with it, while 0x81 and 0xFF stand alone.
  // The table added next names only 0x81, and the roles of 0x81 and 0xA1 change places: it
  // replaces the built-in set and does not add to it.
  InstallTables({translation});
  EXPECT_EQ(Translate(kAnsi, KQSTR_CS_CP949, "\x81z\xA1z\xFFz"), "xzxxz");
  InstallTables({translation, WriteTable({TableClass::kLeadByte, KQSTR_CS_CP949},
                                         ChainWriter(1).Range(1, 0x1181, 0x1181, "\1"))});
  EXPECT_EQ(Translate(kAnsi, KQSTR_CS_CP949, "\x81z\xA1z\xFFz"), "xxzxz");
}

TEST_F(Engine, FallsBackOnATableForTheSource) {
  // The translation has no target for either byte, so both go to the fallback table. That one
  // knows key 1 alone, which leaves "?" for the second byte.
  InstallTables(
      {Between(kAnyCharset, kAnsi, kEmptyChain),
       WriteTable({TableClass::kFallback, kAnyCharset}, ChainWriter(2).Range(2, 1, 1, "fb"))});
  EXPECT_EQ(Translate(kAnsi, kAnyCharset, "\1\2"), "fb?");
  EXPECT_EQ(Translate(kAnsi, kAnyCharset, "\1\2", KQSTR_XLATE_NO_FALLBACK), "??");
}

TEST_F(Engine, RefusesDamagedTables) {
  // Intact, each of these three chains has an answer for key 2, the unit translated below, so the
  // lookup has to use the field that a case overwrites. The last case takes kEmptyChain instead,
  // because only a miss makes the search follow the offset of the next sub-table.
  const ChainWriter array = ChainWriter(1).Array(1, {{1, "a"}, {2, "b"}});
  const ChainWriter sorted = ChainWriter(1).Sorted(1, 2, {{2, "b"}});
  const ChainWriter computed = ChainWriter(1).Computed(kLong, 2, 2, Operation::kDivide, 1);
  const std::tuple<const char*, ChainWriter, size_t, uint16_t> cases[] = {
      {"type", array, kFirstSubTable, 0x0104},
      {"data offset", array, kFirstSubTable + 4, 0xFFF0},
      {"highest key", array, kFirstSubTable + 12, 0xFFFF},
      {"first sub-table", array, kFirstSubTable - 2, 0xFFF0},
      {"target too wide", array, kFirstSubTable - 4, 27},
      {"number of entries", sorted, kFirstSubTable + 6, 0xFFFF},
      {"stride", sorted, kFirstSubTable + 8, 0x0002},
      {"divisor", computed, kFirstSubTable + 15, 0},
      {"next sub-table", kEmptyChain, kFirstSubTable + 2, 0xFFF0}};
  for (const auto& [what, chain, offset, value] : cases) {
    Bytes table = Between(kUnicode, kAnsi, chain);
    // The damage goes unnoticed when the session is opened and comes to light only in the
    // translation, hence the failure of Translate and not of Open.
    Store<uint16_t>(table, offset, value);
    InstallTables({table});
    EXPECT_EQ(Translate(kAnsi, kUnicode, Wide(u"\2")), Failure(KQSTR_ERR_FAIL)) << what;
  }
}

TEST_F(Engine, RefusesDamagedFiles) {
  const Bytes sound = WriteLibrary({Weights(TableClass::kCollate, {{1, 1}})});
  constexpr size_t kNumber = library::kHeaderSize + header::kNumber;
  // Holds for a file with one table: its single index entry follows the file's header, and the
  // directory comes after it.
  constexpr size_t kDirectory = library::kHeaderSize + kIndexStride;
  // A swapped signature is accepted, for the file and for the table alike. The values at
  // kDirectory + 2 and + 6 are the high halves of the table's offset and length, which then point
  // far outside the file. The number is stored as digits, and with one table neither '0' nor '2'
  // will do.
  const std::tuple<size_t, uint16_t, kqtSTATUS> cases[] = {
      {32, kSwappedSignature, KQSTR_OK},
      {kDirectory + 8, kSwappedSignature, KQSTR_OK},
      {32, 0, KQSTR_ERR_TABLE},
      {kDirectory + 8, 0, KQSTR_ERR_TABLE},
      {34, 99, KQSTR_ERR_TABLE},
      {36, 100, KQSTR_ERR_TABLE},
      {kNumber, '1' << 8, KQSTR_ERR_TABLE},
      {kNumber + 1, '0', KQSTR_ERR_TABLE},
      {kNumber + 1, '2', KQSTR_ERR_TABLE},
      {kDirectory + 2, 0x8000, KQSTR_ERR_TABLE},
      {kDirectory + 6, 0x7FFF, KQSTR_ERR_TABLE}};
  for (const auto& [offset, value, status] : cases) {
    Bytes file = sound;
    Store<uint16_t>(file, offset, value);
    Install(file);
    EXPECT_EQ(Open(), status) << "at " << offset;
  }
  // These cut the file within its header, at the last byte of the index, within the directory
  // entry and at the last byte of the table.
  for (const size_t size : {size_t{39}, kDirectory - 1, kDirectory + 7, sound.size() - 1}) {
    Install(ByteView(sound).first(size));
    EXPECT_EQ(Open(), KQSTR_ERR_TABLE) << size << " bytes";
  }
  for (const uint16_t stride : {32'200, 32'201}) {
    Bytes file = WriteLibrary({Between(kUnicode, kAnsi, kEmptyChain)});
    // The field holds the stride less the size of a translation's header. The file is then made
    // longer than either stride needs, so that the limit on the stride decides and not the end of
    // the file.
    Store<uint16_t>(file, 38, stride - header::kTranslationSize);
    file.resize(40'000);
    Install(file);
    EXPECT_EQ(Open(), stride == 32'200 ? KQSTR_OK : KQSTR_ERR_TABLE);
  }
}

TEST_F(Engine, SearchesDirectoriesInOrder) {
  const auto place = [&](const std::string& directory, const std::string& target) {
    site_.Write(directory + library::kFileName,
                AsText(WriteLibrary({Between(kUnicode, kAnsi, Always(target))})));
  };
  // Returns the target that é gets, which names the file that was found. "\xE9" means that none of
  // the placed files was used and the shipped tables answered. The restart is needed for the new
  // value of the variable to count.
  const auto found_with = [&](const std::string& variable) {
    setenv("VANTOR_CLS", variable.c_str(), 1);
    site_.Restart();
    UniqueStrSession ansi;
    OpenStrSession(ansi, kAnsi);
    char target[8] = "";
    KQSTRCPYXLATE(ansi.get(), Set(kUnicode), target, u"é", 0);
    unsetenv("VANTOR_CLS");
    return std::string(target);
  };
  place("tables/", "env");
  EXPECT_EQ(found_with("C:\\tables\\"), "env");
  EXPECT_EQ(found_with(site_.Path("tables")), "env");
  EXPECT_EQ(found_with(std::string(300, 'x')), "\xE9");
  // A directory whose path leaves no room for the file's name is passed over.
  const auto named_for = [&](size_t path_size) {
    // Solves for the length of the last directory so that the full path has path_size characters.
    // The size of kFileName includes its terminator, which stands in for the slash before the
    // name; the 1 is the slash after "tables". The letter differs between the two sizes, so a path
    // cut short by one cannot name the other directory.
    const size_t rest = path_size - site_.Path("tables").size() - std::size(library::kFileName) - 1;
    return std::string(rest, static_cast<char>('a' + path_size % 2)) + "/";
  };
  for (const size_t path_size : {255, 256}) {
    place("tables/" + named_for(path_size), std::to_string(path_size));
    EXPECT_EQ(found_with(site_.Path("tables") + "/" + named_for(path_size)),
              path_size == 255 ? "255" : "\xE9");
  }
  // The file in the site itself wins over the one in the directory that the variable names.
  place("", "site");
  EXPECT_EQ(found_with("C:\\tables"), "site");

  // Restarting drops the tables already read, without which the hook would have nothing to refuse.
  // The last opening follows without a restart, so a failed search must not be remembered.
  site_.Restart();
  SetFileHook([](const FileOperation&) { return kDosFileNotFound; });
  EXPECT_EQ(Open(), KQSTR_ERR_NO_TLB);
  SetFileHook(nullptr);
  EXPECT_EQ(Open(), KQSTR_OK);
}

TEST_F(Engine, ChoosesTablesByLocaleAndRevision) {
  using Codes = std::vector<std::string>;
  const auto table = [](const char* mark, uint16_t revision, Codes countries, Codes languages) {
    return WriteTable({TableClass::kToUpper, kAnsi, mark, revision, countries, languages},
                      ChainWriter(1).Range(1, 0xE9, 0xE9, mark));
  };
  // A match on country and language beats a newer general table: "u" has revision 2 and "g" has 3.
  // Between the two general tables the newer wins, so "o" is never chosen, and "d" stays out of
  // English in spite of its revision 4.
  InstallTables({table("o", 1, {"**"}, {"**"}), table("g", 3, {"**"}, {"**"}),
                 table("u", 2, {"CA", "US"}, {"fr", "en"}), table("d", 4, {"**"}, {"de"})});
  // The language is taken by value because opening a session writes to the buffer: "ENU" comes
  // back as "enu". The result shows the chosen table first and then that code.
  const auto chosen = [](const char* country, std::string language) {
    UniqueStrSession session;
    EXPECT_EQ(OpenStrSession(session, kAnsi, country, language.data()), KQSTR_OK);
    char text[] = "\xE9";
    KQSTRIUPR(session.get(), text);
    return text + language;
  };
  EXPECT_EQ(chosen("USA", "ENU"), "uenu");
  EXPECT_EQ(chosen("USA", "fcf"), "ufcf");
  EXPECT_EQ(chosen("USA", "eng"), "geng");
  EXPECT_EQ(chosen("**", "enu"), "genu");
  EXPECT_EQ(chosen("**", "des"), "ddes");
  EXPECT_EQ(chosen("Austria", "dea"), "ddea");
}

TEST_F(Engine, ChoosesTheNewestTranslationOfEachPair) {
  // Revisions count only within a pair, so the 3 of the table for CP437 does not keep "new" from
  // being chosen.
  InstallTables({Between(kUnicode, kAnsi, Always("old"), 1),
                 Between(kUnicode, kAnsi, Always("new"), 2),
                 Between(kUnicode, KQSTR_CS_CP437, Always("other"), 3)});
  EXPECT_EQ(Translate(kAnsi, kUnicode, Wide(u"é")), "new");
}

TEST_F(Engine, SetsAndDescribesListedTables) {
  // Tables of the same kind with equal revisions: the first collation in the file is in force
  // until another is set.
  InstallTables({Between(kUnicode, kAnsi, Always("1"), 7), Between(kUnicode, kAnsi, Always("2"), 7),
                 Weights(TableClass::kCollate, {{1, 4}, {2, 8}}),
                 Weights(TableClass::kCollate, {{1, 8}, {2, 4}})});
  kqtSTRTableListTag* list = nullptr;
  ASSERT_EQ(KQSTRGETTABLELIST(Set(kAnsi), KQSTR_TABLES_TRANSLATION, &list), KQSTR_OK);
  // The handle points at the table's name, here the one for the way out of kAnsi. A null handle
  // ends the list.
  EXPECT_STREQ(static_cast<const char*>(list[1].TableHandle), "back");
  EXPECT_EQ(list[2].TableHandle, nullptr);
  kqtSTRTableInfoTag info;
  ASSERT_EQ(KQSTRGETTABLEINFO(Set(kAnsi), list[1].TableHandle, &info), KQSTR_OK);
  EXPECT_THAT(info.Csid, ::testing::ElementsAre(kUnicode, kAnsi));
  EXPECT_EQ(info.Revision, 7);
  EXPECT_STREQ(reinterpret_cast<const char*>(info.Lang), "**");
  // A pointer that came from no list is refused.
  EXPECT_EQ(KQSTRGETTABLEINFO(Set(kAnsi), &info, &info), KQSTR_ERR_FAIL);
  EXPECT_EQ(KQSTRSETTABLE(Set(kAnsi), list[1].TableHandle), KQSTR_OK);
  EXPECT_EQ(Translate(kAnsi, kUnicode, Wide(u"é")), "2");
  KQSTRFREETABLELIST(list);

  EXPECT_EQ(Order(u"\1", u"\2"), -1);
  // Setting the second table turns the order round, since it gives 1 the weight 8 and 2 the weight
  // 4.
  ASSERT_EQ(KQSTRGETTABLELIST(Set(kUnicode), KQSTR_TABLES_COLLATION, &list), KQSTR_OK);
  EXPECT_EQ(KQSTRSETTABLE(Set(kUnicode), list[1].TableHandle), KQSTR_OK);
  EXPECT_EQ(Order(u"\1", u"\2"), 1);
  KQSTRFREETABLELIST(list);
}

TEST_F(Engine, CollatesContractionsAndExpansions) {
  // "ch" weighs 0x48800001, between h and i, so it sorts after "hs" and before "i". "ci" has no
  // contraction, and its c keeps the lower weight 0x43000001. The letter æ is marked as expanding
  // but has no entry in the expansion table, which makes comparing it an error.
  InstallTables({Weights(TableClass::kCollate, {{'c', 0x43000001 | kContractsBit},
                                                {'h', 0x48000001},
                                                {'i', 0x49000001},
                                                {'s', 0x53000001},
                                                {u'ß', 0x53000011 | kExpandsBit},
                                                {u'æ', 0x41000001 | kExpandsBit},
                                                {u'í', 0x49000001 | kSecondaryBit}}),
                 Weights(TableClass::kContraction, {{MAKELONG('h', 'c'), 0x48800001}}),
                 Weights(TableClass::kExpansion, {{u'ß', 0x53000001}})});
  EXPECT_EQ(Order(u"ch", u"hs"), 1);
  EXPECT_EQ(Order(u"chs", u"i"), -1);
  EXPECT_EQ(Order(u"ci", u"h"), -1);
  EXPECT_EQ(Order(u"ch", u"c", 0, 1), 0) << "the count ends within the pair";
  EXPECT_EQ(Order(u"ißi", u"issi"), 0);
  EXPECT_EQ(Order(u"ß", u"s"), 1);
  // The count is in characters, not weights: ß and i are two characters with three weights, while
  // the second string stops after "ss".
  EXPECT_EQ(Order(u"ßi", u"ssi", 0, 2), 1) << "the second string has used up its count";
  EXPECT_EQ(Order(u"í", u"i"), 1);
  EXPECT_EQ(Order(u"í", u"i", KQSTR_IGNORE_SECONDARY), 0);
  EXPECT_EQ(Order(u"æ", u"i"), VNL_ERR_TABLE);
  EXPECT_EQ(Order(u"z", u"z"), KQSTR_ERR_TABLE) << "letters go through these tables";
}

TEST_F(Engine, HandsOutASecondWeightThatIsOnlyContextBits) {
  constexpr uint32_t kContextOnly = kContractsBit | kExpandsBit;
  InstallTables(
      {Weights(TableClass::kCollate, {{'i', 0x49000001}, {u'æ', 0x41000001 | kExpandsBit}}),
       Weights(TableClass::kExpansion, {{u'æ', kContextOnly}})});
  EXPECT_EQ(Order(u"æ", u"æ"), 0);
  EXPECT_EQ(Order(u"æiæ", u"æiæ", KQSTR_IGNORE_CASE), 0);
  EXPECT_EQ(Order(u"æi", u"æ"), 1);
  EXPECT_EQ(Order(u"æi", u"æ", 0, 1), 0) << "the second weight takes the character's count";
}

TEST_F(Engine, GetsByOnAsciiWithoutTables) {
  InstallTables({});
  EXPECT_EQ(Order(u"abc", u"ABC"), -1);
  EXPECT_EQ(Order(u"abc", u"ABC", KQSTR_IGNORE_CASE), 0);
  EXPECT_EQ(Order(u"aé", u"aé"), KQSTR_ERR_TABLE);
  char16_t text[KQSTR_COMPOSED_SIZE] = u"aé";
  // Changing case leaves é as it is and still succeeds, whereas comparing it without tables is an
  // error.
  EXPECT_EQ(KQSTRIUPR(Set(kUnicode), text), KQSTR_OK);
  EXPECT_EQ(text, u"Aé"s);
  EXPECT_EQ(KQSTRCOMPOSEKEY(Set(kUnicode), u"e'", text), KQSTR_ERR_TABLE);
}

}  // namespace
}  // namespace brevon::charset
