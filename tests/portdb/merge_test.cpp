// Merging a copy of a file that was taken away back into its source, and the other way round.
#include "portdb/merge.h"
#include "portdb/filter.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/structure.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// Exercises the merge calls on a source file and a backup copy of it. A test takes the copy,
// changes one or both files, lets MergeItems list the differences in delta_, and has the entries
// applied by DBMERGEPROCESSDELTA one step at a time: first the record, then its links, which may
// copy further records on the way. The entries are allocated from heap_ and hold records open, so
// the list has to be purged before the heap is destroyed and the files close. Expected failures
// are collected with TakeError, or TearDown fails.
constexpr char kCopy[] = "C:\\users\\copy.brv";
/// How far the clock moves on between changes that must differ, in milliseconds.
constexpr uint32_t kTick = 1;

/// An entry as a test sees it: its kind and the number of the item it is about.
using Entry = std::pair<uint8_t, int32_t>;

// RecordView leaves the handle open for its owner, which may be a merge entry.
int32_t NumberOf(DBRECORD record) { return RecordView(record).Get<int32_t>(Item::kNumber); }

/// The numbers of the items at the other ends of the record's links, newest first.
std::vector<int32_t> Linked(DBRECORD item) {
  std::vector<int32_t> numbers;
  for (Link link(DBLINKOPENFIRST(item, kAnyLink)); link; link.reset(DBLINKOPENNEXT(item))) {
    const Record other(DBLINKOPENDESTREC(link.get()));
    // A record that is gone counts as 0 instead of being skipped, so the list keeps one number for
    // each link.
    numbers.push_back(other ? NumberOf(other.get()) : 0);
  }
  return numbers;
}

// type_a is the type on a's end of the link and type_b the one on b's. The result is also false
// when either number is not found.
bool Join(DBTABLE items, int32_t a, int32_t b, int32_t type_a = 1, int32_t type_b = 1) {
  const Record first = FindRecord(items, Item::kNumber, a);
  const Record second = FindRecord(items, Item::kNumber, b);
  return first && second && DBLINKCREATE(first.get(), second.get(), type_a, type_b);
}

class MergeTest : public DatabaseTest {
 protected:
  // Change stamps and ids take the tick count, so the clock stands still: a test moves it on where
  // two changes must not look alike.
  MergeTest() {
    // Members are set up before this body runs, so the source and its table already exist when the
    // clock stops; the items and their link are made after it.
    FreezeAt(At(2027, 5, 3, 9));
    EXPECT_TRUE(AddItems(items_, 1, 6, "old") && Join(items_.get(), 1, 2, 1, 2));
  }
  ~MergeTest() override {
    // Purging closes the records that the entries hold, so it comes before the heap goes and
    // before the members items_ and source_ close. Being in the destructor, it also covers a test
    // that an ASSERT cut short.
    DBMERGEPURGEDELTA(&delta_);
    OSFARLOCALDESTROY(heap_);
  }
  void TearDown() override {
    EXPECT_EQ(TakeError(), RV_Success);
    // Both files are read from disk, the copy only if the test made one.
    for (const char* name : {kSharedFile, kCopy}) {
      if (site_.Exists(name)) {
        EXPECT_THAT(CheckStructure(PlainFile(site_, name)).faults, IsEmpty());
      }
    }
  }

  /// The copy that was taken away, opened.
  DatabaseFile TakeCopy() {
    // The copy holds what the source has at this moment, so changes that are to show up as
    // differences have to come after this call.
    EXPECT_TRUE(DBFILECREATEBACKUP(nullptr, source_.get(), kCopy));
    return OpenDatabase(kCopy);
  }

  /// What the source does while the copy is away.
  void ChangeSource() {
    // Afterwards 2 is edited, 1, 4 and 5 differ only by their new links, 3 is deleted, and 7 and 8
    // are new. An ASSERT that fails in here ends this method only, not the test that called it.
    TableWriteLock lock(items_.get());
    ASSERT_TRUE(lock && EditItem(items_, 2, "new") && FindItem(items_, 3).Delete());
    ASSERT_TRUE(AddItem(items_, 7, "added") && AddItem(items_, 8, "added"));
    ASSERT_TRUE(Join(items_.get(), 7, 1, 4, 8) && Join(items_.get(), 7, 8, 16, 32) &&
                Join(items_.get(), 4, 5) && lock.Commit());
  }

  bool MergeItems(DBFILE source, DBFILE target, bool updates = true, bool additions = true,
                  bool deletions = true) {
    // This only lists the differences in delta_; the target's items change when the entries are
    // processed.
    return DBMERGETABLE(0, source, target, "Items", &delta_, heap_, updates, additions, deletions,
                        0, 0);
  }

