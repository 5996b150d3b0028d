// Files, virtual files, the profile cache and the locale.
#include "foundation/file.h"
#include "foundation/locale.h"
#include "foundation/profile.h"
#include "tests/support/client.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

using FileTest = ClientTest;

constexpr char kName[] = "C:\\users\\ann.brv";

// The record keeps its text after TakeError has fetched the code, so this may be called
// afterwards.
std::string ErrorText() { return OSERRORGETERRORINFO()->text; }

TEST_F(FileTest, AVirtualFileFromCreationToDeletion) {
  // Even with a missing file marked as fatal, merely asking whether it exists must raise nothing.
  // Opening it does raise the error, so the mode is set back before that.
  OSERRORSETERRORMODE(RV_NoFile, kErrorFatal);
  EXPECT_FALSE(OSDOESVIRTUALFILEEXIST(nullptr, nullptr, kName));
  EXPECT_EQ(TakeError(), RV_Success);
  EXPECT_EQ(OSERRORSETERRORMODE(RV_NoFile, kErrorExpected), kErrorFatal);
  EXPECT_FALSE(OpenVirtualFile({.name = kName}, OF_READ));
  EXPECT_EQ(TakeError(), RV_NoFile);
  EXPECT_THAT(ErrorText(), HasSubstr("ann.brv"));

  ASSERT_TRUE(OSCREATEVIRTUALFILE(nullptr, nullptr, kName, 0));
  EXPECT_TRUE(OSDOESVIRTUALFILEEXIST(nullptr, nullptr, kName));
  {
    // The inner scope closes the file at its end. The deletion below depends on that, since
    // deleting an open file fails with a sharing violation.
    const VirtualFile file = OpenVirtualFile({.name = kName}, OF_READWRITE | OF_SHARE_DENY_NONE);
    EXPECT_EQ(_lwrite(file.get(), "data", 4), 4);
    EXPECT_TRUE(OSCOMMITFILE(file.get(), kName));
    EXPECT_FALSE(OSDELETEVIRTUALFILE(nullptr, nullptr, kName));
    EXPECT_EQ(TakeError(), RV_OSError);
    EXPECT_EQ(OSERRORGETERRORINFO()->dosError, kDosSharingViolation);

    const FileFault fault(1, FileFault::kFailOnce, kDosWriteProtected);
    // The DOS error behind a failed commit is translated into its own code, RV_WriteProtect, and
    // not into the general RV_OSError.
    EXPECT_FALSE(OSCOMMITFILE(file.get(), kName));
    EXPECT_EQ(TakeError(), RV_WriteProtect);
  }
  EXPECT_EQ(OpenFileCount(), 0u);
  EXPECT_EQ(site_.Read(kName), "data");
  EXPECT_TRUE(OSDELETEVIRTUALFILE(nullptr, nullptr, kName));
  EXPECT_FALSE(OSDELETEFILE(kName));
  EXPECT_EQ(TakeError(), RV_NoFile);
  // A missing directory is told apart from a missing file: RV_BadPath and not RV_NoFile.
  EXPECT_FALSE(OSCREATEVIRTUALFILE(nullptr, nullptr, "C:\\nowhere\\ann.brv", 0));
  EXPECT_EQ(TakeError(), RV_BadPath);
}

TEST_F(FileTest, ALockViolationIsNoErrorButOtherFailuresNameTheLockFile) {
  site_.Write(kName, "");
  // Two handles are needed because a lock conflicts with other handles to the file.
  const UniqueFile first(_lopen(kName, OF_READ)), second(_lopen(kName, OF_READ));
  const auto locking = [](HFILE file, uint32_t length, OSLOCKMODE mode) {
    return OSLOCKING(file, 10, length, mode, kName, "LCK");
  };
  EXPECT_EQ(locking(first.get(), 4, kLockRange), kLockingDone);
  // The first handle holds bytes 10 to 13, so even one byte at 10 is refused. This is reported by
  // the result alone; TakeError finds nothing afterwards.
  EXPECT_EQ(locking(second.get(), 1, kLockRange), kLockingViolation);
  EXPECT_EQ(locking(first.get(), 4, kUnlockRange), kLockingDone);
  EXPECT_EQ(locking(second.get(), 1, kLockRange), kLockingDone);
  EXPECT_EQ(TakeError(), RV_Success);

  // A range of no bytes is a failure and not a lock that trivially succeeds.
  EXPECT_EQ(locking(first.get(), 0, kLockRange), kLockingFailed);
  EXPECT_EQ(TakeError(), RV_Failure);
  SetFileHook([](const FileOperation&) { return kDosNetworkAccessDenied; });
  EXPECT_EQ(locking(first.get(), 1, kLockRange), kLockingFailed);
  EXPECT_EQ(TakeError(), RV_NetworkAccessDenied);
  // The error names the lock file, formed by replacing the extension: ann.brv becomes ann.LCK.
  EXPECT_EQ(ErrorText(), "C:\\users\\ann.LCK");
}

