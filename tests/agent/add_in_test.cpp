// BRVAGNT itself, run on a site.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "portdb/repair.h"
#include "tests/agent/agent_test.h"
#include "tests/support/process.h"
#include "tests/support/trees.h"

namespace brevon::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Runs the real program as a child process and judges it by its exit status, its log and what it
// leaves in the site. RunOnce waits for a single pass to end; Launch leaves the program running,
// and Logs then waits for a line that shows how far it has come.
class AddIn : public AgentSiteTest {
 protected:
  /// Returns the log.
  std::string RunOnce() const {
    // A bad status is recorded as a failure but does not end the test, and the output is still
    // returned.
    const ProgramResult result = RunToEnd({program_, "--once"});
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }

  Child Launch() const {
    // Emptied first, so that Logs cannot find a line from an earlier launch in the same test.
    site_.Write(kLog, "");
    return Child::Program({program_}, site_.Path(kLog));
  }

  /// Waits, for a minute at most, until the launched program has logged `text`.
  bool Logs(std::string_view text) const {
    // The steady clock is not moved by changes to the system's time.
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (site_.Read(kLog).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The short pause matters to the test with kills, which measures its delay from the moment a
      // line is seen here.
      std::this_thread::sleep_for(200us);
    }
    return true;
  }

  static constexpr char kLog[] = "logs/agent.log";
  const std::string program_ = BuildPath("bin/BRVAGNT");
};

TEST_F(AddIn, FailsToStartWithAReasonAndAStatus) {
  ProgramResult result = RunToEnd({program_, "--twice"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(
      result.output,
      StartsWith("Brevon Agent: The options are --once, which ends the task after its first "
                 "processing, and --help"));
  // Copied into a string, since setenv may invalidate the pointer that getenv returned.
  const std::string site = std::getenv("BREVON_HOME");
  setenv("BREVON_HOME", (site + "/nowhere").c_str(), true);
  result = RunToEnd({program_});
  // Put back before the checks, so that the rest of the test has its site again. The child took
  // its environment when it was started.
  setenv("BREVON_HOME", site.c_str(), true);
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output, StartsWith("Brevon Agent: There is no site in "));

  // A profile that cannot be read is the reason, and not the keys that it seems to lack.
  const std::string profile = site_.Path("BREVON.INI");
  const std::string aside = profile + ".aside";
  // A directory in the profile's place cannot be read as a file, not even by root, whom permission
  // bits would not stop.
  ASSERT_EQ(rename(profile.c_str(), aside.c_str()), 0);
  ASSERT_EQ(mkdir(profile.c_str(), 0700), 0);
  result = RunToEnd({program_, "--once"});
  // Both steps undo the setup before the result is judged, because the part below needs the real
  // profile.
  ASSERT_EQ(rmdir(profile.c_str()), 0);
  ASSERT_EQ(rename(aside.c_str(), profile.c_str()), 0);
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output, AllOf(HasSubstr("Error: Access to the file BREVON.INI was denied."),
                                   Not(HasSubstr("must be set"))));

  // The profile holds the name in a single-byte code, where \xEB is one letter; the log is
  // expected in UTF-8, where the same letter takes the two bytes C3 AB.
  SetAgentSetting("UserName", "Zo\xEB");
  result = RunToEnd({program_, "--once"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output, HasSubstr(" Brevon Agent: Error: Zo\xC3\xAB cannot log on"));
}

TEST_F(AddIn, ExplainsItselfAndEnds) {
  for (const char* option : {"--help", "-h"}) {
    const ProgramResult result = RunToEnd({program_, option});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.output,
                AllOf(StartsWith("Usage: BRVAGNT [--once]\n"), HasSubstr("BREVON_HOME")));
  }
  // Asking for help must not leave a log file behind.
  EXPECT_THAT(site_.List("logs"), IsEmpty());
}

