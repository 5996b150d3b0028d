// The life of a file, its layout and its space, and who may open it.

#include "platform/file_seam.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "services/directory.h"
#include "services/transport.h"
#include "tests/portdb/access_test.h"
#include "tests/portdb/items.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr char kCopy[] = "C:\\copy.brv";
constexpr HWND kOwner{1};
using layout::kFreeTag;
constexpr uint32_t kFreeList = 8192;

using FileTest = DatabaseTest;

/// Refuses to create files with this ending, as a directory does that may not be written.
void RefuseToCreate(std::string_view ending) {
  SetFileHook([ending, opens = 0](const FileOperation& operation) mutable {
    const bool concerned =
        operation.kind == FileOperation::kOpen && operation.path.ends_with(ending);
    return concerned && ++opens == 2 ? kDosAccessDenied : kDosOk;
  });
}

TEST_F(FileTest, ANewFileHasItsHeaderAndFreeList) {
  FreezeAt(At(1995, 3, 4, 5, 6, 7));
  ASSERT_TRUE(DBFILECREATE(nullptr, kSharedFile, 1234, DBACCESS_CREATE, nullptr, nullptr, true));
  const PlainFile file(site_);
  EXPECT_EQ(file.bytes.size(), 16384u);
  const std::pair<uint32_t, uint32_t> longs[] = {{0, 1234},
                                                 {4, 0},
                                                 {8, 512},
                                                 {12, 1},
                                                 {16, 0},
                                                 {24, 0},
                                                 {348, 0x040307CB},
                                                 {352, 0x00070605},
                                                 {356, 1'000'000},
                                                 {382, 0x10004},
                                                 {392, kFreeList},
                                                 {kFreeList, -13},
                                                 {kFreeList + 8, 828}};
  for (const auto& [offset, value] : longs) EXPECT_EQ(file.Long(offset), value) << offset;
  // The smaller of the two first free blocks serves first.
  EXPECT_EQ(file.ObjectsTagged(layout::kTableTag).at(0).offset, 9020u);
  EXPECT_EQ(file.ObjectsTagged(kFreeTag).at(0).size, 7680u);
  EXPECT_THAT(site_.List("C:\\users"), ElementsAre("shared.brv"));

  EXPECT_FALSE(DBFILECREATE(nullptr, kCopy, 1234, DBACCESS_WRITE, nullptr, nullptr, false));
  EXPECT_FALSE(site_.Exists(kCopy));
}

