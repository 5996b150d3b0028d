// Several users of one file.

#include "platform/file_seam.h"
#include "platform/message_box.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/items.h"
#include "tests/portdb/structure.h"
#include "tests/support/process.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tests open this file themselves, beside the users' own handles, to look at the locks or to
// get in their way.
constexpr char kLockFile[] = "C:\\users\\shared.LCK";
// Offsets of bytes in the lock file that are locked one by one. A reader takes one of the 32 slots
// 28 to 59 and a writer holds byte 26, so the bytes to look at are 25 to 59.
constexpr uint32_t kGate = 25, kWriter = 26, kPendingWriter = 27, kFirstSlot = 28, kSlots = 32;

UniqueFile OpenLockFile() { return UniqueFile(_lopen(kLockFile, OF_READ | OF_SHARE_DENY_NONE)); }

/// The protocol's bytes that anybody holds.
std::vector<uint32_t> HeldBytes() {
  // A handle of its own meets the users' locks as a stranger would, even those of this process.
  // Locks that the probe gets itself end when the handle closes on return.
  const UniqueFile file = OpenLockFile();
  std::vector<uint32_t> held;
  for (uint32_t offset = kGate; offset < kFirstSlot + kSlots; ++offset) {
    if (!DosLock(file.get(), offset, 1)) held.push_back(offset);
  }
  return held;
}

/// Ann and Bob have the same table open. Pauses pass at once, and readers start at slot 0.
class SharingTest : public DatabaseTest {
 protected:
  // The members below are ready before this body runs. Ann commits item 1 and Bob's check brings
  // him up to it, so both enter a test with the same view.
  SharingTest() {
    FreezeAt(At(1995, 1, 1));
    EXPECT_TRUE(AddItem(anns_, 1, "one") && DBFILEPERFORMCHANGECHECK(bob_.get()));
  }

  DatabaseFile ann_ = NewDatabase();
  Table anns_ = NewItems(ann_.get());
  DatabaseFile bob_ = OpenAsAnotherUser();
  Table bobs_ = OpenTable(bob_.get(), "Items");
};

TEST_F(SharingTest, OnlyTheOutermostLocksTouchTheLockFile) {
  const DBFILE file = ann_.get();
  ASSERT_TRUE(DBLOCKPREPAREFORREADING(file) && DBLOCKPREPAREFORREADING(file));
  EXPECT_THAT(HeldBytes(), ElementsAre(kFirstSlot));
  // A write lock may start inside the same user's read lock, whose slot stays held beside byte 26.
  // The new item is not committed yet, so the file is dirty until the outermost write lock
  // finishes.
  ASSERT_TRUE(DBLOCKPREPAREFORWRITING(file) && AddItem(anns_, 2) && DBFILEISDIRTY(file));
  ASSERT_TRUE(DBLOCKPREPAREFORREADING(file));
  DBLOCKFINISHEDREADING(file);
  EXPECT_THAT(HeldBytes(), ElementsAre(kWriter, kFirstSlot));
  EXPECT_TRUE(DBLOCKFINISHEDWRITING(file, true) && !DBFILEISDIRTY(file));
  // Two read locks are still open here, as the pair inside the write lock cancelled out. This
  // finish leaves one of them, and with it the slot.
  DBLOCKFINISHEDREADING(file);
  EXPECT_THAT(HeldBytes(), ElementsAre(kFirstSlot));
  DBLOCKFINISHEDREADING(file);

  // Finishes without a lock must not make the next locks think that they are nested.
  DBLOCKFINISHEDREADING(file);
  DBLOCKFINISHEDWRITING(file, true);
  EXPECT_THAT(HeldBytes(), ElementsAre());
  const FileReadLock reading(file);
  const FileWriteLock writing(file);
  EXPECT_THAT(HeldBytes(), ElementsAre(kWriter, kFirstSlot));
}

