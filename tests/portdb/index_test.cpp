// Indexes: what the random test does not reach.
#include "platform/memory.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/structure.h"

namespace brevon::testing {
namespace {

using namespace std::literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests drive the indexes of a People table, and of an Items table where plain numbers will
// do, through splits, moves, secondary keys, lists, late and manual indexes and damage. Add()
// commits a person and hands back the open record; Ages() reads an index from its first position
// on, so the ages tell which records it holds and in what order. AsLevel() looks at the same file
// through a second connection with other rights. Some tests also read the tree straight from the
// file's bytes, and the structure is checked after each test.
enum Person : uint16_t { kName = kFirstOwnField, kCompany, kAge, kTags };

class IndexTest : public DatabaseTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(TakeError(), RV_Success);
    EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());
  }

  Record Add(std::string_view name, std::string_view company, int32_t age, uint16_t secret = 0) {
    Record person = CreateRecord(people_.get());
    EXPECT_TRUE(person.Put(kName, name) && person.Put(kCompany, company) && person.Put(kAge, age) &&
                person.Put(kConfidentialField, secret) && person.Commit());
    return person;
  }

  static std::vector<int32_t> Ages(const Table& table, Person index) {
    // The lock keeps the positions steady between the reads. A record filed under several keys
    // gives its age once for each.
    const TableReadLock lock(table.get());
    std::vector<int32_t> ages;
    while (const Record person = OpenRecord(table.get(), index, ages.size() + 1)) {
      ages.push_back(person.Get<int32_t>(kAge));
    }
    return ages;
  }

  static Table AsLevel(DBACCESSLEVEL level) {
    // The file handle is a temporary that ends with this statement, so the table returned has to
    // keep the connection open by itself.
    return OpenTable(OpenAsAnotherUser(kSharedFile, level).get(), "People");
  }

  DatabaseFile file_ = NewDatabase();
  Table people_ = NewTable(file_.get(), "People", 5,
                           {{0, "Name", kTypeText | kFieldIndexed, 1},
                            {0, "Company", kTypeText, 1},
                            {0, "Age", kTypeLong, 1},
                            {0, "Tags", kTypeText | kFieldList | kFieldIndexed, 1}});
};

TEST_F(IndexTest, ARootGrowsToFourHundredKeysAndThenSplits) {
  const Table items = NewItems(file_.get());
  const auto leaves = [&] {
    // Reads the file anew on each call. The pair is the table's type and the number of the indexed
    // field.
    return CheckStructure(PlainFile(site_)).trees[{kItemType, 2}].leaf_sizes;
  };
  ASSERT_TRUE(AddItems(items, 0, 400));
  EXPECT_THAT(leaves(), ElementsAre(400));
  ASSERT_TRUE(AddItem(items, 400));
  // The 401st key splits the full leaf into 200 and 201.
  EXPECT_THAT(leaves(), ElementsAre(200, 201));
}

TEST_F(IndexTest, MovesStopAtBothEndsWithoutLosingThePosition) {
  const Table items = NewItems(file_.get());
  ASSERT_TRUE(AddItems(items, 1, 3));
  // Each move starts from where the one before left off. After the last item, the next one and
  // position 0 both find nothing, yet the current item is still 3 and the previous one 2.
  const std::pair<int32_t, int32_t> moves[] = {
      {DBREC_PREVIOUS, 0}, {DBREC_NEXT, 1},     {DBREC_PREVIOUS, 0},
      {DBREC_LAST, 3},     {DBREC_NEXT, 0},     {0, 0},
      {DBREC_CURRENT, 3},  {DBREC_PREVIOUS, 2}, {4, 0},
      {DBREC_FIRST, 1}};
  for (const auto& [move, number] : moves) {
    const Record item = OpenRecord(items.get(), Item::kNumber, move);
    EXPECT_EQ(item ? item.Get<int32_t>(Item::kNumber) : 0, number) << move;
  }
  // The search is made for its effect on the position: the next item is then 3, where it would
  // have been 2 after the move to the first.
  FindItem(items, 2);
  EXPECT_EQ(OpenRecord(items.get(), Item::kNumber, DBREC_NEXT).Get<int32_t>(Item::kNumber), 3);
  EXPECT_EQ(DBRECORDNO(CreateRecord(items.get()).get()), 0);
  EXPECT_EQ(TakeError(), RV_Success);
  // Neither field has an index here, so opening by it is a failure with a warning and not just an
  // empty result.
  for (const uint16_t field : {3, 4}) {
    EXPECT_TRUE(OpenRecord(items.get(), field, 1).failed());
    EXPECT_EQ(TakeError(), RV_Warning);
  }
}