  std::vector<Entry> Delta() const {
    std::vector<Entry> entries;
    for (const DBMERGEDELTA* entry = delta_; entry; entry = entry->next) {
      const auto& records = entry->records;
      const bool on_records = entry->kind <= DBMERGE_DELETE;
      // The source no longer has a deleted record, so its number comes from the target. Kinds past
      // DBMERGE_DELETE, such as an id map or an added table, are not about one item and show as 0.
      const DBRECORD record =
          entry->kind == DBMERGE_DELETE ? records.targetRecord : records.sourceRecord;
      entries.emplace_back(entry->kind, on_records ? NumberOf(record) : 0);
    }
    return entries;
  }

  /// Takes every entry through all its steps.
  bool ProcessAll(DBFILE source, DBFILE target, DBMERGECALLBACK callback = nullptr) {
    // The next pointer is read after an entry is finished, so entries put behind it in the
    // meantime are visited too, and those already marked done are passed over. The first failure
    // ends the run and leaves that entry to be tried again. The 7 is what the callback gets as its
    // first argument.
    for (DBMERGEDELTA* entry = delta_; entry; entry = entry->next) {
      while (!(entry->flags & DBMERGE_DONE)) {
        if (!DBMERGEPROCESSDELTA(7, source, target, &delta_, heap_, entry, callback)) return false;
      }
    }
    return true;
  }

  DatabaseFile source_ = NewDatabase(kSharedFile, true);
  Table items_ = NewItems(source_.get());
  OSFARHEAP heap_ = OSFARLOCALCREATE();
  DBMERGEDELTA* delta_ = nullptr;
};

