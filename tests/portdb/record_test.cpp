// Field values, and the life of a record.
#include "platform/memory.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/structure.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using namespace std::literals;
using ::testing::IsEmpty;

// Each test starts with a shared file and an empty table of items.
class RecordTest : public DatabaseTest {
 protected:
  // This runs while `file_` is still open, so the check reads what the commits have put on the
  // disk.
  void TearDown() override { EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty()); }

  // The counter gives each table a name and a type of its own, so that a test can make many in one
  // file.
  Table TableOf(DBTYPEWORD type, uint16_t count = 1) {
    ++tables_;
    return NewTable(file_.get(), Format("T%d", tables_).c_str(), tables_, {{0, "v", type, count}});
  }

  // The record is not committed; that is left to the caller.
  static Record With(const Table& table, std::string_view value, int32_t length) {
    Record record = CreateRecord(table.get());
    EXPECT_TRUE(DBFIELDPUT(record.get(), kFirstOwnField, value.data(), length));
    return record;
  }

  // DBRECSTREAM hands over a global block that the caller has to free. `owner` does so after the
  // copy, which takes only the `size` bytes that belong to the image.
  static Bytes ImageOf(const Record& record) {
    HGLOBAL block;
    uint32_t size = 0;
    EXPECT_TRUE(DBRECSTREAM(record.get(), &block, &size));
    const UniqueGlobal owner(block);
    return Bytes(GlobalBytes(block).begin(), GlobalBytes(block).begin() + size);
  }

  DatabaseFile file_ = NewDatabase(kSharedFile, true);
  // Made from `file_`, so it has to be declared after it.
  Table items_ = NewItems(file_.get());
  int tables_ = 0;
};

TEST_F(RecordTest, EveryTypeKeepsAndOrdersItsValues) {
  // `low` sorts before `high` in an ascending index. Types of fixed size are put with length 1 and
  // still keep their whole value. Texts take two bytes a character with the closing null, so "ab"
  // and one more letter make 8. The long values -2 and 2,147,483,647 show a signed order, the
  // bytes 1 and 255 an unsigned one.
  const struct {
    DBTYPEWORD type;
    uint16_t count;
    std::string_view low, high;
    int32_t length;
    uint32_t stored_size;
  } cases[] = {
      {kTypeByte, 1, "\x01", "\xFF", 1, 1},
      {kTypeWord, 1, "\x01\0"sv, "\xFF\xFF", 1, 2},
      {kTypeFlags, 2, "\1\0\2\0"sv, "\2\0\1\0"sv, 1, 4},
      {kTypeLong, 1, "\xFE\xFF\xFF\xFF", "\xFF\xFF\xFF\x7F", 1, 4},
      {kTypeFileName, 1, "C:\\a", "C:\\b", 1, 256},
      {kTypeText, 1, "ab\xE9", "Z\x80z", kMeasureText, 8},
      {kTypeText | kFieldList, 1, "a\0bc\0\0"sv, "B\0cd\0\0"sv, kMeasureText, 12},
      {kTypeDateTime, 1, "\xCA\x07\x0C\x1F\0\0\0\0"sv, "\2\0\2\2\2\2\2\2"sv, 1, 8},
      {kTypeWord | kFieldList, 1, "\1\0\3\0\4\0"sv, "\2\0\5\0\6\0"sv, 6, 6},
      {kTypeTriple, 1, "\1\2\3", "\1\2\4", 1, 6},
      {kTypeUniqueId, 1, "\4\0\0\0\xFF\0\0\0"sv, "\5\0\0\0\1\0\0\0"sv, 1, 8},
      {kTypeBytes9, 3, "abc12", "abd12", 5, 5},
      {kTypeBytes10, 3, "abc12", "abd12", 5, 5},
      {kTypeBytes11, 3, "abc12", "abd12", 5, 5},
      {kTypeData, 1, "a1234", "b1234", 5, 5},
  };
  for (const auto& [type, count, low, high, length, stored_size] : cases) {
    for (const DBTYPEWORD order : {kFieldIndexed, kFieldDescending}) {
      SCOPED_TRACE(Format("type word %x", type | order));
      FileWriteLock lock(file_.get());
      const Table table = TableOf(type | order, count);
      // The high value goes in first, so the ascending order cannot come from the order of
      // insertion.
      ASSERT_TRUE(With(table, high, length).Commit() && With(table, low, length).Commit());
      const Record first = OpenRecord(table.get(), kFirstOwnField, DBREC_FIRST);
      const Record last = OpenRecord(table.get(), kFirstOwnField, DBREC_LAST);
      const std::string_view expected = order == kFieldIndexed ? low : high;
      const auto* value = static_cast<const char*>(DBFIELDGET(first.get(), kFirstOwnField));
      // Only the bytes given are compared, since the stored value may be longer.
      EXPECT_EQ(std::string_view(value, expected.size()), expected);
      EXPECT_EQ(DBFIELDGETSIZE(first.get(), kFirstOwnField), stored_size);
      // The comparison follows the field's own order: with a descending field the first record
      // holds the high value and still compares as the lesser.
      EXPECT_EQ(DBFIELDCOMPARE(first.get(), last.get(), kFirstOwnField), -1);
      EXPECT_EQ(DBFIELDCOMPAREDATA(last.get(), expected.data(), kFirstOwnField), 1);
      // A search for a record that is already open gives back the same handle.
      EXPECT_EQ(Record(DBRECFIND(table.get(), kFirstOwnField, expected.data(), kFindExact)).get(),
                first.get());
      EXPECT_TRUE(first.Delete() && lock.Commit());
    }
  }
}

