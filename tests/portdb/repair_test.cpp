/*
 * Damages a database file, or kills or fails its writer part way, and checks what a repair brings
 * back and what it reports as lost. The RepairTest fixture builds a chain of linked items and
 * keeps the texts in `state_` and the bytes in `start_`, to which many tests return before each
 * round. Damage is done by a child process that dies at a chosen step, or by changing bytes in a
 * PlainFile and saving it over the shared file. After a repair, ExpectUntouchedIntact compares
 * items and links, checks the structure and adds an item. Tests of the losses call
 * RepairWithLosses, the others the DBFILEREPAIR functions.
 */
#include "portdb/repair.h"

#include <sys/stat.h>

#include <random>
#include <set>

#include "tests/portdb/database_test.h"
#include "tests/portdb/items.h"
#include "tests/portdb/structure.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Where a repair of the shared file leaves its backup: the same name with another extension.
constexpr char kBackup[] = "C:\\users\\shared.OLD";
constexpr int32_t kItems = 120;
// The two ends of one link have different types, so the chain can be followed both ways: item 5
// reaches 6 by the first and 4 by the second.
constexpr int32_t kNextType = 1, kPreviousType = 2;
using layout::kAccessTag, layout::kFieldTag, layout::kLinkTag, layout::kNodeTag, layout::kTableTag;
namespace object = layout::object;
// The list ends with 0. Items with equal numbers are thus ordered by text.
constexpr uint16_t kByText[] = {static_cast<uint16_t>(Item::kText), 0};

using Listener = std::function<bool(DBREPAIRCODE code, uint16_t value, void* data)>;

/// Turns a function into the repair's callback, until the next call.
DBREPAIRPROC Listen(Listener listener) {
  // The repair takes a plain function pointer, which cannot carry a state, so the listener waits
  // here. Another call of Listen replaces it, also for pointers handed out before, and what a
  // listener captures must live until the repair is over.
  static Listener current;
  current = std::move(listener);
  return [](HWND, DBREPAIRCODE code, uint32_t, uint16_t value, void* data) -> BOOL {
    return current(code, value, data);
  };
}

// Without a listener the repair gets no callback at all.
bool Repair(Listener listener = nullptr) {
  return DBFILEREPAIR(nullptr, kSharedFile, nullptr, nullptr,
                      listener ? Listen(listener) : nullptr);
}

/// The number of the item at the other end of a link, or 0.
int32_t Linked(const Table& items, int32_t number, int32_t type) {
  // A missing item and a missing link both give 0, which cannot be mistaken for an item of the
  // chain, whose numbers start at 1.
  const Record item = FindItem(items, number);
  const Record other = item ? OpenLinkedRecord(item.get(), type) : Record();
  return other ? other.Get<int32_t>(Item::kNumber) : 0;
}

/// A file in which each item is linked to the next one.
class RepairTest : public DatabaseTest {
 protected:
  // Builds the file in one commit. A constructor cannot use the ASSERT macros, which return, so
  // EXPECT is used throughout.
  RepairTest() {
    const DatabaseFile file = NewDatabase(kSharedFile, true);
    const Table items = NewItems(file.get());
    FileWriteLock lock(file.get());
    EXPECT_TRUE(DBINDEXSETSECONDARY(items.get(), static_cast<uint16_t>(Item::kNumber), kByText));
    for (int32_t number = 1; number <= kItems; ++number) {
      // Lengths vary, so that records differ in size: item 7 has just "7", item 8 has 20 letters
      // before its number, and item 13 has 120.
      state_[number] = std::string(number % 7 * 20, 'a') + std::to_string(number);
      EXPECT_TRUE(AddItem(items, number, state_[number]));
      // The first item has no predecessor; each later one is linked to the item added before it.
      EXPECT_TRUE(number == 1 ||
                  DBLINKCREATE(FindItem(items, number - 1).get(), FindItem(items, number).get(),
                               kNextType, kPreviousType));
    }
    EXPECT_TRUE(lock.Commit());
    // Taken after the commit, so it is a finished file that tests can write back.
    start_ = site_.Read(kSharedFile);
  }

  /// All items but the touched ones are as they were, and so are the links between them.
  void ExpectUntouchedIntact(const std::set<int32_t>& touched = {}) {
    const DatabaseFile file = OpenDatabase();
    const std::optional<Items> found = ReadItems(file.get());
    ASSERT_TRUE(found);
    const Table items = OpenTable(file.get(), "Items");
    for (const auto& [number, text] : state_) {
      // A touched item may be there or not, changed or unchanged.
      if (touched.contains(number)) continue;
      ASSERT_TRUE(found->contains(number) && found->at(number) == text) << number;
      // A link is checked only when both its ends are untouched, and the last item has no next
      // one.
      if (number == kItems || touched.contains(number + 1)) continue;
      ASSERT_EQ(Linked(items, number, kNextType), number + 1);
      ASSERT_EQ(Linked(items, number + 1, kPreviousType), number);
    }
    EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());
    // The file is fit for work, and gives out no id twice.
    const uint32_t highest = OpenRecord(items.get(), kUniqueIdField, DBREC_LAST).id().sequence;
    // The number -1 lies outside those that the tests use, so it cannot clash with an item that
    // survived.
    ASSERT_TRUE(AddItem(items, -1));
    EXPECT_GT(FindItem(items, -1).id().sequence, highest);
  }

  // `change` makes one commit's worth of changes, and `touched` names the items of the chain that
  // it edits or deletes. Items that it adds need not be named, since they are not looked for.
  void KillAtEveryStep(const std::function<bool(const Table&)>& change,
                       const std::set<int32_t>& touched);

  // The text of each item by its number, as the constructor stored it.
  Items state_;
  // The bytes of the file before the damage. A test that prepares the file further has to read
  // them again.
  std::string start_;
};

// Repeats one commit in a child process that dies at the first step, then at the second, and so
// on, until a child gets through alive. After each death the file must hold the old state or the
// new one, or else refuse to open and then be repairable.
void RepairTest::KillAtEveryStep(const std::function<bool(const Table&)>& change,
                                 const std::set<int32_t>& touched) {
  // True only if the lock, the change and the commit all succeed. It opens the table itself,
  // because each process and round has its own file handle.
  const auto commit = [&](const DatabaseFile& file) {
    const Table items = OpenTable(file.get(), "Items");
    FileWriteLock lock(file.get());
    return lock && change(items) && lock.Commit();
  };
  // One commit without a fault shows what the new state looks like.
  ASSERT_TRUE(commit(OpenDatabase()));
  const Items new_state = ReadItems(OpenDatabase().get()).value();

  std::map<std::string, int> outcomes;
  for (int at = 1;; ++at) {
    SCOPED_TRACE(::testing::Message() << "killed at " << at);
    // Each round starts from the same bytes, whatever the last one left.
    site_.Write(kSharedFile, start_);
    const Gate ready;
    // The child waits at the gate until this process has opened and read the file, so a user with
    // the old state is present during the commit.
    Child writer([&] {
      ready.Pass();
      const DatabaseFile file = OpenDatabase();
      // Set only after the file is open, so the steps counted are those of the commit.
      const FileFault death(at, FileFault::kDie);
      // A finished commit ends the child with 0, which ends the loop below; a failed one gives 1,
      // which fails the test.
      return !commit(file);
    });
    DatabaseFile second = OpenDatabase();
    ASSERT_EQ(ReadItems(second.get()), state_);
    ready.Open();
    const int status = writer.Wait();
    if (status == 0) break;
    ASSERT_EQ(status, kKilled);

    if (const DatabaseFile late = OpenAsAnotherUser()) {
      const std::optional<Items> found = ReadItems(late.get());
      ++outcomes[found == new_state ? "new" : "old"];
      // If a newcomer does not find the new state, the file must still be the old one byte for
      // byte.
      EXPECT_TRUE(found == new_state || site_.Read(kSharedFile) == start_);
      // The user who had the file open before must see the same as the newcomer.
      EXPECT_TRUE(ReadItems(second.get()) == found);
      continue;
    }
    ++outcomes["refused"];
    EXPECT_EQ(TakeError(), RV_IntegrityFailure);
    // A user who already has the file open cannot write to it either.
    EXPECT_FALSE(DBLOCKPREPAREFORWRITING(second.get()));
    EXPECT_EQ(TakeError(), RV_IntegrityFailure);
    // While the second user has the file open the repair fails. It succeeds once that handle is
    // closed.
    EXPECT_FALSE(Repair());
    OSERRORCLEARERROR();
    second.reset();
    ASSERT_TRUE(Repair()) << TakeError();
    ASSERT_NO_FATAL_FAILURE(ExpectUntouchedIntact(touched));
  }
  // Old, new and refused must each have come up, or the kills did not reach all stages of a
  // commit.
  EXPECT_EQ(outcomes.size(), 3u);
}