TEST_F(SharingTest, ABusyLockIsGivenUpAfterGrowingPauses) {
  const FileReadLock reading(bob_.get());
  EXPECT_TRUE(FileReadLock(ann_.get()));
  bool kept_readers_out = false;
  // On an operation at the gate, a stranger's handle tries the pending writer's byte; a refusal
  // shows that Ann holds it while she waits. `inside` keeps the probe's own operations from
  // starting another probe.
  SetFileHook([&, inside = false](const FileOperation& operation) mutable {
    if (operation.offset == kGate && !std::exchange(inside, true)) {
      kept_readers_out = !DosLock(OpenLockFile().get(), kPendingWriter, 1);
      inside = false;
    }
    return kDosOk;
  });
  const uint32_t start = GetTickCount();
  EXPECT_FALSE(DBLOCKPREPAREFORWRITING(ann_.get()));
  SetFileHook(nullptr);
  EXPECT_EQ(TakeError(), RV_Cancel);
  // The pauses count on the clock although they take no time: at least 1600 ticks. The unsigned
  // difference stays right if the tick count wraps.
  EXPECT_GE(GetTickCount() - start, 16u * 100);
  EXPECT_TRUE(kept_readers_out);
  EXPECT_THAT(HeldBytes(), ElementsAre(kFirstSlot));
}

TEST_F(SharingTest, TheAlertSaysWhatIsInTheWayAndCanRetry) {
  anns_.reset();
  ann_.reset();
  ann_.reset(DBFILEOPEN(HWND{1}, kSharedFile, kUserFileTags, nullptr, nullptr, DBACCESS_OWNER));
  // What is in the way, and the string that must say so. Slots stop a reader only if all 32 are
  // taken, so that row blocks 28 to 59, while a single reader in slot 35 is enough to stop a
  // writer.
  const struct {
    bool write;
    uint32_t offset, length;
    uint16_t alert;
  } cases[] = {{false, kGate, 1, 15000},           {false, kPendingWriter, 1, 15001},
               {false, kFirstSlot, kSlots, 15002}, {true, kGate, 1, 15003},
               {true, kFirstSlot + 7, 1, 15004},   {true, kPendingWriter, 1, 15005},
               {true, kWriter, 1, 15006}};
  for (const auto& each : cases) {
    UniqueFile obstacle = OpenLockFile();
    ASSERT_TRUE(DosLock(obstacle.get(), each.offset, each.length));
    int alerts = 0;
    SetMessageBoxHandler([&](const MessageBoxRequest& box) {
      EXPECT_THAT(box.text, HasSubstr(SystemString(each.alert).substr(2)));
      // While the box is up, just the obstacle's 1 or 32 bytes are held, so the waiting lock keeps
      // none of its own. A lock requested from inside the alert fails without raising another
      // alert, which would upset the count.
      EXPECT_EQ(HeldBytes().size(), each.length);
      EXPECT_FALSE(DBLOCKPREPAREFORWRITING(ann_.get()));
      if (++alerts == 2) obstacle.reset();
      return IDRETRY;
    });
    EXPECT_TRUE(each.write ? !!FileWriteLock(ann_.get()) : !!FileReadLock(ann_.get()));
    EXPECT_EQ(alerts, 2);
    EXPECT_THAT(HeldBytes(), ElementsAre());
  }
}

TEST_F(SharingTest, OptimisticReadsTakeALockOnlyForWhatIsNotCached) {
  ASSERT_TRUE(FindItem(bobs_, 1));
  ASSERT_TRUE(AddItems(anns_, 2, 100, "new"));
  int operations = 0;
  SetFileHook([&](const FileOperation&) { return ++operations, kDosOk; });
  EXPECT_EQ(DBINDEXGETRECCOUNT(bobs_.get(), kUniqueIdField), 1);
  EXPECT_EQ(operations, 0);
  SetFileHook(nullptr);

  // The check brings Bob up to 101 items, and Ann's item 102 makes his view old again. Finding
  // item 100 has to go to the file, after which his count is 102.
  ASSERT_TRUE(DBFILEPERFORMCHANGECHECK(bob_.get()) && AddItem(anns_, 102));
  Fail(RV_NoTable, "An older error must neither be lost nor keep the read from being repeated.");
  EXPECT_TRUE(FindItem(bobs_, 100));
  EXPECT_EQ(TakeError(), RV_NoTable);
  EXPECT_EQ(DBINDEXGETRECCOUNT(bobs_.get(), kUniqueIdField), 102);
  EXPECT_THAT(HeldBytes(), ElementsAre());
}

