// SOLOAGNT's settings and output: the preferences dialog, where lines go, and the log files.
#include <fstream>

#include "tests/agent/solo_test.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using namespace agent;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Shared steps for working the preferences dialog. The steps are only queued here and run, in the
// order they were queued, when a test calls Run(), so a test sets up its whole script first and
// checks shown_ and logged_ afterwards.
class SoloAgentPreferences : public SoloAgentTest {
 protected:
  /// Opens the preferences, has `change` fill in the fields, and presses OK.
  void ChangePreferences(std::function<void(HWND dialog)> change) {
    Command(ids::kPreferencesCommand);
    // The step runs long after this call has returned, so `change` is captured by value; a
    // reference would dangle. The dialog is found as the active window because the command queued
    // just before has opened it.
    Then([change] {
      change(GetActiveWindow());
      user::Press(VK_RETURN);
    });
  }

  // Makes a filler for ChangePreferences that sets a single field. The id and the text are copied
  // into the closure, since the caller's arguments are gone by the time the dialog opens.
  static std::function<void(HWND)> Field(uint16_t id, std::string text) {
    return [=](HWND dialog) { SetDlgItemText(dialog, id, text.c_str()); };
  }
};

TEST_F(SoloAgentPreferences, ShowTheSettingsAndWriteOnlyWhatChanged) {
  // A value other than the default, so that the dialog must show 90 and the later return to the
  // default has something to remove from the profile.
  SetAgentSetting("RetryFrequency", "90");
  Command(ids::kStopCommand);
  Command(ids::kPreferencesCommand);
  Then([this] {
    const HWND dialog = GetActiveWindow();
    std::string fields;
    for (uint16_t id :
         {ids::kPrefsMailSystem, ids::kPrefsUserName, ids::kPrefsAgentName, ids::kPrefsMaxLogFiles,
          ids::kPrefsPollFrequency, ids::kPrefsRetryFrequency}) {
      fields += WindowText(GetDlgItem(dialog, id)) + "|";
    }
    // The list box part of the combo counts from 0 while the setting counts from 1: index 1 here
    // is detail 2, and choosing index 2 further down writes OutputDetail=3.
    fields += std::to_string(SendDlgItemMessage(dialog, ids::kPrefsOutputDetail, CB_GETCURSEL));
    // The agent name cannot be edited in this setup, which the expected text records as "follows".
    fields += IsWindowEnabled(GetDlgItem(dialog, ids::kPrefsAgentName)) ? "|editable" : "|follows";
    shown_.push_back(fields);
    user::Press(VK_ESCAPE);
  });
  // OK with no field touched has to leave the log line "No setting was changed."
  ChangePreferences([](HWND) {});
  ChangePreferences([](HWND dialog) {
    SetDlgItemText(dialog, ids::kPrefsPollFrequency, "30");
    // 1800 is the default, so the entry of 90 is taken out of the profile instead of being
    // overwritten. That is why the profile is later checked for having no RetryFrequency at all.
    SetDlgItemText(dialog, ids::kPrefsRetryFrequency, "1800");
    SendDlgItemMessage(dialog, ids::kPrefsOutputDetail, CB_SETCURSEL, 2);
  });
  // The log is noted before Exit is chosen. Read after the end it could also hold the lines of the
  // shutdown, and the check that these changes did not close the mail session would prove nothing.
  NoteLog();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);

  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], "BREVON|Agent|Agent|2|60|90|1|follows");
  const std::string profile = site_.Read("BREVON.INI");
  EXPECT_THAT(profile, AllOf(HasSubstr("PollFrequency=30"), HasSubstr("OutputDetail=3"),
                             Not(HasSubstr("RetryFrequency"))));
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_THAT(logged_[0],
              AllOf(HasSubstr("No setting was changed."), HasSubstr("PollFrequency is now 30."),
                    HasSubstr("RetryFrequency is back to its default."),
                    Not(HasSubstr("Closing the mail session."))));
}