TEST_F(RepairTest, AfterAKillInAGrowingCommit) {
  // The 70 new items of 150 letters make the file grow, and none of the chain is touched.
  KillAtEveryStep(
      [](const Table& items) { return AddItems(items, 1000, 70, std::string(150, 'n')); }, {});
}

TEST_F(RepairTest, AfterAKillInAnEditingCommit) {
  std::set<int32_t> edited;
  // Items 3, 8, 13 and so on up to 118.
  for (int32_t number = 3; number <= kItems; number += 5) edited.insert(number);
  const auto edit = [&](const Table& items) {
    return std::ranges::all_of(edited, [&](int32_t number) {
      // Numbers divisible by 3 keep the length of their text, the others get a new one: item 3
      // keeps 61 characters, while item 8 goes from 21 to 8.
      return EditItem(items, number, std::string(number % 3 ? number : state_[number].size(), 'e'));
    });
  };
  KillAtEveryStep(edit, edited);
}

TEST_F(RepairTest, AfterAKillInADeletingCommit) {
  std::set<int32_t> deleted;
  // Items 2, 6, 10 and so on. The three between two deleted ones stay linked to each other, so
  // there are links left to check.
  for (int32_t number = 2; number <= kItems; number += 4) deleted.insert(number);
  const auto remove = [&](const Table& items) {
    return std::ranges::all_of(deleted, [&](int32_t n) { return FindItem(items, n).Delete(); });
  };
  KillAtEveryStep(remove, deleted);
}

TEST_F(RepairTest, AfterAKillInACommitThatChangesDefinitions) {
  ASSERT_TRUE(DBTABLECREATE(OpenDatabase().get(), "Doomed", 5));
  // Read again because the table to be deleted must be in the file that each round starts from.
  start_ = site_.Read(kSharedFile);
  // Deletes a table, adds one, and adds a field between two batches of items, so old and new
  // definitions are written in the same commit. The file is taken from the table, as `change` is
  // given nothing else.
  const auto define = [](const Table& items) {
    const DBFILE file = DBGETFILEFROMTABLE(items.get());
    return DBTABLEDELETE(file, OpenTable(file, "Doomed").get()) && AddItems(items, 1000, 40) &&
           DBFIELDCREATE(items.get(), "More", kTypeText | kFieldIndexed, 1) > 0 &&
           DBTABLECREATE(file, "Added", 6) && AddItems(items, 2000, 40);
  };
  KillAtEveryStep(define, {});
}

TEST_F(RepairTest, AFieldThatTheCommitDidNotGetToIsLeftOut) {
  ASSERT_EQ(DBFIELDCREATE(OpenTable(OpenDatabase().get(), "Items").get(), "More", kTypeLong, 1), 4);
  PlainFile file(site_);
  // The highest id belongs to the field that was just added.
  const auto newest = std::ranges::max(file.ObjectsTagged(kFieldTag), {}, [&](const auto& field) {
    return file.Long(field.offset + layout::object::kId);
  });
  // Makes the field's descriptor free space, as if the commit had not written it.
  file.SetLong(newest.offset, layout::kFreeTag);
  // A marker other than zero is that of a commit that did not finish, without which the file would
  // count as complete.
  file.SetLong(kMarkerOffset, 0x1FE);
  file.Save(site_);
  ASSERT_TRUE(Repair());
  EXPECT_FALSE(DBFIELDEXISTS(OpenTable(OpenDatabase().get(), "Items").get(), 4));
  ExpectUntouchedIntact();
}

TEST_F(RepairTest, AfterAPowerFailureThatKeptAnyOfTheChunks) {
  constexpr size_t kSector = 512, kChunk = 2048;
  const std::set<int32_t> touched = {3, 4, 60, 119};
  {
    const DatabaseFile file = OpenDatabase();
    const Table items = OpenTable(file.get(), "Items");
    // An item with a text of 3,000 characters comes and goes first, which leaves the file a free
    // stretch for the commit below to use.
    ASSERT_TRUE(AddItem(items, 500, std::string(3000, '\1')) && FindItem(items, 500).Delete());
    // Has to be read before the lock, so that it is the state on which the commit builds.
    start_ = site_.Read(kSharedFile);
    FileWriteLock lock(file.get());
    for (const int32_t number : touched) ASSERT_TRUE(FindItem(items, number).Delete());
    ASSERT_TRUE(AddItems(items, 1000, 70, std::string(150, 'n')) && lock.Commit());
  }
  const std::string written = site_.Read(kSharedFile);
  // The seed is fixed, so the 25 mixtures are the same in each run.
  std::mt19937 random(1);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    std::string mixture = start_;
    // Where the commit made the file longer and a chunk was not kept, zeros remain.
    mixture.resize(written.size());
    for (size_t at = 0; at < written.size(); at += kChunk) {
      // Each chunk comes from the new file with a chance of one half, and is otherwise still the
      // old one.
      if (random() % 2) mixture.replace(at, kChunk, written, at, kChunk);
    }
    // The first sector stays old except for the marker, which shows that the commit had begun and
    // not ended.
    mixture.replace(0, kSector, start_, 0, kSector)[kMarkerOffset] = '\xFF';
    site_.Write(kSharedFile, mixture);
    ASSERT_TRUE(Repair()) << TakeError();
    ASSERT_NO_FATAL_FAILURE(ExpectUntouchedIntact(touched));
  }
}