TEST_F(RecordTest, ImagesHaveTheStoredLayout) {
  const Table table = NewTable(file_.get(), "T", 5,
                               {{0, "a", kTypeText, 1},
                                {0, "b", kTypeText, 1},
                                {0, "c", kTypeTriple, 1},
                                {0, "d", kTypeDateTime | kFieldList, 1}});
  const Record record = CreateRecord(table.get());
  // Leaves out the header of 44 bytes, so the result starts with the slots of the fields.
  const auto tail = [&] { return std::string(AsText(ImageOf(record)).substr(44)); };
  ASSERT_TRUE(record.Put(2, "abc") && record.Put(3, "z") &&
              DBFIELDPUT(record.get(), 4, "\1\2\3", 1));
  // The slots of the two texts hold 0x3C and 0x46, places counted from the start of the image. At
  // 60 stand the length 8 and "abc" with its null; 60 + 2 + 8 = 70 is where the second text
  // begins. The triple's bytes 1, 2 and 3 each fill the upper half of a word.
  EXPECT_EQ(tail(), "\x3C\0\x46\0\0\1\0\2\0\3\0\0\0\0\0\0\x08\0a\0b\0c\0\0\0\4\0z\0\0\0"sv);
  ASSERT_TRUE(record.Put(2, "") && record.Clear(4));
  // An empty text has slot 0 and takes no room, so the second text moves up to 60.
  EXPECT_EQ(tail(), "\0\0\x3C\0\0\0\0\0\0\0\0\0\0\0\0\0\4\0z\0\0\0"sv);
  EXPECT_EQ(record.GetText(2), "");
  EXPECT_EQ(DBFIELDGETSIZE(record.get(), 5), 0u);
  // A list without elements has size 0, yet reading it gives a pointer to the value for no date
  // rather than null.
  EXPECT_EQ(*static_cast<const OSDATETIME*>(DBFIELDGET(record.get(), 5)), kNoDateLow);

  // The length counts stored bytes, two a character, so 8 bytes keep four letters.
  ASSERT_TRUE(DBFIELDPUT(record.get(), 2, "abcdef", 8));
  EXPECT_EQ(record.GetText(2), "abcd");
  // Length 0 succeeds and changes nothing.
  EXPECT_EQ(DBFIELDPUT(record.get(), 2, "ignored", 0), record.get());
  // The source is the field's own value, which must survive being written over itself.
  EXPECT_TRUE(DBFIELDPUT(record.get(), 2, DBFIELDGET(record.get(), 2), kMeasureText));
  EXPECT_EQ(record.GetText(2), "abcd");
}

