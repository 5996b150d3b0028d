// Tables, their fields, and tables and references across files.
#include "portdb/file_reference.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/structure.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kOtherFile[] = "C:\\users\\other.brv";

// String 700 plus the field number names a field: 702 is for field 2 and 703 for field 3. The
// leading \1 gives field 3 an empty name, and field 5 finds no string 705.
const ResourceProvider kFieldNames([](ResourceSet& set) {
  constexpr StringResource kStrings[] = {{702, "Numéro"}, {703, "\1 not shown"}};
  set.AddStrings(kStrings);
});

class TableTest : public DatabaseTest {
 protected:
  std::vector<std::string> TableNames() const {
    std::vector<std::string> names;
    char name[kTableNameSize];
    while (DBTABLEENUM(file_.get(), names.size() + 1, name, sizeof name)) names.push_back(name);
    EXPECT_EQ(DBTABLECOUNT(file_.get()), names.size());
    return names;
  }

  /// A file that is open somewhere cannot be deleted.
  bool IsClosed(const char* name) const {
    // The question has a side effect: if the answer is yes, the file is gone afterwards. The error
    // of a refusal is taken away, so that it does not disturb the test.
    const bool deleted = DBFILEDELETE(nullptr, nullptr, name);
    TakeError();
    return deleted;
  }

  DatabaseFile file_ = NewDatabase(kSharedFile, true);
};

TEST_F(TableTest, TablesAreCreatedFoundByExactNameAndShared) {
  const std::string long_name(200, 'x');
  ASSERT_TRUE(DBTABLECREATE(file_.get(), "Caf\xE9", 5));
  ASSERT_TRUE(DBTABLECREATE(file_.get(), long_name.c_str(), 6));
  // The name is cut to 63 characters for storage. The caller's own string must not be cut along
  // with it.
  EXPECT_EQ(long_name.find('\0'), std::string::npos);
  EXPECT_FALSE(DBTABLECREATE(file_.get(), "Caf\xE9", 7));
  EXPECT_EQ(TakeError(), RV_TableExists);
  EXPECT_THAT(TableNames(), ElementsAre("__Files", "Caf\xE9", std::string(63, 'x')));

  // A name in another case is not found, which gives null but leaves no error behind.
  EXPECT_EQ(DBTABLEOPEN(file_.get(), "caf\xE9"), nullptr);
  EXPECT_EQ(TakeError(), RV_Success);
  const Table table = OpenTable(file_.get(), "Caf\xE9");
  EXPECT_EQ(OpenTable(file_.get(), "Caf\xE9").get(), table.get());
  EXPECT_EQ(DBTABLETYPE(table.get()), 5u);
  char cut[3];
  EXPECT_TRUE(DBTABLENAME(table.get(), cut, sizeof cut));
  EXPECT_STREQ(cut, "Ca");
  EXPECT_EQ(DBFIELDFIND(table.get(), "__UniqID"), kUniqueIdField);
  EXPECT_EQ(DBFIELDFIND(table.get(), "__fConfidential"), kConfidentialField);
}

TEST_F(TableTest, AccessLevelsAndTheOwnerOnlyMarkAreHonoured) {
  NewItems(file_.get());
  const DatabaseFile writer = OpenAsAnotherUser(kSharedFile, DBACCESS_WRITE);
  EXPECT_FALSE(DBTABLECREATE(writer.get(), "More", 5));
  EXPECT_EQ(TakeError(), RV_AccessViolation);
  const DatabaseFile reader = OpenAsAnotherUser(kSharedFile, DBACCESS_READ);
  const Table items = OpenTable(reader.get(), "Items");
  EXPECT_EQ(DBFIELDCREATE(items.get(), "More", kTypeWord, 1), -1);
  EXPECT_EQ(TakeError(), RV_AccessViolation);
  EXPECT_FALSE(AddItem(items, 1));
  EXPECT_EQ(TakeError(), RV_AccessViolation);

  PlainFile plain(site_);
  // The mark is set directly in the bytes of the last table, Items, and saved as a second file.
  // The default access still opens the table, while DBACCESS_CREATE is refused.
  Store<uint16_t>(plain.bytes,
                  plain.ObjectsTagged(layout::kTableTag).back().offset + layout::table::kOwnerOnly,
                  1);
  plain.Save(site_, kOtherFile);
  EXPECT_TRUE(OpenTable(OpenDatabase(kOtherFile).get(), "Items"));
  EXPECT_TRUE(OpenTable(OpenDatabase(kOtherFile, DBACCESS_CREATE).get(), "Items").failed());
  EXPECT_EQ(TakeError(), RV_AccessViolation);
}