TEST_F(RepairTest, KeepsIdsStampsIndexesAndAccessAndReportsItsSteps) {
  ASSERT_TRUE(DBACLSETOWNER(OpenDatabase().get(), "User", DBACCESS_READ));
  ASSERT_TRUE(DBTABLECREATE(OpenDatabase().get(), "Telltale", 2048));
  // Permissions that a newly made file would hardly have by itself, checked below on both the file
  // and its backup.
  ASSERT_EQ(chmod(site_.Path(kSharedFile).c_str(), 0660), 0);
  const PlainFile before(site_);
  std::vector<std::pair<int, int>> calls;
  std::vector<uint16_t> progress;
  ASSERT_TRUE(Repair([&](DBREPAIRCODE code, uint16_t value, void*) {
    // Progress is kept apart from the other calls, whose exact sequence is checked.
    code == DBREPAIR_PROGRESS ? progress.push_back(value) : calls.push_back({code, value});
    // Refuses to go on once progress is past 90. The repair must still succeed, so a stop no
    // longer counts by then, while StoppingLeavesTheFileAlone shows that it does at 90.
    return code != DBREPAIR_PROGRESS || value <= 90;
  }));
  using Call = std::pair<int, int>;
  EXPECT_THAT(calls,
              ElementsAre(Call(1, 0), Call(5, 1), Call(6, 3), Call(7, 0), Call(7, 1), Call(7, 2)));
  EXPECT_TRUE(std::ranges::is_sorted(progress) && progress.back() == 100);
  // The backup is an exact copy and not a rebuilt file.
  EXPECT_TRUE(PlainFile(site_, kBackup).bytes == before.bytes);
  EXPECT_THAT(site_.List("C:\\tmp"), IsEmpty());
  for (const char* name : {kSharedFile, kBackup}) {
    struct stat status;
    ASSERT_EQ(stat(site_.Path(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & ACCESSPERMS, 0660) << name;
  }

  // Collects the id, the ticks and the stamp of each object, without its place, which a rebuild
  // may change. Index nodes are not among the tags.
  const auto identities = [](const PlainFile& file) {
    std::set<std::array<uint32_t, 3>> found;
    for (const int32_t tag : {int32_t{kItemType}, kTableTag, kFieldTag, kLinkTag, kAccessTag}) {
      for (const auto& [at, kind, size] : file.ObjectsTagged(tag)) {
        found.insert({file.Long(at + object::kId), file.Long(at + object::kTicks),
                      file.Long(at + object::kStamp)});
      }
    }
    return found;
  };
  const PlainFile after(site_);
  EXPECT_TRUE(identities(after) == identities(before));
  EXPECT_EQ(
      after.Long(layout::header::kDefaultLevel),
      before.Long(layout::header::kDefaultLevel));  // The default level and the tombstone flag.
  uint16_t secondary[6];
  EXPECT_TRUE(DBINDEXGETSECONDARY(OpenTable(OpenDatabase().get(), "Items").get(), 2, secondary));
  // One secondary field, and zeros in the rest of the six places.
  EXPECT_THAT(secondary, ElementsAre(kByText[0], 0, 0, 0, 0, 0));
  ExpectUntouchedIntact();
}

TEST_F(RepairTest, TheTagFollowsTheOption) {
  // Option 0 turns the alternate tag into the plain one and option 7 does the reverse. Option 2
  // leaves the alternate tag, and 1234, which is neither of the two, stays under option 1.
  const struct {
    uint32_t tag;
    uint16_t option;
    uint32_t result;
  } cases[] = {{DBFILETAG_USER_ALTERNATE, 0, DBFILETAG_USER},
               {DBFILETAG_USER_ALTERNATE, 2, DBFILETAG_USER_ALTERNATE},
               {DBFILETAG_USER, 7, DBFILETAG_USER_ALTERNATE},
               {1234, 1, 1234}};
  const DBREPAIRPROC no_backup = Listen([](DBREPAIRCODE code, uint16_t, void* data) {
    // The options reach the callback by pointer and can be changed there. Without the backup there
    // must be no file of that kind at the end.
    if (code == DBREPAIR_OPTIONS) static_cast<DBREPAIROPTIONS*>(data)->backup = false;
    return true;
  });
  for (const auto& [tag, option, result] : cases) {
    ASSERT_TRUE(DBFILECREATE(nullptr, kLocalFile, tag, DBACCESS_OWNER, nullptr, nullptr, false));
    ASSERT_TRUE(DBFILEREPAIREX2(nullptr, kLocalFile, nullptr, nullptr, no_backup, option));
    // The tag is the first four bytes of the file.
    EXPECT_EQ(PlainFile(site_, kLocalFile).Long(0), result);
  }
  EXPECT_FALSE(site_.Exists("C:\\local.OLD"));
}

TEST_F(RepairTest, StoppingLeavesTheFileAlone) {
  site_.Write(kBackup, "an older backup");
  // A code, and the lowest value at which the listener says stop: progress with 12 goes on at 11
  // and ends at 12 or the next value above it.
  const std::pair<DBREPAIRCODE, int> stops[] = {
      {DBREPAIR_START, 0},     {DBREPAIR_BACKUP_EXISTS, 0}, {DBREPAIR_PROGRESS, 1},
      {DBREPAIR_PROGRESS, 12}, {DBREPAIR_PROGRESS, 50},     {DBREPAIR_PROGRESS, 90}};
  for (const auto& stop : stops) {
    EXPECT_FALSE(Repair([&](DBREPAIRCODE code, uint16_t value, void*) {
      return code != stop.first || value < stop.second;
    }));
    // A repair that was stopped fails without an error.
    EXPECT_EQ(TakeError(), RV_Success);
    EXPECT_TRUE(site_.Read(kSharedFile) == start_);
    EXPECT_THAT(site_.List("C:\\tmp"), IsEmpty());
    // A stop before the backup is begun leaves the older one. For progress 1 nothing is claimed,
    // as the copy may be half done.
    if (stop.first != DBREPAIR_PROGRESS) {
      EXPECT_EQ(site_.Read(kBackup), "an older backup");
    } else if (stop.second > 10) {
      EXPECT_TRUE(site_.Read(kBackup) == start_);  // The backup was complete.
    }
  }
}

TEST_F(RepairTest, NoFailureOrKillLeavesTheUserWithoutACompleteFile) {
  // An operation that fails lets the repair clean up after itself; a kill does not.
  for (const auto effect : {FileFault::kFailForGood, FileFault::kDie}) {
    // The fault strikes one step later in each round, until a repair runs through without meeting
    // it.
    for (int at = 1, status = 1; status != 0; ++at) {
      site_.Write(kSharedFile, start_);
      status = Child([&] {
                 const DatabaseFile file = OpenDatabase();
                 const FileFault fault(at, effect, kDosDiskFull);
                 const bool done =
                     DBFILEREPAIREX(nullptr, file.get(), nullptr, nullptr, nullptr, 0);
                 // 0 means repaired, 1 failed, and 2 that the repair claimed success although the
                 // fault had struck, which the check below does not allow.
                 return fault.struck() && done ? 2 : !done;
               }).Wait();
      ASSERT_THAT(status, ::testing::AnyOf(0, effect == FileFault::kDie ? kKilled : 1));
      // Whatever happened, the file must open without another repair and hold all items.
      ASSERT_TRUE(ReadItems(OpenDatabase().get()) == state_) << at;
    }
  }
}

TEST_F(RepairTest, ABackupWithoutSpaceStopsTheRepair) {
  const FileFault full(1, FileFault::kFailForGood, kDosDiskFull);
  DBREPAIRCODE last = DBREPAIR_START;
  // The comma stores the code and then answers yes, so `last` ends as the last thing the repair
  // said.
  EXPECT_FALSE(Repair([&](DBREPAIRCODE code, uint16_t, void*) { return last = code, true; }));
  EXPECT_EQ(last, DBREPAIR_BACKUP_NO_SPACE);
  // The part of a backup that was begun must be removed.
  EXPECT_FALSE(site_.Exists(kBackup));
}

TEST_F(RepairTest, TornObjectsAreLeftOutButABrokenStructureIsRefused) {
  const PlainFile sound(site_);
  // Records from the middle of the list, so the damaged one has a neighbour on both sides in the
  // chain.
  const auto record = sound.ObjectsTagged(kItemType).at(50);
  const auto other = sound.ObjectsTagged(kItemType).at(10);
  // The item's number is read from the record itself, as the order of records in the file need not
  // be that of the numbers.
  const std::set<int32_t> victim = {
      static_cast<int32_t>(sound.Long(record.offset + kItemNumberSlot))};
  const uint32_t node = sound.ObjectsTagged(kNodeTag).back().offset;
  const uint32_t table = sound.ObjectsTagged(kTableTag).front().offset;
  const uint32_t text = record.offset + kItemTextSlot;
  const uint32_t size = record.offset + object::kSize;
  // The slot of the items' text field, in its descriptor.
  const auto is_text_field = [&](const auto& field) {
    // The members are words, while Long reads four bytes, so the upper half is cut off.
    const auto word = [&](uint32_t at) { return sound.Long(field.offset + at) & 0xFFFF; };
    // The number alone could belong to a field of another table, so the slot is compared too.
    return word(layout::field::kNumber) == static_cast<uint32_t>(Item::kText) &&
           word(layout::field::kSlot) == kItemTextSlot;
  };
  const auto fields = sound.ObjectsTagged(kFieldTag);
  const uint32_t text_slot =
      std::ranges::find_if(fields, is_text_field)->offset + layout::field::kSlot;
  // Each repairable case tells how many records and links the repair left out.
  const struct {
    // Places in the file, each with the four bytes to be written there.
    std::vector<std::pair<uint32_t, uint32_t>> changes;
    bool repairable;
    uint32_t dropped_records = 0;
    // A lost record takes both its links along, the one to the next item and the one to the
    // previous.
    uint32_t dropped_links = 0;
  } cases[] = {
      {{{text, 0xFFF0}}, true, 1, 2},                               // Its text lies beyond it.
      {{{text, (sound.Long(text) & 0xFFFF0000) | 5}}, true, 1, 2},  // It overlaps its header.
      {{{record.offset + layout::record::kTable, 0}}, true},  // It names no table; its type does.
      {{{record.offset + object::kId, sound.Long(other.offset + object::kId)},
        {record.offset + object::kTicks, sound.Long(other.offset + object::kTicks)}},
       true,
       1,
       2},
      // A node of field 2 with 4-byte keys, a wrong total and secondaries.
      {{{node + layout::node::kField, 0x00040002},
        {node + layout::node::kTotal, 9999},
        {node + layout::node::kSecondaries, 0x7777}},
       true},
      {{{table + object::kNext, table}}, true},  // The chain of tables is a circle.
      {{{size, record.size + 4}}, false},
      // The text's slot shares bytes with the number's, which no table can open with.
      {{{text_slot, (sound.Long(text_slot) & 0xFFFF0000) | (kItemNumberSlot + 2)}}, false},
      {{{sound.ObjectsTagged(kFieldTag).back().offset + layout::field::kNumber, 0xFFFF}}, false},
  };
  for (const auto& [changes, repairable, dropped_records, dropped_links] : cases) {
    SCOPED_TRACE(changes[0].first);
    PlainFile damaged = sound;
    for (const auto& [offset, value] : changes) damaged.SetLong(offset, value);
    damaged.Save(site_);
    bool unreadable = false;
    const auto listener = [&](DBREPAIRCODE code, uint16_t, void*) {
      unreadable |= code == DBREPAIR_UNREADABLE;
      return true;
    };
    // Starts with wrong counts, so the repair has to set them, also to 0.
    portdb::RepairLosses losses{99, 99};
    EXPECT_EQ(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, Listen(listener),
                                       DBREPAIR_TAG_USER, losses),
              repairable);
    // A file that is refused gives a warning, and a repair that worked gives no error, even when
    // it left something out.
    EXPECT_EQ(TakeError(), repairable ? RV_Success : RV_Warning);
    // Only the wrong size breaks the walk from object to object, and only then is the listener
    // told that the file is unreadable.
    EXPECT_EQ(unreadable, changes[0].first == size);
    if (!repairable) continue;
    EXPECT_EQ(losses.records, dropped_records);
    EXPECT_EQ(losses.links, dropped_links);
    // A damaged record is one that was found, whatever it names; and nothing here was cut off.
    EXPECT_EQ(losses.missing, 0u);
    EXPECT_FALSE(losses.cut_short);
    // The victim and its two links are left out of the comparison; all else must be there.
    ASSERT_NO_FATAL_FAILURE(ExpectUntouchedIntact(victim));
    // The damaged record is whole, or not there at all.
    const Items found = ReadItems(OpenDatabase().get()).value();
    const int32_t number = *victim.begin();
    EXPECT_TRUE(!found.contains(number) || found.at(number) == state_.at(number));
  }
}

TEST_F(RepairTest, TellsWhereTheWalkThroughTheObjectsBroke) {
  const PlainFile sound(site_);
  const auto record = sound.ObjectsTagged(kItemType).at(50);
  // Objects lie one behind the other, so this is where the next one starts.
  const uint32_t next = record.offset + record.size;
  // A record whose header claims more than it has leads the walk into the middle of the next one;
  // one that claims another place stops it at once; and a file cut within an object ends in the
  // middle of it.
  const struct {
    const char* damage;
    PlainFile file;
    // The place where the walk is expected to break, and whether the file ended there.
    portdb::ObjectWalkBreak broken;
  } cases[] = {
      {"a size too large", sound, {next + 8, false}},
      {"another place", sound, {record.offset, false}},
      {"cut short", sound, {record.offset, true}},
  };
  // Taken by value, because each round changes its copy of the file.
  for (auto [damage, file, broken] : cases) {
    SCOPED_TRACE(damage);
    // Adding 8 to the size makes the walk arrive 8 bytes into the next object.
    if (damage == cases[0].damage) file.SetLong(record.offset + object::kSize, record.size + 8);
    // Each object holds its own place. Here it claims that of its neighbour, so the walk ends at
    // this record.
    if (damage == cases[1].damage) file.SetLong(record.offset + object::kOffset, next);
    // Cuts the file within the record, at about half its size rounded down to a multiple of 8: 100
    // bytes would leave 48.
    if (damage == cases[2].damage) file.bytes.resize(record.offset + record.size / 16 * 8);
    file.Save(site_);
    portdb::RepairLosses losses;
    EXPECT_FALSE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                          DBREPAIR_TAG_USER, losses));
    EXPECT_EQ(TakeError(), RV_Warning);
    ASSERT_TRUE(losses.broken);
    EXPECT_EQ(losses.broken->offset, broken.offset);
    EXPECT_EQ(losses.broken->cut_short, broken.cut_short);
  }
  // A walk that runs to the end leaves nothing to tell.
  sound.Save(site_);
  portdb::RepairLosses losses;
  EXPECT_TRUE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                       DBREPAIR_TAG_USER, losses));
  // An unset value means that the walk met no break.
  EXPECT_FALSE(losses.broken);
}