TEST_F(IndexTest, TextsOutsideAsciiAreFoundAndAreNotEmpty) {
  // With this secondary field a person without a name is filed under the company, which is how the
  // end of the test can tell whether a name was taken for empty.
  const uint16_t by_company[] = {kCompany, 0};
  ASSERT_TRUE(DBINDEXSETSECONDARY(people_.get(), kName, by_company));
  const Record person = Add("\xC9mile", "Acme", 1);
  EXPECT_EQ(FindRecord(people_.get(), kName, "\xC9mile").get(), person.get());
  // The two bytes are the capital and the small form of one accented letter, so this search fails
  // on case alone and succeeds once case is ignored.
  EXPECT_FALSE(FindRecord(people_.get(), kName, "\xE9MILE"));
  EXPECT_EQ(FindRecord(people_.get(), kName, "\xE9MILE", kFindExact | kFindIgnoreCase).get(),
            person.get());

  HGLOBAL block;
  uint32_t size = 0;
  ASSERT_TRUE(DBRECSTREAM(person.get(), &block, &size) && person.Delete());
  const UniqueGlobal owner(block);
  const ByteSpan image = GlobalBytes(block);
  // The character written has 0 as its low byte. A test for an empty name that looked at that byte
  // alone would file the record under "Acme".
  Store<char16_t>(image, Load<uint16_t>(image, 44) + 2, u'\u4E00');
  ASSERT_TRUE(Record(DBRECCREATEFROMSTREAM(file_.get(), image.data())).Commit());
  EXPECT_FALSE(FindRecord(people_.get(), kName, "Acme"));
}

TEST_F(IndexTest, AnEmptyTextIsFiledUnderTheFirstSecondaryOne) {
  Add("Moe", "Zeta", 1);
  const Record nameless = Add("", "Nile", 2);
  Add("", "", 3);
  // Without secondary fields the two empty names come first, before "Moe".
  EXPECT_THAT(Ages(people_, kName), ElementsAre(2, 3, 1));
  const uint16_t longer[] = {kCompany, kAge, kTags, 0}, shorter[] = {kCompany, kAge, 0};
  ASSERT_TRUE(DBINDEXSETSECONDARY(people_.get(), kName, longer));
  // The shorter list must replace the longer one entirely, leaving no trace of the tags in the
  // list read back below. The nameless person now stands under "Nile", after "Moe", and the one
  // without name or company falls through to the age and comes first.
  ASSERT_TRUE(DBINDEXSETSECONDARY(people_.get(), kName, shorter));
  EXPECT_THAT(Ages(people_, kName), ElementsAre(3, 1, 2));
  EXPECT_TRUE(nameless.Delete());

  // An index cannot have its own field as a secondary one, nor a field that the table lacks.
  for (const uint16_t refused : {uint16_t{kName}, uint16_t{9}}) {
    const uint16_t list[] = {kAge, refused, 0};
    EXPECT_FALSE(DBINDEXSETSECONDARY(people_.get(), kName, list));
    EXPECT_EQ(TakeError(), RV_Warning);
  }
  uint16_t secondaries[6];
  ASSERT_TRUE(DBINDEXGETSECONDARY(people_.get(), kName, secondaries));
  EXPECT_THAT(secondaries, ElementsAre(kCompany, kAge, 0, 0, 0, 0));
}

TEST_F(IndexTest, AListIsFiledUnderEachElementOnce) {
  const Record one = Add("a", "", 1), two = Add("b", "", 2);
  ASSERT_TRUE(one.Put(kTags, "red\0blue\0green"sv) && one.Commit());
  ASSERT_TRUE(two.Put(kTags, "Green"sv) && two.Commit());
  // The keys in order are blue, green, Green and red, which belong to persons 1, 1, 2 and 1.
  EXPECT_THAT(Ages(people_, kTags), ElementsAre(1, 1, 2, 1));
  // Of its three positions the record gives that of "red", the first text in its list.
  EXPECT_EQ(DBGETRECNOFROMINDEX(one.get(), kTags), 4);

  TableWriteLock outer(people_.get());
  // "x" and "X" are the same key when case is ignored, so the commit is refused. The person stays
  // filed under "Green", as the last line shows.
  ASSERT_TRUE(two.Put(kTags, "x\0y\0X"sv));
  EXPECT_FALSE(two.Commit());
  EXPECT_EQ(TakeError(), RV_DuplicateValueInField);
  ASSERT_TRUE(one.Delete() && outer.Commit());
  EXPECT_THAT(Ages(people_, kTags), ElementsAre(2));
}

