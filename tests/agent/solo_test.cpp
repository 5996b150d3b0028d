// SOLOAGNT at work: the menu, the timers, the polls that wait for each other and the post office.
#include "tests/agent/solo_test.h"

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

// A tick must fit in 65535 ms, so each longer interval here is split into a power of two of equal
// ticks. 66 s is 66000 ms and becomes 2 x 33000, while 1800 s becomes 32 x 56250. For 65535 s the
// division by 1024 rounds down to 63999 ms, which makes the whole interval 24 ms short.
TEST(SoloAgentTimers, LongIntervalsTickWithinSixteenBitsAndActOnAMultiple) {
  const struct {
    uint16_t seconds;
    TimerPeriod period;
  } cases[] = {{1, {1000, 1}},      {60, {60000, 1}},    {65, {65000, 1}},      {66, {33000, 2}},
               {1800, {56250, 32}}, {3600, {56250, 64}}, {65535, {63999, 1024}}};
  for (const auto& [seconds, period] : cases) EXPECT_EQ(PeriodOf(seconds), period) << seconds;
}

TEST_F(SoloAgentTest, ServesMailShowsAndLogsItAndEndsInOrder) {
  // The mail lies there before the program runs, so the start processing serves it and no timer is
  // needed.
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  SetAgentSetting("Password", "Kept-Secret-1");
  SetAgentSetting("OutputDetail", "4");
  NoteList();
  // This step runs after the one of NoteList, so the list is shown_[0] and the title shown_[1].
  Then([this] { shown_.push_back(WindowText(Window())); });
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);

  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_EQ(Places(), "");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1], "Brevon Agent - Agent");
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("Logging to " + site_.Path("logs/agent0.log") + "."),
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
  // A previous instance that is not null makes WINMAIN return 0 after one message box. The script
  // is empty, because no window comes up that could take its steps.
  EXPECT_EQ(Run(ThisModule()), 0);
  EXPECT_THAT(boxes_, ElementsAre(HasSubstr("SOLOAGNT already runs this agent on this site.")));
  EXPECT_THAT(site_.List("logs"), IsEmpty());
}

// The log cannot be opened where LogFilesDir points, so the reasons are shown only.
TEST_F(SoloAgentTest, AFailedStartKeepsTheWindowOpenWithItsReasons) {
  // The path names a user's file and not a directory, so no log can be created below it.
  SetAgentSetting("LogFilesDir", "C:\\users\\bob.brv");
  NoteList();
  NoteMenu({ids::kStartCommand, ids::kStopCommand, ids::kPreferencesCommand});
  // Without a started engine the preferences bind the mail library for themselves.
  Command(ids::kPreferencesCommand);
  // The dialog runs while the script goes on, so this step finds it as the active window. Return
  // then closes it and stores the new directory.
  Then([this] {
    const HWND dialog = GetActiveWindow();
    shown_.push_back(WindowText(GetDlgItem(dialog, ids::kPrefsMailSystem)));
    SetDlgItemText(dialog, ids::kPrefsLogFilesDir, "C:\\logs");
    user::Press(VK_RETURN);
  });
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  // The steps note in turn the list, the menu states, the mail system in the dialog and the list
  // again.
  ASSERT_EQ(shown_.size(), 4u);
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("Error: "), HasSubstr("bob.brv"),
                               HasSubstr("The agent could not start.")));
  EXPECT_EQ(shown_[1], "--+");
  EXPECT_EQ(shown_[2], "BREVON");
  // Cutting off the length of the first note leaves just the lines added since, so the error of
  // the failed start does not count here.
  EXPECT_THAT(shown_[3].substr(shown_[0].size()),
              AllOf(HasSubstr("the new settings are used when it is next started"),
                    Not(HasSubstr("Error"))));
  EXPECT_THAT(site_.Read("BREVON.INI"), HasSubstr("LogFilesDir=C:\\logs\n"));
  EXPECT_THAT(site_.List("logs"), IsEmpty());
}