TEST_F(RepairTest, TellsAStrayReferenceFromAFileThatLostItsEnd) {
  const PlainFile sound(site_);
  const auto records = sound.ObjectsTagged(kItemType);
  // Added to below, so that a reference points where the file has nothing.
  const uint32_t end = static_cast<uint32_t>(sound.bytes.size());
  // Several tables are in the file; the one wanted is known by its type.
  const auto is_items = [&](const PlainFile::Object& table) {
    return sound.Long(table.offset + layout::table::kType) == uint32_t{kItemType};
  };
  const auto tables = sound.ObjectsTagged(kTableTag);
  const uint32_t items = std::ranges::find_if(tables, is_items)->offset;
  const struct {
    const char* damage;
    std::vector<std::pair<uint32_t, uint32_t>> changes;
    // The expected losses: the file lost its end, a lone reference points past it, or the records
    // of a table could not be counted.
    bool cut_short;
    bool refers_past_end;
    bool uncounted_tables;
  } cases[] = {
      // One reference past the end is damage to it, and nothing lay there to be lost.
      {"a link past the end",
       {{records[5].offset + layout::record::kFirstLink, end + 800}},
       false,
       true,
       false},
      // References past the end in several objects tell of a file that lost its end.
      {"links past the end",
       {{records[5].offset + layout::record::kFirstLink, end + 800},
        {records[9].offset + layout::record::kFirstLink, end + 1600}},
       true,
       false,
       false},
      // The index that counts the records runs past the end, or is no index.
      {"a root across the end",
       {{items + layout::table::kFirstIndex, end - 32}},
       false,
       false,
       true},
      {"a root that is none",
       {{items + layout::table::kFirstIndex, records[0].offset}},
       false,
       false,
       true},
  };
  for (const auto& [damage, changes, cut_short, refers_past_end, uncounted_tables] : cases) {
    SCOPED_TRACE(damage);
    PlainFile damaged = sound;
    for (const auto& [offset, value] : changes) damaged.SetLong(offset, value);
    damaged.Save(site_);
    portdb::RepairLosses losses;
    ASSERT_TRUE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                         DBREPAIR_TAG_USER, losses));
    EXPECT_EQ(losses.cut_short, cut_short);
    EXPECT_EQ(losses.refers_past_end, refers_past_end);
    EXPECT_EQ(losses.uncounted_tables, uncounted_tables);
    // Each link is found by the walk, whatever its chain says; only a file that lost its end may
    // have had more.
    EXPECT_EQ(losses.links, 0u);
    // Links could be missing unnoticed only where the end of the file is gone.
    EXPECT_EQ(losses.uncounted_links, cut_short);
    // A lone reference past the end does not count as a loss, so `none` stays true for it.
    EXPECT_EQ(losses.none(), !cut_short && !uncounted_tables);
    // No item is excepted: even a record with a wrong first link gets its links back.
    ASSERT_NO_FATAL_FAILURE(ExpectUntouchedIntact({}));
  }
}