TEST_F(RecordTest, ATextOfAGivenLengthIsCutOrPaddedToItAndReadNoFurther) {
  const Table table = NewTable(file_.get(), "T", 5,
                               {{0, "a", kTypeText | kFieldIndexed, 1},
                                {0, "b", kTypeText, 1},
                                {0, "list", kTypeText | kFieldList, 1}});
  // `text` is what reads back and `stored` the bytes in the image. A length of 5 keeps two
  // characters and half of a third, which is not read as part of the text; a length beyond the
  // value is filled up with nulls.
  const struct {
    std::string_view value;
    int32_t length;
    std::string_view text, stored;
  } cases[] = {
      {"abcdef", 6, "abc", "a\0b\0c\0"sv}, {"abcdef", 8, "abcd", "a\0b\0c\0d\0"sv},
      {"abcdef", 5, "ab", "a\0b\0c"sv},    {"abc", 8, "abc", "a\0b\0c\0\0\0"sv},
      {"ab", 8, "ab", "a\0b\0\0\0\0\0"sv},
  };
  for (const auto& [value, length, text, stored] : cases) {
    SCOPED_TRACE(Format("%s in %d bytes", std::string(value).c_str(), length));
    TableWriteLock lock(table.get());
    const Record record = CreateRecord(table.get());
    // The text that follows in the image must not be read as more of the cut one.
    ASSERT_TRUE(DBFIELDPUT(record.get(), 2, value.data(), length) && record.Put(3, "xyz"));
    EXPECT_EQ(record.GetText(2), text);
    EXPECT_EQ(DBFIELDGETSIZE(record.get(), 2), static_cast<uint32_t>(length));
    // Behind the three slots and the length of the value.
    EXPECT_EQ(AsText(ImageOf(record)).substr(52, stored.size()), stored);
    EXPECT_EQ(DBFIELDCOMPAREDATA(record.get(), std::string(text).c_str(), 2), 0);
    ASSERT_TRUE(record.Commit());
    EXPECT_EQ(Record(DBRECFIND(table.get(), 2, std::string(text).c_str(), kFindExact)).get(),
              record.get());
    // The deletion matters for the next cases: "abc" and "ab" occur twice, and the exact search
    // must find the record of its own round.
    EXPECT_TRUE(record.Delete() && lock.Commit());
  }
  // A list is cut as a whole, and its last text with it.
  const Record record = CreateRecord(table.get());
  // Eight bytes hold four characters, "ab", a null and "c". Reading adds the nulls that close the
  // last text and the list.
  ASSERT_TRUE(DBFIELDPUT(record.get(), 4, "ab\0cd\0", 8));
  EXPECT_EQ(std::string_view(static_cast<const char*>(DBFIELDGET(record.get(), 4)), 6),
            "ab\0c\0\0"sv);
}

