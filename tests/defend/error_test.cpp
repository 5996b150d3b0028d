/*
 * Checks what a raised error leaves in the current task's record: its code, its details, and how
 * both fare across tasks and across quit and start. Most tests go through Raise, which clears the
 * record, calls Fail and hands back the live record. Within one task that record stays in place,
 * so a reference kept from one Raise shows the details of the next. Where an earlier error has to
 * stand, the tests call Fail directly.
 */
#include "foundation/error.h"

#include "platform/file.h"
#include "platform/task.h"
#include "platform/text.h"
#include "tests/support/site_test.h"

namespace brevon::testing {
namespace {

class ErrorRecord : public SiteTest {
 protected:
  template <typename... T>
  const OSERRORINFO& Raise(RV code, const T&... details) {
    // The record keeps its first error, so without this clear a second Raise would change nothing.
    OSERRORCLEARERROR();
    Fail(code, details...);
    return *OSERRORGETERRORINFO();
  }
};

TEST_F(ErrorRecord, KeepsTheFirstErrorEvenAgainstAFatalOne) {
  const OSERRORINFO& error = Raise(RV_NoTable, "Calendar");
  Fail(RV_CriticalFault);
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_NoTable);
  EXPECT_STREQ(error.text, "Calendar");

  OSERRORGETERRORINFO()->uiBusy = true;
  EXPECT_FALSE(Raise(RV_Failure).pending);
}

TEST_F(ErrorRecord, StoresEachCodesDetailsInTheirFields) {
  const OSERRORINFO& error = Raise(RV_AccessViolation, 2, 4);
  // RV_AccessViolation fills low and then high; RV_BadBrs below fills them the other way round.
  EXPECT_EQ(std::pair(+error.low, +error.high), std::pair(2, 4));
  Raise(RV_BadBrs, 1, 40);
  EXPECT_EQ(std::pair(+error.high, +error.low), std::pair(1, 40));
  Raise(RV_ReadPastEOF, "a.brv", 70000, 4);
  EXPECT_EQ(std::pair(error.number, error.number2), std::pair(70000u, 4u));
  // The detail is sign-extended from 16 bits: 0xFFFE is -2, which is stored as 0xFFFFFFFE.
  EXPECT_EQ(Raise(RV_DDEMLError, 0xFFFE).number, 0xFFFFFFFE);
  EXPECT_EQ(Raise(RV_RemoteDelete, &error).address, ToParam(&error));

  const std::string long_text(2000, 'x');
  const ExpectedError expected(RV_StructMemberMisAligned);
  Raise(RV_StructMemberMisAligned, long_text, long_text, 3);
  // Long details are cut to fit, with 255 characters in text and 39 in text2. The limit of text3
  // depends on the code: 255 or 1023 below.
  EXPECT_EQ(std::pair(strlen(error.text), strlen(error.text2)), std::pair(255ul, 39ul));
  EXPECT_EQ(strlen(Raise(RV_NetworkNetDLLError, 1, 2, "", long_text).text3), 255);
  EXPECT_EQ(strlen(Raise(RV_ODBCError, 1, 2, 3, nullptr, long_text).text3), 1023);

  // A first byte of 0xFF marks a block of 256 bytes instead of a string. A string copy would stop
  // at the zero in encoded[1] and never bring the 'z' across.
  char encoded[256] = {'\xFF'};
  encoded[255] = 'z';
  EXPECT_EQ(Raise(RV_NoFile, encoded).text[255], 'z');

  const OSERRORFORMATPROC format = [](char* text, uint16_t capacity, ArgList args) {
    wvsprintf({text, capacity}, "%s has %d", args);
  };
  EXPECT_STREQ(Raise(RV_FormattedText, format, "Ann", 3).text3, "Ann has 3");
}

TEST_F(ErrorRecord, NeverShowsAnOlderErrorsText) {
  Raise(RV_NoFile, "old.brv");
  EXPECT_STREQ(Raise(RV_ForceOSError, kDosLockViolation, "new.brv").text, "");
  Raise(RV_NoFile, "old.brv");
  EXPECT_STREQ(Raise(RV_WriteFailure).text, "");
  EXPECT_STREQ(Raise(RV_WriteFailure, static_cast<const char*>(nullptr)).text, "");
  EXPECT_STREQ(Raise(RV_WriteFailure, 12).text, "");
}

TEST_F(ErrorRecord, TurnsDosErrorsIntoTheirOwnCodes) {
  const std::pair<DosError, RV> kCases[] = {
      {kDosFileNotFound, RV_NoFile},       {kDosPathNotFound, RV_BadPath},
      {kDosAccessDenied, RV_AccessDenied}, {kDosWriteProtected, RV_WriteProtect},
      {kDosSharingViolation, RV_OSError},  {kDosNetworkAccessDenied, RV_NetworkAccessDenied}};
  for (const auto& [dos_error, code] : kCases) {
    const OSERRORINFO& error = Raise(RV_ForceOSError, dos_error, "a.brv");
    EXPECT_EQ(error.rv, code);
    EXPECT_EQ(error.dosError, dos_error);
    EXPECT_STREQ(error.text, "a.brv");
  }
  _lopen("missing", OF_READ);
  EXPECT_EQ(Raise(RV_OSError, "missing").rv, RV_NoFile);
}

TEST_F(ErrorRecord, FatalErrorEndsTheTaskUnlessItsCallbackKeepsIt) {
  const HTASK task = CreateTask();
  SwitchTask(task);
  // Returning FALSE keeps the task alive. With the registered 7 passed back, that happens for
  // every code but RV_NoFile, so RV_ListBroken and the unknown code 150 are survived and only the
  // last RV_NoFile, turned fatal below, ends the task.
  OSERRORREGISTERCALLBACK(7, [](uint16_t value, OSERRORINFO* error) -> BOOL {
    return value != 7 || error->rv == RV_NoFile;
  });
  Raise(RV_ListBroken);
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_ListBroken);