TEST_F(RepairTest, AnOpenFileGoesOnWithItsTablesAndRecords) {
  const DatabaseFile file = OpenDatabase();
  const Table items = OpenTable(file.get(), "Items");
  std::vector<Record> records;
  // The last item is left out because it has no next one to look up later.
  for (int32_t number = 1; number < kItems; ++number) records.push_back(FindItem(items, number));
  // The commit grew the file and wrote a record at its far end, but never got to the stretch
  // before it. What lies beyond that stretch belongs to the commit, and is left out.
  PlainFile marked(site_);
  marked.SetLong(kMarkerOffset, 0x1FE);
  // An existing record serves as the pattern for a forged one, so that all but the changed members
  // are believable.
  const auto model = marked.ObjectsTagged(kItemType).back();
  // The 8,192 bytes in between become zeros, the stretch that was not written.
  const uint32_t forged = marked.bytes.size() + 8192;
  marked.bytes.resize(forged);
  marked.bytes.insert(marked.bytes.end(), marked.bytes.begin() + model.offset,
                      marked.bytes.begin() + model.offset + model.size);
  // The copy must name its own new place, and it gets an id and a number that no other record has.
  // Otherwise it could be left out for those reasons instead of for where it lies.
  marked.SetLong(forged + object::kOffset, forged);
  marked.SetLong(forged + object::kId, marked.Long(model.offset + object::kId) + 1000);
  marked.SetLong(forged + kItemNumberSlot, 9999);
  marked.Save(site_);
  // The open handle must notice the unfinished commit and refuse to write.
  EXPECT_FALSE(AddItem(items, 0));
  EXPECT_EQ(TakeError(), RV_IntegrityFailure);

  ASSERT_TRUE(DBFILEREPAIREX(nullptr, file.get(), nullptr, nullptr, nullptr, false));
  // The handles were opened before the repair, and must find their records and links in the
  // rebuilt file.
  for (const Record& record : records) {
    EXPECT_EQ(OpenLinkedRecord(record.get(), kNextType).Get<int32_t>(Item::kNumber),
              record.Get<int32_t>(Item::kNumber) + 1);
  }
  EXPECT_FALSE(FindItem(items, 9999));
  // Writing through such a handle must reach the file too, as another user sees.
  ASSERT_TRUE(records[0].Put(Item::kText, "edited") && records[0].Commit());
  EXPECT_EQ(ReadItems(OpenAsAnotherUser().get()).value().at(1), "edited");
}

TEST_F(RepairTest, AnOpenFileIsNotReplacedWhileAnotherUserHasItOpen) {
  const DatabaseFile file = OpenDatabase();
  DatabaseFile other = OpenAsAnotherUser();
  ASSERT_TRUE(other);
  // Compared after the failed repair, which must not leave a backup or a half-made file beside the
  // original.
  const std::vector<std::string> beside = site_.List("C:\\users");
  EXPECT_FALSE(DBFILEREPAIREX(nullptr, file.get(), nullptr, nullptr, nullptr, false));
  EXPECT_NE(TakeError(), RV_Success);
  EXPECT_TRUE(site_.Read(kSharedFile) == start_);
  EXPECT_EQ(site_.List("C:\\users"), beside);
  EXPECT_THAT(site_.List("C:\\tmp"), IsEmpty());
  // Both go on with the file as it is.
  EXPECT_TRUE(AddItem(OpenTable(file.get(), "Items"), 500));
  // The other user's handle still reads the file that the first one writes, so neither was cut off
  // from it.
  EXPECT_EQ(ReadItems(other.get()).value().count(500), 1u);

  // With the other user gone the same call works, and item 500 is carried over.
  other.reset();
  ASSERT_TRUE(DBFILEREPAIREX(nullptr, file.get(), nullptr, nullptr, nullptr, false));
  EXPECT_EQ(ReadItems(file.get()).value().count(500), 1u);
}

// Uses the plain fixture, because it needs a file that is not shared. Links are created before the
// first repair, then read through the handle `items` after each one.
TEST_F(DatabaseTest, RepairUpdatesTheLinksOfAnOpenRecordThatStaysInPlace) {
  const DatabaseFile file = NewUnsharedDatabase();
  const Table items = NewItems(file.get());
  ASSERT_TRUE(AddItems(items, 1, 2));
  const Record first = FindItem(items, 1);
  ASSERT_TRUE(DBLINKCREATE(first.get(), FindItem(items, 2).get(), kNextType, kPreviousType));
  for (int32_t number = 3; number < 6; ++number) {
    // The third argument on has no callback, so nothing can stop the repair. Three rounds follow
    // each other on the same open handles.
    ASSERT_TRUE(DBFILEREPAIREX(nullptr, file.get(), nullptr, nullptr, nullptr, false));
    EXPECT_EQ(Linked(items, 1, kNextType), 2);
    ASSERT_TRUE(AddItem(items, number));  // Unsaved, and part of the next repair.
  }
  // Two items from the start and one from each of the three rounds.
  EXPECT_EQ(ReadItems(file.get()).value().size(), 5u);
}

