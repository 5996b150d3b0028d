// SOLOAGNT in its window, off-screen: the menu, the timers, the preferences and the log files,
// driven by queued input on the frozen clock.
#include "agent/solo/solo_agent.h"
#include "foundation/datetime_text.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/task.h"
#include "tests/agent/agent_test.h"
#include "tests/support/file_fault.h"
#include "tests/support/user.h"

#include <deque>

namespace brevon::testing {
namespace {

using namespace agent;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr OSDATETIME kMonday = {2027, 3, 1, 8, 0, 0, 0};

class SoloAgentTest : public AgentSiteTest {
 protected:
  SoloAgentTest() {
    FreezeAt(kMonday);
    SetMessageBoxHandler([this](const MessageBoxRequest& box) {
      boxes_.push_back(box.text);
      return kSafeAnswer;
    });
  }

  /// Runs the program in a task of its own until it ends, playing the script on the way.
  int16_t Run(HINSTANCE previous = nullptr) {
    if (!script_.empty()) user::Then([this] { Advance(); });
    const HTASK own = SwitchTask(CreateTask());
    const int16_t result = WINMAIN(ThisModule(), previous, "", SW_SHOW);
    SwitchTask(own);
    EXPECT_THAT(script_, IsEmpty()) << "The program ended before its script";
    script_.clear();
    return result;
  }

  /// Once the start has run, and not during a scan.
  static bool Between() {
    const AgentState state = TheAgent().state;
    return !TheAgent().cycle_running && state != AGENT_STARTING && state != AGENT_OPENING &&
           state != AGENT_SCANNING;
  }

  /// How a line of this moment begins.
  static std::string Stamp(const OSDATETIME& at = kMonday) {
    return DateTimeText(at, nullptr, kShortDate | kTimeWithSeconds) + "  ";
  }
  static std::string Today() { return DateTimeText(kMonday, nullptr, kShortDate); }

  /// Adds a step to the script. The program takes the steps in turn whenever it looks for input,
  /// also during a scan; each waits until `ready`, by default for a moment between scans.
  void Then(std::function<void()> action, std::function<bool()> ready = Between) {
    script_.push_back({std::move(ready), std::move(action)});
  }

  static bool InScan() { return TheAgent().cycle_running; }

  static HWND Window() { return FindWindow(kWindowClass, nullptr); }

  void Command(uint16_t id) {
    Then([id] { PostMessage(Window(), WM_COMMAND, id); });
  }

  /// Lets so many seconds pass, a second at a time, so that each timer has its turn.
  void Pass(int seconds) {
    for (int i = 0; i < seconds; ++i) Then([] { Sleep(1000); });
  }

  static std::string ListLines() {
    const HWND list = GetWindow(Window(), GW_CHILD);
    std::string lines;
    const LRESULT count = SendMessage(list, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
      char text[kTextSize] = {};
      SendMessage(list, LB_GETTEXT, i, ToParam(text));
      lines += text + std::string("\n");
    }
    return lines;
  }

  /// Notes what the list box shows at this point of the script.
  void NoteList() {
    Then([this] { shown_.push_back(ListLines()); });
  }

  /// Notes the log as it is at this point of the script.
  void NoteLog(int number = 0) {
    Then([this, number] { logged_.push_back(Log(number)); });
  }

  /// "+" for each command that the menu enables, "-" for each that it grays.
  void NoteMenu(std::initializer_list<uint16_t> commands) {
    Then([this, ids = std::vector<uint16_t>(commands)] {
      const HMENU menu = GetMenu(Window());
      SendMessage(Window(), WM_INITMENU, menu.value);
      std::string states;
      for (const uint16_t id : ids) {
        states += GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED ? '-' : '+';
      }
      shown_.push_back(states);
    });
  }

  std::string Log(int number = 0) const { return site_.Read(Format("logs/agent%d.log", number)); }

  static size_t Count(const std::string& text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  std::vector<std::string> boxes_;
  std::vector<std::string> shown_;
  std::vector<std::string> logged_;

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };

