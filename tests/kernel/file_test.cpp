/*
 * Checks DOS-style file calls and profile functions by running them on real files in the site and
 * then looking at contents, modes and error codes. The Sharing tests run twice, with the other
 * user as a second handle and as a second process, since the rules must be the same for both.
 * Other tests let child processes race each other, or break a profile write at a chosen file
 * operation. Tests that change the umask put it back before they check anything, because it
 * belongs to the whole process.
 */
#include "platform/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/profile.h"
#include "tests/support/file_fault.h"
#include "tests/support/site_test.h"

namespace brevon::testing {
namespace {

constexpr uint16_t kShared = OF_READWRITE | OF_SHARE_DENY_NONE;
constexpr uint16_t kSharedReader = OF_READ | OF_SHARE_DENY_NONE;
constexpr uint16_t kAlone = OF_READWRITE | OF_SHARE_EXCLUSIVE;

// The argument is evaluated first, so the error is read after the call under test. A success gives
// kDosOk without looking at the last error, which may be an old one.
DosError ErrorOf(bool succeeded) { return succeeded ? kDosOk : DosExtendedError(); }
// OF_EXIST closes the file again after opening it, so a test learns the verdict without holding a
// handle that would affect the next open.
DosError TryOpen(const char* path, uint16_t mode) {
  return ErrorOf(_lopen(path, mode | OF_EXIST) != HFILE_ERROR);
}

class Files : public SiteTest {
 protected:
  // Seven bytes, which the offsets in ReadsWritesAndSizes count on.
  Files() { site_.Write("a", "content"); }

  mode_t ModeOf(const char* path) const {
    // Zeroed because the result of stat is not checked: a missing file then has mode 0, which no
    // expectation asks for.
    struct stat status {};
    stat(site_.Path(path).c_str(), &status);
    return status.st_mode & ACCESSPERMS;
  }
};

/// The other user is a second handle, or a second process that is killed in the end.
class Sharing : public Files, public ::testing::WithParamInterface<bool> {
 protected:
  // Leaves bytes 10 to 14 of the file locked by the other user. They lie past the end of its seven
  // bytes, which a lock may do.
  void OtherUserOpens(uint16_t mode) {
    const auto hold = [this, mode] {
      file_.reset(_lopen("a", mode));
      return DosLock(file_.get(), 10, 5);
    };
    if (!GetParam()) {
      ASSERT_TRUE(hold());
      return;
    }
    const Gate holding;
    // The child holds the handle in its own copy of file_, so file_ stays empty here. The gate
    // opens only once the lock is held, which keeps the test from running ahead, and pause keeps
    // the child and its lock alive until it is killed.
    process_.emplace([&] {
      if (hold()) holding.Open();
      return pause();
    });
    ASSERT_TRUE(holding.Pass());
  }

  // One of the two is empty, and resetting that one does nothing.
  void OtherUserGoes() {
    file_.reset();
    process_.reset();
  }