TEST_F(SharingTest, AChangeCheckUpdatesRecordsAndCallsBack) {
  // Static, because the callback is a plain function pointer and its lambda can capture nothing.
  // The list outlives the test, so it is cleared first.
  static std::vector<std::pair<uint16_t, void*>> calls;
  calls.clear();
  const DBCHANGEPROC note = [](uint16_t data, void* handle) { calls.emplace_back(data, handle); };
  DBFILESETCHANGECALLBACK(bob_.get(), note, 1, nullptr);
  DBTABLESETCHANGECALLBACK(bobs_.get(), note, 2, nullptr);
  const Record item = FindItem(bobs_, 1);
  {
    const FileWriteLock in_the_way(ann_.get());
    EXPECT_TRUE(DBFILEPERFORMCHANGECHECK(bob_.get()));
  }
  ASSERT_TRUE(EditItem(anns_, 1, "a longer text") && DBFILEPERFORMCHANGECHECK(bob_.get()));
  EXPECT_EQ(item.GetText(Item::kText), "a longer text");
  EXPECT_THAT(calls, ElementsAre(std::pair(1, bob_.get()), std::pair(2, bobs_.get())));
}

TEST_F(SharingTest, AFailedWriteLockDoesNotBlindItsUser) {
  {
    const FileWriteLock failing(ann_.get());
    ASSERT_TRUE(AddItems(anns_, 100, 300));
  }
  // Ann must notice Bob's commit although her own work was just taken back. Writing from her older
  // view would lose his item 2.
  ASSERT_TRUE(AddItem(bobs_, 2) && AddItem(anns_, 3));
  EXPECT_EQ(ReadItems(bob_.get()), (Items{{1, "one"}, {2, ""}, {3, ""}}));
}

TEST_F(SharingTest, ACommitInsideAWriteLockIsSeenByOthers) {
  FileWriteLock lock(ann_.get());
  ASSERT_TRUE(AddItems(anns_, 2, 20) && DBFILECOMMIT(ann_.get()) && lock.Commit());
  ASSERT_TRUE(AddItem(bobs_, 30));
  EXPECT_EQ(ReadItems(ann_.get()).value().size(), 22u);
}

TEST_F(SharingTest, EditsThatWereGivenUpAreReportedOnce) {
  const Record item = FindItem(bobs_, 1);
  // Ann commits a different item, yet that is enough to give up Bob's open edit. His first commit
  // reports it and the stored text is back; the second has nothing left to report.
  ASSERT_TRUE(item.Put(Item::kText, "lost") && AddItem(anns_, 2));
  EXPECT_FALSE(item.Commit());
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(item.GetText(Item::kText), "one");
  EXPECT_TRUE(item.Commit());
}

TEST_F(SharingTest, AdvisoryLocksExcludeEachOtherOnly) {
  EXPECT_EQ(DBTABLELOCK(anns_.get()), DBLOCK_LOCKED);
  EXPECT_EQ(DBTABLELOCK(anns_.get()), DBLOCK_ALREADY);
  EXPECT_EQ(DBTABLELOCK(bobs_.get()), DBLOCK_BUSY);
  EXPECT_TRUE(AddItem(bobs_, 2) && DBTABLEUNLOCK(anns_.get()));
  EXPECT_EQ(DBTABLELOCK(bobs_.get()), DBLOCK_LOCKED);
}

