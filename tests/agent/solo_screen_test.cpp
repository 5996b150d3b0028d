// SOLOAGNT on a real X server, run as a person would: a site made with the brevon client, and the
// menu and the preferences worked with a real mouse and keyboard.
#include <csignal>

#include "tests/agent/agent_test.h"
#include "tests/support/pixels.h"
#include "tests/support/trees.h"
#include "tests/support/x_server.h"

namespace brevon::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class SoloAgentOnScreen : public SiteTest {
 protected:
  void Brevon(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), BuildPath("bin/brevon"));
    const ProgramResult result = RunToEnd(arguments);
    ASSERT_EQ(result.status, 0) << result.output;
  }

  /// Waits, for a minute at most, until the log has `text` in it.
  bool Logs(std::string_view text) const {
    return Eventually([&] { return Log().find(text) != std::string::npos; });
  }

  std::string Log() const { return site_.Read("logs/agent0.log"); }

  /// Opens the menu of the window at `window` and chooses its item `row`, from 0.
  static void Choose(const RECT& window, int row) {
    XServer::Click(window.Origin() + kMenuBar);
    XServer::Click(window.Origin() + kMenuBar + POINT{10, 18 + row * kMenuRow});
  }

  /// What the screen shows of `rect`, saved as a screenshot.
  Surface Shot(const RECT& rect, const std::string& name) const {
    const Surface screen = XServer::Screenshot(site_);
    EXPECT_FALSE(screen.Bounds().Empty());
    Surface shown(rect.Size());
    shown.Copy(shown.Bounds(), screen, POINT{-rect.left, -rect.top});
    SaveScreenshot(shown, name);
    return shown;
  }

  static constexpr POINT kMenuBar = {20, 32};
  static constexpr int kMenuRow = 18;
};

TEST_F(SoloAgentOnScreen, ServesAnInvitationAndTakesOrdersByMouseAndKeys) {
  if (!XServer::Usable() || !XServer::Installed("xwd")) {
    GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  }
  Brevon({"init"});
  Brevon({"add-user", "Ann", "--auto"});
  Brevon({"add-user", "Bob", "--auto"});
  Brevon({"invite", "--as", "Ann", "--to", "Bob", "--at", "2027-03-08T09:00", "--minutes", "60",
          "--text", "Budget"});
  site_.Restart();
  SetAgentSetting("OutputDetail", "3");

  const XServer server(site_);
  Child agent = Child::Program({BuildPath("bin/SOLOAGNT")}, site_.Path("agent.out"));
  const RECT window = XServer::Await("^Brevon Agent - Agent$");
  ASSERT_FALSE(window.Empty()) << site_.Read("agent.out");
  ASSERT_TRUE(Logs("The message from Ann has been served."));
  const Surface shown = Shot(window, "soloagnt");
  EXPECT_GT(CountPixels(shown, kWhite) * 2, window.Width() * window.Height());

  Choose(window, 1);  // Stop
  ASSERT_TRUE(Logs("The agent has stopped serving mail."));
  Choose(window, 2);  // Preferences
  const RECT dialog = XServer::Await("^Agent Preferences$");
  ASSERT_FALSE(dialog.Empty());
  Shot(dialog, "soloagnt-preferences");
  XServer::Do({"key", "alt+p", "ctrl+a", "BackSpace"});
  XServer::Do({"type", "30"});
  XServer::Do({"key", "Return"});
  ASSERT_TRUE(Logs("PollFrequency is now 30."));
  Choose(window, 0);  // Start
  ASSERT_TRUE(Eventually([&] {
    const std::string log = Log();
    return log.find("Checking for new mail.") != log.rfind("Checking for new mail.");
  }));
  Choose(window, 5);  // Exit
  EXPECT_EQ(agent.Wait(), 0) << site_.Read("agent.out");

  EXPECT_THAT(site_.Read("BREVON.INI"), HasSubstr("PollFrequency=30"));
  EXPECT_THAT(RunToEnd({BuildPath("bin/brevon"), "calendar", "--as", "Bob"}).output,
              AllOf(HasSubstr("Budget"), HasSubstr("Bob (accepted)")));
}

using SoloAgentProgram = AgentSiteTest;

TEST_F(SoloAgentProgram, ASecondCopyOnTheSiteEndsAtOnceAndTheFirstAtATerm) {
  const std::string program = BuildPath("bin/SOLOAGNT");
  Child first = Child::Program({program}, site_.Path("first.out"));
  ASSERT_TRUE(Eventually([&] {
    return site_.Read("logs/agent0.log").find("Serving scheduling") != std::string::npos;
  }));
  const ProgramResult second = RunToEnd({program});
  EXPECT_EQ(second.status, 1);
  EXPECT_THAT(second.output, HasSubstr("SOLOAGNT already runs this agent on this site."));
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0) << site_.Read("first.out");
  const std::string log = site_.Read("logs/agent0.log");
  EXPECT_EQ(log.find("Serving scheduling"), log.rfind("Serving scheduling"));
}