TEST_F(IndexTest, ALateIndexIsEmptyUntilRebuiltFromAllRecords) {
  const Record early = Add("a", "", 7);
  Add("b", "", 9, true);
  ASSERT_TRUE(DBINDEXCREATE(people_.get(), kAge, kFieldDescending));
  EXPECT_FALSE(DBINDEXCREATE(people_.get(), kAge, kFieldIndexed));
  EXPECT_EQ(TakeError(), RV_Warning);
  const Record late = Add("c", "", 7);

  // The equal key is another record's, and stays.
  TableWriteLock outer(people_.get());
  // The age index was made after this record and does not hold it. The 7 found there belongs to
  // the later record, so the deletion fails and leaves all three people in place.
  EXPECT_FALSE(early.Delete());
  EXPECT_EQ(TakeError(), RV_Warning);
  ASSERT_TRUE(outer.Commit());
  EXPECT_EQ(FindRecord(people_.get(), kAge, 7).get(), late.get());
  EXPECT_THAT(Ages(people_, kName), ElementsAre(7, 9, 7));

  const uint16_t none[] = {0};
  // Changing the secondary fields, even to none, builds the index again. It is done over another
  // connection, and the confidential person aged 9 must still be included.
  ASSERT_TRUE(DBINDEXCHANGESECONDARY(AsLevel(DBACCESS_WRITE).get(), kAge, none));
  EXPECT_THAT(Ages(people_, kAge), ElementsAre(9, 7, 7));
  ASSERT_TRUE(DBINDEXCHANGESECONDARY(people_.get(), kUniqueIdField, none));
  EXPECT_FALSE(DBINDEXDELETE(people_.get(), kUniqueIdField));
  EXPECT_EQ(TakeError(), RV_Warning);
  ASSERT_TRUE(DBINDEXDELETE(people_.get(), kAge));
  EXPECT_FALSE(DBFIELDISINDEXED(people_.get(), kAge));
  EXPECT_TRUE(early.Delete());
}

TEST_F(IndexTest, KeysAtPositionsAreThoseOfVisibleRecords) {
  const uint16_t by_age[] = {kAge, 0};
  ASSERT_TRUE(DBINDEXSETSECONDARY(people_.get(), kName, by_age));
  Add("Agent", "", 1, true);
  Add("SMITH", "", 2, true);
  Add("Smith", "", 3);
  Add("Smith", "", 3);
  const Record any = CreateRecord(AsLevel(DBACCESS_CREATE).get());
  // This connection does not see the two confidential people, so its first key is the third
  // person's.
  EXPECT_STREQ(static_cast<const char*>(DBRECGETINDEXKEY(any.get(), kName, 1)), "Smith");
  uint16_t field = 0;
  // The visible names are equal, so the key that tells more is the age, and the field number says
  // so. For the owner below, "Agent" is already unique by name.
  EXPECT_EQ(*static_cast<const int32_t*>(DBRECGETUNIQUEINDEXKEY(any.get(), kName, 2, &field)), 3);
  EXPECT_EQ(field, kAge);
  EXPECT_FALSE(DBRECGETINDEXKEY(any.get(), kName, 3));
  EXPECT_EQ(TakeError(), RV_EndOfTable);
  const Record own = CreateRecord(people_.get());
  EXPECT_STREQ(static_cast<const char*>(DBRECGETUNIQUEINDEXKEY(own.get(), kName, 1, &field)),
               "Agent");
  EXPECT_EQ(field, kName);
}

TEST_F(IndexTest, ARecordThatBecomesConfidentialVanishesForOthers) {
  const Record person = Add("a", "", 1);
  const Record theirs = FindRecord(AsLevel(DBACCESS_CREATE).get(), kName, "a");
  ASSERT_TRUE(person.Put(kConfidentialField, uint16_t{1}) && person.Commit());
  // The other user found the record while it was still visible. Now it is treated as if it had
  // been deleted.
  EXPECT_EQ(DBRECLOCK(theirs.get()), DBLOCK_ERROR);
  EXPECT_EQ(TakeError(), RV_RemoteDelete);
}