TEST_F(TableTest, ARecordKeepsItsTableAndFileOpenAndNothingElseDoes) {
  Record record = CreateRecord(NewItems(file_.get()).get());
  Record(DBFILEADDFILEREFERENCE(file_.get(), kOtherFile));
  // The record is now the last handle, and its table and file must stay usable for the commit.
  file_.reset();
  EXPECT_TRUE(record.Commit());
  EXPECT_FALSE(IsClosed(kSharedFile));
  record.reset();
  EXPECT_TRUE(IsClosed(kSharedFile));

  // The check above deleted the file, so a new one is made, and closed at once.
  NewDatabase();
  DBFILECLOSE(
      DBFILEOPENEX(nullptr, kSharedFile, kUserFileTags, nullptr, nullptr, DBACCESS_OWNER, 0));
  EXPECT_TRUE(IsClosed(kSharedFile));
}

TEST_F(TableTest, DeletingATableFreesAllOfItAndTellsEveryHandle) {
  const Table kept = NewTable(file_.get(), "Kept", 5, {});
  const Table items = NewItems(file_.get());
  ASSERT_TRUE(AddItems(items, 0, 900));
  const Record partner = CreateRecord(kept.get());
  const Record own = FindItem(items, 1);
  // The table now has 900 items in its indexes, a link from another table, a link between its own
  // records and a tombstone. Deleting it must free each of these, or the structure check would
  // find objects that nothing reaches.
  ASSERT_TRUE(partner.Commit() && DBLINKCREATE(partner.get(), own.get(), 1, 1));
  ASSERT_TRUE(DBLINKCREATE(own.get(), FindItem(items, 2).get(), 1, 1) &&
              FindItem(items, 3).Delete());
  const DatabaseFile other = OpenAsAnotherUser();
  const Table theirs = OpenTable(other.get(), "Items");
  const Record their_record = FindItem(theirs, 5);

  ASSERT_TRUE(DBTABLEDELETE(file_.get(), items.get()));
  EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());
  EXPECT_FALSE(DBRECISLINKED(partner.get(), kAnyLink));
  EXPECT_FALSE(own.Commit());
  EXPECT_EQ(TakeError(), RV_TableDeleted);
  ASSERT_TRUE(DBFILEPERFORMCHANGECHECK(other.get()));
  EXPECT_TRUE(DBRECISREMOTEDELETED(their_record.get()));
  EXPECT_TRUE(OpenRecord(theirs.get(), kUniqueIdField, 1).failed());
  EXPECT_EQ(TakeError(), RV_TableDeleted);

  // A new table of the same name does not revive the old handles. The other user finds it, empty,
  // when opening it by name.
  NewItems(file_.get());
  EXPECT_THAT(TableNames(), ElementsAre("__Files", "Kept", "Items"));
  EXPECT_THAT(ReadItems(other.get()), ::testing::Optional(IsEmpty()));
}

TEST_F(TableTest, SlotsAreAlignedToTheirElements) {
  NewTable(file_.get(), "T", 5,
           {{0, "a", kTypeLong, 1},
            {0, "b", kTypeText, 1},
            {0, "c", kTypeDateTime, 1},
            {0, "d", kTypeFileName, 1}});
  const PlainFile plain(site_);
  std::vector<int> slots;
  const uint32_t table = plain.Long(layout::header::kLastTable);
  for (uint32_t at = plain.Long(table + layout::table::kFirstField); at;
       at = plain.Long(at + layout::field::kNext)) {
    slots.push_back(Load<uint16_t>(plain.bytes, at + layout::field::kSlot));
  }
  // The first two slots belong to the built-in fields, the others to a, b, c and d. The date at 56
  // ends at 64, but a file name takes 256 bytes and is aligned to as many, so it starts at 256 and
  // the fixed part ends at 512.
  EXPECT_THAT(slots, ElementsAre(12, 38, 44, 48, 56, 256));
  EXPECT_EQ(plain.Long(table + layout::table::kFixedSize), 512u);
}