TEST_F(RecordTest, ListsCompareElementByElement) {
  const Table table = TableOf(kTypeByte | kFieldList);
  // Where one list is the start of the other, the longer one is the greater.
  const Record twice = With(table, "xx", 2), longer = With(table, "xxy", 3);
  EXPECT_EQ(DBFIELDCOMPARE(longer.get(), twice.get(), 2), 1);
  EXPECT_EQ(DBFIELDCOMPARE(twice.get(), longer.get(), 2), -1);
  EXPECT_EQ(DBFIELDCOMPARE(twice.get(), twice.get(), 2), kCompareFailed);
  EXPECT_EQ(DBFIELDCOMPAREEX(longer.get(), twice.get(), 2, kConfidentialField), -1);
  EXPECT_EQ(DBFIELDCOMPAREDATA(twice.get(), "x", 2), 0);
  EXPECT_EQ(DBFIELDCOMPAREDATA(longer.get(), "x", 2), 1);
  // The table has no field 3, so both calls must give null.
  EXPECT_FALSE(DBFIELDGET(twice.get(), 3) || DBFIELDPUT(twice.get(), 3, "x", 1));
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(RecordTest, TextsStayWithinReachOfTheirOffsets) {
  const auto make = [&](const char* name, uint32_t type) {
    return NewTable(file_.get(), name, type,
                    {{0, "data", kTypeData, 1},
                     {0, "a", kTypeText, 1},
                     {0, "b", kTypeText, 1},
                     {0, "c", kTypeText, 1}});
  };
  // The table's handle ends with this statement, and the record has to go on without it.
  const Record record = CreateRecord(make("T", 5).get());
  // A slot has two bytes, so a text that lay behind these 200,000 bytes would be out of its reach.
  const Bytes data(200000, 0xAB);
  const std::string longest(kMaxFieldText, 'a');
  ASSERT_TRUE(record.PutBytes(2, data) && record.Put(3, longest) && record.Put(4, longest));
  const Bytes before = ImageOf(record);
  // Two ways to overflow: a third text where two of the longest leave no room, and a single text
  // of one character too many.
  for (const auto& [field, text] : {std::pair(5, "c"s), std::pair(3, longest + "a")}) {
    EXPECT_FALSE(record.Put(field, text));
    EXPECT_EQ(TakeError(), RV_FieldOverflow);
    // A refused put must leave the image as it was, byte for byte.
    EXPECT_TRUE(ImageOf(record) == before);
  }
  ASSERT_TRUE(record.Commit());
  // The other table has another type but the same fields, so the whole content is taken over.
  const Record copy(DBRECCOPY(make("Other", 6).get(), record.get(), 0));
  EXPECT_TRUE(copy.GetText(4) == longest && std::ranges::equal(copy.GetBytes(2), data));
}

TEST_F(RecordTest, WideningKeepsValuesLinksAndThePublicMark) {
  const Record old(DBRECCREATEPUBLIC(items_.get()));
  ASSERT_TRUE(old.Put(Item::kText, "old") && old.Commit() && AddItem(items_, 2));
  ASSERT_TRUE(DBLINKCREATE(old.get(), FindItem(items_, 2).get(), 1, 1));
  // The fields are added while `old` is open, so its handle has to follow the record into the
  // wider layout.
  const int16_t date = DBFIELDCREATE(items_.get(), "date", kTypeDateTime, 1);
  const int16_t text = DBFIELDCREATE(items_.get(), "more", kTypeText, 1);
  EXPECT_EQ(old.Get<OSDATETIME>(date), kNoDateLow);
  EXPECT_EQ(old.GetText(text), "");

  // After the commit there is nothing left to discard, and the call still succeeds.
  ASSERT_TRUE(old.Put(text, "new") && old.Commit() && DBRECDISCARDCHANGES(old.get()));
  EXPECT_EQ(old.Get<OSDATETIME>(date), kNoDateLow);
  EXPECT_EQ(old.GetText(Item::kText), "old");
  EXPECT_TRUE(DBRECISPUBLIC(old.get()) && DBRECISLINKED(old.get(), 1));
  // A public record cannot be made confidential.
  EXPECT_FALSE(old.Put(kConfidentialField, uint16_t{1}));
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(RecordTest, LocksFollowTheRecordThroughCommitsAndDeletion) {
  const Table theirs = OpenTable(OpenAsAnotherUser().get(), "Items");
  const Record item = CreateRecord(items_.get());
  ASSERT_TRUE(item.Put(Item::kNumber, 1) && DBRECCOMMITWITHLOCK(item.get()));
  // DBRECCOMMITWITHLOCK keeps the lock, also when the longer text gives the record another place.
  ASSERT_TRUE(item.Put(Item::kText, "makes it move") && DBRECCOMMITWITHLOCK(item.get()));
  // The commit ends the dirty state but leaves the mark of the changed field.
  EXPECT_TRUE(DBFIELDHASCHANGED(item.get(), 3) && !DBRECISDIRTY(item.get()));
  EXPECT_FALSE(EditItem(theirs, 1, "theirs"));
  EXPECT_EQ(TakeError(), RV_RecordLocked);
  {
    // The lock ends without a commit, so the empty text is dropped. The record's own lock was
    // there before and must outlast this.
    const TableWriteLock dropped(items_.get());
    ASSERT_TRUE(item.Put(Item::kText, "") && DBRECCOMMITWITHLOCK(item.get()));
  }
  const Record their_item = FindItem(theirs, 1);
  EXPECT_EQ(DBRECLOCK(their_item.get()), DBLOCK_BUSY);

  // A plain commit gives the lock up. DBRECDELETE then refuses the unlocked record, while Delete
  // below succeeds on it.
  ASSERT_TRUE(item.Commit());
  EXPECT_FALSE(DBRECDELETE(item.get()));
  EXPECT_EQ(TakeError(), RV_NotLocked);
  const DBUNIQID first_id = item.id();
  ASSERT_TRUE(item.Delete());
  EXPECT_EQ(CheckStructure(PlainFile(site_)).tombstones[kItemType], 1u);
  EXPECT_FALSE(their_item.Commit());
  EXPECT_EQ(TakeError(), RV_RemoteDelete);

  // Committing the handle of a deleted record stores it anew under a higher id, and the tombstone
  // goes. The text is the one from before the dropped change.
  ASSERT_TRUE(item.Commit());
  EXPECT_GT(item.id(), first_id);
  EXPECT_EQ(CheckStructure(PlainFile(site_)).tombstones[kItemType], 0u);
  EXPECT_EQ(ReadItems(file_.get()), (Items{{1, "makes it move"}}));
}

TEST_F(RecordTest, EditsThatWereGivenUpAreReportedOnce) {
  ASSERT_TRUE(AddItem(items_, 1, "stored"));
  const Record item = FindItem(items_, 1);
  ASSERT_TRUE(item.Put(Item::kText, "mine"));
  // Used again after the edit is given up, so the characters must outlive the value they came
  // from.
  const std::string_view mine = item.GetText(Item::kText);
  // The other user's commit concerns another item, and still the unlocked edit of this one is
  // given up. The next commit tells so once, with the stored text back in place, and the one after
  // it works.
  ASSERT_TRUE(AddItem(OpenTable(OpenAsAnotherUser().get(), "Items"), 2));
  EXPECT_FALSE(item.Commit());
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(item.GetText(Item::kText), "stored");
  EXPECT_FALSE(DBRECISLOCKED(item.get()));
  EXPECT_TRUE(item.Put(Item::kText, mine) && item.Commit());

  ASSERT_TRUE(item.Put(Item::kText, "never on the disk"));
  {
    const FileFault fault(1, FileFault::kFailForGood);
    EXPECT_FALSE(item.Commit());
    TakeError();
  }
  // The fault is over by now. What fails is the edit itself, which was given up with the failed
  // commit.
  EXPECT_FALSE(item.Commit());
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(ReadItems(file_.get()), (Items{{1, "mine"}, {2, ""}}));
}

TEST_F(RecordTest, ARollbackLeavesHandlesAsTheyWere) {
  ASSERT_TRUE(AddItem(items_, 1, "one"));
  const Record deleted = FindItem(items_, 1), created = CreateRecord(items_.get());
  {
    // Nothing commits this lock, so both changes are undone at the end of the block.
    const TableWriteLock dropped(items_.get());
    ASSERT_TRUE(deleted.Delete() && created.Put(Item::kNumber, 2) && created.Commit());
  }
  EXPECT_TRUE(DBRECISCOMMITTED(deleted.get()) && !DBRECISCOMMITTED(created.get()));
  EXPECT_FALSE(DBRECISREMOTEDELETED(created.get()));
  // The created record kept its number through the rollback and can be committed as if for the
  // first time.
  EXPECT_TRUE(deleted.Commit() && created.Commit());
  EXPECT_EQ(ReadItems(file_.get()), (Items{{1, "one"}, {2, ""}}));
}

TEST_F(RecordTest, TwoHandlesOfOneRecordStayInStep) {
  ASSERT_TRUE(AddItem(items_, 1));
  const Record item = FindItem(items_, 1);
  // The flag asks for a second handle where the search would otherwise share the open one.
  const Record twin = FindRecord(items_.get(), Item::kNumber, 1, kFindExact | kFindNewHandle);
  ASSERT_NE(item.get(), twin.get());
  ASSERT_TRUE(item.Put(Item::kText, "it moves") && item.Put(kUniqueIdField, DBUNIQID{9, 9}));
  // The first commit moves the record. The twin must follow it, or its own commit would write back
  // an outdated text.
  ASSERT_TRUE(item.Commit() && twin.Put(Item::kNumber, 2) && twin.Commit());
  EXPECT_EQ(ReadItems(file_.get()), (Items{{2, "it moves"}}));
  ASSERT_TRUE(item.Delete());
  EXPECT_TRUE(DBRECISREMOTEDELETED(twin.get()));
}

TEST_F(RecordTest, TheStoredVersionUndoesACommitButNotLinks) {
  ASSERT_TRUE(AddItem(items_, 1, "before") && AddItem(items_, 2));
  // A record that was not committed yet has no stored version.
  EXPECT_EQ(DBRECGETORIGINAL(CreateRecord(items_.get()).get()), nullptr);
  const Record item = FindItem(items_, 1);
  ASSERT_TRUE(item.Put(Item::kText, "after, and longer"));
  const Record stored(DBRECGETORIGINAL(item.get()));
  EXPECT_EQ(Record(DBRECGETORIGINAL(item.get())).get(), stored.get());
  EXPECT_EQ(stored.GetText(Item::kText), "before");
  // The stored version is read-only, and a record with uncommitted changes cannot be reverted.
  // Both calls must fail.
  EXPECT_FALSE(stored.Put(Item::kNumber, 5) || DBRECREVERTTOORIGINAL(item.get()));
  EXPECT_EQ(TakeError(), RV_Warning);

  ASSERT_TRUE(item.Commit() && DBLINKCREATE(item.get(), FindItem(items_, 2).get(), 1, 1));
  // Reverting brings back the version before the last commit and needs a commit of its own.
  // `stored` then shows the version that was replaced.
  ASSERT_TRUE(DBRECREVERTTOORIGINAL(item.get()) && item.Commit());
  EXPECT_EQ(stored.GetText(Item::kText), "after, and longer");
  EXPECT_TRUE(DBRECISLINKED(item.get(), 1));
  EXPECT_EQ(ReadItems(file_.get()), (Items{{1, "before"}, {2, ""}}));
}

TEST_F(RecordTest, CopiesTakeMatchingFieldsAndChosenLinks) {
  ASSERT_TRUE(AddItems(items_, 1, 3, "text"));
  const Record source = FindItem(items_, 1), two = FindItem(items_, 2), three = FindItem(items_, 3);
  ASSERT_TRUE(DBLINKCREATE(source.get(), two.get(), 2, 2));
  ASSERT_TRUE(DBLINKCREATE(source.get(), three.get(), 4, 4));
  // Without a table the copy goes into the source's own, and 4 picks the type of links that come
  // along, so the link of type 2 stays behind.
  const Record copy(DBRECCOPY(nullptr, source.get(), 4));
  EXPECT_FALSE(DBRECISCOMMITTED(copy.get()));
  ASSERT_TRUE(copy.Commit());
  EXPECT_NE(copy.id(), source.id());
  EXPECT_EQ(DBLINKEXISTS(copy.get(), three.get(), 4), 1);
  EXPECT_FALSE(DBRECISLINKED(copy.get(), 2));

  // The fields stand in another order, and the number has another type. The text is found by its
  // name, while the number stays 0.
  const Table other =
      NewTable(file_.get(), "T", 5, {{0, "Text", kTypeText, 1}, {0, "Number", kTypeWord, 1}});
  const Record across(DBRECCOPY(other.get(), source.get(), 0));
  EXPECT_EQ(across.GetText(2), "text");
  EXPECT_EQ(across.Get<uint16_t>(3), 0);
}

TEST_F(RecordTest, StreamsAreCheckedBeforeTheyBecomeRecords) {
  ASSERT_TRUE(AddItem(items_, 1, "text"));
  const Bytes image = ImageOf(FindItem(items_, 1));
  const Record made(DBRECCREATEFROMSTREAM(file_.get(), image.data()));
  ASSERT_TRUE(made && made.Put(Item::kNumber, 2) && made.Commit());
  EXPECT_EQ(ReadItems(file_.get()), (Items{{1, "text"}, {2, "text"}}));

  // The tag, the size (twice), the text's offset and the text's length.
  for (const auto& [offset, word] : {std::pair{0, 9}, {8, 30}, {8, 46}, {48, 63}, {50, 999}}) {
    // The image is 62 bytes long: 44 of header, 4 for the number, 2 for the slot, 2 for the length
    // and 10 for "text". Size 30 is less than the header, size 46 ends within the fields, and
    // offset 63 lies past the end.
    Bytes damaged = image;
    Store<uint16_t>(damaged, offset, word);
    EXPECT_FALSE(DBRECCREATEFROMSTREAM(file_.get(), damaged.data())) << offset;
    EXPECT_EQ(TakeError(), RV_Warning);
  }
}

TEST_F(RecordTest, TheTablesCallbacksLimitAndTell) {
  // Static because the callback is a plain function pointer and cannot capture.
  static int changes;
  changes = 0;
  DBTABLESETCHANGECALLBACK(
      items_.get(), [](uint16_t data, void*) { changes += data; }, 3, nullptr);
  const DatabaseFile other = OpenAsAnotherUser();
  NewTable(other.get(), "Later", 5, {});
  ASSERT_TRUE(DBFILEPERFORMCHANGECHECK(file_.get()));
  // News of the added table may have called back, so the count starts afresh.
  changes = 0;
  ASSERT_TRUE(CreateRecord(OpenTable(other.get(), "Later").get()).Commit());
  ASSERT_TRUE(DBFILEPERFORMCHANGECHECK(file_.get()));
  EXPECT_EQ(changes, 0);
  // One change of the watched table calls back once, with the 3 that was registered.
  ASSERT_TRUE(AddItem(OpenTable(other.get(), "Items"), 1) && DBFILEPERFORMCHANGECHECK(file_.get()));
  EXPECT_EQ(changes, 3);

  // The level is worked out for each record: item 2 is even and can be added, while item 1 is odd
  // and cannot be deleted.
  const DBACCESSLEVELPROC odd_is_read_only = [](DBRECORD record) {
    return RecordView(record).Get<int32_t>(Item::kNumber) % 2 ? DBACCESS_READ : DBACCESS_OWNER;
  };
  ASSERT_TRUE(DBTABLESETACCESSLEVELCALLBACK(items_.get(), odd_is_read_only));
  EXPECT_TRUE(AddItem(items_, 2));
  EXPECT_FALSE(FindItem(items_, 1).Delete());
  EXPECT_EQ(TakeError(), RV_AccessViolation);
}

}  // namespace
}  // namespace brevon::testing