TEST_F(MergeTest, FilesAreComparedByTheirLineageAndStamps) {
  const DatabaseFile copy = TakeCopy();
  FreezeAt(At(1996, 2, 3));
  const DatabaseFile stranger = NewDatabase("C:\\users\\stranger.brv");
  // A result of 1 means a common lineage and 2 that the files are strangers; 0, further down, is
  // the failure.
  EXPECT_EQ(DBMERGECHECKANCESTRY(source_.get(), copy.get()), 1);
  EXPECT_EQ(DBMERGECHECKANCESTRY(source_.get(), stranger.get()), 2);
  EXPECT_FALSE(DBMERGEHAVEFILESCHANGED(source_.get(), copy.get()));
  EXPECT_EQ(DBMERGEDOTABLESDIFFER(source_.get(), copy.get(), "Items"), DBMERGE_SAME);
  // A is the first file passed and B the second, so swapping the arguments swaps the answer.
  EXPECT_EQ(DBMERGEDOTABLESDIFFER(stranger.get(), copy.get(), "Items"), DBMERGE_MISSING_IN_A);
  EXPECT_EQ(DBMERGEDOTABLESDIFFER(copy.get(), stranger.get(), "Items"), DBMERGE_MISSING_IN_B);
  // A source without the table is no error; it just yields no entries.
  ASSERT_TRUE(MergeItems(source_.get(), copy.get()) && MergeItems(stranger.get(), copy.get()));
  EXPECT_THAT(Delta(), IsEmpty());

  ASSERT_TRUE(EditItem(items_, 1, "edited"));
  EXPECT_TRUE(DBMERGEHAVEFILESCHANGED(source_.get(), copy.get()));
  EXPECT_EQ(DBMERGEDOTABLESDIFFER(source_.get(), copy.get(), "Items"), DBMERGE_DIFFERENT);

  ASSERT_TRUE(DBMERGEUPDATEREVISION(copy.get()) && DBMERGEUPDATEREVISION(copy.get()));
  // Each call adds one, and only to the file it was given: two calls make 2 in the copy and leave
  // 0 in the source.
  EXPECT_EQ(PlainFile(site_, kCopy).Long(layout::header::kRevision), 2u);
  EXPECT_EQ(PlainFile(site_).Long(layout::header::kRevision), 0u);

  // A bad handle, be it null or DBFILE_ERROR, gives the failure value of the call and leaves a
  // warning pending.
  EXPECT_EQ(DBMERGECHECKANCESTRY(source_.get(), nullptr), 0);
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(DBMERGEDOTABLESDIFFER(DBFILE_ERROR, copy.get(), "Items"), DBMERGE_ERROR);
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(MergeTest, TheSourcesAddsEditsDeletionsAndLinksReachTheCopy) {
  const DatabaseFile copy = TakeCopy();
  const Table copied = OpenTable(copy.get(), "Items");
  ASSERT_TRUE(EditItem(copied, 2, "theirs") && FindItem(copied, 6).Delete());
  // Without this step the source's changes would carry the same time as the copy's.
  Sleep(kTick);
  ChangeSource();
  // The merge now makes its copies in a later tick than the originals, so they get different ids.
  // That is what gives the two id maps counted below; the next test leaves the clock alone and
  // gets none.
  Sleep(kTick);

  ASSERT_TRUE(MergeItems(source_.get(), copy.get()));
  // Ascending by id, then the deletions. Both copies changed item 2: the source's wins. The copy
  // deleted item 6, which is not added back; 1, 4 and 5 changed by their links.
  EXPECT_THAT(Delta(),
              ElementsAre(Entry{DBMERGE_UPDATE, 1}, Entry{DBMERGE_UPDATE, 2},
                          Entry{DBMERGE_UPDATE, 4}, Entry{DBMERGE_UPDATE, 5}, Entry{DBMERGE_ADD, 7},
                          Entry{DBMERGE_ADD, 8}, Entry{DBMERGE_DELETE, 3}));
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  ASSERT_EQ(TakeError(), RV_Success);

  // Item 7 came first through its link from 1, and 8 through 7's; their own entries did not copy
  // them once more.
  const auto items = ReadItems(copy.get());
  ASSERT_TRUE(items);
  EXPECT_THAT(*items, ElementsAre(Pair(1, "old"), Pair(2, "new"), Pair(4, "old"), Pair(5, "old"),
                                  Pair(7, "added"), Pair(8, "added")));
  // The link to 7 was made by the merge and the one to 2 came with the backup, so 7 is listed
  // first.
  EXPECT_THAT(Linked(FindItem(copied, 1).get()), ElementsAre(7, 2));
  EXPECT_THAT(Linked(FindItem(copied, 7).get()), UnorderedElementsAre(1, 8));
  EXPECT_THAT(Linked(FindItem(copied, 4).get()), ElementsAre(5));
  // The types have to stay on their own ends: 16 as seen from 7 and 32 as seen from 8.
  EXPECT_EQ(DBLINKEXISTS(FindItem(copied, 7).get(), FindItem(copied, 8).get(), 16), 1);
  EXPECT_EQ(DBLINKEXISTS(FindItem(copied, 8).get(), FindItem(copied, 7).get(), 32), 1);

  // Copies have ids of their own; the list tells which.
  int maps = 0;
  int for_links = 0;
  for (const DBMERGEDELTA* entry = delta_; entry; entry = entry->next) {
    maps += entry->kind == DBMERGE_ID_MAP && entry->ids.source != entry->ids.target;
    // Two records were copied because a link led to them: 7 from 1, and then 8 from 7.
    for_links += (entry->flags & DBMERGE_FOR_LINK) != 0;
  }
  EXPECT_EQ(maps, 2);
  EXPECT_EQ(for_links, 2);
  ASSERT_TRUE(DBMERGEPURGEDELTA(&delta_));
  EXPECT_EQ(delta_, nullptr);
  // An entry that did not give up its record would show here as an open one.
  EXPECT_EQ(DBTABLENOOFOPENRECS(items_.get()), 0u);
  EXPECT_EQ(DBTABLENOOFOPENRECS(copied.get()), 0u);
}

TEST_F(MergeTest, ACopyThatGetsTheSourcesIdIsMadeOnce) {
  // In one tick, the copy's counter gives 7 and 8 the ids that they have in the source.
  const DatabaseFile copy = TakeCopy();
  ASSERT_TRUE(FindItem(OpenTable(copy.get(), "Items"), 6).Delete());
  ChangeSource();
  ASSERT_TRUE(MergeItems(source_.get(), copy.get()));
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  // A map is needed only where the ids of an original and its copy differ, and here they are
  // equal.
  for (const DBMERGEDELTA* entry = delta_; entry; entry = entry->next) {
    EXPECT_NE(entry->kind, DBMERGE_ID_MAP);
  }
  const auto items = ReadItems(copy.get());
  ASSERT_TRUE(items);
  EXPECT_THAT(*items, ElementsAre(Pair(1, "old"), Pair(2, "new"), Pair(4, "old"), Pair(5, "old"),
                                  Pair(7, "added"), Pair(8, "added")));
  const Table copied = OpenTable(copy.get(), "Items");
  EXPECT_THAT(Linked(FindItem(copied, 7).get()), UnorderedElementsAre(1, 8));
}

TEST_F(MergeTest, ALinkFindsTheCopyOfItsOwnRecordNotOneThatGotItsId) {
  const DatabaseFile copy = TakeCopy();
  {
    TableWriteLock lock(items_.get());
    ASSERT_TRUE(lock && AddItem(items_, 7, "added") && AddItem(items_, 8, "added") &&
                Join(items_.get(), 8, 7) && lock.Commit());
  }
  ASSERT_TRUE(MergeItems(source_.get(), copy.get(), false, true, false));
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_ADD, 7}, Entry{DBMERGE_ADD, 8}));
  // 8 is copied first, and in one tick gets the id that 7 has in the source.
  DBMERGEDELTA* eight = delta_->next;
  // The first step stores the copy of 8, the second follows its link and brings 7 along.
  for (int step = 0; step < 2; ++step) {
    ASSERT_TRUE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, eight, nullptr));
  }
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  const auto items = ReadItems(copy.get());
  ASSERT_TRUE(items);
  // The copy of 8 carries the id that 7 has in the source. Looked up by that id alone, the far end
  // of the link would be 8 itself, and 7 would not be reached through it.
  EXPECT_EQ(items->count(7) + items->count(8), 2u);
  const Table copied = OpenTable(copy.get(), "Items");
  EXPECT_THAT(Linked(FindItem(copied, 8).get()), ElementsAre(7));
  EXPECT_THAT(Linked(FindItem(copied, 7).get()), ElementsAre(8));
}