TEST_F(TableTest, AStoredSlotIsTakenWhereverItFitsBesideTheOthers) {
  constexpr char kName[] = "C:\\users\\slots.brv";
  NewTable(NewDatabase(kName).get(), "T", 5,
           {{0, "w", kTypeWord, 1}, {0, "d", kTypeDateTime, 1}, {0, "n", kTypeLong, 1}});
  const PlainFile made(site_, kName);
  const uint32_t table = made.Long(layout::header::kLastTable);
  ASSERT_EQ(made.Long(table + layout::table::kFixedSize), 60u);
  constexpr OSDATETIME kDate{2027, 3, 8, 9, 30, 15, 0};
  // The word takes 2 bytes, the date 8 and the number 4, and they must fit between 44 and 60
  // without overlap. With 58, 44, 53 the date ends at 52, the number fills 53 to 56 and the word
  // 58 and 59, so it opens although the number is not aligned. With 44, 48, 50 the number lies
  // inside the date; 57 runs past 60, and 40 lies below the first slot.
  const struct {
    uint16_t w, d, n;
    bool opens;
  } cases[] = {
      {44, 48, 56, true},  {52, 44, 56, true},  {58, 44, 53, true},
      {44, 52, 46, true},  {44, 45, 56, false}, {44, 48, 50, false},
      {54, 48, 56, false}, {44, 48, 57, false}, {40, 48, 56, false},
  };
  for (const auto& [w, d, n, opens] : cases) {
    SCOPED_TRACE(Format("slots %d, %d, %d", w, d, n));
    PlainFile plain = made;
    // The chain begins with the two built-in fields. This stops at the second one, so that the
    // first step in the loop reaches the word.
    uint32_t at = plain.Long(plain.Long(table + layout::table::kFirstField) + layout::field::kNext);
    for (const uint16_t slot : {w, d, n}) {
      at = plain.Long(at + layout::field::kNext);
      Store<uint16_t>(plain.bytes, at + layout::field::kSlot, slot);
    }
    plain.Save(site_, kName);
    const DatabaseFile file = OpenDatabase(kName);
    const Table opened = OpenTable(file.get(), "T");
    ASSERT_EQ(static_cast<bool>(opened), opens);
    if (!opens) {
      EXPECT_EQ(TakeError(), RV_IntegrityFailure);
      continue;
    }
    {
      TableWriteLock lock(opened.get());
      const Record record = CreateRecord(opened.get());
      ASSERT_TRUE(record.Put(2, uint16_t{0x1234}) && record.Put(3, kDate) &&
                  record.Put(4, int32_t{-5}) && record.Commit() && lock.Commit());
    }
    // Read through a fresh open, so the values come from the file. The record alone keeps table
    // and file open.
    const Record stored =
        OpenRecord(OpenTable(OpenDatabase(kName).get(), "T").get(), kUniqueIdField, 1);
    EXPECT_EQ(stored.Get<uint16_t>(2), 0x1234);
    EXPECT_EQ(stored.Get<OSDATETIME>(3), kDate);
    EXPECT_EQ(stored.Get<int32_t>(4), -5);
    // What is read in place can be read as its type.
    const auto* number = static_cast<const int32_t*>(DBFIELDGET(stored.get(), 4));
    // Holds even for the slots 53 and 46, so the pointer cannot lead straight to the stored bytes
    // there.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(number) % alignof(int32_t), 0u);
    EXPECT_EQ(*number, -5);
    const PlainFile written(site_, kName);
    EXPECT_EQ(Load<int32_t>(written.bytes, written.ObjectsTagged(5).at(0).offset + n), -5);
  }
}