TEST_F(FileTest, OpenChecksTagAndMarker) {
  NewDatabase();
  const uint32_t no_tags[] = {0};
  EXPECT_FALSE(DBFILEOPEN(nullptr, kSharedFile, no_tags, nullptr, nullptr, DBACCESS_OWNER));
  EXPECT_EQ(TakeError(), RV_BadID);
  EXPECT_FALSE(OpenDatabase("C:\\users\\none.brv"));
  EXPECT_EQ(TakeError(), RV_NoFile);

  const PlainFile sound(site_);
  const struct {
    uint32_t offset, value;
    RV error;
  } damages[] = {{0, 5, RV_BadID},
                 {kMarkerOffset, 0x1FE, RV_IntegrityFailure},
                 {4, 512, RV_IntegrityFailure},
                 {8, 24, RV_IntegrityFailure},
                 {8, 0xFFFFFFF0, RV_IntegrityFailure}};
  for (const auto& [offset, value, error] : damages) {
    PlainFile damaged = sound;
    damaged.SetLong(offset, value);
    damaged.Save(site_);
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(TakeError(), error) << offset;
  }
  EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(FileTest, OpensAreCountedPerTask) {
  const DBFILE file = NewDatabase().release();
  EXPECT_TRUE(NewItems(file).release());
  EXPECT_EQ(OpenDatabase("c:/users/../users/shared.brv").get(), file);
  const DatabaseFile other = OpenAsAnotherUser();
  EXPECT_NE(other.get(), file);
  EXPECT_FALSE(DBFILEDELETE(nullptr, nullptr, kSharedFile));
  EXPECT_FALSE(DBFILECREATE(nullptr, kSharedFile, 1, DBACCESS_OWNER, nullptr, nullptr, false));
  OSERRORCLEARERROR();

  const size_t handles = OpenFileCount();
  PORTDBEXIT();
  EXPECT_EQ(OpenFileCount(), handles / 2);
  EXPECT_EQ(ReadItems(other.get()), Items{});
  EXPECT_FALSE(DBFILECLOSE(DBFILE_ERROR));
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(FileTest, DeleteTakesTheCompanionsAlong) {
  NewDatabase();
  EXPECT_THAT(site_.List("C:\\users"), ElementsAre("shared.GCF", "shared.LCK", "shared.brv"));
  EXPECT_TRUE(DBFILEDELETE(nullptr, nullptr, kSharedFile));
  EXPECT_TRUE(DBFILEDELETE(nullptr, nullptr, kSharedFile));
  EXPECT_THAT(site_.List("C:\\users"), ElementsAre());
  EXPECT_EQ(TakeError(), RV_Success);
}

TEST_F(FileTest, AnUnsharedFileKeepsItsWorkUntilCommitOrDiscard) {
  DatabaseFile file = NewUnsharedDatabase();
  EXPECT_FALSE(OpenAsAnotherUser(kLocalFile));
  OSERRORCLEARERROR();
  Table items = NewItems(file.get());
  ASSERT_TRUE(AddItem(items, 1) && DBFILECOMMIT(file.get()) && AddItem(items, 2));
  {
    const FileWriteLock failing(file.get());
    ASSERT_TRUE(AddItems(items, 3, 200) && EditItem(items, 2, "dropped"));
  }
  EXPECT_EQ(ReadItems(file.get()), (Items{{1, ""}, {2, ""}}));
  EXPECT_TRUE(DBFILEISDIRTY(file.get()));
  ASSERT_TRUE(DBFILEDISCARDCHANGES(file.get()));
  EXPECT_FALSE(DBFILEISDIRTY(file.get()));

  DBFILESAVEAFTEREACHCHANGE(file.get(), true);
  ASSERT_TRUE(AddItem(items, 4));
  DBFILESAVEAFTEREACHCHANGE(file.get(), false);
  ASSERT_TRUE(AddItem(items, 5));
  items.reset();
  file.reset();
  EXPECT_EQ(ReadItems(OpenDatabase(kLocalFile).get()), (Items{{1, ""}, {4, ""}}));
}

TEST_F(FileTest, CommitAsGoesOnInTheTarget) {
  for (const bool dirty : {false, true}) {
    {
      const DatabaseFile file = NewUnsharedDatabase();
      const Table items = NewItems(file.get());
      ASSERT_TRUE(AddItem(items, 1) && DBFILECOMMIT(file.get()) && (!dirty || AddItem(items, 2)));
      EXPECT_FALSE(DBFILECOMMITAS(nullptr, file.get(), kLocalFile));
      OSERRORCLEARERROR();
      ASSERT_TRUE(DBFILECOMMITAS(nullptr, file.get(), kCopy));
      ASSERT_TRUE((dirty || AddItem(items, 2)) && AddItem(items, 3) && DBFILECOMMIT(file.get()));
    }
    EXPECT_EQ(ReadItems(OpenDatabase(kLocalFile).get()), (Items{{1, ""}}));
    EXPECT_EQ(ReadItems(OpenDatabase(kCopy).get()), (Items{{1, ""}, {2, ""}, {3, ""}}));
  }
}

TEST_F(FileTest, WithoutALockFileTheFileIsUnshared) {
  ASSERT_TRUE(DBFILECREATE(nullptr, kSharedFile, DBFILETAG_USER, 5, nullptr, nullptr, false));
  std::vector<std::string> messages;
  SetMessageBoxHandler([&](const MessageBoxRequest& box) {
    messages.push_back(box.text);
    return IDOK;
  });
  for (const HWND owner : {HWND{}, kOwner}) {
    RefuseToCreate(".LCK");
    const DatabaseFile file(DBFILEOPEN(owner, kSharedFile, kUserFileTags, nullptr, nullptr, 5));
    ASSERT_TRUE(file);
    EXPECT_FALSE(DBFILEISLOCKING(file.get()));
    EXPECT_TRUE(DBACLWRITEPASSWORD(file.get(), "") && DBFILECOMMIT(file.get()));
    EXPECT_EQ(TakeError(), RV_Success);
  }
  EXPECT_THAT(messages, ElementsAre(HasSubstr("shared.LCK")));
}

class SpaceTest : public DatabaseTest {
 protected:
  static constexpr uint32_t kRecordOverhead = 52;

  /// Stores a record of exactly `size` bytes.
  Record Add(uint32_t size) {
    Record record = CreateRecord(table_.get());
    EXPECT_TRUE(record.PutBytes(kFirstOwnField, Bytes(size - kRecordOverhead)) && record.Commit());
    return record;
  }

  uint32_t OffsetOf(const Record& record) const {
    const PlainFile plain(site_);
    for (const auto& object : plain.ObjectsTagged(kItemType)) {
      if (plain.Long(object.offset + layout::object::kId) == record.id().sequence)
        return object.offset;
    }
    return 0;
  }

  DatabaseFile file_ = NewDatabase();
  Table table_ = NewTable(file_.get(), "Data", kItemType, {{0, "Data", kTypeData, 1}});
};

TEST_F(SpaceTest, BlocksAreReusedNewestFirstAndSplitOnlyWithRoomToSpare) {
  const Record first = Add(400);
  const Record second = Add(400);
  const uint32_t places[] = {OffsetOf(first), OffsetOf(second)};
  ASSERT_TRUE(first.Delete() && second.Delete());
  EXPECT_GT(OffsetOf(Add(400 - 60)), places[1]);
  EXPECT_EQ(OffsetOf(Add(400)), places[1]);
  EXPECT_EQ(OffsetOf(Add(400 - 64)), places[0]);
  EXPECT_EQ(OffsetOf(Add(64)), places[0] + 400 - 64);
}

TEST_F(SpaceTest, TheFileGrowsByUnitsAndByOneMoreForANearFit) {
  for (const auto& [size, growth] :
       {std::pair{16384u, 16384u}, {8192 - 20, 16384}, {20000, 24576}}) {
    const size_t before = site_.Read(kSharedFile).size();
    EXPECT_EQ(OffsetOf(Add(size)), before);
    EXPECT_EQ(site_.Read(kSharedFile).size(), before + growth);
  }
}

TEST_F(SpaceTest, AFullListKeepsTheLargestSizes) {
  FileWriteLock lock(file_.get());
  std::vector<Record> records;
  for (uint32_t step = 0; step < 120; ++step) records.push_back(Add(9000 + 4 * (step * 7 % 120)));
  for (const Record& record : records) ASSERT_TRUE(record.Delete());
  ASSERT_TRUE(lock.Commit());
  const PlainFile plain(site_);
  EXPECT_EQ(plain.Long(kFreeList + 24), 100u);
  for (uint32_t entry = 0; entry < 100; ++entry) {
    EXPECT_EQ(plain.Long(kFreeList + 28 + 8 * entry), 9080 + 4 * entry);
  }
}

TEST_F(SpaceTest, TheFileGrowsFromTheEndOfItsObjects) {
  // A near fit leaves the last free block across the boundary of two units.
  const uint32_t before = static_cast<uint32_t>(site_.Read(kSharedFile).size());
  constexpr uint32_t kNearFit = 8192 - 40, kUnit = 8192;
  Add(kNearFit);
  const std::string stored = site_.Read(kSharedFile);
  ASSERT_EQ(stored.size(), before + 2 * kUnit);
  ASSERT_EQ(PlainFile(site_).Objects().back().offset, before + kNearFit);
  table_ = {};
  file_ = {};
  const std::string junk(kUnit, 'j');
  const struct {
    const char* shape;
    std::string content;
    uint32_t objects_end;
  } cases[] = {
      {"a unit of junk past the objects", stored + junk, before + 2 * kUnit},
      {"a little junk", stored + junk.substr(0, 100), before + 2 * kUnit},
      // At a length that a whole file may have.
      {"the tail of the free block lost", stored.substr(0, before + kUnit), before + 2 * kUnit},
  };
  for (const auto& [shape, content, objects_end] : cases) {
    SCOPED_TRACE(shape);
    site_.Write(kSharedFile, content);
    {
      const DatabaseFile file = OpenDatabase();
      const Table table = OpenTable(file.get(), "Data");
      // The first takes the last free block, the second makes the file grow.
      for (const uint32_t size : {400u, 3 * kUnit}) {
        const Record record = CreateRecord(table.get());
        ASSERT_TRUE(record.PutBytes(kFirstOwnField, Bytes(size - kRecordOverhead)) &&
                    record.Commit());
      }
    }
    const PlainFile grown(site_);
    EXPECT_EQ(grown.ObjectsTagged(kItemType).back().offset, objects_end);
    const PlainFile::Object last = grown.Objects().back();
    EXPECT_EQ(last.offset + last.size, grown.bytes.size() / 8 * 8);
  }
}

TEST_F(SpaceTest, AWalkThatPassesOverAnObjectNeverMovesWhereTheFileGrows) {
  // The last free block starts before the last unit, which holds no object.
  const uint32_t before = static_cast<uint32_t>(site_.Read(kSharedFile).size());
  constexpr uint32_t kNearFit = 2 * 8192 - 40;
  ASSERT_TRUE(Add(kNearFit).Delete());
  // What is left of the space freed is the free block before the last one.
  Add(8400);
  table_ = {};
  file_ = {};
  PlainFile damaged(site_);
  ASSERT_EQ(damaged.bytes.size(), before + 3 * 8192);
  const PlainFile::Object left = damaged.Objects().rbegin()[1];
  ASSERT_EQ(left.tag, kFreeTag);
  ASSERT_EQ(left.offset, before + 8400);
  const uint32_t last_free = damaged.Objects().back().size;
  // One changed byte in its size, which nothing reads before it is handed out, leads a walk past
  // the head of the last free block to where a file could end, with nothing behind it.
  damaged.SetLong(left.offset + layout::object::kSize, left.size + 40);
  damaged.Save(site_);
  file_ = OpenDatabase();
  table_ = OpenTable(file_.get(), "Data");

  const Bytes kept(3 * 8192, 0x5A);
  Record grown = CreateRecord(table_.get());
  ASSERT_TRUE(grown.PutBytes(kFirstOwnField, kept) && grown.Commit());
  // This takes the last free block whole.
  Add(last_free);
  const Record found = FindRecord(table_.get(), kUniqueIdField, grown.id());
  ASSERT_TRUE(found);
  EXPECT_TRUE(std::ranges::equal(found.GetBytes(kFirstOwnField), kept));
}

TEST_F(SpaceTest, TheFileNeverGrowsInsideAFreeBlockThatRunsPastItsEnd) {
  table_ = {};
  file_ = {};
  // A unit past the objects that starts as a free block of two units, which no list files: the
  // head lies in the last unit, and its block runs past the end of the file.
  PlainFile file(site_);
  const uint32_t end = static_cast<uint32_t>(file.bytes.size());
  file.bytes.resize(end + 8192, 0x11);
  file.SetLong(end, layout::kFreeTag);
  file.SetLong(end + layout::object::kOffset, end);
  file.SetLong(end + layout::object::kSize, 2 * 8192);
  file.Save(site_);
  file_ = OpenDatabase();
  table_ = OpenTable(file_.get(), "Data");

  const Bytes kept(3 * 8192, 0x5A);
  const Record grown = CreateRecord(table_.get());
  ASSERT_TRUE(grown.PutBytes(kFirstOwnField, kept) && grown.Commit());
  // Where the objects lead from one to the next, the record is one of them.
  const PlainFile stored(site_);
  const std::vector<PlainFile::Object> records = stored.ObjectsTagged(kItemType);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(stored.Long(records.back().offset + layout::object::kId), grown.id().sequence);
  const PlainFile::Object last = stored.Objects().back();
  EXPECT_EQ(last.offset + last.size, stored.bytes.size());
}

TEST_F(FileTest, ADamagedFreeListNeverHandsOutUsedSpace) {
  ASSERT_TRUE(AddItem(NewItems(NewDatabase().get()), 1, "safe"));
  const PlainFile sound(site_);
  const struct {
    uint32_t offset, value;
    RV error;
  } damages[] = {{kFreeList, 0, RV_Success},  // Such a list is abandoned.
                 {392, 0x7FFFFFF0, RV_Success},
                 {kFreeList + 24, 101, RV_FreeListFailure},
                 {kFreeList + 32, sound.ObjectsTagged(kItemType)[0].offset, RV_FreeListFailure},
                 {kFreeList + 32, 0xFFFFFFF0, RV_FreeListFailure}};
  for (const auto& [offset, value, error] : damages) {
    PlainFile damaged = sound;
    damaged.SetLong(offset, value);
    damaged.Save(site_);
    const DatabaseFile file = OpenDatabase();
    EXPECT_EQ(AddItem(OpenTable(file.get(), "Items"), 2), error == RV_Success);
    EXPECT_EQ(TakeError(), error) << offset;
    EXPECT_EQ(ReadItems(file.get()).value().at(1), "safe");
  }
}

TEST_F(AccessTest, TheLevelComesFromTheListTheDefaultOrTheDirectory) {
  const struct {
    DBACCESSLEVEL default_level;
    const char* user;
    DIRRESULT standing;
    DBACCESSLEVEL wanted;
    int granted;
  } cases[] = {{2, "Ann", kDirOk, 5, 5},          {2, "Ann", kDirOk, 3, 3},
               {2, "ann", kDirOk, 5, 2},          {3, "Bob", kDirOk, 5, 3},
               {0, "Bob", kDirOk, 1, 1},          {0, "Bob", kDirOk, 2, -RV_AccessViolation},
               {0, "Bob", kDirTrustedUser, 2, 4}, {0, "Bob", kDirOwnerUser, 2, 5}};
  for (const auto& [default_level, user, standing, wanted, granted] : cases) {
    Create(kSharedFile, default_level);
    Become(user, standing);
    EXPECT_EQ(Granted(wanted), granted) << user << default_level << wanted;
  }
}

TEST_F(AccessTest, OnlyOwnersChangeAccess) {
  Create(kSharedFile, DBACCESS_CREATE);
  Become("Bob");
  EXPECT_FALSE(DBACLSETOWNER(OpenDatabase().get(), "Bob", DBACCESS_OWNER));
  EXPECT_FALSE(DBACLWRITEPASSWORD(OpenDatabase().get(), "mine"));
  EXPECT_EQ(TakeError(), RV_AccessViolation);
  Become("Ann");
  for (int round = 0; round < 2; ++round)
    ASSERT_TRUE(DBACLSETOWNER(OpenDatabase().get(), "Bob", 2));
  Become("Bob");
  EXPECT_EQ(Granted(5), 5);
  Become("Cy");
  EXPECT_EQ(Granted(5), 2);

  PlainFile plain(site_);
  const auto entries = plain.ObjectsTagged(layout::kAccessTag);
  ASSERT_EQ(entries.size(), 3u);  // Ann, the file's own name and Bob.
  EXPECT_EQ(Load<uint16_t>(plain.bytes, layout::header::kDefaultLevel), 2);
  plain.SetLong(entries[0].offset + layout::object::kNext,
                plain.Long(layout::header::kFirstAccessEntry));
  plain.Save(site_);
  EXPECT_EQ(Granted(5), -RV_IntegrityFailure);
}

TEST_F(AccessTest, TheSingleUserFlagCountsForLocalFilesAndListedUsers) {
  for (const char* name : {kSharedFile, kLocalFile}) {
    Create(name, DBACCESS_WRITE);
    ASSERT_TRUE(DBACLSETSINGLEUSER(OpenDatabase(name).get(), true));
    BOOL single_user = false;
    EXPECT_TRUE(DBACLGETSINGLEUSER(OpenDatabase(name).get(), &single_user) && single_user);
    EXPECT_EQ(DBFILEISLOCKING(OpenDatabase(name).get()), name == kSharedFile);
    Become("Bob");
    EXPECT_TRUE(DBFILEISLOCKING(OpenDatabase(name).get()));
  }
}

TEST_F(AccessTest, NoStandingSharesAFileWithoutALockFile) {
  Create(kSharedFile, DBACCESS_WRITE);
  for (const DIRRESULT standing : {kDirTrustedUser, kDirOwnerUser, kDirOk}) {
    Become("Ann", standing);
    if (standing == kDirOk) Set(transport::kSettings, "StandAlone", "1");
    RefuseToCreate(".LCK");
    const DatabaseFile file(DBFILEOPEN(nullptr, kSharedFile, kUserFileTags, nullptr, nullptr, 4));
    SetFileHook(nullptr);
    ASSERT_TRUE(file) << standing;
    EXPECT_FALSE(DBFILEISLOCKING(file.get())) << standing;
    const bool changed = standing == kDirTrustedUser ? AddItem(NewItems(file.get()), 1)
                                                     : DBACLWRITEPASSWORD(file.get(), "");
    EXPECT_TRUE(changed && DBFILECOMMIT(file.get())) << standing;
    EXPECT_FALSE(site_.Exists("C:\\users\\shared.LCK"));
  }
}

TEST_F(AccessTest, ThePasswordIsAskedOfUnverifiedAndStandAloneUsers) {
  Create(kSharedFile, DBACCESS_READ);
  EXPECT_EQ(DBACLCHECKNOPASSWORD(kOwner, OpenDatabase().get()), IDCANCEL);
  EXPECT_FALSE(DBACLWRITEPASSWORD(OpenDatabase().get(), std::string(32, 'p').c_str()));
  EXPECT_EQ(TakeError(), RV_Warning);
  ASSERT_TRUE(DBACLWRITEPASSWORD(OpenDatabase().get(), std::string(31, 'p').c_str()));
  EXPECT_EQ(DBACLCHECKNOPASSWORD(kOwner, OpenDatabase().get()), DBACL_NOT_WARNED);
  EXPECT_EQ(Granted(5), 5);

  Become("Ann", kDirUnverifiedUser);
  EXPECT_EQ(Granted(1), 1);
  EXPECT_EQ(Granted(2), -RV_BadPassword);
  EXPECT_EQ(Granted(2, kSharedFile, kOwner), -RV_UserTerminatedProcess);
  Become("Bob");
  Set(transport::kSettings, "StandAlone", "1");
  EXPECT_EQ(Granted(1), -RV_BadPassword);
}

}  // namespace
}  // namespace brevon::testing