  EXPECT_EQ(OSERRORSETERRORMODE(RV_NoFile, kErrorFatal), kErrorExpected);
  {
    const ExpectedError expected(RV_NoFile);
    Raise(RV_NoFile);
    EXPECT_TRUE(expected.Take());
  }
  Raise(static_cast<RV>(150));
  EXPECT_TRUE(IsTask(task));
  Raise(RV_ForceOSError, kDosFileNotFound);
  EXPECT_FALSE(IsTask(task));
  EXPECT_EXIT(Raise(RV_AssertionFailure), ::testing::ExitedWithCode(1), "");
}

TEST_F(ErrorRecord, EightTasksHaveSlotsOfTheirOwn) {
  Raise(RV_Timeout);
  HTASK last;
  // The test's own task holds the first slot, so seven more fill all eight. Each leaves RV_Cancel
  // behind, which the next one must not see.
  for (int i = 0; i < 7; ++i) {
    SwitchTask(last = CreateTask());
    ASSERT_TRUE(DEFENCESTART());
    EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Success);
    Fail(RV_Cancel);
  }
  const HTASK ninth = CreateTask();
  SwitchTask(ninth);
  EXPECT_FALSE(DEFENCESTART());
  EXPECT_FALSE(IsTask(ninth));
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Timeout);

  // Ending a task frees its slot, and the next owner finds no trace of the old RV_Cancel.
  TerminateApp(last);
  SwitchTask(CreateTask());
  EXPECT_TRUE(DEFENCESTART());
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Success);
}

TEST_F(ErrorRecord, RecordsNothingBetweenQuitAndStart) {
  // This mode does not outlast the restart, or the last Raise would be fatal.
  OSERRORSETERRORMODE(RV_Cancel, kErrorFatal);
  DEFENCEQUIT();
  EXPECT_FALSE(Raise(RV_Cancel).pending);
  EXPECT_FALSE(OSERRORREGISTERCALLBACK(0, nullptr));
  EXPECT_TRUE(DEFENCESTART());
  EXPECT_EQ(Raise(RV_Cancel).rv, RV_Cancel);
}

TEST_F(ErrorRecord, NamesCodes) {
  EXPECT_STREQ(OSERRORGETRVERRORSTRING(RV_CriticalFault), "RV_CriticalFault");
  EXPECT_STREQ(OSERRORGETRVERRORSTRING(RV_FormattedText), "ErrorNo (71)");
  EXPECT_STREQ(OSERRORGETOSERRORSTRING(32), "Sharing violation (32)");
  EXPECT_STREQ(OSERRORGETOSERRORSTRING(99), "OSErrorNo (99)");
  EXPECT_STREQ(OSERRORGETCOMMDLGERRORSTRING(0xFFFF), "CDERR_DIALOGFAILURE");
  EXPECT_STREQ(OSERRORGETDDEMLERRORSTRING(0x4011), "DMLERR_UNFOUND_QUEUE_ID");
  EXPECT_STREQ(OSERRORGETDDEMLERRORSTRING(5), "DDEML ErrorNo 5");
}

}  // namespace
}  // namespace brevon::testing