TEST_F(TableTest, AFieldThatCannotBeLeavesNoneOfItsBatchBehind) {
  const Table items = NewItems(file_.get());
  // Each of these fails for its own reason. 256 file names of 256 bytes make 65536, one more than
  // 16 bits can hold, and 30000 bytes after the 40000 of the field before them come to 70000.
  const DBFIELDDEF refused[] = {{0, "no type", 7, 1},
                                {0, "no size", kTypeWord, 0},
                                {0, "too large", kTypeFileName, 256},
                                {0, "too far", kTypeByte, 30000}};
  // One lock spans all the batches, so a refused batch has to be undone on its own, without help
  // from a rollback of the whole.
  FileWriteLock outer(file_.get());
  for (const DBFIELDDEF& definition : refused) {
    const DBFIELDDEF batch[] = {{0, "fine", kTypeByte, 40000}, definition};
    EXPECT_EQ(DBFIELDCREATEINDIRECT(items.get(), batch, 2), -1) << definition.name;
    EXPECT_EQ(TakeError(), RV_Warning);
    EXPECT_FALSE(DBFIELDEXISTS(items.get(), 4));
  }
  // The number 4 shows that the refused batches used up none. This field is valid, but goes when
  // the outer lock finishes without a commit.
  EXPECT_EQ(DBFIELDCREATE(items.get(), "dropped", kTypeWord | kFieldIndexed, 1), 4);
  outer.Finish(false);
  EXPECT_FALSE(DBFIELDEXISTS(items.get(), 4));
  EXPECT_EQ(DBFIELDTYPE(items.get(), 4), 0);
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_TRUE(AddItem(items, 1));
}

TEST_F(TableTest, FieldsAreNamedAndDescribed) {
  const Table table = NewTable(file_.get(), "T", 5,
                               {{0, "a name that is too long", kTypeText | kFieldDescending, 1},
                                {0, "list", kTypeWord | kFieldList | kFieldPrivate, 1},
                                {0, "hidden", kTypeByte | kFieldHidden, 1},
                                {0, "last", kTypeByte, 1}});
  const auto name_of = [&](uint16_t field) {
    char name[40];
    return std::string(DBFIELDENUM(table.get(), field, name, sizeof name) ? name : "none");
  };
  // Stored names are cut to 15 characters. A search with the full name still finds the field, but
  // one in another case does not.
  EXPECT_EQ(name_of(2), "a name that is ");
  EXPECT_EQ(DBFIELDFIND(table.get(), "a name that is too long"), 2);
  EXPECT_EQ(DBFIELDFIND(table.get(), "LIST"), -1);
  // Field 4 is hidden, so asking for it gives the name of the one after it.
  EXPECT_EQ(name_of(4), "last");
  EXPECT_EQ(name_of(6), "none");
  EXPECT_EQ(DBFIELDTYPE(table.get(), 3), kTypeWord);
  // The descending flag alone makes a field indexed.
  EXPECT_TRUE(DBFIELDISINDEXED(table.get(), 2) && !DBFIELDISINDEXED(table.get(), 3));
  EXPECT_TRUE(DBFIELDISLIST(table.get(), 3) && DBFIELDISPRIVATE(table.get(), 3));

  DBTABLESETFIELDNAMES(table.get(), ThisModule(), 700);
  EXPECT_EQ(name_of(2), "Numéro");
  EXPECT_EQ(name_of(3), "");
  EXPECT_EQ(name_of(5), "none");
  EXPECT_EQ(TakeError(), RV_StringNonExistant);
}

TEST_F(TableTest, FileReferencesAreCountedAndGoWithTheirLastUse) {
  const Record first(DBFILEADDFILEREFERENCE(file_.get(), kOtherFile));
  const Record second(DBFILEADDFILEREFERENCE(file_.get(), kOtherFile));
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first.Get<int32_t>(kReferenceCount), 2);
  EXPECT_TRUE(DBFILEISRECORDFILEREFERENCE(first.get()));
  EXPECT_FALSE(DBFILEADDFILEREFERENCE(OpenAsAnotherUser().get(), kOtherFile));
  EXPECT_EQ(TakeError(), RV_RecordLocked);

  const Record item = CreateRecord(NewItems(file_.get()).get());
  ASSERT_TRUE(item.Commit() && DBLINKCREATE(first.get(), item.get(), 1, 1));
  // There are two references but three deletions: the count stops at 0. The record stays even
  // then, because the link to the item still uses it. Once the item is deleted, the next call
  // removes the record.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(DBFILEDELETEFILEREFERENCE(file_.get(), first.get()));
  EXPECT_EQ(first.Get<int32_t>(kReferenceCount), 0);
  EXPECT_TRUE(DBRECISCOMMITTED(first.get()));
  ASSERT_TRUE(item.Delete() && DBFILEDELETEFILEREFERENCE(file_.get(), first.get()));
  EXPECT_FALSE(DBRECISCOMMITTED(first.get()));

  // Write access is not enough to create a table, yet adding a reference must bring back the
  // deleted one. The user's level has to be the same afterwards.
  ASSERT_TRUE(DBTABLEDELETE(file_.get(), DBRECTABLE(first.get())));
  const DatabaseFile writer = OpenAsAnotherUser(kSharedFile, DBACCESS_WRITE);
  EXPECT_TRUE(Record(DBFILEADDFILEREFERENCE(writer.get(), kOtherFile)));
  EXPECT_EQ(DBFILEGETACCESSLEVEL(writer.get()), DBACCESS_WRITE);
}