TEST_F(MergeTest, EachKindOfEntryComesOnlyWithItsFlag) {
  const DatabaseFile copy = TakeCopy();
  ChangeSource();
  struct Case {
    bool updates, additions, deletions;
    std::vector<Entry> entries;
  };
  const Case cases[] = {
      {true,
       false,
       false,
       {{DBMERGE_UPDATE, 1}, {DBMERGE_UPDATE, 2}, {DBMERGE_UPDATE, 4}, {DBMERGE_UPDATE, 5}}},
      {false, true, false, {{DBMERGE_ADD, 7}, {DBMERGE_ADD, 8}}},
      {false, false, true, {{DBMERGE_DELETE, 3}}},
  };
  for (const Case& test : cases) {
    ASSERT_TRUE(
        MergeItems(source_.get(), copy.get(), test.updates, test.additions, test.deletions));
    // The order of the entries is compared as well as their kinds and numbers.
    EXPECT_EQ(Delta(), test.entries);
    // The list is emptied so that the next case starts with none of these entries.
    DBMERGEPURGEDELTA(&delta_);
  }
  // The other way round the copy is behind: the source's tombstone is no news, and what the copy
  // lacks was deleted in the source, not added in the copy.
  ASSERT_TRUE(MergeItems(copy.get(), source_.get()));
  EXPECT_THAT(Delta(), ElementsAre(Entry{DBMERGE_UPDATE, 1}, Entry{DBMERGE_UPDATE, 2},
                                   Entry{DBMERGE_UPDATE, 4}, Entry{DBMERGE_UPDATE, 5}));
  DBMERGEPURGEDELTA(&delta_);

  // Only an owner may merge into a file.
  ASSERT_TRUE(DBACLSETOWNER(copy.get(), "Someone Else", DBACCESS_CREATE));
  const DatabaseFile reader = OpenAsAnotherUser(kCopy);
  ASSERT_EQ(DBFILEGETACCESSLEVEL(reader.get()), DBACCESS_CREATE);
  EXPECT_FALSE(MergeItems(source_.get(), reader.get()));
  EXPECT_EQ(TakeError(), RV_AccessViolation);
}

// Returning 1 leaves a step out but lets it count as done. Returning 0 makes DBMERGEPROCESSDELTA
// fail and the entry stay where it was. With no callback the step is carried out.
uint16_t Skip(uint16_t, DBMERGEDELTA*) { return 1; }
uint16_t Refuse(uint16_t, DBMERGEDELTA*) { return 0; }
// Shows that the value given to DBMERGEPROCESSDELTA arrives here and that a flag set on the entry
// is kept. Any value but 7 would leave the flags alone.
uint16_t MarkDone(uint16_t value, DBMERGEDELTA* entry) {
  entry->flags |= value == 7 ? DBMERGE_DONE : 0;
  return 1;
}