TEST_F(IndexTest, AManualIndexCatchesUpWhenItIsRead) {
  // The file is closed before its bytes are changed and opened again afterwards, so the library
  // reads the changed header.
  people_.reset();
  file_.reset();
  PlainFile plain(site_);
  Store<uint16_t>(plain.bytes, layout::header::kIndexMaintenance, 1);
  plain.Save(site_);
  file_ = OpenDatabase();
  people_ = OpenTable(file_.get(), "People");
  // Static, so that the lambda can use it without a capture and still serve as a plain function
  // pointer. It is cleared in case the test runs more than once.
  static std::vector<int> reports;
  reports.clear();
  const auto report = [](uint16_t, DBTABLE, uint16_t, uint16_t done) { reports.push_back(done); };
  DBFILESETVIEWUPDATECALLBACK(file_.get(), report, 0, nullptr);
  const auto filed = [&] { return CheckStructure(PlainFile(site_)).trees[{5, kName}].leaf_sizes; };

  Add("m", "", 0);
  ASSERT_TRUE(DBINDEXSETMANUAL(people_.get(), kName, true));
  // The names run y, x, w, v, against the order of the ages, and the second person is
  // confidential.
  for (int age = 1; age <= 4; ++age) Add(std::string(1, 'z' - age), "", age, age == 2);
  ASSERT_TRUE(Add("gone", "", 5).Delete());
  // Only "m", added before the index became manual, is in the tree. A connection that may only
  // read cannot bring it up to date and gets -1; the owner's count does so and finds five.
  EXPECT_THAT(filed(), ElementsAre(1));
  EXPECT_EQ(DBINDEXGETRECCOUNT(AsLevel(DBACCESS_READ).get(), kName), -1);
  EXPECT_EQ(TakeError(), RV_AccessViolation);
  EXPECT_EQ(DBINDEXGETRECCOUNT(people_.get(), kName), 5);
  EXPECT_THAT(reports, ElementsAre(0, 50, 75, 100, 100, 100));

  const uint16_t by_age[] = {kAge, 0};
  ASSERT_TRUE(DBINDEXCHANGESECONDARY(people_.get(), kName, by_age));
  // Changing the secondary fields of a manual index empties it. It is filled again once it is no
  // longer manual.
  EXPECT_THAT(filed(), ElementsAre(0));
  ASSERT_TRUE(DBINDEXSETMANUAL(AsLevel(DBACCESS_WRITE).get(), kName, false));
  EXPECT_THAT(Ages(people_, kName), ElementsAre(0, 4, 3, 2, 1));
}

TEST_F(IndexTest, DamagedTreesFailInsteadOfRunningAway) {
  // With 401 items the tree has two leaves, so the root is an inner node whose entries can be
  // damaged.
  const Table items = NewItems(file_.get());
  ASSERT_TRUE(AddItems(items, 0, 401));
  const PlainFile sound(site_);
  // The table made last is Items, and its first index is the one whose root is damaged.
  const uint32_t root =
      sound.Long(sound.Long(layout::header::kLastTable) + layout::table::kFirstIndex);
  // The first damage makes the root's first entry lead back to the root, so a descent without a
  // check would never end. Another claims 5000 entries in a node, though a leaf splits beyond 400.
  const std::pair<uint32_t, uint32_t> damages[] = {
      {root + 76, root}, {root + 76, 512}, {root + 80, 7},      {root + 44, 5000},
      {root + 40, 400},  {root + 56, 99},  {root + 58, 0x8000}, {root + 48, 0xFFFFFFFF}};
  for (const auto& [offset, value] : damages) {
    PlainFile damaged = sound;
    damaged.SetLong(offset, value);
    // Each damage is done to a fresh copy and saved under another name, so the shared file stays
    // whole for the check after the test.
    damaged.Save(site_, kLocalFile);
    const Table table = OpenTable(OpenDatabase(kLocalFile).get(), "Items");
    EXPECT_TRUE(FindItem(table, 5).failed() && !AddItem(table, 5)) << offset - root;
    EXPECT_NE(TakeError(), RV_Success);
  }
}

}  // namespace
}  // namespace brevon::testing