class InclusionTest : public TableTest {
 protected:
  InclusionTest() {
    EXPECT_TRUE(AddItem(NewItems(NewDatabase(kOtherFile).get()), 7, "seven"));
    // The name is passed in and out: "Items" is replaced by the local name under which the table
    // was included.
    EXPECT_TRUE(DBTABLEINCLUDE(file_.get(), kOtherFile, name_));
  }

  char name_[kTableNameSize] = "Items";
};

TEST_F(InclusionTest, TheLocalNameLeadsToTheOtherFilesTable) {
  const Record reference = OpenRecord(OpenTable(file_.get(), "__Files").get(), 0, DBREC_FIRST);
  // The local name ends in the sequence of the file's reference as eight hex digits: sequence 1
  // gives Items00000001. Including the table again gives the same name and adds no table, but
  // counts a second use.
  EXPECT_EQ(name_, Format("Items%08lx", reference.id().sequence));
  char again[kTableNameSize] = "Items";
  ASSERT_TRUE(DBTABLEINCLUDE(file_.get(), kOtherFile, again));
  EXPECT_THAT(TableNames(), ElementsAre("__Files", again));

  const Table items = OpenTable(file_.get(), name_);
  const Record seven = FindItem(items, 7);
  EXPECT_EQ(DBTABLELOCALFILE(items.get()), file_.get());
  EXPECT_NE(DBGETFILEFROMTABLE(items.get()), file_.get());
  ASSERT_TRUE(EditItem(OpenTable(OpenAsAnotherUser(kOtherFile).get(), "Items"), 7, "edited"));
  ASSERT_TRUE(DBFILEPERFORMCHANGECHECK(file_.get()));
  EXPECT_EQ(seven.GetText(Item::kText), "edited");

  // Takes away the local name and one use of the reference, from 2 to 1. The table in the other
  // file and its item stay.
  ASSERT_TRUE(DBTABLEDELETE(file_.get(), items.get()));
  EXPECT_THAT(TableNames(), ElementsAre("__Files"));
  EXPECT_EQ(reference.Get<int32_t>(kReferenceCount), 1);
  EXPECT_THAT(ReadItems(OpenDatabase(kOtherFile).get()), ::testing::Optional(::testing::SizeIs(1)));
}

TEST_F(InclusionTest, BothFilesCloseWithTheLastHandle) {
  // Opened directly first, the table has one handle for both ways in, and its local file is not
  // this one. It must be closed before the next open can go through the local name.
  Table direct = OpenTable(OpenDatabase(kOtherFile).get(), "Items");
  EXPECT_EQ(OpenTable(file_.get(), name_).get(), direct.get());
  EXPECT_NE(DBTABLELOCALFILE(direct.get()), file_.get());
  direct.reset();

  Record record = FindItem(OpenTable(file_.get(), name_), 7);
  const DBFILE local = file_.get();
  file_.reset();
  // The pointer is only compared. The record keeps the local file open after its owner has let go.
  EXPECT_EQ(DBTABLELOCALFILE(DBRECTABLE(record.get())), local);
  record.reset();
  EXPECT_TRUE(IsClosed(kSharedFile) && IsClosed(kOtherFile));
}

TEST_F(InclusionTest, EitherFileCanBeForcedShut) {
  // These handles are left open on purpose, as forcing a file shut must cope with them. `release`
  // gives up ownership, so the file is not closed a second time.
  DBRECOPEN(DBTABLEOPEN(file_.get(), name_), kUniqueIdField, 1);
  DBFILEFORCECLOSE(OpenDatabase(kOtherFile).release());
  DBRECOPEN(DBTABLEOPEN(file_.get(), name_), kUniqueIdField, 1);
  DBFILEFORCECLOSE(file_.release());
  EXPECT_TRUE(IsClosed(kSharedFile) && IsClosed(kOtherFile));
}

}  // namespace
}  // namespace brevon::testing