TEST_F(AddIn, PollsRetriesAndReportsUntilItIsStopped) {
  // The shortest interval above 0, so that polls, retries and statistics all come up while Logs is
  // waiting.
  for (const char* key : {"PollFrequency", "RetryFrequency", "StatsFrequency"}) {
    SetAgentSetting(key, "1");
  }
  SetAgentSetting("OutputDetail", "3");
  // Asks for dates with the year first and hyphens, which the pattern below then looks for in the
  // statistics.
  site_.Write("WIN.INI", "[intl]\niDate=2\nsDate=-\nsShortDate=yyyy-MM-dd\n");
  Child agent = Launch();
  ASSERT_TRUE(Logs("Statistics"));
  EXPECT_THAT(site_.Read(kLog),
              ::testing::ContainsRegex("Running since 20[0-9]{2}-[0-9]{2}-[0-9]{2} "));
  // Bob can be served and Nobody cannot, so this one mail is retried. A count of 2 means that it
  // has been through both retries, after which a notice is due.
  DeliverMail(kAgent, TestRequest{.to = {"Bob", "Nobody"}}.Mail());
  ASSERT_TRUE(Logs("Retried messages: 2,"));
  agent.Signal(SIGTERM);
  EXPECT_EQ(agent.Wait(), 0);
  EXPECT_THAT(site_.Read(kLog), EndsWith("Brevon Agent: Stopped.\n"));
  EXPECT_THAT(site_.Read(kLog), Not(HasSubstr("Brevon Agent: \n")));  // The statistics' spacing.
  // Exactly one meeting: the retries for Nobody must not enter it for Bob again.
  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_THAT(TakeNotices(), ElementsAre(StartsWith("Nobody: ")));
}

// The claim is the mailbox's: a copy of the profile serves the same one, and two profiles that
// share a first name may serve two.
TEST_F(AddIn, ASecondCopyOnTheMailboxSaysWhichProgramServesAndEnds) {
  AddAgent("Rooms");
  const std::string profile = site_.Read("BREVON.INI");
  std::string rooms = profile;
  // 14 is the length of "UserName=Agent". If the profile lacked that text, replace would throw.
  rooms.replace(rooms.find("UserName=Agent"), 14, "UserName=Rooms");
  site_.Write("OTHER.INI", profile);
  site_.Write("SITE.SALES.INI", profile);
  site_.Write("SITE.ROOMS.INI", rooms);
  // The same profile and a copy of it name the same agent, so the second program is refused. The
  // last pair differs in UserName and both may run.
  const struct {
    const char* first;
    const char* second;
    bool refused;
  } cases[] = {
      {"BREVON.INI", "BREVON.INI", true},
      {"BREVON.INI", "OTHER.INI", true},
      {"SITE.SALES.INI", "SITE.ROOMS.INI", false},
  };
  for (const auto& [first_profile, second_profile, refused] : cases) {
    SCOPED_TRACE(second_profile);
    setenv("BREVON_PROFILE", first_profile, true);
    Child first = Launch();
    // The first program must be serving before the second starts, or it would be open which of
    // them comes first.
    ASSERT_TRUE(Logs("Serving scheduling requests"));
    setenv("BREVON_PROFILE", second_profile, true);
    const ProgramResult second = RunToEnd({program_, "--once"});
    unsetenv("BREVON_PROFILE");
    if (refused) {
      EXPECT_EQ(second.status, 1);
      EXPECT_THAT(second.output, HasSubstr("Brevon Agent: Error: BRVAGNT already runs this agent "
                                           "on this site. Stop it before starting the agent "
                                           "again.\n"));
      EXPECT_THAT(second.output, Not(HasSubstr("Serving")));
    } else {
      EXPECT_EQ(second.status, 0);
      EXPECT_THAT(second.output, HasSubstr("Serving scheduling requests as Rooms."));
    }
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
  }
  // With the other programs stopped, a pass on the usual profile must succeed again, which shows
  // that the claim ended with them.
  RunOnce();
}

// An interval that reads as 0 would stop its work for good, and nothing else would tell.
// A single pass looks at the new mail whatever the setting, and is not warned.
TEST_F(AddIn, TellsOfAnIntervalThatIsNoNumberAndOfPollingThatIsOff) {
  // RunOnce also expects status 0, so a bad value is warned of but does not stop the pass.
  SetAgentSetting("PollFrequency", "abc");
  EXPECT_THAT(RunOnce(),
              AllOf(HasSubstr("Brevon Agent: Warning: PollFrequency in section [Agent] of "
                              "BREVON.INI is \"abc\", which is no whole number"),
                    Not(HasSubstr("PollFrequency is 0"))));
  SetAgentSetting("PollFrequency", "0");
  EXPECT_THAT(RunOnce(), Not(HasSubstr("Warning")));
  // Without --once the same 0 does matter, since this program would go on without looking at new
  // mail. As 0 is a number, the other warning must stay away.
  Child agent = Launch();
  EXPECT_TRUE(
      Logs("Brevon Agent: Warning: PollFrequency is 0, so new mail is looked at only at "
           "the start.\n"));
  agent.Signal(SIGTERM);
  EXPECT_EQ(agent.Wait(), 0);
  EXPECT_THAT(site_.Read(kLog), Not(HasSubstr("whole number")));
  SetAgentSetting("PollFrequency", "60");
  EXPECT_THAT(RunOnce(), Not(HasSubstr("Warning")));
}