  // Queued again after each look. A step taken ends the look, so that the program goes on; a step
  // that waits lets time pass, so that the timers go on.
  void Advance() {
    constexpr int kPatience = 10'000;
    constexpr uint32_t kPause = 100;
    bool taken = false;
    if (!script_.empty() && script_.front().ready()) {
      const Step step = std::move(script_.front());
      script_.pop_front();
      looks_ = 0;
      taken = true;
      step.action();
    } else if (++looks_ > kPatience) {
      ADD_FAILURE() << "A step waited in vain; " << script_.size() << " were left\n" << ListLines();
      script_.clear();
      PostMessage(Window(), WM_CLOSE);
    }
    if (script_.empty()) return;
    user::Then([this] { Advance(); });
    if (taken) {
      PostMessage(Window(), WM_NULL);
    } else {
      Sleep(kPause);
    }
  }

  std::deque<Step> script_;
  int looks_ = 0;
};

TEST(SoloAgentTimers, LongIntervalsTickWithinSixteenBitsAndActOnAMultiple) {
  const struct {
    uint16_t seconds;
    TimerPeriod period;
  } cases[] = {{1, {1000, 1}},      {60, {60000, 1}},    {65, {65000, 1}},      {66, {33000, 2}},
               {1800, {56250, 32}}, {3600, {56250, 64}}, {65535, {63999, 1024}}};
  for (const auto& [seconds, period] : cases) EXPECT_EQ(PeriodOf(seconds), period) << seconds;
}

TEST_F(SoloAgentTest, ServesMailShowsAndLogsItAndEndsInOrder) {
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  SetAgentSetting("Password", "Kept-Secret-1");
  SetAgentSetting("OutputDetail", "4");
  NoteList();
  Then([this] { shown_.push_back(WindowText(Window())); });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);

  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_EQ(Places(), "");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1], "Brevon Agent - Agent");
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("Logging to C:\\logs\\agent0.log."),
                               HasSubstr("Message from Ann."), EndsWith("Waiting for mail.\n")));
  const std::string log = Log();
  EXPECT_THAT(log, StartsWith("-----"));
  EXPECT_THAT(log, AllOf(HasSubstr("\r\nStand-alone scheduling agent\r\n"),
                         HasSubstr(Stamp() + "Serving scheduling requests as Agent.\r\n"),
                         HasSubstr("\tThe message from Ann has been served.\r\n"),
                         Not(HasSubstr("Waiting for mail.")), Not(HasSubstr("Kept-Secret-1"))));
  EXPECT_THAT(shown_[0], Not(HasSubstr("Kept-Secret-1")));
  EXPECT_THAT(boxes_, IsEmpty());
  EXPECT_FALSE(Window());
}

TEST_F(SoloAgentTest, ASecondCopySaysSoAndEnds) {
  EXPECT_EQ(Run(ThisModule()), 0);
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("already running on this site")));
  EXPECT_THAT(site_.List("logs"), IsEmpty());
}

// The log cannot be opened where LogFilesDir points, so the reasons are shown only.
TEST_F(SoloAgentTest, AFailedStartKeepsTheWindowOpenWithItsReasons) {
  SetAgentSetting("LogFilesDir", "C:\\users\\bob.brv");
  NoteList();
  NoteMenu({ids::kStartCommand, ids::kStopCommand, ids::kPreferencesCommand});
  // Without a started engine the preferences bind the mail library for themselves.
  Command(ids::kPreferencesCommand);
  Then([this] {
    const HWND dialog = GetActiveWindow();
    shown_.push_back(WindowText(GetDlgItem(dialog, ids::kPrefsMailSystem)));
    SetDlgItemText(dialog, ids::kPrefsLogFilesDir, "C:\\logs");
    user::Press(VK_RETURN);
  });
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("Error: "), HasSubstr("bob.brv"),
                               HasSubstr("The agent could not start.")));
  EXPECT_EQ(shown_[1], "--+");
  EXPECT_EQ(shown_[2], "BREVON");
  EXPECT_THAT(shown_[3].substr(shown_[0].size()),
              AllOf(HasSubstr("the new settings are used when it is next started"),
                    Not(HasSubstr("Error"))));
  EXPECT_THAT(site_.Read("BREVON.INI"), HasSubstr("LogFilesDir=C:\\logs\n"));
  EXPECT_THAT(site_.List("logs"), IsEmpty());
}