TEST_F(DatabaseTest, RepairCopesWithMoreThanABufferCanGrowAtOnce) {
  constexpr uint32_t kMegabyte = 1 << 20;
  {
    const DatabaseFile file = NewDatabase();
    const Table table = NewTable(file.get(), "Data", 9, {{0, "Data", kTypeData, 1}});
    // Seven records of 10 megabytes each, committed one by one, make 70 megabytes to carry over.
    for (int count = 0; count < 7; ++count) {
      const Record record = CreateRecord(table.get());
      ASSERT_TRUE(record.PutBytes(kFirstOwnField, Bytes(10 * kMegabyte)) && record.Commit());
    }
  }
  const DatabaseFile file = OpenDatabase();
  ASSERT_TRUE(DBFILEREPAIREX(nullptr, file.get(), nullptr, nullptr, nullptr, false));
  EXPECT_EQ(DBINDEXGETRECCOUNT(OpenTable(file.get(), "Data").get(), kUniqueIdField), 7);
}

/// What a program reads of the file: each item with its text and the items it links to.
std::optional<std::map<int32_t, std::tuple<std::string, int32_t, int32_t>>> ReadItemsAndLinks(
    DBFILE file) {
  // A file whose items cannot be read gives no value, which differs from a file without items.
  // Missing links appear as 0.
  const std::optional<Items> items = ReadItems(file);
  if (!items) return std::nullopt;
  const Table table = OpenTable(file, "Items");
  std::map<int32_t, std::tuple<std::string, int32_t, int32_t>> read;
  for (const auto& [number, text] : *items) {
    read[number] = {text, Linked(table, number, kNextType), Linked(table, number, kPreviousType)};
  }
  return read;
}

TEST_F(RepairTest, ASecondRepairFindsNothingToMend) {
  const PlainFile sound(site_);
  // A step that shares no factor with the usual sizes of members, so the changed bytes fall at
  // varied places within objects.
  constexpr size_t kStride = 211;
  constexpr uint8_t kFlips[] = {0x01, 0x10, 0xFF, 0x80};
  int rebuilt = 0;
  for (size_t at = 0; at < sound.bytes.size(); at += kStride) {
    // The patterns take turns, from a single low bit to the whole byte.
    const uint8_t flip = kFlips[at / kStride % std::size(kFlips)];
    SCOPED_TRACE(::testing::Message() << at << " ^ " << int{flip});
    PlainFile damaged = sound;
    damaged.bytes[at] ^= flip;
    damaged.Save(site_);
    site_.Remove(kBackup);
    portdb::RepairLosses first;
    // Damage that makes the repair refuse is no matter here, nor is a result whose items cannot be
    // read. Only rebuilt files go on to the second repair.
    if (!portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                  DBREPAIR_TAG_KEEP, first)) {
      OSERRORCLEARERROR();
      continue;
    }
    std::optional<std::map<int32_t, std::tuple<std::string, int32_t, int32_t>>> read;
    if (const DatabaseFile file = OpenDatabase()) read = ReadItemsAndLinks(file.get());
    OSERRORCLEARERROR();
    if (!read) continue;
    // Counted because the two skips above could otherwise leave the test with nothing to check.
    ++rebuilt;
    EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());

    // Filled with losses beforehand, so that a member which the second repair leaves alone shows
    // up.
    portdb::RepairLosses second{99, 99, 99, 99, true, true, true, true, true};
    ASSERT_TRUE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                         DBREPAIR_TAG_KEEP, second));
    EXPECT_TRUE(second.none() && !second.cut_short && !second.refers_past_end)
        << second.records << " records, " << second.links << " links, " << second.users
        << " users, " << second.missing << " missing";
    // The second repair must change nothing of what a program reads.
    EXPECT_EQ(ReadItemsAndLinks(OpenDatabase().get()), read);
  }
  EXPECT_GT(rebuilt, 100);
}

TEST_F(RepairTest, ACountBeyondWhatTheFileCanHoldTellsNothingOfWhatIsMissing) {
  constexpr int32_t kNotes = 3;
  {
    const DatabaseFile file = OpenDatabase();
    // A second table, of the next type, so that the counts of two tables have to be added up.
    const Table notes =
        NewTable(file.get(), "Notes", kItemType + 1,
                 {{0, "Number", kTypeLong | kFieldIndexed, 1}, {0, "Text", kTypeText, 1}});
    ASSERT_TRUE(AddItems(notes, 0, kNotes, "note"));
  }
  const PlainFile sound(site_);
  // Where the index on each table's ids counts its records.
  std::vector<uint32_t> totals;
  for (const auto& table : sound.ObjectsTagged(kTableTag)) {
    const uint32_t type = sound.Long(table.offset + layout::table::kType);
    if (type != kItemType && type != kItemType + 1) continue;
    // Follows the chain of the table's indexes to the one on ids, and takes its node of level 0,
    // where the total of its records stands.
    for (uint32_t at = sound.Long(table.offset + layout::table::kFirstIndex); at != 0;
         at = sound.Long(at + layout::node::kNext)) {
      const auto word = [&](uint32_t member) { return sound.Long(at + member) & 0xFFFF; };
      if (word(layout::node::kField) == kUniqueIdField && word(layout::node::kLevel) == 0) {
        totals.push_back(at + layout::node::kTotal);
        break;
      }
    }
  }
  ASSERT_EQ(totals.size(), 2u);
  // Relies on the table of items coming before the one of notes in the file.
  const uint32_t items = sound.Long(totals[0]), notes = sound.Long(totals[1]);
  ASSERT_EQ(items + notes, uint32_t{kItems + kNotes});
  // The records that a file of this length could hold, had it nothing else: each has a header of
  // 44 bytes.
  const uint32_t room = static_cast<uint32_t>(sound.bytes.size()) / 44;
  // The sum in the second case is 2^32 + 123, which 32 bits would cut to the correct 123. In the
  // third case each count fits alone but not both, so one is believed: with room for 1,000 records
  // that would make 1000 - 123 = 877 missing.
  const struct {
    const char* damage;
    uint32_t items_total, notes_total;
    uint32_t missing;
    bool uncounted;
  } cases[] = {
      {"a count that no file holds", 0xFFFFFFFF, notes, 0, true},
      {"two that add up to a count of 32 bits", items + 0x80000000, notes + 0x80000000, 0, true},
      {"two that the file could hold one by one", room, room, room - items - notes, true},
      {"a count of two more", items, notes + 2, 2, false},
  };
  for (const auto& [damage, items_total, notes_total, missing, uncounted] : cases) {
    SCOPED_TRACE(damage);
    PlainFile damaged = sound;
    damaged.SetLong(totals[0], items_total);
    damaged.SetLong(totals[1], notes_total);
    damaged.Save(site_);
    portdb::RepairLosses losses;
    ASSERT_TRUE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                         DBREPAIR_TAG_KEEP, losses));
    EXPECT_EQ(losses.missing, missing);
    EXPECT_EQ(losses.uncounted_tables, uncounted);
    EXPECT_FALSE(losses.cut_short);
    ASSERT_NO_FATAL_FAILURE(ExpectUntouchedIntact());
  }
}