// The profile cannot be written: the dialog says why and stays open, and nothing is taken.
TEST_F(SoloAgentPreferences, AFailedWriteKeepsTheDialogOpen) {
  Command(ids::kStopCommand);
  ChangePreferences([](HWND dialog) {
    // The hook goes in from inside the open dialog, just before OK is pressed. It fails writes and
    // renames of BREVON.INI alone; reads of it and work on other files get kDosOk, so only the
    // saving of the settings is hit.
    SetFileHook([](const FileOperation& operation) {
      const bool profile = operation.path.find("BREVON.INI") != std::string::npos;
      const bool writes =
          operation.kind == FileOperation::kWrite || operation.kind == FileOperation::kRename;
      return profile && writes ? kDosWriteProtected : kDosOk;
    });
    SetDlgItemText(dialog, ids::kPrefsPollFrequency, "30");
  });
  // The fault is lifted first, then the active title is noted: "Agent Preferences" shows that the
  // failed OK did not close the dialog. Escape then leaves it, and the next step finds the main
  // window active.
  Then([this] {
    SetFileHook(nullptr);
    shown_.push_back(WindowText(GetActiveWindow()));
    user::Press(VK_ESCAPE);
  });
  Then([this] { shown_.push_back(WindowText(GetActiveWindow())); });
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[0], "Agent Preferences");
  EXPECT_EQ(shown_[1], "Brevon Agent - Agent");
  EXPECT_THAT(shown_[2], AllOf(HasSubstr("Error: "), HasSubstr("BREVON.INI")));
  // Neither the profile nor the log may mention the setting, as the new value was never taken.
  EXPECT_THAT(site_.Read("BREVON.INI"), Not(HasSubstr("PollFrequency")));
  EXPECT_THAT(Log(), Not(HasSubstr("PollFrequency")));
}

// The two rows build on each other: the first changes the name from Agent to Relay, the second
// from Relay back to Agent. Each is therefore a real change, and Relay must exist beforehand to be
// able to log on.
TEST_F(SoloAgentPreferences, ANewUserNameReopensTheSessionUnlessRestartsAreOff) {
  AddAgent("Relay");
  SetAgentSetting("OutputDetail", "3");
  // `after` is how the window's text must end, and `menu` has one mark for each command in the
  // order given to NoteMenu. The rows differ in the second mark, Stop, which is "+" only where the
  // session was opened again.
  const struct {
    const char* restart_frequency;
    const char* user_name;
    const char* after;
    const char* menu;
  } cases[] = {
      {nullptr, "Relay", "Waiting for mail.\n", "-+-++"},
      {"0", "Agent", "Closing the mail session.\n", "---++"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.user_name);
    SetAgentSetting("RestartFrequency", row.restart_frequency);
    // The fixture's notes outlive a run, so they are emptied for shown_[0] and shown_[1] to belong
    // to this row.
    shown_.clear();
    Command(ids::kStopCommand);
    ChangePreferences(Field(ids::kPrefsUserName, row.user_name));
    NoteList();
    NoteMenu({ids::kStartCommand, ids::kStopCommand, ids::kPreferencesCommand,
              ids::kStatisticsCommand, ids::kExitCommand});
    Command(ids::kExitCommand);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_THAT(shown_[0], AllOf(HasSubstr(Format("UserName is now %s.", row.user_name)),
                                 HasSubstr("The settings have changed."), EndsWith(row.after)));
    EXPECT_EQ(shown_[1], row.menu);
  }
  // shown_ still holds the notes of the last row, the one with restarts turned off.
  EXPECT_THAT(shown_[0], Not(HasSubstr("The mail session is open again.")));
}