TEST_F(MergeTest, TheCallbackDecidesEachStep) {
  const DatabaseFile copy = TakeCopy();
  ASSERT_TRUE(EditItem(items_, 2, "new") && EditItem(items_, 4, "new"));
  ASSERT_TRUE(MergeItems(source_.get(), copy.get(), true, false, false));
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_UPDATE, 2}, Entry{DBMERGE_UPDATE, 4}));
  DBMERGEDELTA* two = delta_;
  DBMERGEDELTA* four = two->next;

  EXPECT_FALSE(DBMERGEPROCESSDELTA(7, source_.get(), copy.get(), &delta_, heap_, two, Refuse));
  EXPECT_EQ(two->flags, 0);
  // A refusal leaves the target record neither locked nor edited, so the same entry can be
  // processed again, as happens below.
  EXPECT_FALSE(DBRECISLOCKED(two->records.targetRecord) || DBRECISDIRTY(two->records.targetRecord));
  EXPECT_EQ(RecordView(two->records.targetRecord).GetText(Item::kText), "old");

  // Another user holds the record.
  {
    const Record held = FindItem(OpenTable(OpenAsAnotherUser(kCopy).get(), "Items"), 2);
    ASSERT_TRUE(held.Lock());
    // The lock of the other user stops the step before it leaves a mark on the entry. It can be
    // repeated once held is closed at the end of this block.
    EXPECT_FALSE(DBMERGEPROCESSDELTA(7, source_.get(), copy.get(), &delta_, heap_, two, nullptr));
    EXPECT_EQ(TakeError(), RV_RecordLocked);
    EXPECT_EQ(two->flags, 0);
  }

  // A step that is skipped is done, and leaves the new values unstored in the entry's record.
  ASSERT_TRUE(DBMERGEPROCESSDELTA(7, source_.get(), copy.get(), &delta_, heap_, two, Skip));
  EXPECT_EQ(two->flags, DBMERGE_RECORD_DONE);
  EXPECT_EQ(RecordView(two->records.targetRecord).GetText(Item::kText), "new");
  EXPECT_TRUE(DBRECISDIRTY(two->records.targetRecord));
  ASSERT_TRUE(DBMERGEPROCESSDELTA(7, source_.get(), copy.get(), &delta_, heap_, four, MarkDone));
  // DBMERGE_DONE comes from the callback, so ProcessAll passes this entry by and its link step is
  // not run.
  EXPECT_EQ(four->flags, DBMERGE_DONE | DBMERGE_RECORD_DONE);
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get(), Skip));
  // Another user's session shows what was stored, not the new values that the entries' records
  // still hold unstored.
  const auto stored = ReadItems(OpenAsAnotherUser(kCopy).get());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at(2), "old");
  EXPECT_EQ(stored->at(4), "old");
}

TEST_F(MergeTest, AnUpdateCanBeAppliedAsACopy) {
  const DatabaseFile copy = TakeCopy();
  ASSERT_TRUE(EditItem(items_, 2, "new"));
  ASSERT_TRUE(MergeItems(source_.get(), copy.get()));
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_UPDATE, 2}));
  // Set before the first step, this keeps the target's item 2 and adds the source's version beside
  // it. The entry ends as an id map that names the new record.
  delta_->flags |= DBMERGE_AS_COPY;
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  ASSERT_EQ(delta_->kind, DBMERGE_ID_MAP);
  const Table copied = OpenTable(copy.get(), "Items");
  std::vector<std::pair<int32_t, std::string>> twos;
  // The walk goes by position because a search for number 2 would give just one of the two
  // records. Positions start at 1: item 1 is there, the old 2 is at 2 and the new one at 3. The
  // first position past the end gives no record and ends the loop.
  for (int32_t position = 1;; ++position) {
    const Record item = OpenRecord(copied.get(), Item::kNumber, position);
    if (!item) break;
    if (item.Get<int32_t>(Item::kNumber) == 2)
      twos.emplace_back(position, item.GetText(Item::kText));
  }
  EXPECT_THAT(twos, UnorderedElementsAre(Pair(2, "old"), Pair(3, "new")));
  // The number is not unique any more, so the copy is found by its id. It has the link to 1 that
  // its original has.
  EXPECT_EQ(Linked(FindRecord(copied.get(), kUniqueIdField, delta_->ids.target).get()),
            std::vector<int32_t>{1});
}

TEST_F(MergeTest, PublicRecordsAreListedButNeverApplied) {
  const DatabaseFile copy = TakeCopy();
  {
    const Record shown(DBRECCREATEPUBLIC(items_.get()));
    ASSERT_TRUE(shown.Put(Item::kNumber, 9) && shown.Commit());
  }
  ASSERT_TRUE(MergeItems(source_.get(), copy.get()));
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_ADD, 9}));
  // The entry is marked done from the start, so ProcessAll finds no step to take for it.
  EXPECT_EQ(delta_->flags, DBMERGE_PUBLIC | DBMERGE_DONE);
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  EXPECT_EQ(ReadItems(copy.get())->count(9), 0u);
}