TEST_F(SoloAgentTest, APollFrequencyOfZeroServesOnceAndStops) {
  SetAgentSetting("PollFrequency", "0");
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  Then([] { DeliverMail(kAgent, TestRequest{.to = {"Bob"}, .slot = 1}.Mail()); });
  Pass(120);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_EQ(Places(), "new");
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("The agent has stopped serving mail."),
                               EndsWith("Choose Start in the Agent menu to serve mail again.\n")));
}

TEST_F(SoloAgentTest, TheRetryTimerActsOnEveryThirtySecondTick) {
  SetAgentSetting("OutputDetail", "3");
  SetAgentSetting("StatsFrequency", "0");
  constexpr char kRetry[] = "Trying failed messages for the last time.";
  NoteLog();
  Pass(1743);  // 31 ticks of 56.25 seconds
  NoteLog();
  Pass(57);
  NoteLog();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(logged_.size(), 3u);
  EXPECT_EQ(Count(logged_[0], kRetry), 1u);
  EXPECT_EQ(Count(logged_[1], kRetry), 1u);
  EXPECT_EQ(Count(logged_[2], kRetry), 2u);
  EXPECT_EQ(Count(logged_[2], "Checking for new mail."), 1u + 1800 / 60);
}

// Ticks that come while a new-mail poll serves a message: the retry runs after it, and a second
// poll is dropped.
TEST_F(SoloAgentTest, APollThatMustWaitRunsAfterTheOneInHand) {
  SetAgentSetting("OutputDetail", "3");
  SetAgentSetting("PollFrequency", "100");
  SetAgentSetting("RetryFrequency", "65");
  Then([] { DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail()); });
  Then(
      [] {
        PostMessage(Window(), WM_TIMER, kRetryTimer);
        PostMessage(Window(), WM_TIMER, kPollTimer);
      },
      InScan);
  NoteLog();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_EQ(Count(logged_[0], "Trying failed messages for the last time."), 3u);
  EXPECT_EQ(Count(logged_[0], "Checking for new mail."), 2u);
  EXPECT_EQ(Meetings("Bob").size(), 1u);
}

// Stop is chosen while the first recipient is served: the scan ends after that message, and the
// Stop holds over the start processing that was running.
TEST_F(SoloAgentTest, AStopDuringTheStartHoldsUntilStart) {
  SetAgentSetting("OutputDetail", "3");
  Hire("Di", kAutoEverything);
  DeliverMail(kAgent, TestRequest{.to = {"Bob", "Di"}}.Mail());
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}, .slot = 1}.Mail());
  Then([] { PostMessage(Window(), WM_COMMAND, ids::kStopCommand); }, InScan);
  Pass(120);
  Then([this] { shown_.push_back(Places()); });
  NoteLog();
  Command(ids::kStartCommand);
  Then([this] { shown_.push_back(Places()); });
  Pass(120);
  NoteLog();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(shown_, ElementsAre("new", ""));
  ASSERT_EQ(logged_.size(), 2u);
  constexpr char kPoll[] = "Checking for new mail.";
  EXPECT_EQ(Count(logged_[1], kPoll) - Count(logged_[0], kPoll), 1u + 2);
  EXPECT_EQ(Meetings("Bob").size(), 2u);
  EXPECT_EQ(Meetings("Di").size(), 1u);
}