TEST_F(AddIn, AStopDuringARetryHoldsOverAPollThatIsDue) {
  for (const char* key : {"PollFrequency", "RetryFrequency"}) SetAgentSetting(key, "1");
  SetAgentSetting("OutputDetail", "3");
  // Patience is long here, so the agent waits on Bob's locked calendar instead of giving up before
  // the stop arrives.
  SetLockPatience(10, 30'000);
  Hire("Di", kAutoEverything);
  Child agent = Launch();
  ASSERT_TRUE(Logs("Checking for new mail"));
  {
    // The order in this block makes the case: the lock is held before the mail for the retry
    // arrives, the log shows the agent at Bob, and then come new mail and the signal. Leaving the
    // block frees the calendar, and the agent can go on to its end.
    const UserAtWork bob("Bob");
    const TableWriteLock lock(bob.calendar());
    DeliverMail(kAgent, TestRequest{.to = {"Bob", "Di"}}.Mail(), kRetry1);
    ASSERT_TRUE(Logs("Serving Bob"));
    DeliverMail(kAgent, TestRequest{.to = {"Di"}, .slot = 1}.Mail());
    agent.Signal(SIGTERM);
  }
  EXPECT_EQ(agent.Wait(), 0);
  // Neither mail was finished: the new one was not begun, and the one being retried stays in its
  // folder for the next start.
  EXPECT_EQ(Places(), "new, RetryFolder1");
  const std::string log = site_.Read(kLog);
  // Looks only at the log from the retry onwards, because a check for new mail had to come before
  // it.
  EXPECT_THAT(log.substr(log.find("Serving Bob")), Not(HasSubstr("Checking for new mail")));
}

TEST_F(AddIn, ALockedFileWalksThroughBothRetryFoldersToANotice) {
  // Patience is short and the lock lasts for the whole test, so each pass gives up on the
  // calendar. The mail moves from new to the first retry folder, then to the second, and the third
  // pass turns it into a notice.
  SetLockPatience(1, 2);
  const UserAtWork bob("Bob");
  const TableWriteLock lock(bob.calendar());
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  EXPECT_THAT(RunOnce(), AllOf(HasSubstr("The calendar of Bob could not take the message from Ann"),
                               HasSubstr("failed with RV_Cancel."),
                               HasSubstr("Error: Another program kept a file locked")));
  EXPECT_EQ(Places(), kRetry1);
  RunOnce();
  EXPECT_EQ(Places(), kRetry2);
  // After the first retry there is still hope, so Ann must not have been told yet.
  EXPECT_THAT(ListMail(kAnnsAgent), IsEmpty());
  RunOnce();
  EXPECT_EQ(Places(), "");
  EXPECT_THAT(TakeNotices(), ElementsAre(StartsWith("Bob: ")));
}

TEST_F(AddIn, GoesOnPastBadMailAndAMissingFile) {
  // Each invitation has its own slot, so the meetings show which mail got through: the forged one
  // has slot 1, the truncated one slot 2 and the good one slot 0.
  AddUser("Newcomer", kAgent);
  mail::Mail forged = TestRequest{.to = {"Bob"}, .slot = 1}.Mail();
  // Changed after the message was built, so the envelope names Newcomer while the message inside
  // still speaks for Ann.
  forged.sender = "Newcomer";
  mail::Mail truncated = TestRequest{.to = {"Bob"}, .slot = 2}.Mail();
  // Half of the item's bytes leaves a message that begins well but breaks off.
  truncated.items[0].bytes.resize(truncated.items[0].bytes.size() / 2);
  DeliverMail(kAgent, forged);
  DeliverMail(kAgent, truncated);
  DeliverMail(kAgent, {.sender = "Ann", .items = {MailItem("ATTACH", "\x7F\x45\x4C\x46")}});
  DeliverMail(kAgent, TestRequest{.to = {"Newcomer", "Bob"}}.Mail());
  // Mail that is no mail ends the scan, so it must come last. Its name gives its time: by the
  // file's own time it could come before the mail delivered just ahead of it.
  site_.Write("mail/agent/new/4000000000.junk", "\x01\x02 not mail");

  EXPECT_THAT(RunOnce(), AllOf(HasSubstr("The mail from Newcomer speaks for Ann"),
                               HasSubstr("Newcomer has no calendar file")));
  // The forged and the truncated mail count as failed, and the one with just an attachment as
  // other mail. The good one is done and lies in none of the folders.
  EXPECT_EQ(Places(), "FailedFolder, FailedFolder, OtherMailFolder");
  EXPECT_THAT(Meetings("Bob"), ElementsAre(SlotStart(0)));
  // Newcomer has no calendar, so the invitation must reach that mailbox as readable text.
  EXPECT_THAT(TakeMail("Newcomer").at(0).text, HasSubstr("Budget"));
}

// The mail must carry a start time, as the result of the search is used unchecked. The value is
// copied out before the message is released at the end of the function.
OSDATETIME StartIn(const mail::Mail& mail) {
  const UniqueMessage message = MessageIn(mail);
  return *FindField<BRS_EVENTDATETIME>(BRSGETFIRSTITEM(message.get(), kAnyItem));
}

// Each round delivers invitations, kills the agent at a random moment and repairs Bob's file if
// the kill damaged it. Afterwards one undisturbed pass finishes the rest. Then each invitation
// must have been accepted, and must stand in the calendar exactly once unless its round ended with
// a damaged file.
TEST_F(AddIn, KillsRepeatWorkButLoseNone) {
  constexpr int kKills = 100;
  constexpr int kInvitationsPerKill = 5;
  const std::string file = UserFileName("Bob");
  // The seed of the test run gives the same sequence of draws again, though the timing of the
  // machine still varies.
  std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
  std::vector<OSDATETIME> excused;
  int invitations = 0;
  int kills_at_work = 0;
  // Kills fall within this time of the logon. It follows the machine's speed.
  double window = 0.02;

  for (int kill = 0; kill < kKills; ++kill) {
    for (int i = 0; i < kInvitationsPerKill; ++i) {
      // Counting up gives each invitation a slot of its own, 0 to 499 over the 100 rounds, so a
      // lost or doubled meeting can be traced to its mail.
      DeliverMail(kAgent, TestRequest{.to = {"Bob"}, .slot = invitations++}.Mail());
    }
    Child agent = Launch();
    ASSERT_TRUE(Logs("Serving scheduling requests"));
    const double delay = std::uniform_real_distribution(0.0, window)(random);
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    // Checks that the kill ended the program, and not an earlier exit of its own.
    ASSERT_EQ(agent.Kill(), kKilled);
    ASSERT_THAT(site_.Read(kLog), Not(HasSubstr("Error")));

    const std::vector<mail::Mail> waiting = ReadMail(kAgent);
    // Mail left over means that the kill came before the work was done.
    kills_at_work += !waiting.empty();
    // An empty mailbox means that the kill came too late, so the window shrinks, from 0.02 to
    // 0.014 for example. More than 10 mails mean that work is piling up, so it grows, to 0.024. In
    // between it stays.
    window *= waiting.empty() ? 0.7 : waiting.size() > 2 * kInvitationsPerKill ? 1.2 : 1;
    // A file that does not open must have failed its integrity check, and no other error is
    // accepted. The first mail still waiting is taken as the one in work, and its meeting is
    // excused. The repair lets the next round open the file again.
    if (!OpenDatabase(file.c_str(), DBACCESS_WRITE)) {
      ASSERT_EQ(TakeError(), RV_IntegrityFailure);
      excused.push_back(StartIn(waiting.at(0)));
      ASSERT_TRUE(DBFILEREPAIR(nullptr, file.c_str(), nullptr, nullptr, nullptr));
    }
  }
  EXPECT_THAT(RunOnce(), Not(HasSubstr("Error")));
  EXPECT_EQ(Places(), "");
  // Guards against a run in which each kill came too late and nothing was put to the test.
  EXPECT_GT(kills_at_work, 0);

  const std::vector<OSDATETIME> meetings = Meetings("Bob");
  std::vector<OSDATETIME> accepted;
  for (const mail::Mail& reply : ReadMail(kAnnsAgent)) {
    // Other kinds of reply are passed over, so the counts below rest on acceptances alone.
    if (BRSMSGTYPE(MessageIn(reply).get()) == kMsgAccepted) accepted.push_back(StartIn(reply));
  }
  int astray = 0;
  for (int slot = 0; slot < invitations; ++slot) {
    const auto entries = std::ranges::count(meetings, SlotStart(slot));
    // More than one acceptance is allowed, since a mail whose work was cut short is served again.
    EXPECT_GE(std::ranges::count(accepted, SlotStart(slot)), 1) << "meeting " << slot;
    // Neither a missing nor a doubled meeting passes here; both need an excuse from the list of
    // damaged rounds.
    if (entries == 1) continue;
    ++astray;
    EXPECT_TRUE(std::ranges::count(excused, SlotStart(slot)))
        << slot << ": " << entries << " times";
  }
  std::printf("%d kills at work, %zu in a commit, %d meetings astray, %zu acceptances\n",
              kills_at_work, excused.size(), astray, accepted.size());
}

}  // namespace
}  // namespace brevon::testing