TEST_F(MergeTest, ALongChainOfNewRecordsIsCopiedOnceEach) {
  constexpr int32_t kFirst = 100;
  constexpr int32_t kLength = 300;
  const DatabaseFile copy = TakeCopy();
  {
    TableWriteLock lock(items_.get());
    ASSERT_TRUE(lock && AddItems(items_, kFirst, kLength));
    // This links 100 to 101, 101 to 102 and so on up to 398 to 399: 299 links for 300 records.
    for (int32_t number = kFirst; number + 1 < kFirst + kLength; ++number) {
      ASSERT_TRUE(Join(items_.get(), number, number + 1, 1, 2));
    }
    ASSERT_TRUE(lock.Commit());
  }
  ASSERT_TRUE(MergeItems(source_.get(), copy.get(), false, true, false));
  ASSERT_EQ(Delta().size(), size_t{kLength});
  {
    // The first entry's links bring the whole chain.
    FileWriteLock lock(copy.get());
    ASSERT_TRUE(lock);
    ASSERT_TRUE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, delta_, nullptr));
    ASSERT_TRUE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, delta_, nullptr));
    ASSERT_TRUE(ProcessAll(source_.get(), copy.get()) && lock.Commit());
  }
  const Table copied = OpenTable(copy.get(), "Items");
  // The 6 items that came with the backup and 300 copies make 306; a record copied twice would
  // raise the count.
  EXPECT_EQ(DBINDEXGETRECCOUNT(copied.get(), kUniqueIdField), 6 + kLength);
  for (const int32_t number : {kFirst, kFirst + 1, kFirst + kLength - 1}) {
    std::vector<int32_t> expected;
    // The two ends of the chain have one neighbour and the records between them two: 100 expects
    // 101, 101 expects 102 and 100, and 399 expects 398.
    if (number + 1 < kFirst + kLength) expected.push_back(number + 1);
    if (number > kFirst) expected.push_back(number - 1);
    EXPECT_THAT(Linked(FindItem(copied, number).get()), UnorderedElementsAreArray(expected));
  }
}

/// The layout of each field of the table of this type: number, type, size and slot.
std::vector<std::array<uint16_t, 4>> FieldLayouts(const PlainFile& file, uint32_t type) {
  uint64_t table_id = 0;
  // Fields name their table by id, so the id is first looked up by the table's type. It is taken
  // from the file's bytes, which shows the layout as it is stored.
  for (const auto& table : file.ObjectsTagged(layout::kTableTag)) {
    if (file.Long(table.offset + layout::table::kType) == type)
      table_id = Load<uint64_t>(file.bytes, table.offset + layout::object::kId);
  }
  std::vector<std::array<uint16_t, 4>> layouts;
  for (const auto& field : file.ObjectsTagged(layout::kFieldTag)) {
    if (Load<uint64_t>(file.bytes, field.offset + layout::field::kTable) != table_id) continue;
    std::array<uint16_t, 4> words{};
    for (size_t i = 0; i < words.size(); ++i) {
      // The four values lie one behind the other as 16-bit words, so they are read 0, 2, 4 and 6
      // bytes on from kNumber.
      words[i] = Load<uint16_t>(file.bytes, field.offset + layout::field::kNumber + 2 * i);
    }
    layouts.push_back(words);
  }
  // Sorting makes the result independent of the order in which a file holds its field objects, so
  // that two files can be compared.
  std::ranges::sort(layouts);
  return layouts;
}