// Both are chosen while a recipient is served: the Start is not lost, and runs once the message in
// hand is done.
TEST_F(SoloAgentTest, AStartChosenDuringAScanRunsAfterIt) {
  Hire("Di", kAutoEverything);
  Hire("Ed", kAutoEverything);
  DeliverMail(kAgent, TestRequest{.to = {"Bob", "Di", "Ed"}}.Mail());
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}, .slot = 1}.Mail());
  Then(
      [] {
        PostMessage(Window(), WM_COMMAND, ids::kStopCommand);
        PostMessage(Window(), WM_COMMAND, ids::kStartCommand);
      },
      InScan);
  Then([this] { shown_.push_back(Places()); },
       [] { return Between() && TheAgent().state == AGENT_IDLE; });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(shown_, ElementsAre(""));
  EXPECT_EQ(Meetings("Bob").size(), 2u);
  EXPECT_EQ(Meetings("Ed").size(), 1u);
}

TEST_F(SoloAgentTest, AClosedWindowWaitsForTheMessageInHand) {
  Hire("Di", kAutoEverything);
  DeliverMail(kAgent, TestRequest{.to = {"Bob", "Di"}}.Mail());
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}, .slot = 1}.Mail());
  Then([] { PostMessage(Window(), WM_CLOSE); }, InScan);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_EQ(Meetings("Di").size(), 1u);
  EXPECT_EQ(Places(), "new");
  EXPECT_FALSE(Window());
}

class SoloAgentPostOffice : public SoloAgentTest {
 protected:
  SoloAgentPostOffice() {
    SetSetting("VIM", "Name", "KQPOST");
    SetSetting("VIM", "NeedsContainerPath", "1");
    SetAgentSetting("ContainerPath", "C:\\po");
    SetAgentSetting("KQDownFrequency", "30");
    SetAgentSetting("RestartFrequency", "20");
    SetAgentSetting("OutputDetail", "3");
    site_.Write("po/ready", "");
  }

  void GoDown() const { site_.Write("po/KQPODOWN", ""); }
  void ComeBack() const { site_.Remove("po/KQPODOWN"); }
};

TEST_F(SoloAgentPostOffice, ADownPostOfficeSuspendsTheSessionUntilItComesBack) {
  Then([this] {
    GoDown();
    DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  });
  Pass(90);
  NoteList();
  Then([this] { ComeBack(); });
  Pass(25);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(Count(shown_[0], "The post office is down."), 1u);
  EXPECT_THAT(shown_[0], Not(HasSubstr("Message from Ann.")));
  EXPECT_THAT(shown_[1].substr(shown_[0].size()),
              AllOf(HasSubstr("The mail session is open again."), HasSubstr("Message from Ann."),
                    EndsWith("Waiting for mail.\n")));
  EXPECT_EQ(Meetings("Bob").size(), 1u);
}

// The post-office timer ticks while a message is served: that message is finished first, and with
// no restart the timers stop with the session.
TEST_F(SoloAgentPostOffice, APostOfficeFoundDownDuringAScanSuspendsAfterTheMessage) {
  Hire("Di", kAutoEverything);
  Hire("Ed", kAutoEverything);
  SetAgentSetting("RestartFrequency", "0");
  Then([] {
    DeliverMail(kAgent, TestRequest{.to = {"Bob", "Di", "Ed"}}.Mail());
    DeliverMail(kAgent, TestRequest{.to = {"Bob"}, .slot = 1}.Mail());
  });
  Then(
      [this] {
        GoDown();
        PostMessage(Window(), WM_TIMER, kPostOfficeTimer);
      },
      InScan);
  Pass(200);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Meetings("Ed").size(), 1u);
  EXPECT_EQ(Places(), "new");
  EXPECT_EQ(Count(shown_[0], "The post office is down."), 1u);
  EXPECT_EQ(Count(shown_[0], "Checking for new mail."), 2u);
}

// With no restart the session stays closed: no timer goes on, and a poll that was put off until
// after the suspension does not run.
TEST_F(SoloAgentPostOffice, AClosedSessionIsLeftAlone) {
  SetAgentSetting("RestartFrequency", "0");
  SetAgentSetting("StatsFrequency", "10");
  Then([this] { GoDown(); });
  Pass(60);
  NoteList();
  Then([] { PostMessage(Window(), WM_AGENTPOLL, kCycleFinalRetry); });
  Pass(60);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("The post office is down."),
                               EndsWith("Closing the mail session.\n")));
  EXPECT_EQ(shown_[1], shown_[0]);
}