// The copy that is refused the mailbox has not started its log, on any day: the log, the numbers
// in the profile that say which file is the day's, and the log files are the first copy's.
TEST_F(SoloAgentProgram, ARefusedCopyLeavesTheLogAndItsNumbersAsTheyWere) {
  const std::string program = BuildPath("bin/SOLOAGNT");
  Child first = Child::Program({program}, site_.Path("first.out"));
  ASSERT_TRUE(Eventually([&] {
    return site_.Read("logs/agent0.log").find("Serving scheduling") != std::string::npos;
  }));
  SetAgentSetting("LogFileDate", "2000-01-01");
  const auto logs = [this] {
    std::string all;
    for (const std::string& name : site_.List("logs"))
      all += name + ":\n" + site_.Read("logs/" + name);
    return all;
  };
  const std::string profile = site_.Read("BREVON.INI");
  const std::string logged = logs();

  const ProgramResult second =
      RunToEnd({"sh", "-c", "exec \"$0\" 2>\"$1\"", program, site_.Path("second.err")});
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.output, "");
  EXPECT_THAT(
      site_.Read("second.err"),
      ::testing::ContainsRegex("^Brevon Agent: .*  Error: SOLOAGNT already runs this agent "
                               "on this site. Stop it before starting the agent again.\n$"));
  EXPECT_EQ(site_.Read("BREVON.INI"), profile);
  EXPECT_EQ(logs(), logged);
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0) << site_.Read("first.out");
}

TEST_F(SoloAgentProgram, TakesNoOptionButHelp) {
  const std::string program = BuildPath("bin/SOLOAGNT");
  // A program that started serving instead would be ended by the time limit.
  ProgramResult result = RunToEnd({"timeout", "30", program, "--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.output, AllOf(::testing::StartsWith("Usage: SOLOAGNT\n"),
                                   HasSubstr("BREVON_HOME"), HasSubstr("standard error")));
  for (const char* option : {"--once", "--bogus", "site"}) {
    result = RunToEnd({"timeout", "30", program, option});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, std::string("SOLOAGNT has no option ") + option +
                                 ". \"SOLOAGNT --help\" shows how to run it.\n");
  }
  EXPECT_THAT(site_.List("logs"), ::testing::IsEmpty());
}

// Without a screen nobody reads the window that keeps the reasons. The log cannot be opened where
// LogFilesDir points.
TEST_F(SoloAgentProgram, WithoutAScreenAFailedStartSaysWhyOnStandardError) {
  SetAgentSetting("LogFilesDir", "C:\\users\\bob.brv");
  Child agent = Child::Program({BuildPath("bin/SOLOAGNT")}, site_.Path("agent.out"));
  ASSERT_TRUE(Eventually([&] {
    return site_.Read("agent.out").find("The agent could not start.") != std::string::npos;
  })) << site_.Read("agent.out");
  EXPECT_THAT(site_.Read("agent.out"),
              ::testing::ContainsRegex("Brevon Agent: .*  Error: .*bob\\.brv"));
  agent.Signal(SIGTERM);
  EXPECT_EQ(agent.Wait(), 0);
}

// Without a site there is nothing to serve, and nothing that its settings could put right.
TEST_F(SoloAgentProgram, EndsAtOnceWhereThereIsNoSite) {
  const std::string site = std::getenv("BREVON_HOME");
  setenv("BREVON_HOME", (site + "/nowhere").c_str(), true);
  const ProgramResult result = RunToEnd({"timeout", "30", BuildPath("bin/SOLOAGNT")});
  setenv("BREVON_HOME", site.c_str(), true);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "There is no site in " + site +
                               "/nowhere. Set BREVON_HOME, or make one with \"brevon init\".\n");
  EXPECT_FALSE(site_.Exists("nowhere"));
}

// Both programs take the same claim, and the second is told which program holds it.
TEST_F(SoloAgentProgram, NeverServesBesideTheAddInNorTheAddInBesideIt) {
  const std::string solo = BuildPath("bin/SOLOAGNT");
  const std::string add_in = BuildPath("bin/BRVAGNT");
  const auto serves = [this](const char* log) {
    return Eventually([&] { return site_.Read(log).find("Serving") != std::string::npos; });
  };
  const struct {
    std::string first;
    std::vector<std::string> second;
    const char* log;
    const char* refusal;
  } cases[] = {
      {solo,
       {add_in, "--once"},
       "logs/agent0.log",
       "Error: SOLOAGNT already runs this agent on this site."},
      {add_in, {solo}, "first.out", "Error: BRVAGNT already runs this agent on this site."},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.refusal);
    site_.Write(row.log, "");
    Child first = Child::Program({row.first}, site_.Path("first.out"));
    ASSERT_TRUE(serves(row.log));
    const ProgramResult second = RunToEnd(row.second);
    EXPECT_EQ(second.status, 1);
    EXPECT_THAT(second.output, HasSubstr(row.refusal));
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << site_.Read("first.out");
  }
  EXPECT_EQ(RunToEnd({add_in, "--once"}).status, 0);  // The claim went with its holder.
}

}  // namespace
}  // namespace brevon::testing