TEST_F(MergeTest, ATableThatOnlyTheSourceHasIsAddedWithItsLayout) {
  constexpr uint32_t kNoteType = 78;
  // The names follow the order of the fields passed to NewTable below, so a field put in between
  // has to be added in both places.
  enum Note : uint16_t { kTitle = kFirstOwnField, kTags, kBlob, kRank };
  const DatabaseFile copy = TakeCopy();
  const Table notes = NewTable(source_.get(), "Notes", kNoteType,
                               {{0, "Title", kTypeText | kFieldIndexed, 1},
                                {0, "Tags", kTypeText | kFieldList, 4},
                                {0, "Blob", kTypeBytes9, 16},
                                {0, "Rank", kTypeLong | kFieldDescending, 2}});
  const uint16_t by_title[] = {kTitle, 0};
  ASSERT_TRUE(DBINDEXSETSECONDARY(notes.get(), kRank, by_title));
  {
    const Record note = CreateRecord(notes.get());
    ASSERT_TRUE(note.Put(kTitle, "agenda") && note.Commit());
    ASSERT_TRUE(DBLINKCREATE(note.get(), FindItem(items_, 1).get(), 1, 1));
  }

  // Item 1 gained a link to a table that the copy lacks.
  ASSERT_TRUE(MergeItems(source_.get(), copy.get()));
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_UPDATE, 1}));
  EXPECT_TRUE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, delta_, nullptr));
  // The record step went through, but the link step finds no Notes table in the copy. The entry
  // keeps DBMERGE_RECORD_DONE alone, so a later call tries just the links again.
  EXPECT_FALSE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, delta_, nullptr));
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(delta_->flags, DBMERGE_RECORD_DONE);

  EXPECT_EQ(DBMERGEDOTABLESDIFFER(source_.get(), copy.get(), "Notes"), DBMERGE_MISSING_IN_B);
  ASSERT_TRUE(DBMERGEADDTABLE(source_.get(), copy.get(), "Notes", &delta_, heap_));
  // The new entry is at the head of the list, so from here on delta_ is no longer the update of
  // item 1. It is done already and gives ProcessAll nothing to do.
  EXPECT_EQ(delta_->kind, DBMERGE_TABLE_ADDED);
  EXPECT_EQ(delta_->flags, DBMERGE_DONE);
  EXPECT_STREQ(delta_->tableName, "Notes");
  // Adding the table a second time succeeds but must not write: the file has to stay the same byte
  // for byte.
  const std::string before = site_.Read(kCopy);
  ASSERT_TRUE(DBMERGEADDTABLE(source_.get(), copy.get(), "Notes", &delta_, heap_));
  EXPECT_EQ(site_.Read(kCopy), before);

  // The numbers, types, sizes and slots must all match, not just the names of the fields.
  EXPECT_EQ(FieldLayouts(PlainFile(site_, kCopy), kNoteType),
            FieldLayouts(PlainFile(site_), kNoteType));
  const Table added = OpenTable(copy.get(), "Notes");
  uint16_t secondary[6] = {};
  ASSERT_TRUE(DBINDEXGETSECONDARY(added.get(), kRank, secondary));
  EXPECT_EQ(secondary[0], kTitle);
  EXPECT_TRUE(DBFIELDISINDEXED(added.get(), kTitle));

  // Now the link finds its table, and the note comes with it.
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  const Record note = FindRecord(added.get(), kTitle, "agenda");
  ASSERT_TRUE(note);
  // The update of item 1 has no entry for the note beside it; the note got here only because the
  // link led to it.
  EXPECT_EQ(DBLINKEXISTS(note.get(), FindItem(OpenTable(copy.get(), "Items"), 1).get(), 1), 1);

  // A table that the source lacks as well cannot be added.
  EXPECT_FALSE(DBMERGEADDTABLE(source_.get(), copy.get(), "Nothing", &delta_, heap_));
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(MergeTest, AFailedLinkStepLeavesNoEntriesBehind) {
  const DatabaseFile copy = TakeCopy();
  const Table notes =
      NewTable(source_.get(), "Notes", 78, {{0, "Title", kTypeText | kFieldIndexed, 1}});
  {
    TableWriteLock lock(items_.get());
    ASSERT_TRUE(lock && AddItem(items_, 7, "added") && AddItem(items_, 8, "added"));
    const Record note = CreateRecord(notes.get());
    ASSERT_TRUE(note.Put(kFirstOwnField, "agenda") && note.Commit());
    // The link to 8 is walked first, and copies 8, before the one to the note fails.
    ASSERT_TRUE(DBLINKCREATE(FindItem(items_, 7).get(), note.get(), 1, 1));
    ASSERT_TRUE(Join(items_.get(), 7, 8) && lock.Commit());
  }
  ASSERT_TRUE(MergeItems(source_.get(), copy.get(), false, true, false));
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_ADD, 7}, Entry{DBMERGE_ADD, 8}));
  DBMERGEDELTA* seven = delta_;
  ASSERT_TRUE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, seven, nullptr));
  // Taken after the record step, so that the check below covers the link step alone.
  const DBMERGEDELTA* const head = delta_;
  EXPECT_FALSE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, seven, nullptr));
  EXPECT_EQ(TakeError(), RV_Warning);
  // New entries may go in at the head, so an unchanged head shows that what the step had put there
  // for the copy of 8 was taken out again.
  EXPECT_EQ(delta_, head);

  ASSERT_TRUE(DBMERGEADDTABLE(source_.get(), copy.get(), "Notes", &delta_, heap_));
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  const auto items = ReadItems(copy.get());
  ASSERT_TRUE(items);
  EXPECT_THAT(*items,
              ElementsAre(Pair(1, "old"), Pair(2, "old"), Pair(3, "old"), Pair(4, "old"),
                          Pair(5, "old"), Pair(6, "old"), Pair(7, "added"), Pair(8, "added")));
  const Table copied = OpenTable(copy.get(), "Items");
  // The link step ran twice, but 8 has a single link to 7, and 7 has two: one to 8 and one to the
  // note.
  EXPECT_THAT(Linked(FindItem(copied, 8).get()), ElementsAre(7));
  EXPECT_EQ(Linked(FindItem(copied, 7).get()).size(), 2u);
  EXPECT_EQ(DBLINKEXISTS(FindItem(copied, 7).get(), FindItem(copied, 8).get(), 1), 1);
}