TEST_F(SharingTest, ADeletedTableKeepsNoLock) {
  // The table goes while its own write lock is held. Finishing then reports the deletion, but must
  // still free the bytes, as must Bob's refused attempt.
  ASSERT_TRUE(DBTABLELOCKPREPAREFORWRITING(anns_.get()) && DBTABLEDELETE(ann_.get(), anns_.get()));
  EXPECT_FALSE(DBTABLELOCKFINISHEDWRITING(anns_.get(), true));
  EXPECT_EQ(TakeError(), RV_TableDeleted);
  EXPECT_FALSE(DBTABLELOCKPREPAREFORWRITING(bobs_.get()));
  EXPECT_EQ(TakeError(), RV_TableDeleted);
  EXPECT_THAT(HeldBytes(), ElementsAre());
}

/// Fails the next lock call, and runs `meanwhile` when the lock file is closed because of that.
void BreakLockFile(std::function<void()> meanwhile) {
  // `step` has three states: 0 fails the next lock, 1 waits for the open that follows, 2 lets
  // everything pass. It moves on before `meanwhile` runs, so files opened in there do not start it
  // again.
  SetFileHook([meanwhile, step = 0](const FileOperation& operation) mutable {
    if (operation.kind == FileOperation::kLock && step == 0) return ++step, kDosGeneralFailure;
    if (operation.kind == FileOperation::kOpen && step == 1) ++step, meanwhile();
    return kDosOk;
  });
}

TEST_F(SharingTest, AReopenedLockFileHoldsWhatItHeld) {
  const Record item = FindItem(anns_, 1);
  ASSERT_TRUE(item.Lock());
  FileWriteLock lock(ann_.get());
  BreakLockFile([] {});
  EXPECT_EQ(DBTABLELOCK(anns_.get()), DBLOCK_LOCKED);
  EXPECT_EQ(TakeError(), RV_Success);
  // The record and table locks are held too, but lie outside the bytes looked at here. Bob's busy
  // answer below shows that the record's lock was taken again.
  EXPECT_THAT(HeldBytes(), ElementsAre(kWriter));
  EXPECT_TRUE(lock.Commit());
  EXPECT_EQ(DBRECLOCK(FindItem(bobs_, 1).get()), DBLOCK_BUSY);
}

TEST_F(SharingTest, WorkIsNotCommittedUnderALockThatWasLost) {
  FileWriteLock lock(ann_.get());
  ASSERT_TRUE(AddItem(anns_, 2));
  // Optional, so that the hook can create it in the gap in which Ann has no open lock file. Bob
  // then has the writer's lock, and hers cannot be restored.
  std::optional<FileWriteLock> intruder;
  BreakLockFile([&] { intruder.emplace(bob_.get()); });
  EXPECT_EQ(DBTABLELOCK(anns_.get()), DBLOCK_ERROR);
  OSERRORCLEARERROR();
  EXPECT_FALSE(lock.Commit());
  EXPECT_EQ(TakeError(), RV_FileLocked);
  ASSERT_TRUE(AddItem(bobs_, 3) && intruder->Commit() && AddItem(anns_, 4));
  EXPECT_EQ(ReadItems(bob_.get()), (Items{{1, "one"}, {3, ""}, {4, ""}}));
}

TEST_F(SharingTest, NoCommitSlipsThroughAnOpen) {
  const HTASK self = GetCurrentTask();
  int32_t next = 2;
  // Whenever the newcomer opens a file, Ann tries to commit an item in between. The hook switches
  // to her task and back, and a refused add counts as 0, so `next` moves on success alone.
  SetFileHook([&, inside = false](const FileOperation& operation) mutable {
    if (operation.kind != FileOperation::kOpen || std::exchange(inside, true)) return kDosOk;
    const HTASK opener = SwitchTask(self);
    next += AddItem(anns_, next);
    OSERRORCLEARERROR();
    SwitchTask(opener);
    inside = false;
    return kDosOk;
  });
  const DatabaseFile late = OpenAsAnotherUser();
  SetFileHook(nullptr);
  ASSERT_TRUE(AddItem(OpenTable(late.get(), "Items"), 100));
  // Items 1 to `next` - 1 and item 100 make `next` items: after three commits `next` is 5, for 1,
  // 2, 3, 4 and 100. The newcomer's sequence must follow Ann's last one directly; a stale view
  // could give out the same number twice.
  EXPECT_EQ(ReadItems(late.get()).value().size(), static_cast<size_t>(next));
  EXPECT_EQ(FindItem(OpenTable(late.get(), "Items"), 100).id().sequence,
            FindItem(anns_, next - 1).id().sequence + 1);
}

