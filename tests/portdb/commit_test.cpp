// Commits on a disk that fails.

#include <sys/stat.h>

#include "platform/message_box.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/items.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using enum FileOperation::Kind;

const std::string kLongText(6000, 'x');

class CommitTest : public DatabaseTest {
 protected:
  CommitTest() { EXPECT_TRUE(AddItems(NewItems(NewDatabase().get()), 1, 40, "old")); }

  bool Marked(const char* name = kSharedFile) const { return site_.Read(name).at(kMarkerOffset); }

  /// Fails every operation on a database file that `matches`.
  static void FailWhen(std::function<bool(const FileOperation&)> matches,
                       DosError error = kDosGeneralFailure) {
    SetFileHook([=](const FileOperation& operation) {
      return operation.path.ends_with(".brv") && matches(operation) ? error : kDosOk;
    });
  }
  static bool WritesOldChunk(const FileOperation& operation) {
    return operation.kind == kWrite && operation.offset == 512;
  }
};

TEST_F(CommitTest, StepsReachTheDiskInASafeOrder) {
  const DatabaseFile file = OpenDatabase();
  const Table items = OpenTable(file.get(), "Items");
  std::string steps;
  uint32_t last_chunk = UINT32_MAX;
  int64_t held_while_writing = INT64_MAX;  // The disk space that the file had taken by then.
  SetFileHook([&](const FileOperation& operation) {
    const bool counters = operation.path.ends_with(".GCF");
    std::string step;
    if (operation.kind == kSync) step = "sync ";
    if (operation.kind == kResize) step = "reserve ";
    if (operation.kind == kWrite) step = counters ? "counters " : "chunks ";
    if (operation.kind == kWrite && !counters && operation.offset < 512) {
      step = operation.size == 1 ? "marker " : "header ";
    } else if (step == "chunks ") {
      EXPECT_LT(operation.offset, std::exchange(last_chunk, operation.offset));
      struct stat status;
      EXPECT_EQ(stat(std::string(operation.path).c_str(), &status), 0);
      held_while_writing = std::min<int64_t>(held_while_writing, status.st_blocks * 512);
    }
    if (!steps.ends_with(step)) steps += step;
    return kDosOk;
  });
  ASSERT_TRUE(AddItem(items, 0, kLongText) && DBFILECOMMIT(file.get()));
  SetFileHook(nullptr);
  EXPECT_EQ(steps, "marker sync reserve chunks sync counters header sync ");
  // A disk that fills up meanwhile cannot fail the writes: the space is allocated, not promised.
  EXPECT_GE(held_while_writing, std::ssize(site_.Read(kSharedFile)));
}

TEST_F(CommitTest, EveryFailureIsReportedAndLeavesNoSilentMixture) {
  const std::string start = site_.Read(kSharedFile);
  const Items old_state = ReadItems(OpenDatabase().get()).value();
  Items new_state = old_state;
  new_state[0] = kLongText;
  std::map<std::string, int> outcomes;

  for (const auto effect : {FileFault::kFailOnce, FileFault::kFailForGood}) {
    for (int at = 1;; ++at) {
      SCOPED_TRACE(::testing::Message() << "effect " << effect << " at " << at);
      site_.Write(kSharedFile, start);
      const DatabaseFile writer = OpenDatabase();
      const DatabaseFile other = OpenAsAnotherUser();
      ASSERT_EQ(ReadItems(other.get()), old_state);
      std::optional<FileFault> fault(std::in_place, at, effect);
      const bool stored = AddItem(OpenTable(writer.get(), "Items"), 0, kLongText);
      if (!fault->struck()) break;
      fault.reset();
      EXPECT_EQ(stored, effect == FileFault::kFailOnce);
      EXPECT_EQ(TakeError() == RV_Success, stored);

      const DatabaseFile late = OpenAsAnotherUser();
      if (Marked()) {
        ++outcomes["marker"];
        EXPECT_FALSE(stored || late);
        EXPECT_EQ(TakeError(), RV_IntegrityFailure);
        for (const DBFILE file : {writer.get(), other.get()}) {
          EXPECT_FALSE(DBLOCKPREPAREFORREADING(file) || DBLOCKPREPAREFORWRITING(file));
          EXPECT_EQ(TakeError(), RV_IntegrityFailure);
        }
        continue;
      }
      const std::optional<Items> state = ReadItems(late.get());
      ++outcomes[state == new_state ? "new" : "old"];
      EXPECT_TRUE(state == new_state || (!stored && site_.Read(kSharedFile) == start));
      EXPECT_TRUE(ReadItems(writer.get()) == state && ReadItems(other.get()) == state);
    }
  }
  EXPECT_EQ(outcomes.size(), 3u);
}