TEST_F(SoloAgentPreferences, ARestartThatFailsIsShownAndTriedAgain) {
  SetAgentSetting("RestartFrequency", "10");
  Command(ids::kStopCommand);
  ChangePreferences(Field(ids::kPrefsUserName, "Nobody"));
  NoteList();
  // The name is put right in the profile itself, behind the program's back, so the next try
  // succeeds only if it reads the setting again.
  Then([] { SetAgentSetting("UserName", "Agent"); });
  // One second more than the RestartFrequency of 10, enough for one more try to come due.
  Pass(11);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("Error: Nobody cannot log on"),
                               Not(HasSubstr("The mail session is open again."))));
  // The second note repeats all that the first one held, so its length is cut off and only the
  // lines added by the new try are checked.
  EXPECT_THAT(shown_[1].substr(shown_[0].size()),
              AllOf(HasSubstr("The mail session is open again."), EndsWith("Waiting for mail.\n")));
}

// The start could not log on; the session that a corrected name opens is closed at the end like
// any other, and its last statistics reach the log. Until that session has claimed the mailbox, the
// log waits, and it then begins with the start that failed.
TEST_F(SoloAgentPreferences, ASessionOpenedAfterAFailedStartIsClosedAtTheEnd) {
  SetAgentSetting("UserName", "Nobody");
  SetAgentSetting("StatsFrequency", "0");
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  // These two steps look at the profile and the log directory while the name is still wrong. At
  // that point there must be no LogFile entry and no log file; "{}" is how an empty list prints.
  Then([this] { logged_.push_back(site_.Read("BREVON.INI")); });
  Then([this] { logged_.push_back(::testing::PrintToString(site_.List("logs"))); });
  ChangePreferences(Field(ids::kPrefsUserName, kAgent));
  // This step does nothing but wait for the agent to be idle. Exit must come after the delivered
  // request has been handled, or Bob's meeting and the count of one message could be missing.
  Then([] {}, [] { return Between() && TheAgent().state == AGENT_IDLE; });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Meetings("Bob").size(), 1u);
  ASSERT_EQ(logged_.size(), 2u);
  EXPECT_THAT(logged_[0], Not(HasSubstr("LogFile")));
  EXPECT_EQ(logged_[1], "{}");
  const std::string log = Log();
  EXPECT_THAT(log, StartsWith("-----"));
  // The failed logon happened before there was a log file, yet it stands ahead of the serving
  // line: lines held back are written in their original order.
  EXPECT_LT(log.find("Error: Nobody cannot log on"), log.find("Serving scheduling requests"));
  EXPECT_THAT(log, HasSubstr("\tNew messages: 1, with 1 recipients\r\n"));
}

class SoloAgentOutput : public SoloAgentTest {
 protected:
  /// Puts a line out while the program runs.
  void PutLater(AGENTLEVEL level, uint16_t flags, std::string text) {
    // The text is copied into the step, because the caller's string no longer exists when the step
    // runs.
    Then([=] { Put(level, flags, ids::kPlainText, text); });
  }
};

TEST_F(SoloAgentOutput, LevelsAndFlagsChooseWhereALineGoes) {
  SetAgentSetting("PollFrequency", "0");
  // At the default detail an ordinary progress line goes nowhere, and forcing it brings it to the
  // window but not to the log. kLineLogged and kLineShown each choose one place, while an ordinary
  // warning reaches both.
  const struct {
    AGENTLEVEL level;
    uint16_t flags;
    const char* text;
    bool shown;
    bool logged;
  } cases[] = {
      {kLevelProgress, kLineOrdinary, "progress, ordinary", false, false},
      {kLevelProgress, kLineOrdinary | kLineForced, "progress, forced", true, false},
      {kLevelAlways, kLineLogged, "always, logged", false, true},
      {kLevelAlways, kLineShown, "always, shown", true, false},
      {kLevelWarning, kLineOrdinary, "warning, ordinary", true, true},
  };
  for (const auto& row : cases) PutLater(row.level, row.flags, row.text);
  // The indent is seen on the line put after it, which is expected in the log with a leading tab.
  Then([] { Put(kLevelIndent, 0, 0); });
  PutLater(kLevelAlways, kLineOrdinary, "indented");
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);

  const std::string log = Log();
  for (const auto& row : cases) {
    EXPECT_EQ(shown_[0].find(row.text) != std::string::npos, row.shown) << row.text;
    EXPECT_EQ(log.find(row.text) != std::string::npos, row.logged) << row.text;
  }
  // The leading line break in each pattern pins the text to the start of a line: the plain line
  // has nothing before it, while the warning carries a stamp and its label.
  EXPECT_THAT(log, AllOf(HasSubstr("\nalways, logged\r\n"), HasSubstr("\n\tindented\r\n"),
                         HasSubstr("\n" + Stamp() + "Warning: warning, ordinary\r\n")));
}