 private:
  UniqueFile file_;
  std::optional<Child> process_;
};

INSTANTIATE_TEST_SUITE_P(HandlesAndProcesses, Sharing, ::testing::Bool());

// Plain POSIX record locks belong to a process, and closing any descriptor of the file drops them.
// With those the run with two handles in one process would fail: the second lock would be granted,
// and the close in the middle would free the first.
TEST_P(Sharing, LocksBelongToTheHandleAndEndWithIt) {
  OtherUserOpens(kSharedReader);
  const UniqueFile mine(_lopen("a", kSharedReader));
  // Bytes 14 and 15 touch the last byte the other user holds, while 15 to 19 below begin just
  // after it and are granted.
  EXPECT_EQ(ErrorOf(DosLock(mine.get(), 14, 2)), kDosLockViolation);
  EXPECT_EQ(ErrorOf(DosUnlock(mine.get(), 10, 5)), kDosLockViolation);
  EXPECT_TRUE(DosLock(mine.get(), 15, 5));

  _lclose(_lopen("a", kShared));  // Closing another handle releases nothing.
  EXPECT_EQ(ErrorOf(DosLock(mine.get(), 10, 1)), kDosLockViolation);
  OtherUserGoes();
  EXPECT_TRUE(DosLock(mine.get(), 10, 5));
}

TEST_P(Sharing, AnOpenFileCannotBeTakenAwayFromItsUser) {
  OtherUserOpens(kSharedReader);
  site_.Write("b", "other");
  EXPECT_EQ(TryOpen("a", kShared), kDosOk);
  EXPECT_EQ(TryOpen("a", kAlone), kDosSharingViolation);
  // Creating over an existing file would empty it, so the refusal has to come before the file is
  // touched. Reading "content" below shows that it did.
  EXPECT_EQ(TryOpen("a", OF_CREATE), kDosSharingViolation);
  EXPECT_EQ(ErrorOf(DosDelete("a")), kDosSharingViolation);
  EXPECT_EQ(ErrorOf(DosReplace("b", "a")), kDosSharingViolation);
  EXPECT_EQ(site_.Read("a"), "content");
  OtherUserGoes();
  EXPECT_TRUE(DosDelete("a"));
}

TEST_P(Sharing, AnExclusiveOpenKeepsEverybodyOut) {
  OtherUserOpens(kAlone);
  OFSTRUCT info;
  // This reader denies nothing to others, so the refusal comes from the mode the other user chose.
  // OpenFile also reports the reason in the structure, not just as the last error.
  EXPECT_EQ(OpenFile("a", &info, kSharedReader), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, kDosSharingViolation);
  OtherUserGoes();
  EXPECT_EQ(TryOpen("a", kAlone), kDosOk);
}

TEST_F(Files, OwnRangesNeitherOverlapNorSplit) {
  const UniqueFile file(_lopen("a", kShared));
  // The range ends at 0x100000010, beyond 32 bits. An end computed in 32 bits would wrap to 0x10,
  // and byte 0xFFFFFFFF would wrongly look free.
  ASSERT_TRUE(DosLock(file.get(), 0xFFFFFFF0, 0x20));
  EXPECT_EQ(ErrorOf(DosLock(file.get(), 0xFFFFFFFF, 1)), kDosLockViolation);
  // An unlock has to name the very range that was locked. Part of it is refused, and so is the
  // whole range once it has been given up.
  EXPECT_EQ(ErrorOf(DosUnlock(file.get(), 0xFFFFFFF0, 1)), kDosLockViolation);
  EXPECT_TRUE(DosUnlock(file.get(), 0xFFFFFFF0, 0x20));
  EXPECT_FALSE(DosUnlock(file.get(), 0xFFFFFFF0, 0x20));
}

TEST_F(Files, AnOpenNeverEndsUpOnADeletedFile) {
  const auto churn = [this] {
    for (int round = 0; round < 3000; ++round) {
      // The results of the delete and the create are ignored, because either may lose to another
      // process in any round.
      DosDelete("a.GCF");
      _lopen("a.GCF", OF_CREATE | OF_CREATE_NEW | OF_EXIST);
      const UniqueFile file(_lopen("a.GCF", kShared));
      // An open file cannot be deleted, so once the handle is there the name must exist. If it
      // does not, the open reached a file whose name was removed at the same moment.
      if (file && !site_.Exists("a.GCF")) return 1;
    }
    return 0;
  };
  Child users[] = {Child(churn), Child(churn), Child(churn)};
  for (Child& user : users) EXPECT_EQ(user.Wait(), 0);
}

TEST_F(Files, ReadsWritesAndSizes) {
  UniqueFile file(_lopen("C:\\a", kShared));
  char buffer[16] = {};
  // Seven bytes less four is offset 3. The read asks for 16 bytes and gets the four that are left,
  // and the write then extends the file to nine.
  EXPECT_EQ(_llseek(file.get(), -4, kSeekEnd), 3);
  EXPECT_EQ(_lread(file.get(), buffer, sizeof buffer), 4);
  EXPECT_EQ(_lwrite(file.get(), "s!", 2), 2);
  EXPECT_EQ(_llseek(file.get(), -1, kSeekCurrent), 8);
  // Writing zero bytes cuts the file off at the current position, as DOS does. At offset 8 that
  // drops the "!" and leaves "contents".
  EXPECT_EQ(_lwrite(file.get(), "", 0), 0);
  EXPECT_EQ(site_.Read("a"), "contents");
  EXPECT_EQ(_llseek(file.get(), -1, kSeekSet), -1);
  // Reserving makes a file longer but never shorter, so the second call with 10 leaves the size at
  // 5000.
  EXPECT_TRUE(DosReserve(file.get(), 5000) && DosReserve(file.get(), 10) && DosCommit(file.get()));
  EXPECT_EQ(_llseek(file.get(), 0, kSeekEnd), 5000);

  const HFILE stale = file.get();
  // The new file is opened before reset closes the old one, so the two handles differ and the
  // stale one names nothing.
  file.reset(_lopen("a", kSharedReader));
  EXPECT_EQ(ErrorOf(_lread(stale, buffer, 1) >= 0), kDosInvalidHandle);
  EXPECT_EQ(ErrorOf(_lwrite(file.get(), "x", 1) >= 0), kDosAccessDenied);
}

// Two processes that each find the end and then write there would write over each other's lines.
TEST_F(Files, WritersThatAppendKeepEachOthersLines) {
  constexpr int kLines = 2000;
  const auto append = [](const std::string& writer) {
    const UniqueFile file(_lopen("log", kShared | OF_APPEND));
    for (int line = 0; line < kLines; ++line) {
      const std::string text = writer + std::to_string(line) + "\r\n";
      // A short write counts as failure, since the rest of the line could end up behind a line of
      // the other writer.
      if (_lwrite(file.get(), text.data(), text.size()) != static_cast<int32_t>(text.size())) {
        return 1;
      }
    }
    return 0;
  };
  site_.Write("log", "first\r\n");
  Child writers[] = {Child([&] { return append("a"); }), Child([&] { return append("b"); })};
  for (Child& writer : writers) EXPECT_EQ(writer.Wait(), 0);
  // Where the handle stands does not matter to a write, only to a read.
  const UniqueFile file(_lopen("log", kShared | OF_APPEND));
  char first[5] = {};
  // The read leaves the handle at byte 5, yet the next four bytes must land at the end, which the
  // check for a final "last" confirms.
  EXPECT_EQ(_lread(file.get(), first, sizeof first), 5);
  EXPECT_EQ(_lwrite(file.get(), "last", 4), 4);
  EXPECT_EQ(_llseek(file.get(), 0, kSeekCurrent), _llseek(file.get(), 0, kSeekEnd));

  const std::string log = site_.Read("log");
  EXPECT_TRUE(log.starts_with("first\r\n") && log.ends_with("\r\nlast")) << log.substr(0, 20);
  for (const std::string writer : {"a", "b"}) {
    for (int line = 0; line < kLines; ++line) {
      // The line ends on both sides are part of the search. Otherwise "a1" would be found inside
      // "a10", and a line broken up by the other writer could pass.
      const std::string text = '\n' + (writer + std::to_string(line)) + '\r';
      ASSERT_NE(log.find(text), std::string::npos) << text;
    }
  }
}

TEST_F(Files, FailuresHaveTheirDosErrors) {
  EXPECT_EQ(TryOpen("missing", kShared), kDosFileNotFound);
  EXPECT_EQ(TryOpen("nowhere\\a", kShared), kDosPathNotFound);
  // "users" is a directory, which opens as access denied and not as a missing file.
  EXPECT_EQ(TryOpen("users", kSharedReader), kDosAccessDenied);
  EXPECT_EQ(TryOpen("D:\\a", kShared), kDosInvalidDrive);
  EXPECT_EQ(TryOpen("a", OF_CREATE | OF_CREATE_NEW), kDosFileExists);
}

TEST_F(Files, CompanionsAreWritableByAllWhoMayWriteTheirDirectory) {
  // This umask would take the group's rights from a new file. The 0660 below therefore shows that
  // the companions' mode is set from their directory's 0770, without the execute bits, while the
  // .brv file stays private.
  const mode_t old_mask = umask(077);
  chmod(site_.Path("users").c_str(), 0770);
  for (const char* path : {"users\\a.LCK", "users\\a.GCF", "users\\a.brv"})
    TryOpen(path, OF_CREATE);
  umask(old_mask);
  EXPECT_EQ(ModeOf("users\\a.LCK"), 0660);
  EXPECT_EQ(ModeOf("users\\a.GCF"), 0660);
  EXPECT_EQ(ModeOf("users\\a.brv"), 0600);
}

TEST_F(Files, WhatItMakesInTheSiteIsItsOwnersWhateverTheUmask) {
  // mkdtemp replaces the six X in place, so the path has to be a string that can be written to.
  std::string there = std::filesystem::temp_directory_path() / "brevon-outside-XXXXXX";
  ASSERT_TRUE(mkdtemp(there.data()));
  const ScopeExit remove([&] { std::filesystem::remove_all(there); });
  // One umask that would share, one that would take the owner's own rights.
  const struct {
    // Elsewhere the umask decides. Under 0277 a file gets 0666 & ~0277 = 0400 and a directory 0777
    // & ~0277 = 0500, while within the site 0600 and 0700 are expected in both rounds.
    mode_t mask;
    mode_t outside_file;
    mode_t outside_directory;
  } kCases[] = {{0, 0666, 0777}, {0277, 0400, 0500}};
  for (const auto& [mask, outside_file, outside_directory] : kCases) {
    const std::string a = there + "/a";
    const std::string d = there + "/d";
    char temporary[kMaxPath] = {};
    const mode_t old_mask = umask(mask);
    for (const char* path : {"users\\a.brv", "b"}) TryOpen(path, OF_CREATE);
    TryOpen(a.c_str(), OF_CREATE);
    EXPECT_TRUE(DosMakeDirectory("C:\\logs") && DosMakeDirectory(d.c_str()));
    EXPECT_TRUE(GetTempFileName(0, "IDX", 0, temporary));
    umask(old_mask);

    for (const char* path : {"users\\a.brv", "b", static_cast<const char*>(temporary)})
      EXPECT_EQ(ModeOf(path), 0600) << path << " under " << std::oct << mask;
    EXPECT_EQ(ModeOf("logs"), 0700) << std::oct << mask;
    // Elsewhere the files are the user's, made as any program makes them.
    EXPECT_EQ(ModeOf(a.c_str()), outside_file) << std::oct << mask;
    EXPECT_EQ(ModeOf(d.c_str()), outside_directory) << std::oct << mask;
    // Both rounds use the same names. A file left over would keep its mode when opened again, and
    // the second round would check the first one's work.
    for (const char* path : {"users\\a.brv", "b", "logs", static_cast<const char*>(temporary)})
      site_.Remove(path);
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(d);
  }
}

TEST_F(Files, TemporaryFilesArePrivateAndDistinct) {
  char first[kMaxPath];
  char second[kMaxPath];
  // The directory for temporary files has to be made again by the call itself when it is gone.
  site_.Remove("tmp");
  ASSERT_TRUE(GetTempFileName(0, "IDX", 0, first) && GetTempFileName(0, "IDX", 0, second));
  EXPECT_STRNE(first, second);
  EXPECT_THAT(first, ::testing::StartsWith("C:\\tmp\\~IDX"));
  EXPECT_EQ(ModeOf(first), 0600);
}

TEST_F(Files, ProfilesKeepCommentsAndPermissions) {
  site_.Write(
      "p.ini",
      "; top\r\n[One]\r\nKey = \" v \"\r\n;Old=1\r\nN=-2x\r\n\r\n; about two\r\n[Two]\r\nKey=w");
  chmod(site_.Path("p.ini").c_str(), 0640);
  char value[32];
  // Section and key match in any case. The quotes are dropped but the blanks inside them stay,
  // which makes three characters.
  EXPECT_EQ(GetPrivateProfileString("one", "KEY", "", value, sizeof value, "p.ini"), 3);
  // The number ends at the "x", and -2 comes back as the 16-bit value 0xFFFE. A line that starts
  // with a semicolon is no key, so ";Old" gives the default.
  EXPECT_EQ(GetPrivateProfileInt("One", "N", 5, "p.ini"), 0xFFFE);
  EXPECT_EQ(GetPrivateProfileInt("One", ";Old", 5, "p.ini"), 5);
  // Without a key the names of the section's keys are listed, each with its own zero: four bytes
  // for "Key" and two for "N".
  EXPECT_EQ(
      std::string(value, GetPrivateProfileString("One", nullptr, "", value, sizeof value, "p.ini")),
      std::string("Key\0N\0", 6));

  // A new key goes behind the last entry of its section, before the blank line, and a null value
  // removes the key. A new section goes to the end, where the unfinished last line first gets its
  // line end.
  EXPECT_TRUE(WritePrivateProfileString("One", "New", "1", "p.ini"));
  EXPECT_TRUE(WritePrivateProfileString("One", "key", nullptr, "p.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Three", "A", "b", "p.ini"));
  // A line break in the value would put lines of its own into the file, so the call is refused and
  // nothing changes.
  EXPECT_FALSE(WritePrivateProfileString("Two", "Key", "x\n[Evil]", "p.ini"));
  EXPECT_EQ(site_.Read("p.ini"),
            "; top\r\n[One]\r\n;Old=1\r\nN=-2x\r\nNew=1\r\n\r\n; about "
            "two\r\n[Two]\r\nKey=w\r\n\r\n[Three]\r\nA=b\r\n");
  // The profile is replaced by renaming a new file over it, so the old permissions have to be
  // carried over.
  EXPECT_EQ(ModeOf("p.ini"), 0640);
}

TEST_F(Files, AProfileIsWholeWhereverItsWriterDiesOrFails) {
  for (const auto effect : {FileFault::kDie, FileFault::kFailOnce}) {
    int at = 1;
    // Each round breaks the next file operation of one write. Once the write has fewer operations
    // than that, the fault never strikes, the child returns 0 and the loop ends. With four
    // operations this happens at 5.
    for (;; ++at) {
      // Written anew each round, since a round that broke late may already have left the new
      // value.
      site_.Write("p.ini", "[S]\nK=old\n");
      // The write runs in a child because kDie ends the process that meets the fault.
      const int status = Child([&] {
                           const FileFault fault(at, effect);
                           return !WritePrivateProfileString("S", "K", "new", "p.ini");
                         }).Wait();
      EXPECT_THAT(site_.Read("p.ini"), ::testing::AnyOf("[S]\nK=old\n", "[S]\nK=new\n"));
      if (status == 0) break;
    }
    EXPECT_EQ(at, 5);  // A write, a sync, the rename and the directory's sync could each go wrong.
    EXPECT_EQ(site_.Read("p.ini"), "[S]\nK=new\n");
  }
}

}  // namespace
}  // namespace brevon::testing