/// Runs the repair of the command line as far as its start, where a file that needs a repair
/// would be copied and rebuilt. Whether it told the file whole before that.
bool ToldWhole() {
  // The listener says stop at the start of the rebuilding, so the call succeeds only if that point
  // is not reached. The error state is cleared for the next check.
  portdb::RepairLosses losses;
  const bool done = portdb::RepairWithLosses(
      nullptr, kSharedFile, nullptr, nullptr,
      Listen([](DBREPAIRCODE code, uint16_t, void*) { return code != DBREPAIR_START; }),
      DBREPAIR_TAG_KEEP, losses);
  OSERRORCLEARERROR();
  return done && losses.sound;
}

/// Each item in the order of its number, and of its text among equal numbers, with the numbers of
/// the items that it is linked to; empty when the file cannot be read, or its indexes disagree.
std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>> ReadInOrder() {
  const DatabaseFile file = OpenDatabase();
  const Table items = file ? OpenTable(file.get(), "Items") : Table();
  if (!items) return {};
  std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>> read;
  // Positions count from 1. A failed read gives an empty list, while simply finding no record ends
  // the loop.
  for (int32_t position = 1;; ++position) {
    const Record item = OpenRecord(items.get(), Item::kNumber, position);
    if (item.failed()) return {};
    if (!item) break;
    const auto linked = [&](int32_t type) {
      const Record other = OpenLinkedRecord(item.get(), type);
      return other ? other.Get<int32_t>(Item::kNumber) : 0;
    };
    read.emplace_back(item.Get<int32_t>(Item::kNumber), item.GetText(Item::kText),
                      linked(kNextType), linked(kPreviousType));
  }
  // The index on ids must count as many records as the one on numbers has shown.
  if (DBINDEXGETRECCOUNT(items.get(), kUniqueIdField) != std::ssize(read)) return {};
  return read;
}

/// Places in `file` of the members that tie its objects together, and of values that indexes file
/// records under, in the first, a middle and the last object of each kind.
std::vector<size_t> StructureMembers(const PlainFile& file) {
  using namespace layout;
  // The places of a node's own members and of those in its first two entries. The second entry
  // lies one stride further on, and the stride depends on the size of the node's keys.
  const auto node_members = [&](uint32_t node) {
    const uint32_t stride = node::kEntryKey + (file.Long(node + node::kKeySize) & 0xFFFF);
    std::vector<uint32_t> members = {node::kPrevious, node::kNext,        node::kCount,
                                     node::kTotal,    node::kField,       node::kLevel,
                                     node::kFlags,    node::kConfidential};
    for (const uint32_t entry : {node::kHeaderSize, node::kHeaderSize + stride}) {
      for (const uint32_t member :
           {0u, node::kEntryTotal, node::kEntryConfidential, node::kEntryKey})
        members.push_back(entry + member);
    }
    return members;
  };
  // Nodes have an empty list here because their places are worked out one by one.
  const std::map<int32_t, std::vector<uint32_t>> kMembers = {
      {kLinkTag, {link::kPrevious, link::kNext, link::kRecord, link::kOtherRecord, link::kPartner}},
      {int32_t{kItemType},
       {record::kTable, record::kFirstLink, record::kConfidential, object::kId, kItemNumberSlot,
        kItemTextSlot}},
      {kTableTag,
       {object::kNext, table::kFirstIndex, table::kFirstField, table::kTombstones,
        table::kFieldCount}},
      {kFieldTag, {field::kNext, field::kNumber, field::kTypeWord, field::kSlot}},
      {kAccessTag, {object::kNext}},
      {kNodeTag, {}},
  };
  std::vector<size_t> places = {header::kFirstTable, header::kLastTable, header::kFirstAccessEntry};
  for (const auto& [tag, members] : kMembers) {
    const std::vector<PlainFile::Object> objects = file.ObjectsTagged(tag);
    if (objects.empty()) continue;
    // For one or two objects some of these are the same, and a place then occurs more than once.
    for (const size_t index : {size_t{0}, objects.size() / 2, objects.size() - 1}) {
      const uint32_t at = objects[index].offset;
      std::vector<uint32_t> all = tag == kNodeTag ? node_members(at) : members;
      // Each object also has its own place and its size, on which the walk depends.
      all.insert(all.end(), {object::kOffset, object::kSize});
      for (const uint32_t member : all) places.push_back(at + member);
    }
  }
  // The texts that order records with equal numbers.
  for (const auto& [at, tag, size] : file.ObjectsTagged(kItemType)) {
    // The slot leads to the text's length, a word, and the first character follows it.
    if (file.Long(at + kItemNumberSlot) == kItems + 1)
      places.push_back(at + (file.Long(at + kItemTextSlot) & 0xFFFF) + sizeof(uint16_t));
  }
  // The trees of equal keys, and the references that lead to them.
  for (const auto& [at, tag, size] : file.ObjectsTagged(kNodeTag)) {
    // A level other than 0 marks a node that belongs to the tree of a group of equal keys.
    if (file.Long(at + node::kLevel) & 0xFFFF) {
      for (const uint32_t member : node_members(at)) places.push_back(at + member);
    }
    const uint32_t stride = node::kEntryKey + (file.Long(at + node::kKeySize) & 0xFFFF);
    // Goes through all entries for which the node has room, used or not.
    for (uint32_t entry = at + node::kHeaderSize; entry + stride <= at + size; entry += stride) {
      // Only leaves refer to such groups, so inner nodes are passed over.
      if (!(file.Long(at + node::kFlags) & node::kInner) && (file.Long(entry) & node::kGroupMark))
        places.push_back(entry);
    }
  }
  return places;
}