TEST_F(SoloAgentOutput, LinesFromMailStayOneLineWithinTheirRoom) {
  // The sender's name tries to start a log line of its own with a genuine-looking stamp. The
  // carriage return and the line feed must each become a blank, so "Ann\r\n" arrives as "Ann" and
  // two blanks.
  DeliverMail(kAgent, {.sender = "Ann\r\n" + Stamp() + "Forged", .subject = "Hello"});
  // What a scheduling message names reaches the lines as it came.
  PutLater(kLevelAlways, kLineOrdinary, "Cy\r\n" + Stamp() + "Forged too");
  // Longer than a line may be, to show where the window and the log cut it.
  PutLater(kLevelAlways, kLineOrdinary, std::string(2000, 'x'));
  Then([this] {
    const HWND list = GetWindow(Window(), GW_CHILD);
    LRESULT longest = 0;
    // Counts down from the last item to 0. LRESULT is signed, so an empty list ends the loop at
    // once.
    for (LRESULT i = SendMessage(list, LB_GETCOUNT); i-- > 0;) {
      longest = std::max(longest, SendMessage(list, LB_GETTEXTLEN, i));
    }
    shown_.push_back(std::to_string(longest));
  });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(shown_, ElementsAre(std::to_string(kMaxLineLength)));
  const std::string log = Log();
  EXPECT_THAT(log, AllOf(HasSubstr("Ann  " + Stamp() + "Forged"), HasSubstr("Cy  " + Stamp()),
                         Not(HasSubstr("\n" + Stamp() + "Forged"))));
  const size_t long_line = log.find("xxx");
  ASSERT_NE(long_line, std::string::npos);
  const size_t start = log.rfind('\n', long_line) + 1;
  // From the first character of the line to just past its "\r\n". The line end counts towards
  // kMaxLineLength here, which leaves the text in the log two characters shorter than that.
  EXPECT_EQ(log.find("\r\n", long_line) + 2 - start, kMaxLineLength);
}

TEST_F(SoloAgentOutput, AFullListLosesItsOldestLines) {
  SetAgentSetting("PollFrequency", "0");
  Then([this] {
    const HWND list = GetWindow(Window(), GW_CHILD);
    // Fills the list box until it refuses another string with a negative result, which happens at
    // 32767 items.
    while (SendMessage(list, LB_ADDSTRING, 0, ToParam("filler")) >= 0) {
    }
    const LRESULT full = SendMessage(list, LB_GETCOUNT);
    Put(kLevelAlways, kLineShown, ids::kPlainText, "the newest");
    char last[kTextSize] = {};
    const LRESULT count = SendMessage(list, LB_GETCOUNT);
    SendMessage(list, LB_GETTEXT, count - 1, ToParam(last));
    shown_.push_back(Format("%d %d %s", static_cast<int>(full), static_cast<int>(count), last));
  });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  // Ten old lines go to make room for one new one: 32767 - 10 + 1 = 32758. The new line must be
  // the last.
  EXPECT_THAT(shown_, ElementsAre("32767 32758 the newest"));
}

