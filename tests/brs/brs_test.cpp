/*
 * Exercises the BRS message text in both directions: messages are built from typed fields and
 * items, composed into lines of keyword, optional length and value, and parsed back. Exact texts
 * pin the format down, a table pairs refused texts with the fault they report, and random messages
 * must compose to the same text after a round trip. Further tests cover walking, changing and
 * copying a parsed message and finding a user's file from it. Errors stay pending until TakeError
 * fetches them, so a test that provokes one must take it before it ends.
 */
#include <deque>
#include <random>

#include "foundation/locale.h"
#include "foundation/profile.h"
#include "platform/memory.h"
#include "sched/brs_fields.h"
#include "services/net.h"
#include "tests/support/client.h"
#include "tests/support/post_office.h"

namespace brevon::testing {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each of these texts extends the one before. The opening alone cannot be closed with "1::", the
// header can, and the last text leaves an item open that still needs its "21::".
const std::string kOpening = "0::0|1|400158896\r\n";
const std::string kHeader = kOpening + "9::Agent\r\n";
const std::string kItemOpening = kHeader + "20::\r\n22::1\r\n";

// Lets the tests build messages from handles that free themselves, and fails a test that leaves an
// error pending.
class Brs : public ClientTest {
 protected:
  ~Brs() override { EXPECT_EQ(TakeError(), RV_Success); }

  static void UseCodePage(int16_t code_page) {
    const std::string profile = SystemString(ids::kPrivateProfile);
    OSWRITEPROFILEINT("Intl", "CodePage", code_page, profile.c_str(), kProfilePrivate);
    // A failed ASSERT leaves just this helper and the test goes on, but it is marked as failed.
    ASSERT_EQ(OSGETCODEPAGE(), code_page);
  }

  static UniqueMessage NewMessage(uint16_t type = 0) {
    return UniqueMessage(BRSNEWDECOMPOSED(type));
  }

  /// The message owns the result.
  static BRSDECOMPOSEDITEM AddItem(const UniqueMessage& message, uint16_t type = kCalendarItem) {
    // The local handle gives up its hold on return. The returned item stays valid because the
    // message joined it, so it must not be used after the message is gone.
    const UniqueItem item(BRSNEWDECOMPOSEDITEM(type));
    EXPECT_TRUE(BRSDECOMPOSEDAPPENDJOINITEM(message.get(), item.get()));
    return item.get();
  }

  static BRSDECOMPOSEDITEM FirstItem(const UniqueMessage& message) {
    // This also sets the message's item cursor, from which BRSGETNEXTITEM goes on.
    return BRSGETFIRSTITEM(message.get(), kAnyItem);
  }