class SoloAgentPreferences : public SoloAgentTest {
 protected:
  /// Opens the preferences, has `change` fill in the fields, and presses OK.
  void ChangePreferences(std::function<void(HWND dialog)> change) {
    Command(ids::kPreferencesCommand);
    Then([change] {
      change(GetActiveWindow());
      user::Press(VK_RETURN);
    });
  }

  static std::function<void(HWND)> Field(uint16_t id, std::string text) {
    return [=](HWND dialog) { SetDlgItemText(dialog, id, text.c_str()); };
  }
};

TEST_F(SoloAgentPreferences, ShowTheSettingsAndWriteOnlyWhatChanged) {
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
    fields += std::to_string(SendDlgItemMessage(dialog, ids::kPrefsOutputDetail, CB_GETCURSEL));
    fields += IsWindowEnabled(GetDlgItem(dialog, ids::kPrefsAgentName)) ? "|editable" : "|follows";
    shown_.push_back(fields);
    user::Press(VK_ESCAPE);
  });
  ChangePreferences([](HWND) {});
  ChangePreferences([](HWND dialog) {
    SetDlgItemText(dialog, ids::kPrefsPollFrequency, "30");
    SetDlgItemText(dialog, ids::kPrefsRetryFrequency, "1800");
    SendDlgItemMessage(dialog, ids::kPrefsOutputDetail, CB_SETCURSEL, 2);
  });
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
    SetFileHook([](const FileOperation& operation) {
      const bool profile = operation.path.find("BREVON.INI") != std::string::npos;
      const bool writes =
          operation.kind == FileOperation::kWrite || operation.kind == FileOperation::kRename;
      return profile && writes ? kDosWriteProtected : kDosOk;
    });
    SetDlgItemText(dialog, ids::kPrefsPollFrequency, "30");
  });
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
  EXPECT_THAT(site_.Read("BREVON.INI"), Not(HasSubstr("PollFrequency")));
  EXPECT_THAT(Log(), Not(HasSubstr("PollFrequency")));
}

TEST_F(SoloAgentPreferences, ANewUserNameReopensTheSessionUnlessRestartsAreOff) {
  AddAgent("Relay");
  SetAgentSetting("OutputDetail", "3");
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
  EXPECT_THAT(shown_[0], Not(HasSubstr("The mail session is open again.")));
}

TEST_F(SoloAgentPreferences, ARestartThatFailsIsShownAndTriedAgain) {
  SetAgentSetting("RestartFrequency", "10");
  Command(ids::kStopCommand);
  ChangePreferences(Field(ids::kPrefsUserName, "Nobody"));
  NoteList();
  Then([] { SetAgentSetting("UserName", "Agent"); });
  Pass(11);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("Error: Nobody cannot log on"),
                               Not(HasSubstr("The mail session is open again."))));
  EXPECT_THAT(shown_[1].substr(shown_[0].size()),
              AllOf(HasSubstr("The mail session is open again."), EndsWith("Waiting for mail.\n")));
}

// The start could not log on; the session that a corrected name opens is closed at the end like
// any other, and its last statistics reach the log.
TEST_F(SoloAgentPreferences, ASessionOpenedAfterAFailedStartIsClosedAtTheEnd) {
  SetAgentSetting("UserName", "Nobody");
  SetAgentSetting("StatsFrequency", "0");
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  ChangePreferences(Field(ids::kPrefsUserName, kAgent));
  Then([] {}, [] { return Between() && TheAgent().state == AGENT_IDLE; });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_THAT(Log(), HasSubstr("\tNew messages: 1, with 1 recipients\r\n"));
}