TEST_F(RepairTest, AWholeFileIsLeftAsItIsAndNoDamagedOneIsTakenForWhole) {
  // Whole files of several make-ups: as made, with an access list and another table, as a repair
  // rebuilds it, and with deleted and moved records, whose space is free, and equal keys.
  std::vector<std::pair<const char*, std::string>> whole = {{"as made", start_}};
  ASSERT_TRUE(DBACLSETOWNER(OpenDatabase().get(), "User", DBACCESS_READ));
  ASSERT_TRUE(DBTABLECREATE(OpenDatabase().get(), "Telltale", 2048));
  whole.emplace_back("with an access list", site_.Read(kSharedFile));
  ASSERT_TRUE(Repair());
  whole.emplace_back("rebuilt", site_.Read(kSharedFile));
  {
    const DatabaseFile file = OpenDatabase();
    const Table items = OpenTable(file.get(), "Items");
    TableWriteLock lock(items.get());
    for (int32_t number = 5; number <= kItems; number += 9)
      ASSERT_TRUE(FindItem(items, number).Delete());
    for (int32_t number = 3; number <= kItems; number += 11) {
      // These were deleted in the loop above, which took 5, 14, 23 and so on, all with remainder
      // 5.
      if (number % 9 == 5) continue;  // Deleted.
      const Record item = FindItem(items, number);
      // With 300 characters the text is longer than any of the chain, of which the longest has
      // 123, so the record needs another place.
      ASSERT_TRUE(item.Put(Item::kText, std::string(300, 'z')) && item.Commit());
    }
    // Added out of order, so only the secondary field can put them as a, b, c.
    for (const char* text : {"b", "a", "c"}) ASSERT_TRUE(AddItem(items, kItems + 1, text));
    ASSERT_TRUE(lock.Commit());
  }
  whole.emplace_back("with free space and equal keys", site_.Read(kSharedFile));
  constexpr char kEarlierCopy[] = "what an earlier repair kept";
  for (const auto& [make_up, content] : whole) {
    SCOPED_TRACE(make_up);
    site_.Write(kSharedFile, content);
    // A repair that finds nothing to do must not touch the backup of an earlier one.
    site_.Write(kBackup, kEarlierCopy);
    ASSERT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());
    portdb::RepairLosses losses;
    std::vector<DBREPAIRCODE> calls;
    ASSERT_TRUE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr,
                                         Listen([&](DBREPAIRCODE code, uint16_t, void*) {
                                           calls.push_back(code);
                                           return true;
                                         }),
                                         DBREPAIR_TAG_KEEP, losses));
    EXPECT_TRUE(losses.sound && losses.none());
    // Not even the start is announced for a whole file.
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_TRUE(site_.Read(kSharedFile) == content);
    EXPECT_EQ(site_.Read(kBackup), kEarlierCopy);
    // The exports rebuild whatever they are given.
    ASSERT_TRUE(Repair());
    EXPECT_FALSE(site_.Read(kSharedFile) == content);
  }

  // Damaged copies of the last: a bit changed in the members that tie objects together, and at
  // places all through the file. None that the structure checker faults, or whose commit did not
  // finish, is told whole, and one that is told whole is left as it is.
  site_.Write(kSharedFile, whole.back().second);
  const PlainFile sound(site_);
  std::vector<size_t> places = StructureMembers(sound);
  // Places before this index are members of the structure, those after it merely lie one stride
  // apart.
  const size_t members = places.size();
  constexpr size_t kStride = 211;
  for (size_t at = 0; at < sound.bytes.size(); at += kStride) places.push_back(at);
  constexpr uint8_t kFlips[] = {0x01, 0x10, 0x80};
  int faulty = 0;
  int whole_copies = 0;
  for (size_t index = 0; index < places.size(); ++index) {
    const size_t at = places[index];
    // A letter changes to another letter, which the structure checker orders as texts are.
    const bool letter = sound.bytes[at] >= 'a' && sound.bytes[at] <= 'j';
    // Flipping 0x10 turns "a" to "j" into "q" to "z".
    const uint8_t flip = letter ? 0x10 : kFlips[index % std::size(kFlips)];
    SCOPED_TRACE(::testing::Message() << at << " ^ " << int{flip});
    PlainFile damaged = sound;
    damaged.bytes.at(at) ^= flip;
    damaged.Save(site_);
    // Compared after the check, which must not write to the file.
    const std::string stored = site_.Read(kSharedFile);
    const std::vector<std::string> faults = CheckStructure(damaged).faults;
    const bool interrupted = damaged.bytes[kMarkerOffset] != 0;
    // Counts the copies that really are damaged, so that the test can show at its end that it had
    // enough of them.
    faulty += !faults.empty() || interrupted;
    // Calling a copy damaged is not held against the repair here; only a copy told whole has to
    // prove it.
    if (!ToldWhole()) continue;
    EXPECT_THAT(faults, IsEmpty());
    EXPECT_FALSE(interrupted);
    EXPECT_TRUE(site_.Read(kSharedFile) == stored);
    // Nor would a rebuild change what it reads, if anything: a file of another tag keeps it. Of
    // the copies changed anywhere, a sample is rebuilt.
    if (index >= members && index % 2 != 0) continue;
    // Read before the forced rebuild, with which it is then compared. An empty list is compared as
    // well but does not count as a whole copy.
    const auto read = ReadInOrder();
    OSERRORCLEARERROR();
    ASSERT_TRUE(
        DBFILEREPAIREX2(nullptr, kSharedFile, nullptr, nullptr, nullptr, DBREPAIR_TAG_KEEP));
    EXPECT_EQ(ReadInOrder(), read);
    OSERRORCLEARERROR();
    whole_copies += !read.empty();
  }
  EXPECT_GT(whole_copies, 100);
  EXPECT_GT(faulty, 150);
  // Bytes past the end of the objects are what a repair drops.
  for (const size_t added : {1, 17, 511, 8192}) {
    SCOPED_TRACE(added);
    // Even a single added zero byte must keep the file from being told whole.
    site_.Write(kSharedFile, whole.back().second + std::string(added, '\0'));
    EXPECT_FALSE(ToldWhole());
  }
}

// Sets the high byte of an id in three kinds of objects. The first repair must give a new id
// without losing anything, and the second must find the file whole.
TEST_F(RepairTest, AnIdFarBeyondTheCounterIsGivenAnewSoThatASecondRepairFindsNothingToMend) {
  // An item of no links, whose id nothing else tells again.
  {
    const DatabaseFile file = OpenDatabase();
    const Table items = OpenTable(file.get(), "Items");
    TableWriteLock lock(items.get());
    // Without links no other object repeats the id of this item, unlike those of the chain.
    ASSERT_TRUE(AddItem(items, kItems + 1, "alone"));
    ASSERT_TRUE(lock.Commit());
  }
  const PlainFile sound(site_);
  const auto read = ReadInOrder();
  ASSERT_EQ(read.size(), size_t{kItems + 1});
  const std::vector<PlainFile::Object> records = sound.ObjectsTagged(kItemType);
  // The item is known by its number, one above the last of the chain.
  const auto alone = std::ranges::find_if(records, [&](const PlainFile::Object& record) {
    return sound.Long(record.offset + kItemNumberSlot) == kItems + 1;
  });
  ASSERT_NE(alone, records.end());
  const std::vector<PlainFile::Object> ends = sound.ObjectsTagged(kLinkTag);
  const std::pair<const char*, uint32_t> cases[] = {
      {"an item without links", alone->offset},
      {"a link end", ends[ends.size() / 2].offset},
      {"a field", sound.ObjectsTagged(kFieldTag).back().offset},
  };
  for (const auto& [object, at] : cases) {
    SCOPED_TRACE(object);
    // A changed high byte of the id's sequence, far ahead of what the counter gives out.
    PlainFile damaged = sound;
    // The sequence is stored with its low byte first, so byte 3 is the highest: 500 would become
    // 0x5A0001F4, which is 1,509,949,940.
    damaged.bytes[at + object::kId + 3] ^= 0x5A;
    damaged.Save(site_);
    site_.Remove(kBackup);
    portdb::RepairLosses first;
    ASSERT_TRUE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                         DBREPAIR_TAG_KEEP, first));
    EXPECT_FALSE(first.sound);
    // The item order, the texts and the links are the same as before the damage; only the id
    // differs.
    EXPECT_EQ(ReadInOrder(), read);
    EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());
    // Removed once more, so that a backup found at the end could only come from the second repair.
    site_.Remove(kBackup);
    portdb::RepairLosses second;
    ASSERT_TRUE(portdb::RepairWithLosses(nullptr, kSharedFile, nullptr, nullptr, nullptr,
                                         DBREPAIR_TAG_KEEP, second));
    EXPECT_TRUE(second.sound && second.none());
    // No backup means that the second call rebuilt nothing.
    EXPECT_FALSE(site_.Exists(kBackup));
    EXPECT_EQ(ReadInOrder(), read);
  }
}

}  // namespace
}  // namespace brevon::testing