TEST_F(SharingTest, ABackupWaitsForAWriter) {
  {
    const FileWriteLock writing(ann_.get());
    EXPECT_FALSE(DBFILECREATEBACKUP(nullptr, bob_.get(), kLocalFile));
    EXPECT_EQ(TakeError(), RV_Cancel);
  }
  ASSERT_TRUE(DBFILECREATEBACKUP(nullptr, bob_.get(), kLocalFile));
  EXPECT_EQ(ReadItems(OpenDatabase(kLocalFile).get()), (Items{{1, "one"}}));
}

TEST_F(SharingTest, OpenWaitsOutOthersWhoCreateTheCompanions) {
  // Five refusals are waited out, a thousand are not. Each pass has its own countdown, which only
  // opens of the one companion use up.
  for (const int refusals : {5, 1000}) {
    for (const char* ending : {".LCK", ".GCF"}) {
      SetFileHook([=, left = refusals](const FileOperation& operation) mutable {
        const bool opens =
            operation.kind == FileOperation::kOpen && operation.path.ends_with(ending);
        return opens && left-- > 0 ? kDosSharingViolation : kDosOk;
      });
      EXPECT_EQ(!!OpenAsAnotherUser(), refusals == 5);
      EXPECT_EQ(TakeError() == RV_Success, refusals == 5);
    }
  }
}

constexpr int kWriters = 8;
constexpr int kRounds = 500;
constexpr int32_t kCounter = -1;

/// Inserts and counts in one step. The counter stays open, so each lock must bring it up to date.
bool Write(int writer) {
  const DatabaseFile file = OpenDatabase();
  const Table items = OpenTable(file.get(), "Items");
  const Record counter = FindItem(items, kCounter);
  for (int round = 0; counter && round < kRounds; ++round) {
    // Item and counter go in under one lock, so others see both or neither. The count is read
    // after locking; read earlier, two writers could both turn 41 into 42. An early return drops
    // the lock without a commit.
    TableWriteLock lock(items.get());
    if (!lock || !AddItem(items, writer * kRounds + round, "item") || !counter.Lock()) return false;
    const int count = std::atoi(counter.GetText(Item::kText).data());
    if (!counter.Put(Item::kText, std::to_string(count + 1)) || !counter.Commit() ||
        !lock.Commit()) {
      return false;
    }
  }
  return static_cast<bool>(counter);
}

/// Whenever it looks, the counter agrees with the items.
bool Watch() {
  for (int count = 0; count < kWriters * kRounds; Sleep(20)) {
    const std::optional<Items> items = ReadItems(OpenDatabase().get());
    if (!items) return false;
    count = std::stoi(items->at(kCounter));
    // The counter is an item itself, hence the 1 that is taken off.
    if (count != std::ssize(*items) - 1) return false;
    Sleep(count / 10);
  }
  return true;
}

TEST_F(DatabaseTest, ManyProcessesLoseNothing) {
  SetLockPatience(1, 0);
  ASSERT_TRUE(AddItem(NewItems(NewDatabase().get()), kCounter, "0"));
  // Without the lock file, the processes also have to create it while they compete.
  site_.Remove(kLockFile);
  std::vector<Child> users;
  for (int writer = 0; writer < kWriters; ++writer)
    users.emplace_back([=] { return !Write(writer); });
  for (int reader = 0; reader < 2; ++reader) users.emplace_back([] { return !Watch(); });
  for (Child& user : users) ASSERT_EQ(user.Wait(), 0);

  Items expected{{kCounter, std::to_string(kWriters * kRounds)}};
  for (int number = 0; number < kWriters * kRounds; ++number) expected[number] = "item";
  EXPECT_TRUE(ReadItems(OpenDatabase().get()) == expected);
  EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, ElementsAre());
}

}  // namespace
}  // namespace brevon::testing