TEST_F(SoloAgentOutput, LogFilesTakeTurnsByDay) {
  // With three files, number 2 from an earlier day moves on to (2 + 1) % 3 = 0, and that file is
  // emptied. With the default of two files, number 5 of today becomes 5 % 2 = 1 and is appended
  // to.
  const struct {
    const char* max_files;
    const char* number;
    std::string date;
    int expected;
    bool emptied;
  } cases[] = {
      {"3", "2", "28/2/27", 0, true},     // an earlier day moves on, round to the first
      {"3", "1", Today(), 1, false},      // the same day appends
      {nullptr, "5", Today(), 1, false},  // a number from more files counts within fewer
      {nullptr, nullptr, "", 0, false},   // the first run
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.expected);
    SetAgentSetting("MaxLogFiles", row.max_files);
    SetAgentSetting("LogFileNo", row.number);
    SetAgentSetting("LogFileDate", row.date.empty() ? nullptr : row.date.c_str());
    // Every candidate file starts with old text, so the check can tell a file that was emptied
    // from one that was appended to, whichever number is chosen.
    for (int n = 0; n < 3; ++n) site_.Write(Format("logs/agent%d.log", n), "old\r\n");
    Command(ids::kExitCommand);
    EXPECT_EQ(Run(), 1);
    const std::string log = Log(row.expected);
    // Appending leaves the old line, then an empty line, then the rule that opens the header.
    EXPECT_EQ(log.starts_with("old\r\n\r\n---"), !row.emptied) << log;
    EXPECT_THAT(log, HasSubstr("Stand-alone scheduling agent"));
    EXPECT_THAT(site_.Read("BREVON.INI"), AllOf(HasSubstr(Format("LogFileNo=%d", row.expected)),
                                                HasSubstr("LogFileDate=" + Today())));
  }
}

TEST_F(SoloAgentOutput, WithoutLogFilesTheHeaderStillReachesTheWindow) {
  SetAgentSetting("MaxLogFiles", "0");
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(site_.List("logs"), IsEmpty());
  EXPECT_THAT(shown_[0],
              AllOf(StartsWith("Stand-alone scheduling agent\n"), Not(HasSubstr("Logging to"))));
}

TEST_F(SoloAgentOutput, ANewDayGoesOnInTheNextFile) {
  FreezeAt({2027, 3, 1, 23, 59, 0, 0});
  SetAgentSetting("OutputDetail", "3");
  // From 23:59:00 on 1 March, 121 seconds lead to 00:01:01 on 2 March, so the message below is
  // delivered on the new day.
  Pass(121);
  Then([] { DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail()); });
  // A whole default PollFrequency of 60 seconds, so that the agent looks for mail once more and
  // finds the message.
  Pass(60);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(Log(0), Not(HasSubstr("Message from Ann.")));
  EXPECT_THAT(Log(1), AllOf(StartsWith("---"), HasSubstr("Serving scheduling requests as Agent."),
                            HasSubstr("Message from Ann.")));
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("A new day has begun"),
                               HasSubstr("Logging to " + site_.Path("logs/agent1.log") + ".")));
  EXPECT_THAT(
      site_.Read("BREVON.INI"),
      HasSubstr("LogFileDate=" + DateTimeText({2027, 3, 2, 0, 0, 0, 0}, nullptr, kShortDate)));
}

// Another agent that logs to the same directory may write to the same file meanwhile.
TEST_F(SoloAgentOutput, LinesGoAtTheEndOfALogThatAnotherProgramWritesToo) {
  SetAgentSetting("PollFrequency", "0");
  // The stream is a temporary that is closed at the end of the statement, so its line is in the
  // file before the next step puts "after".
  Then([this] { std::ofstream(site_.Path("logs/agent0.log"), std::ios::app) << "beside\r\n"; });
  PutLater(kLevelAlways, kLineLogged, "after");
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(Log(), HasSubstr("\nbeside\r\nafter\r\n"));
}