class SoloAgentOutput : public SoloAgentTest {
 protected:
  /// Puts a line out while the program runs.
  void PutLater(AGENTLEVEL level, uint16_t flags, std::string text) {
    Then([=] { Put(level, flags, ids::kPlainText, text); });
  }
};

TEST_F(SoloAgentOutput, LevelsAndFlagsChooseWhereALineGoes) {
  SetAgentSetting("PollFrequency", "0");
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
  EXPECT_THAT(log, AllOf(HasSubstr("\nalways, logged\r\n"), HasSubstr("\n\tindented\r\n"),
                         HasSubstr("\n" + Stamp() + "Warning: warning, ordinary\r\n")));
}

TEST_F(SoloAgentOutput, LinesFromMailStayOneLineWithinTheirRoom) {
  DeliverMail(kAgent, {.sender = "Ann\r\n" + Stamp() + "Forged", .subject = "Hello"});
  // What a scheduling message names reaches the lines as it came.
  PutLater(kLevelAlways, kLineOrdinary, "Cy\r\n" + Stamp() + "Forged too");
  PutLater(kLevelAlways, kLineOrdinary, std::string(2000, 'x'));
  Then([this] {
    const HWND list = GetWindow(Window(), GW_CHILD);
    LRESULT longest = 0;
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
  EXPECT_EQ(log.find("\r\n", long_line) + 2 - start, kMaxLineLength);
}

TEST_F(SoloAgentOutput, AFullListLosesItsOldestLines) {
  SetAgentSetting("PollFrequency", "0");
  Then([this] {
    const HWND list = GetWindow(Window(), GW_CHILD);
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
  EXPECT_THAT(shown_, ElementsAre("32767 32758 the newest"));
}

TEST_F(SoloAgentOutput, LogFilesTakeTurnsByDay) {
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
    for (int n = 0; n < 3; ++n) site_.Write(Format("logs/agent%d.log", n), "old\r\n");
    Command(ids::kExitCommand);
    EXPECT_EQ(Run(), 1);
    const std::string log = Log(row.expected);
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
  Pass(121);
  Then([] { DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail()); });
  Pass(60);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(Log(0), Not(HasSubstr("Message from Ann.")));
  EXPECT_THAT(Log(1), AllOf(StartsWith("---"), HasSubstr("Serving scheduling requests as Agent."),
                            HasSubstr("Message from Ann.")));
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("A new day has begun"),
                               HasSubstr("Logging to C:\\logs\\agent1.log.")));
  EXPECT_THAT(
      site_.Read("BREVON.INI"),
      HasSubstr("LogFileDate=" + DateTimeText({2027, 3, 2, 0, 0, 0, 0}, nullptr, kShortDate)));
}

TEST_F(SoloAgentOutput, AFailedWriteIsShownAndTheNextLineTriesAgain) {
  SetAgentSetting("PollFrequency", "0");
  std::optional<FileFault> fault;
  Then([&] { fault.emplace(1, FileFault::kFailOnce, kDosDiskFull); });
  PutLater(kLevelAlways, kLineOrdinary, "lost");
  PutLater(kLevelAlways, kLineOrdinary, "kept");
  Then([&] { fault.reset(); });
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  const std::string log = Log();
  EXPECT_THAT(log, AllOf(Not(HasSubstr("lost")), HasSubstr("kept"), Not(HasSubstr("Error"))));
  EXPECT_THAT(shown_[0], HasSubstr("Error: "));
}

TEST_F(SoloAgentOutput, OnlyTheFirstFailedCommitIsTold) {
  SetAgentSetting("PollFrequency", "0");
  Then([] {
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
  EXPECT_EQ(Count(shown_[0], kNotSaved), 1u);
  EXPECT_EQ(Count(shown_[0], "Error: "), 2u);
  const std::string log = Log();
  EXPECT_THAT(log, AllOf(HasSubstr("first"), HasSubstr("second"), HasSubstr(kNotSaved)));
  EXPECT_EQ(Count(log, "Error: "), 1u);
}

}  // namespace
}  // namespace brevon::testing