TEST_F(MergeTest, ALinkIntoAnotherFileNeedsItsTableInTheTarget) {
  const DatabaseFile copy = TakeCopy();
  const DatabaseFile far = NewDatabase("C:\\users\\far.brv");
  const Table notes = NewTable(far.get(), "Notes", 78, {{0, "Title", kTypeText, 1}});
  {
    const Record note = CreateRecord(notes.get());
    ASSERT_TRUE(note.Put(kFirstOwnField, "agenda") && note.Commit());
    ASSERT_TRUE(DBLINKCREATE(FindItem(items_, 1).get(), note.get(), 1, 1));
  }
  ASSERT_TRUE(MergeItems(source_.get(), copy.get()));
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_UPDATE, 1}));
  ASSERT_TRUE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, delta_, nullptr));
  // The note lives in a third file, yet its table is looked for in the copy, which has no Notes.
  // The record step before it does not depend on the link and succeeds.
  EXPECT_FALSE(DBMERGEPROCESSDELTA(0, source_.get(), copy.get(), &delta_, heap_, delta_, nullptr));
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(delta_->flags, DBMERGE_RECORD_DONE);
}

TEST_F(MergeTest, ARecordThatAFilterHidesInTheTargetIsUpdatedNotAddedAgain) {
  const DatabaseFile copy = TakeCopy();
  const int32_t two = 2;
  // The condition lets through the items whose number is not 2, so 5 of the 6 stay visible.
  const DBFILTERCONDITION not_two{static_cast<int16_t>(Item::kNumber), DBFILTER_NOT_EQUAL, 0, &two,
                                  0};
  // The zero written here and the literal's own terminator together close the list of table names.
  const DBFILTER filter{&not_two, 0, "Items\0"};
  const Table copied = OpenTable(copy.get(), "Items");
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, copy.get(), &filter));
  ASSERT_EQ(DBINDEXGETRECCOUNT(copied.get(), kUniqueIdField), 5);
  ASSERT_TRUE(EditItem(items_, 2, "new"));
  ASSERT_TRUE(MergeItems(source_.get(), copy.get()));
  // Item 2 is found in the copy although the filter hides it. Taken for missing, it would be
  // listed as an addition and end up there twice.
  ASSERT_THAT(Delta(), ElementsAre(Entry{DBMERGE_UPDATE, 2}));
  ASSERT_TRUE(ProcessAll(source_.get(), copy.get()));
  // The filter is lifted so that ReadItems can see item 2 again.
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, copy.get(), nullptr));
  const auto items = ReadItems(copy.get());
  ASSERT_TRUE(items);
  EXPECT_EQ(items->at(2), "new");
}

TEST_F(MergeTest, PurgingABrokenListStopsWhereItBreaks) {
  // Makes a cleared entry from heap_, of a kind that has no records to close, so only the links
  // between the entries matter to the purge.
  const auto entry = [&] {
    auto* made = static_cast<DBMERGEDELTA*>(OSFARLOCALALLOC(heap_, sizeof(DBMERGEDELTA)));
    *made = {};
    made->kind = DBMERGE_TABLE_ADDED;
    return made;
  };
  DBMERGEDELTA* first = entry();
  DBMERGEDELTA* second = entry();
  DBMERGEDELTA* third = entry();
  first->next = second;
  second->previous = first;
  second->next = third;
  third->previous = first;  // Does not lead back to the second.
  delta_ = first;
  // Set up before the purge, during which the error is raised.
  const ExpectedError broken(RV_ListBroken);
  // The purge gets through the first two entries and stops at the third, whose previous is not the
  // second. It still returns true and clears the list, and the break shows only as RV_ListBroken.
  EXPECT_TRUE(DBMERGEPURGEDELTA(&delta_) && broken.Take());
  EXPECT_EQ(delta_, nullptr);
  OSFARLOCALFREE(third);  // Past the break: the caller's to free.
}

}  // namespace
}  // namespace brevon::testing