// Two writers at once: each line goes at the end as it is at that moment, never over another's.
TEST_F(SoloAgentOutput, LinesOfAnotherWriterAtTheSameTimeAreAllKept) {
  constexpr int kLines = 2000;
  SetAgentSetting("PollFrequency", "0");
  Then([] {
    // The second writer is a process of its own, and what this function returns is the status that
    // Wait() gives below.
    Child beside([] {
      // Sharing is denied to nobody because the agent uses the same file meanwhile, and append
      // mode puts each write at the current end of the file.
      const UniqueFile log(
          _lopen("C:\\logs\\agent0.log", OF_WRITE | OF_SHARE_DENY_NONE | OF_APPEND));
      for (int line = 0; line < kLines; ++line) {
        const std::string text = "beside " + std::to_string(line) + "\r\n";
        // The line and its ending go out in a single write, so that the agent's lines cannot fall
        // between them. A short write ends the child with 1 and fails the test.
        if (_lwrite(log.get(), text.data(), text.size()) != static_cast<int32_t>(text.size())) {
          return 1;
        }
      }
      return 0;
    });
    for (int line = 0; line < kLines; ++line) {
      Put(kLevelAlways, kLineLogged, ids::kPlainText, "agent " + std::to_string(line));
    }
    // Waited for inside the step, so both writers have finished before Exit is handled.
    EXPECT_EQ(beside.Wait(), 0);
  });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  const std::string log = Log();
  for (const char* writer : {"beside ", "agent "}) {
    for (int line = 0; line < kLines; ++line) {
      // With the line breaks on both sides only a whole line matches: "beside 1" is not found in
      // "beside 10", nor in a line that was partly overwritten.
      const std::string text = "\n" + (writer + std::to_string(line)) + "\r\n";
      ASSERT_THAT(log, HasSubstr(text));
    }
  }
}

TEST_F(SoloAgentOutput, AFailedWriteIsShownAndTheNextLineTriesAgain) {
  SetAgentSetting("PollFrequency", "0");
  std::optional<FileFault> fault;
  // The fault is set up in a step, after the start has written its own lines, so the failure falls
  // on "lost". The reference to `fault` stays valid because Run() returns before the variable goes
  // out of scope.
  Then([&] { fault.emplace(1, FileFault::kFailOnce, kDosDiskFull); });
  PutLater(kLevelAlways, kLineOrdinary, "lost");
  PutLater(kLevelAlways, kLineOrdinary, "kept");
  Then([&] { fault.reset(); });
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  const std::string log = Log();
  // The error itself appears in the window only, and the single failure does not keep "kept" out
  // of the log.
  EXPECT_THAT(log, AllOf(Not(HasSubstr("lost")), HasSubstr("kept"), Not(HasSubstr("Error"))));
  EXPECT_THAT(shown_[0], HasSubstr("Error: "));
}

TEST_F(SoloAgentOutput, OnlyTheFirstFailedCommitIsTold) {
  SetAgentSetting("PollFrequency", "0");
  Then([] {
    // Only the commit of the log to the disk fails, and it does so each time; the writes before it
    // succeed, which is why both lines are still found in the file.
    SetFileHook([](const FileOperation& operation) {
      const bool log = operation.path.ends_with("agent0.log");
      return log && operation.kind == FileOperation::kSync ? kDosGeneralFailure : kDosOk;
    });
  });
  PutLater(kLevelAlways, kLineOrdinary, "first");
  PutLater(kLevelAlways, kLineOrdinary, "second");
  Then([] { SetFileHook(nullptr); });
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  constexpr char kNotSaved[] = "The log file could not be saved to the disk";
  // Two commits failed but the notice came once. The window has two errors in all and the log just
  // one, so one of the two was shown without being logged.
  EXPECT_EQ(Count(shown_[0], kNotSaved), 1u);
  EXPECT_EQ(Count(shown_[0], "Error: "), 2u);
  const std::string log = Log();
  EXPECT_THAT(log, AllOf(HasSubstr("first"), HasSubstr("second"), HasSubstr(kNotSaved)));
  EXPECT_EQ(Count(log, "Error: "), 1u);
}

}  // namespace
}  // namespace brevon::testing