  // A std::string must not be built from a null pointer, so a missing value becomes a text that
  // can be compared.
  static std::string Text(const void* value) {
    return value ? static_cast<const char*>(value) : "(null)";
  }
};

TEST_F(Brs, WritesEveryKindOfValueExactlyAndReadsItBack) {
  const uint16_t days[] = {1, 3};
  const OSDATETIME starts[] = {At(1996, 3, 4, 9, 30), At(1996, 3, 6, 9, 30)};
  const OSDATETIME ends[] = {At(1996, 3, 4, 10), At(1996, 3, 6, 10)};
  const UniqueMessage message = NewMessage(12);
  AppendField<BRS_MSGCREATORAPP>(message.get(), {"Bre|von", 7});
  // The separator inside the name is written with an escape byte before it, and that byte counts
  // in the length of 32. The null address becomes an empty sub-field.
  AppendField<BRS_SENDER>(message.get(), {"A|nn", 1, 2, 3, "loc", "file", "agent", nullptr, "A B"});
  AppendValue(message.get(), BRS_AUTOMATIC, nullptr);
  AppendField<BRS_MSGORIGINALTYPE>(message.get(), 4'000'000'000);
  const BRSDECOMPOSEDITEM item = AddItem(message);
  // The creation time keeps its seconds, but the original date is written to the minute: 9:30:59
  // goes out as 0930 and is read back as 9:30:00.
  AppendField<BRS_EVENTUNIQUEID>(item, {"Ann", At(1996, 2, 1, 8, 7, 6), At(1996, 3, 4, 9, 30, 59)});
  AppendField<BRS_BODY>(item, "a|b\r\nc");
  AppendField<BRS_EVENTDATETIME>(item, starts[0]);
  AppendField<BRS_EVENTDURATION>(item, 65535);
  // The text has another order than the structure: the four words after the days, 5 6 7 4, come
  // right behind the dates, and the days themselves end the line.
  AppendField<BRS_REPEATALGORITHM>(item, {starts[0], ends[1], 1, 2, 2, days, 5, 6, 7, 4});
  // The structure holds two separate arrays, but the text alternates start and end: 4 dates of 14
  // digits and 3 separators make the length of 59.
  AppendField<BRS_REPEATCUSTOM>(item, {2, starts, ends});
  AppendField<BRS_REPEATACTION>(item, {101, {}});
  // Added last, yet the item of type 2 is expected first in the text. The order is no plain
  // reversal, since the parsed message must compose to the same text again.
  AddItem(message, 2);

  const size_t blocks = LiveMemoryBlocks();
  uint32_t length = 0;
  ComposedText composed(BRSCOMPOSEBRS(message.get(), &length));
  const std::string text = composed.get();
  // The text must be freed before the blocks are counted, so that the count shows whether
  // composing left anything behind.
  composed.reset();
  EXPECT_EQ(LiveMemoryBlocks(), blocks);
  EXPECT_EQ(length, text.size());
  EXPECT_EQ(text, kOpening +
                      "50::1252\r\n"
                      "42::Bre\x1B|von|7\r\n"
                      "3:32:A\x1B|nn|1|2|3|loc|file|agent||A B|\r\n"
                      "8::\r\n"
                      "44::4000000000\r\n"
                      "2::12\r\n"
                      "20::\r\n22::2\r\n21::\r\n"
                      "20::\r\n22::1\r\n"
                      "23:40:Ann|0102199699|0807060000|04031996990930\r\n"
                      "25:6:a|b\r\nc\r\n"
                      "27::04031996990930\r\n"
                      "29::65535\r\n"
                      "32:45:04031996990930|06031996991000|5|6|7|4|1|2|1|3\r\n"
                      "33:59:04031996990930|04031996991000|06031996990930|06031996991000\r\n"
                      "34::101|00000000990000\r\n"
                      "21::\r\n"
                      "1::\r\n");

  const UniqueMessage parsed = DecomposeBrs(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(ComposeBrs(parsed.get()), text);
  const BRSADDRESS* sender = FindField<BRS_SENDER>(parsed.get());
  EXPECT_STREQ(sender->name, "A|nn");
  // An empty sub-field is read back as null and not as an empty string.
  EXPECT_EQ(sender->address, nullptr);
  const BRSUNIQUEID* id = FindField<BRS_EVENTUNIQUEID>(FirstItem(parsed));
  EXPECT_EQ(id->created, At(1996, 2, 1, 8, 7, 6));
  EXPECT_EQ(id->original, starts[0]);
}

TEST_F(Brs, RefusesAnArrayBeyondABlockAndTellsItsSize) {
  const OSDATETIME date = At(1996, 3, 4, 9, 30);
  for (const uint32_t count : {uint32_t{0x1000'0000}, UINT32_MAX}) {
    const UniqueMessage message = NewMessage();
    // Both arrays are a single date, so the size has to be refused before any element beyond the
    // first is read.
    EXPECT_FALSE(AppendField<BRS_REPEATCUSTOM>(AddItem(message), {count, &date, &date}));
    EXPECT_EQ(TakeError(), RV_OutOfGlobalMemory);
    // The product is taken in 64 bits because it can wrap in 32. The reported number stops at
    // UINT32_MAX.
    const uint64_t bytes = uint64_t{count} * sizeof(OSDATETIME);
    EXPECT_EQ(OSERRORGETERRORINFO()->number, std::min<uint64_t>(bytes, UINT32_MAX));
  }
}

// A piece holds at most 74 bytes and the rest follows under keyword 7, so 73 x's with "yz" split
// into 74 and 1. A CR LF pair is not torn apart: after 73 x's it moves whole to the next piece. A
// CR at the end of a value also gets a piece of its own.
TEST_F(Brs, CutsLongValuesIntoPieces) {
  const std::string x73(73, 'x');
  const std::pair<std::string, std::string> kCases[] = {
      {"", ""},
      {x73 + "y", "15:74:" + x73 + "y\r\n"},
      {x73 + "yz", "15:74:" + x73 + "y\r\n7:1:z\r\n"},
      {x73 + "\r\n", "15:73:" + x73 + "\r\n7:2:\r\n\r\n"},
      {"a\r", "15:1:a\r\n7:1:\r\r\n"},
  };
  for (const auto& [value, lines] : kCases) {
    const UniqueMessage message = NewMessage();
    AppendField<BRS_RESPONSE>(message.get(), value);
    // A null value writes "16:0:" and comes back as an empty string, whereas the empty response
    // above writes no line and comes back as missing.
    AppendValue(message.get(), BRS_RESPONSE2, nullptr);
    const std::string text = ComposeBrs(message.get());
    EXPECT_EQ(text, kOpening + "50::1252\r\n" + lines + "16:0:\r\n2::0\r\n1::\r\n");
    const UniqueMessage parsed = DecomposeBrs(text);
    EXPECT_EQ(Text(FindField<BRS_RESPONSE>(parsed.get())), value.empty() ? "(null)" : value);
    EXPECT_STREQ(FindField<BRS_RESPONSE2>(parsed.get()), "");
  }
}

TEST_F(Brs, NoStringCanForgeALineOrASubField) {
  const UniqueMessage message = NewMessage();
  // Unescaped, the escape byte that ends the name would swallow the separator after it and shift
  // the status out of its place.
  AppendField<BRS_SENDER>(message.get(), {.name = "Ann\x1B", .status = 5});
  EXPECT_EQ(FindField<BRS_SENDER>(DecomposeBrs(ComposeBrs(message.get())).get())->status, 5);

  // The agent name is written without a length, so its line break would begin a new line with
  // keyword 41. Composing refuses the whole message and returns null.
  AppendField<BRS_AGENTNAME>(message.get(), "Agent\n41::Boss|0|0|0||");
  uint32_t length = 0;
  EXPECT_EQ(BRSCOMPOSEBRS(message.get(), &length), nullptr);
  EXPECT_EQ(TakeError(), RV_Warning);
}

// The cases go from the opening through the header to an open item. Among them are a length of 9
// with 5 bytes behind it, a code page given after another header field, a 30th of February, a 61st
// second and three dates where starts and ends must pair up.
TEST_F(Brs, SaysWhyATextIsRefused) {
  const struct {
    std::string text;
    BrsFault fault;
    // The keyword of the line at fault, or 0 where there is no opening, it comes twice or the line
    // has no number.
    uint16_t keyword;
  } kCases[] = {
      {"", kBrsNoBody, 0},
      {"Dear Ann,\r\nsee you.", kBrsNoBody, 0},
      {"9::Agent\r\n", kBrsOutOfPlace, 9},
      {"::hello", kBrsBadValue, 0},
      {kOpening + kOpening, kBrsOutOfPlace, 0},
      {kOpening + "1::", kBrsOutOfPlace, 1},
      {kHeader + "1::x", kBrsBadValue, 1},
      {kHeader + "1::\r\n2::1", kBrsOutOfPlace, 2},
      {kHeader + "50::850", kBrsOutOfPlace, 50},
      {kHeader + "2::33", kBrsBadValue, 2},
      {kHeader + "7:1:x", kBrsStrayContinuation, 7},
      {kHeader + "8::x", kBrsBadValue, 8},
      {kHeader + "21::", kBrsOutOfPlace, 21},
      {kHeader + "22::1", kBrsOutOfPlace, 22},
      {kHeader + "15:9:short", kBrsBadValue, 15},
      {kHeader + "3::Ann|0|0|0|place", kBrsBadValue, 3},
      {kItemOpening + "1::", kBrsOutOfPlace, 1},
      {kItemOpening + "20::", kBrsOutOfPlace, 20},
      {kItemOpening + "15::hello", kBrsOutOfPlace, 15},
      {kItemOpening + "22::4", kBrsBadValue, 22},
      {kItemOpening + "30::x", kBrsBadValue, 30},
      {kItemOpening + "27::0403199699093", kBrsBadValue, 27},
      {kItemOpening + "27::30021996990930", kBrsBadValue, 27},
      {kItemOpening + "27::04031996999x30", kBrsBadValue, 27},
      {kItemOpening + "23::Ann|0102199699|0807060000", kBrsBadValue, 23},
      {kItemOpening + "23::Ann|0102199699|0807610000|04031996990930", kBrsBadValue, 23},
      {kItemOpening + "32::04031996990930|06031996991000|5|6|7|4|1", kBrsBadValue, 32},
      {kItemOpening + "33:0:", kBrsBadValue, 33},
      {kItemOpening + "33::04031996990930|04031996991000|06031996990930", kBrsBadValue, 33},
      {kItemOpening + "34::101|0403", kBrsBadValue, 34},
  };
  for (const auto& [text, fault, keyword] : kCases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DecomposeBrs(text));
    EXPECT_EQ(TakeError(), RV_BadBrs);
    // TakeError leaves the details in place, so the fault and keyword can still be read after it.
    EXPECT_EQ(OSERRORGETERRORINFO()->high, fault);
    EXPECT_EQ(OSERRORGETERRORINFO()->low, keyword);
  }
}

// Reading is more lenient than writing. Words before the opening, blank lines, bare CR or LF
// endings and unknown keywords are passed over, and neither the item nor the message needs its
// closing line.
TEST_F(Brs, ReadsWhatOtherWritersMaySend) {
  // The s suffix keeps the zero byte and what follows it in the string. The space after \0 also
  // keeps the digits from being read as part of an octal escape.
  const UniqueMessage message = DecomposeBrs("Some words first\n" + kOpening +
                                             "2:: 9\n\n\r51::x\n123::x\n15:75:x\n15:x\n"
                                             "42::Old\r"
                                             "3::Ann|1|2|3||file\n"
                                             "11:1:a and the rest of the line\n7::b\x1B\x63\n"
                                             "20::\n22::1\n"
                                             "23::Ann|0202000299|0202020000|01010001990101\n"
                                             "27::02020002990202\n"
                                             "25::the text ends here\0 29::5"s);
  ASSERT_TRUE(message);
  EXPECT_EQ(BRSMSGTYPE(message.get()), 9);
  // Neither "15:75:x", whose length is above the 74 of a piece, nor "15:x", which lacks a colon,
  // leaves a response behind.
  EXPECT_FALSE(HasField(message.get(), BRS_RESPONSE));
  // The creator came as "Old" without a number, and 2 is what is then assumed.
  EXPECT_EQ(FindField<BRS_MSGCREATORAPP>(message.get())->number, 2);
  EXPECT_EQ(FindField<BRS_SENDER>(message.get())->location, nullptr);
  EXPECT_STREQ(FindField<BRS_SENDER>(message.get())->file, "file");
  // The length of 1 takes just "a" from its line, the continuation adds "b", and an escaped
  // ordinary letter stands for itself.
  EXPECT_STREQ(FindField<BRS_ATTACHMENT>(message.get()), "abc");

  const BRSDECOMPOSEDITEM item = FirstItem(message);
  // Dates in the years 1 and 2 are markers for no date: 1 January of year 1 gives the low one, 2
  // February of year 2 the high one.
  EXPECT_EQ(FindField<BRS_EVENTUNIQUEID>(item)->created, kNoDateHigh);
  EXPECT_EQ(FindField<BRS_EVENTUNIQUEID>(item)->original, kNoDateLow);
  EXPECT_EQ(*FindField<BRS_EVENTDATETIME>(item), kNoDateHigh);
  EXPECT_STREQ(FindField<BRS_BODY>(item), "the text ends here");
  // The zero byte ends the text, so the duration behind it is not seen.
  EXPECT_FALSE(HasField(item, BRS_EVENTDURATION));
}

TEST_F(Brs, BringsStringsIntoTheLocalCodePageAndLabelsThemSo) {
  // The label 0 does not replace the 850 before it: \x82 and \x9A are still converted as 850
  // characters, to \xE9 and \xDC in 1252.
  const UniqueMessage message =
      DecomposeBrs(kOpening + "50::850\r\n50::0\r\n3::Ren\x82|0|0|0|||\x9A\r\n15::caf\x82\r\n1::");
  ASSERT_TRUE(message);
  EXPECT_EQ(
      ComposeBrs(message.get()),
      kOpening + "50::1252\r\n3:17:Ren\xE9|0|0|0|||\xDC|||\r\n15:4:caf\xE9\r\n2::0\r\n1::\r\n");

  // An unknown code page is reported as a warning and not as a bad text, though no message results
  // either.
  EXPECT_FALSE(DecomposeBrs(kOpening + "50::9999\r\n"));
  EXPECT_EQ(TakeError(), RV_Warning);

  UseCodePage(850);
  // Text without a label is taken as 1252, so \xE9 becomes \x82 in the local 850. The temporary
  // message lives until the end of the whole expression, long enough for the comparison.
  EXPECT_STREQ(FindField<BRS_RESPONSE>(DecomposeBrs(kOpening + "15::caf\xE9").get()), "caf\x82");
}

/// Fills messages with values of every type.
class MessageMaker {
 public:
  explicit MessageMaker(std::vector<std::string> letters) : letters_(std::move(letters)) {}

  void FillHeader(BRSDECOMPOSED message) {
    // The creator and agent names are written without a length and cannot hold line breaks, so
    // these strings are made without them.
    AppendField<BRS_MSGCREATORAPP>(message, {String(false), Word()});
    AppendField<BRS_SENDER>(message, Address());
    AppendField<BRS_AGENTNAME>(message, String(false));
    AppendValue(message, BRS_AUTOMATIC, nullptr);
    AppendField<BRS_RESPONSE>(message, String());
    AppendField<BRS_MSGNONDELIVERYCODE>(message, static_cast<uint32_t>(random_()));
  }

  void FillItem(BRSDECOMPOSEDITEM item) {
    std::vector<uint16_t> days(random_() % 40);
    std::ranges::generate(days, [this] { return Word(); });
    // About one item in 20 gets 1827 pairs instead of 1 to 9. At 30 bytes a pair less the last
    // separator, that is a value of 54809 bytes.
    const auto count = static_cast<uint32_t>(random_() % 20 == 0 ? 1827 : 1 + random_() % 9);
    std::vector<OSDATETIME> dates(2 * count);
    // The first half of the vector serves as the starts and the second half as the ends.
    std::ranges::generate(dates, [this] { return Date(); });

    AppendField<BRS_EVENTUNIQUEID>(item, {String(), Date(), Date()});
    AppendField<BRS_BODY>(item, String());
    AppendField<BRS_EVENTDATETIME>(item, Date());
    AppendField<BRS_EVENTDURATION>(item, Word());
    // From none to three attendees, since a keyword may occur more than once in an item.
    for (int i = random_() % 4; i > 0; --i) AppendField<BRS_EVENTATTENDEE>(item, Address());
    AppendField<BRS_REPEATALGORITHM>(
        item, {Date(), Date(), Word(), Word(), static_cast<uint16_t>(days.size()), days.data(),
               Word(), Word(), Word(), Word()});
    AppendField<BRS_REPEATCUSTOM>(item, {count, dates.data(), dates.data() + count});
    AppendField<BRS_REPEATACTION>(item, {Word(), Date()});
  }

 private:
  uint16_t Word() { return static_cast<uint16_t>(random_()); }

  const char* String(bool line_breaks = true) {
    // The string starts with "s" so that it is not empty, as an empty value would be read back as
    // null. The deque keeps its elements in place while it grows, so pointers handed out earlier
    // stay valid, also for short strings stored inside the object.
    std::string& text = strings_.emplace_back("s");
    for (int i = random_() % 120; i > 0; --i) {
      // The two line-break characters stand last in the literal, so % 6 leaves them out and % 8
      // lets them in.
      const char plain = "ab|: 7\r\n"[random_() % (line_breaks ? 8 : 6)];
      // Two picks in three are plain characters, the third is a letter of the code page. With up
      // to 119 picks many strings exceed a piece, so cuts can also fall next to two-byte
      // characters.
      text += random_() % 3 ? std::string(1, plain) : letters_[random_() % letters_.size()];
    }
    return text.c_str();
  }

  BRSADDRESS Address() {
    const auto maybe = [this] { return random_() % 2 ? String() : nullptr; };
    return {String(), Word(), Word(), Word(), maybe(), maybe(), maybe(), maybe(), maybe()};
  }

  OSDATETIME Date() {
    if (random_() % 10 == 0) return random_() % 2 ? kNoDateLow : kNoDateHigh;
    // Days stop at 28 so that every month has them. The order in which the arguments draw their
    // numbers is left to the compiler, so no test may count on a particular date.
    return At(1800 + random_() % 401, 1 + random_() % 12, 1 + random_() % 28, random_() % 24,
              random_() % 60, random_() % 60);
  }

  // The fixed seed repeats the same numbers in each run, so a failure can be reproduced.
  std::mt19937 random_{1};
  std::vector<std::string> letters_;
  std::deque<std::string> strings_;
};

TEST_F(Brs, ComposesAParsedMessageAsItCame) {
  // In 932 the second byte of a character may be the separator.
  const std::pair<int16_t, std::vector<std::string>> kCodePages[] = {
      {1252, {"\xE9", "\x80"}}, {850, {"\x82", "\xE1"}}, {932, {"\x83\x7C", "\x95\x5C", "\xB1"}}};
  for (const auto& [code_page, letters] : kCodePages) {
    UseCodePage(code_page);
    MessageMaker maker(letters);
    for (uint16_t round = 0; round < 60; ++round) {
      // The remainder goes through all message types from 0 to the last one, and the item count
      // below through 0 to 3.
      const UniqueMessage message = NewMessage(round % (kLastMessageType + 1));
      maker.FillHeader(message.get());
      for (uint16_t type = 1; type <= round % 4; ++type) maker.FillItem(AddItem(message, type));
      const std::string text = ComposeBrs(message.get());
      const UniqueMessage parsed = DecomposeBrs(text);
      ASSERT_TRUE(parsed) << text;
      // Texts are compared because fields may differ rightly: the dates drawn have seconds, which
      // most date fields do not write.
      ASSERT_EQ(ComposeBrs(parsed.get()), text);
      ASSERT_STREQ(FindField<BRS_SENDER>(parsed.get())->name,
                   FindField<BRS_SENDER>(message.get())->name);
    }
  }
}

TEST_F(Brs, WalksAndRemovesHeaderFields) {
  const UniqueMessage owner = DecomposeBrs(kOpening + "11::a\n9::b\n8::\n11::c\n11::d\n");
  const BRSDECOMPOSED message = owner.get();
  // Without a first call there is no cursor, so the walk has nowhere to go on from.
  EXPECT_EQ(BRSGETNEXTFIELD(message, kAnyKeyword), nullptr);
  EXPECT_EQ(Text(BRSGETFIRSTFIELD(message, kAnyKeyword)), "a");
  EXPECT_EQ(Text(BRSGETNEXTFIELD(message, kAnyKeyword)), "b");
  // A search that finds nothing leaves the cursor where it was, which is why the next call still
  // finds "c".
  EXPECT_EQ(BRSGETNEXTFIELD(message, BRS_RESPONSE), nullptr);
  const void* c = BRSGETNEXTFIELD(message, BRS_ATTACHMENT);
  EXPECT_EQ(Text(c), "c");

  uint16_t keyword = BRS_AUTOMATIC;
  BRSFIELDNODE cursor = nullptr;
  // Null does not mean that nothing was found: this field has no value, but the cursor now stands
  // on it and the next call goes on from there.
  EXPECT_EQ(BRSGETFIRSTFIELDEX(message, &keyword, &cursor), nullptr);
  keyword = kAnyKeyword;
  EXPECT_EQ(BRSGETNEXTFIELDEX(message, &keyword, &cursor), c);
  EXPECT_EQ(keyword, BRS_ATTACHMENT);

  // A field is matched by the address of its value and not by its text. This literal matches none,
  // so "a" stays, and the call still returns true.
  EXPECT_TRUE(BRSDECOMPOSEDDELETEFIELD(message, BRS_ATTACHMENT, "a"));
  EXPECT_TRUE(BRSDECOMPOSEDDELETEFIELD(message, BRS_ATTACHMENT, c));
  EXPECT_EQ(BRSGETNEXTFIELD(message, BRS_ATTACHMENT), nullptr) << "its cursor was on that field";
  EXPECT_THAT(FindFields<BRS_ATTACHMENT>(message),
              ElementsAre(::testing::StrEq("a"), ::testing::StrEq("d")));
  EXPECT_TRUE(BRSDECOMPOSEDSTRIPFIELDS(message, BRS_ATTACHMENT));

  const BRSADDRESS nameless{};
  // The sender is refused here because it has no name, and 51 because it is no known keyword. None
  // of the refused fields may show up in the text composed below.
  for (const uint16_t refused : {BRS_TYPE, BRS_EVENTREPEATDATES, BRS_SENDER, BRSKEYWORD{51}}) {
    EXPECT_FALSE(BRSDECOMPOSEDAPPENDFIELD(message, refused, &nameless));
    EXPECT_EQ(TakeError(), RV_Warning);
  }
  EXPECT_EQ(ComposeBrs(message), kOpening + "50::1252\r\n9::b\r\n8::\r\n2::0\r\n1::\r\n");
}

TEST_F(Brs, WalksItemsAndChangesTheirFields) {
  const UniqueMessage message = NewMessage();
  const BRSDECOMPOSEDITEM items[] = {AddItem(message, 2), AddItem(message, 1), AddItem(message, 2),
                                     AddItem(message, 1)};
  // Adding an item twice raises an error that would otherwise end the test, so it is announced
  // first.
  const ExpectedError not_fatal(RV_ListBroken);
  EXPECT_FALSE(BRSDECOMPOSEDAPPENDJOINITEM(message.get(), items[3]));
  EXPECT_EQ(TakeError(), RV_ListBroken);
  EXPECT_EQ(BRSGETFIRSTITEM(message.get(), 1), items[1]);
  // Each call moves on by one item and gives null if that item has another type, here items[2].
  // Null is therefore not the end of the walk, and the next call reaches items[3].
  EXPECT_EQ(BRSGETNEXTITEM(message.get()), nullptr);
  EXPECT_EQ(BRSGETNEXTITEM(message.get()), items[3]);
  EXPECT_EQ(BRSGETNEXTITEM(message.get()), nullptr);
  EXPECT_EQ(BRSGETFIRSTITEM(message.get(), 3), nullptr);

  const BRSDECOMPOSEDITEM item = items[0];
  for (const char* text : {"a", "b"}) AppendField<BRS_BODY>(item, text);
  AppendField<BRS_MSGSTAGE>(item, 1);
  AppendField<BRS_BODY>(item, "c");
  EXPECT_EQ(Text(BRSGETFIRSTITEMFIELD(item, BRS_BODY)), "a");
  EXPECT_EQ(Text(BRSGETNEXTITEMFIELD(item)), "b");
  EXPECT_EQ(BRSGETNEXTITEMFIELD(item), nullptr);
  // Unlike the item walk, the field walk stops at the first field with another keyword and stays
  // there, so the "c" behind the stage is not reached.
  EXPECT_EQ(BRSGETNEXTITEMFIELD(item), nullptr);
  EXPECT_EQ(BRSGETFIRSTITEMFIELD(item, kAnyKeyword), nullptr);

  // Made before the changes, so that the old values found in it at the end show that the fields
  // are not shared.
  const UniqueItem copy = CopyItem(item);
  const uint16_t stage = 2;
  EXPECT_TRUE(BRSDECOMPOSEDITEMCHANGEFIELD(item, BRS_MSGSTAGE, &stage));
  EXPECT_EQ(*FindField<BRS_MSGSTAGE>(item), 2);
  // A field that is missing gives false without an error, while a value too long for the field's
  // place gives false with a warning.
  EXPECT_FALSE(BRSDECOMPOSEDITEMCHANGEFIELD(item, BRS_EVENTDURATION, &stage));
  EXPECT_EQ(TakeError(), RV_Success);
  EXPECT_FALSE(BRSDECOMPOSEDITEMCHANGEFIELD(item, BRS_BODY, "longer"));
  EXPECT_EQ(TakeError(), RV_Warning);
  StripItemFields(item, BRS_BODY);
  EXPECT_FALSE(HasField(item, BRS_BODY));
  EXPECT_EQ(*FindField<BRS_MSGSTAGE>(copy.get()), 1);
  EXPECT_STREQ(FindField<BRS_BODY>(copy.get()), "a");
}

TEST_F(Brs, ACopySharesTheItemsAndLeavesTheRoutingOut) {
  const std::string items = "20::\r\n22::1\r\n25:1:x\r\n21::\r\n20::\r\n22::3\r\n21::\r\n1::\r\n";
  UniqueMessage source = DecomposeBrs(
      kOpening + "42::Old|1\n4::r\n5::c\n8::\n9::a\n10::B|0|0|0||\n11::f\n15::hi\n2::4\n" + items);
  const BRSCREATORAPP creator{"New", 3};
  const UniqueMessage with(BRSNEWDECOMPOSEDCOPY(source.get(), &creator, true));
  const UniqueMessage without(BRSNEWDECOMPOSEDCOPY(source.get(), &creator, false));
  // The handles must be compared while the source still exists. After the reset, composing the
  // copies works just because they hold the shared items too.
  EXPECT_EQ(FirstItem(with), FirstItem(source));
  source.reset();
  // The last argument decides whether the attachment, keyword 11, is kept. Keywords 4, 5, 8, 9 and
  // 10 are dropped and the creator is replaced by the given one.
  EXPECT_THAT(ComposeBrs(with.get()), HasSubstr("42::New|3\r\n11:1:f\r\n15:2:hi\r\n"));
  EXPECT_EQ(ComposeBrs(without.get()),
            kOpening + "50::1252\r\n42::New|3\r\n15:2:hi\r\n2::4\r\n" + items);
}

TEST_F(Brs, ASenderCannotChooseAKnownUsersFile) {
  AddUser("Ann");
  AddAgent("Agent");
  // Both files exist, so a refusal further down cannot come from a missing file.
  site_.Write("users/other.brv", "");
  site_.Write("secret.brv", "");
  const DirectoryContext context(DIROPENCONTEXT(nullptr));
  const auto file_of = [&](const char* user, const char* location, const char* file) {
    const UniqueMessage message = NewMessage();
    AppendField<BRS_EVENTATTENDEE>(
        AddItem(message), {.name = user, .location = location, .file = file, .fullName = "Nobody"});
    char name[kVirtualNameSize];
    // The name is read only on success, because the buffer is not set beforehand.
    return BRSCREATEVIRTUALFILE(context.get(), message.get(), name, user) ? ToLower(name) : "";
  };
  EXPECT_EQ(file_of("Ann", "C:\\users", "other.brv"), "c:\\users\\ann.brv");
  // A name known to the directory does not fall back on the file in the message: the agent has no
  // file of its own, so the result is empty.
  EXPECT_EQ(file_of("Agent", "C:\\users", "other.brv"), "");
  EXPECT_EQ(file_of("Guest", "C:\\users", "other.brv"), "c:\\users\\other.brv");
  EXPECT_EQ(file_of("Guest", "C:\\users", "missing.brv"), "");
  EXPECT_EQ(file_of("Guest", nullptr, nullptr), "");
  // Everything refused so far counts as not found and raises no error. Only the location with ".."
  // below is reported as a bad path.
  EXPECT_EQ(TakeError(), RV_Success);
  EXPECT_EQ(file_of("Guest", "C:\\users\\..", "secret.brv"), "");
  EXPECT_EQ(TakeError(), RV_BadPath);
}

}  // namespace
}  // namespace brevon::testing