TEST_F(CommitTest, AFullDiskLeavesTheOldFileInWorkingOrder) {
  const std::string start = site_.Read(kSharedFile);
  const DatabaseFile file = OpenDatabase();
  const Table items = OpenTable(file.get(), "Items");
  const std::pair<FileOperation::Kind, RV> cases[] = {{kResize, RV_OutOfDisk},
                                                      {kWrite, RV_WriteFailure}};
  for (const auto& [kind, error] : cases) {
    const auto grows = [&, kind = kind](const FileOperation& operation) {
      return operation.kind == kind && operation.offset + operation.size > start.size();
    };
    FailWhen(grows, kDosDiskFull);
    ASSERT_TRUE(DBTABLELOCKPREPAREFORWRITING(items.get()) && AddItem(items, 0, kLongText));
    EXPECT_TRUE(DBTABLELOCKFINISHEDWRITING(items.get(), true));
    EXPECT_EQ(TakeError(), error);
    EXPECT_TRUE(site_.Read(kSharedFile) == start);
  }
  SetFileHook(nullptr);
  ASSERT_TRUE(AddItem(items, 41));
  EXPECT_EQ(ReadItems(OpenAsAnotherUser().get()).value().size(), 41u);
}

TEST_F(CommitTest, OnlyTheSameChangesCanCompleteAHalfWrittenFile) {
  for (const bool discard : {false, true}) {
    const DatabaseFile file = NewUnsharedDatabase();
    const Table items = NewItems(file.get());
    ASSERT_TRUE(DBFILECOMMIT(file.get()) && AddItem(items, 1, kLongText));
    FailWhen(WritesOldChunk);
    EXPECT_FALSE(DBFILECOMMIT(file.get()));
    EXPECT_EQ(TakeError(), RV_WriteFailure);
    EXPECT_TRUE(Marked(kLocalFile));
    // A later attempt that gets less far must not take the marker back either.
    FailWhen([](const FileOperation& operation) { return operation.kind == kSync; });
    EXPECT_FALSE(DBFILECOMMIT(file.get()));
    EXPECT_TRUE(Marked(kLocalFile));
    SetFileHook(nullptr);

    if (discard) DBFILEDISCARDCHANGES(file.get());
    OSERRORCLEARERROR();
    ASSERT_TRUE(DBACLWRITEPASSWORD(file.get(), ""));
    EXPECT_EQ(DBFILECOMMIT(file.get()), !discard);
    EXPECT_EQ(TakeError(), discard ? RV_IntegrityFailure : RV_Success);
    EXPECT_EQ(Marked(kLocalFile), discard);
  }
}

TEST_F(CommitTest, TheUserCanRetryOrAbandon) {
  const DatabaseFile file(DBFILEOPEN(HWND{1}, kSharedFile, kUserFileTags, nullptr, nullptr, 5));
  const Table items = OpenTable(file.get(), "Items");
  for (const int16_t button : {IDRETRY, IDCANCEL}) {
    FailWhen(WritesOldChunk);
    SetMessageBoxHandler([&](const MessageBoxRequest&) {
      SetFileHook(nullptr);
      return button;
    });
    EXPECT_EQ(AddItem(items, -button), button == IDRETRY);
    EXPECT_EQ(TakeError(), button == IDRETRY ? RV_Success : RV_WriteFailure);
    EXPECT_EQ(Marked(), button == IDCANCEL);
  }
}

}  // namespace
}  // namespace brevon::testing