TEST_F(FileTest, CopyingSaysWhichFileFailed) {
  // The content is a run of its own growing sizes, "0123456789101214" and so on, so a block that
  // is lost, repeated or misplaced changes the result.
  std::string content;
  while (content.size() < 100'000) content += std::to_string(content.size());
  site_.Write("from", content);
  const UniqueFile source(_lopen("from", OF_READ));
  // The source handle is shared by the calls and not rewound here, so each copy has to start from
  // the beginning of the file by itself. "target" and "source" are labels for errors and differ
  // from the real names, "to" and "from".
  const auto copy = [&](int32_t count) {
    const UniqueFile target(_lcreat("to", 0));
    return OSCOPYFILESIZE(target.get(), "target", source.get(), "source", count);
  };
  for (const int32_t count : {kWholeFile, 40'000, 0}) {
    EXPECT_TRUE(copy(count));
    // substr stops at the end of the content, so one comparison serves the whole file, a part of
    // it and nothing.
    EXPECT_TRUE(site_.Read("to") == content.substr(0, count)) << count;
  }
  // The file is little more than 100,000 bytes long, so a request for 200,000 runs out of data,
  // and the source is blamed.
  EXPECT_FALSE(copy(200'000));
  EXPECT_EQ(TakeError(), RV_ReadFailure);
  EXPECT_EQ(ErrorText(), "source");

  const FileFault fault(3, FileFault::kFailOnce, kDosDiskFull);
  EXPECT_FALSE(copy(kWholeFile));
  EXPECT_EQ(TakeError(), RV_WriteFailure);
  EXPECT_EQ(ErrorText(), "target");
}

using ProfileTest = ClientTest;

// The buffer starts out full of question marks and is cut to the returned length, so a wrong
// length becomes visible. Null characters inside a list of keys survive.
std::string Get(const char* section, const char* key, const char* file = "T.INI",
                OSPROFILELOCATION location = kProfilePrivate, int16_t size = 100) {
  std::string text(size, '?');
  text.resize(OSGETPROFILESTRING(section, key, "default", text.data(), size, file, location));
  return text;
}

// A header may follow other text, and a key may follow the header on the same line. A header
// behind a semicolon or without its closing bracket opens no section that can be read.
TEST_F(ProfileTest, Syntax) {
  site_.Write("T.INI",
              "early=1\n; [Hidden]\nx=1\n[Broken\nlost=1\n"
              "junk [Main ] first=1\r\n"
              "  Size \t=  42 ; [kept] = \t\r\n"
              "size=second\n;comment=1\ncut;=1\nno value\n=]odd]key=\n"
              "[wrong=on=1\nword[[Next]\n[main]\nshadowed=1\n[Last]\nend=no line end");
  // A null key asks for the names of the section's keys. Duplicates such as Size and size are both
  // listed, while "cut;=1" and "no value" are left out.
  EXPECT_EQ(Get("MAIN", nullptr), "first\0Size\0size\0odd]key\0on\0"s);
  // The first of two equal keys wins, regardless of case. Blanks before the value are kept and
  // those after it are cut; a semicolon inside a value starts no comment.
  EXPECT_EQ(Get("main", "SIZE"), "  42 ; [kept] =");
  // A key that is present but empty gives an empty text, not the default.
  EXPECT_EQ(Get("Main", "odd]key"), "");
  // A second section of the same name is never looked at.
  EXPECT_EQ(Get("Main", "shadowed"), "default");
  EXPECT_EQ(Get("Hidden", "x"), "default");
  EXPECT_EQ(Get("Broken", nullptr), "");
  EXPECT_EQ(Get("Last", "end"), "no line end");

  // The size includes the closing null, so 3 leaves room for two letters.
  EXPECT_EQ(Get("Last", "end", "T.INI", kProfilePrivate, 3), "no");
  // In a list the returned length counts the null after each name: 5 + 1 + 2 + 1 = 9, with Size
  // cut to Si.
  EXPECT_EQ(Get("Main", nullptr, "T.INI", kProfilePrivate, 9), "first\0Si\0"s);
}

// Reading skips blanks and stops at the first character that is no digit, so "-1" gives 0. Only an
// empty or absent value yields the default. The result has 16 bits: 65537 - 65536 = 1.
TEST_F(ProfileTest, NumbersHaveNoSign) {
  site_.Write("T.INI", "[N]\nblanks=  42abc\nminus=-1\nempty=\nwide=65537\n");
  for (const auto& [key, number] :
       {std::pair{"blanks", 42}, {"minus", 0}, {"empty", 7}, {"absent", 7}, {"wide", 1}}) {
    EXPECT_EQ(OSGETPROFILEINT("N", key, 7, "T.INI", kProfilePrivate), number) << key;
  }
}

// The first Get finds no file, and that is not remembered, so the "1" written next is seen. From
// then on the cached "1" hides the "2". The directory in the name makes no difference to a private
// file.
TEST_F(ProfileTest, AFileIsReadOnceUnlessItWasMissingOrIsWinIni) {
  EXPECT_EQ(Get("S", "k"), "default");
  for (const auto& [value, cached] : {std::pair{"1"s, "1"}, {"2"s, "1"}}) {
    site_.Write("T.INI", "[S]\nk=" + value);
    site_.Write("WIN.INI", "[S]\nk=" + value);
    EXPECT_EQ(Get("S", "k", "D:\\elsewhere\\T.INI"), cached);
    EXPECT_EQ(Get("S", "k", "win.ini"), value);
  }
  EXPECT_EQ(TakeError(), RV_Success);
}

TEST_F(ProfileTest, AnUnreadableFileGivesTheDefaultAndIsTriedAgain) {
  site_.Write("T.INI", "[S]\nk=1\n");
  FreezeAt(At(1995, 1, 1));
  // A refused read gives the default but is not cached as an empty file. A sharing violation that
  // persists counts only as a warning.
  for (const auto& [reason, code] :
       {std::pair{kDosAccessDenied, RV_AccessDenied}, {kDosSharingViolation, RV_Warning}}) {
    SetFileHook([error = reason](const FileOperation&) { return error; });
    EXPECT_EQ(Get("S", "k"), "default");
    EXPECT_EQ(TakeError(), code);
  }
  // The first five operations are refused and later ones pass. The single Get below must therefore
  // keep trying within one call.
  SetFileHook([refusals = 5](const FileOperation&) mutable {
    return refusals-- > 0 ? kDosSharingViolation : kDosOk;
  });
  EXPECT_EQ(Get("S", "k"), "1");
}

// BREVON.INI has a shared counterpart with another name, BRVSHARE.INI, while T.INI keeps its name
// in the shared directory. An empty private value counts as absent when the shared file may be
// asked next.
TEST_F(ProfileTest, TheSharedFileStandsBehindThePrivateOne) {
  site_.Write("BREVON.INI", "[Settings]\nSharedIniPath=C:\\group\n[S]\nown=private\nempty=\n");
  site_.Write("group/BRVSHARE.INI", "[S]\nown=shared\nempty=shared\n");
  site_.Write("group/T.INI", "[S]\nown=other\n");
  Restart();
  EXPECT_EQ(Get("S", "own", "BREVON.INI", kProfilePrivateThenShared), "private");
  EXPECT_EQ(Get("S", "empty", "BREVON.INI", kProfilePrivateThenShared), "shared");
  EXPECT_EQ(Get("S", "empty", "BREVON.INI", kProfilePrivate), "");
  EXPECT_EQ(Get("S", "own", "BREVON.INI", kProfileShared), "shared");
  EXPECT_EQ(Get("S", "own", "T.INI", kProfilePrivateThenShared), "other");

  EXPECT_TRUE(OSWRITEPROFILEINT("S", "own", -5, "C:\\group\\BRVSHARE.INI", kProfileShared));
  // The value was written under the full path but is found under the private name, so both must
  // lead to the same cache entry.
  EXPECT_EQ(Get("S", "own", "BREVON.INI", kProfileShared), "-5");
  EXPECT_THAT(site_.Read("group/BRVSHARE.INI"), HasSubstr("own=-5"));
}

TEST_F(ProfileTest, TheSharedDirectoryDefaultsToThatOfTheLibraries) {
  std::string opened;
  SetFileHook([&opened](const FileOperation& operation) {
    opened = operation.path;
    return kDosFileNotFound;
  });
  Get("S", "k", "OTHER.INI", kProfileShared);
  // The hook refers to a local string, so it has to be removed before that string goes away.
  SetFileHook(nullptr);
  EXPECT_EQ(opened, LibraryDirectory() + "/OTHER.INI");
}

TEST_F(ProfileTest, OnlyWritesThatSucceedReachTheCache) {
  site_.Write("T.INI", "[S]\nk=first\nk=second\ngone=1\n[Old]\nk=1\n");
  EXPECT_EQ(Get("S", "k"), "first");
  const auto write = [](const char* section, const char* key, const char* value) {
    return OSWRITEPROFILESTRING(section, key, value, "T.INI", kProfilePrivateThenShared);
  };
  // Keys and sections match regardless of case, a null value deletes the key, and an unknown
  // section is created.
  EXPECT_TRUE(write("s", "K", "new") && write("S", "gone", nullptr) && write("New", "k", "1"));
  {
    const FileFault passing(1, FileFault::kFailOnce);
    // A null key deletes the whole section. A single failure is overcome by trying again, so the
    // caller doesn't notice it.
    EXPECT_TRUE(write("Old", nullptr, nullptr));
  }
  {
    const FileFault lasting(1, FileFault::kFailForGood);
    EXPECT_FALSE(write("S", "k", "refused"));
    EXPECT_EQ(TakeError(), RV_WriteFailure);
    EXPECT_EQ(ErrorText(), "T.INI");
  }
  const auto values = [] {
    return Get("S", "k") + Get("S", "gone") + Get("New", "k") + Get("Old", "k");
  };
  EXPECT_EQ(values(), "newdefault1default");
  Restart();
  // After the restart the values come from the disk. That they are the same shows that cache and
  // file agree and that the refused text reached neither.
  EXPECT_EQ(values(), "newdefault1default");
}

TEST_F(ProfileTest, Locale) {
  char text[5] = "????";
  // Exactly as many characters are written as asked for, with no closing null when there is no
  // room: the two question marks stay. A larger size is filled up with nulls, as the next country
  // shows.
  OSGETCOUNTRY(text, 2);
  EXPECT_STREQ(text, "US??");
  EXPECT_EQ(OSGETSEPARATOR(), ';');
  EXPECT_EQ(OSGETCODEPAGE(), 1252);
  // Asking for the code page also stores the default in BREVON.INI.
  EXPECT_THAT(site_.Read("BREVON.INI"), HasSubstr("CodePage=1252"));

  site_.Write("WIN.INI", "[intl]\niCountry=49\nsList=,\nsLanguage=deu\n");
  OSGETCOUNTRY(text, 4);
  EXPECT_EQ(std::string(text, 4), "DE\0\0"s);
  OSGETLANGUAGE(text, sizeof text);
  EXPECT_STREQ(text, "deu");
  // The country and language follow WIN.INI at once, but the separator is kept until the restart,
  // after which it is the comma.
  EXPECT_EQ(OSGETSEPARATOR(), ';');

  site_.Write("WIN.INI", "[intl]\niCountry=7\nsList=,\n");
  site_.Write("BREVON.INI", "[Intl]\nCodePage=850\n");
  Restart();
  OSGETCOUNTRY(text, sizeof text);
  // A country number without a known code gives two asterisks.
  EXPECT_STREQ(text, "**");
  EXPECT_EQ(OSGETSEPARATOR(), ',');
  EXPECT_EQ(OSGETCODEPAGE(), 850);
}

}  // namespace
}  // namespace brevon::testing