TEST_F(SoloAgentTest, APollFrequencyOfZeroServesOnceAndStops) {
  SetAgentSetting("PollFrequency", "0");
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  // This second request arrives after the start has served the first. With no poll timer it must
  // still be "new" after two minutes.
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
  // 1743 + 57 = 1800 seconds, so the 32nd tick falls due at the very end of this wait and the
  // second retry appears just in the last note.
  Pass(57);
  NoteLog();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(logged_.size(), 3u);
  EXPECT_EQ(Count(logged_[0], kRetry), 1u);
  EXPECT_EQ(Count(logged_[1], kRetry), 1u);
  EXPECT_EQ(Count(logged_[2], kRetry), 2u);
  // One check belongs to the start and 1800 / 60 = 30 to the poll timer, 31 together.
  EXPECT_EQ(Count(logged_[2], "Checking for new mail."), 1u + 1800 / 60);
}

// Ticks that come while a new-mail poll serves a message: the retry runs after it, and a second
// poll is dropped.
TEST_F(SoloAgentTest, APollThatMustWaitRunsAfterTheOneInHand) {
  SetAgentSetting("OutputDetail", "3");
  SetAgentSetting("PollFrequency", "100");
  // 65 seconds is the longest interval in the PeriodOf table above that still has a multiple of 1.
  // The single tick posted below is therefore enough to ask for a retry.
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
  // The three retries are the one of the start, the one at 65 seconds and the posted one. The two
  // checks are the one of the start and the poll at 100 seconds that finds the mail.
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
  // The command is posted and not sent, so the program meets it when it next looks for input,
  // which it also does during a scan.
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
  // The difference covers just the time since Start was chosen: one check at once and two in the
  // 120 seconds after it. A timer that had kept running while stopped would show up in the first
  // log instead.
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
  // No exit command follows, so closing the window must end the program by itself. The second
  // message stays "new" for the next run.
  Then([] { PostMessage(Window(), WM_CLOSE); }, InScan);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_EQ(Meetings("Di").size(), 1u);
  EXPECT_EQ(Places(), "new");
  EXPECT_FALSE(Window());
}

// Adds a post office that can go down and come back. The existence of one flag file in the
// container directory is the switch, and its contents do not matter. The down check runs every 30
// seconds and a closed session is tried again every 20, unless a test sets the restart to 0 before
// Run.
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
  // The check at 30 seconds suspends the session before the poll at 60 could serve the message.
  // The restarts tried afterwards must not repeat the line about the post office, so its count
  // stays 1.
  Pass(90);
  NoteList();
  Then([this] { ComeBack(); });
  // 25 seconds are longer than the restart interval of 20, so at least one attempt falls after the
  // return.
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
        // The posted tick stands in for the 30-second timer, so that the check is sure to come in
        // the middle of the message.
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
  // The two checks are the one of the start and the poll that found the mail. 200 more seconds
  // would have room for three polls if the timer still ran.
  EXPECT_EQ(Count(shown_[0], "Checking for new mail."), 2u);
}

// With no restart the session stays closed: no timer goes on, and a poll that was put off until
// after the suspension does not run.
TEST_F(SoloAgentPostOffice, AClosedSessionIsLeftAlone) {
  SetAgentSetting("RestartFrequency", "0");
  // Statistics every 10 seconds would soon add lines to the list, so a timer left running cannot
  // go unnoticed.
  SetAgentSetting("StatsFrequency", "10");
  Then([this] { GoDown(); });
  Pass(60);
  NoteList();
  // Posts the put-off poll directly, as if it had been waiting when the session closed.
  Then([] { PostMessage(Window(), WM_AGENTPOLL, kCycleFinalRetry); });
  Pass(60);
  NoteList();
  Command(ids::kExitCommand);
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_THAT(shown_[0], AllOf(HasSubstr("The post office is down."),
                               EndsWith("Closing the mail session.\n")));
  // Equal lists show that neither the posted poll nor a timer wrote a line in the second minute.
  EXPECT_EQ(shown_[1], shown_[0]);
}

}  // namespace
}  // namespace brevon::testing
