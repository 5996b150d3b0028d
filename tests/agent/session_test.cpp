// Settings, the mail library's binding, sessions, and the agent's lines and errors.
#include "agent/engine/claim.h"
#include "agent/engine/mail_file.h"
#include "foundation/error_display.h"
#include "tests/agent/agent_test.h"

namespace brevon::testing {
namespace {

using namespace agent;
using ::testing::HasSubstr;
using ::testing::Not;

using AgentSession = EngineTest;
using AgentOutput = EngineTest;

TEST_F(AgentSession, StartsOnlyOnAnAcceptedMailSystemAndCompleteSettings) {
  // Each row states its settings, whether the agent starts and a part of what it logs. Entry 14 of
  // the library is indispensable, 1003 costs only the folders and 1001 nothing visible. Names of
  // mail systems are compared whole and without regard to case: brevon is accepted, BREV is not.
  const struct {
    std::vector<Setting> settings;
    bool starts;
    const char* line;
  } cases[] = {
      {{}, true, "Serving scheduling requests as Agent."},
      {{{"Agent", "AgentName", "Desk"}}, true, "requests as Desk."},
      {{{"Agent", "OutputDetail", "7"}},
       true,
       "Warning: OutputDetail in section [Agent] of BREVON"},
      {{{"Agent", "OutputDetail", "4"}}, true, "\tBREVON has extensions"},
      {{{"Agent", "OutputDetail", "4"}, {"VIM", "Extensions", "0"}}, true, "libVIM.so.\n\n"},
      {{{"VIM", "OmitOrdinals", "1003"}}, true, "Warning: The mail system has no folders"},
      {{{"VIM", "OmitOrdinals", "14"}}, false, "libVIM.so lacks entry 14,"},
      {{{"VIM", "OmitOrdinals", "1001"}}, true, "Serving"},
      {{{"VIM", "GatewayStatus", "16"}}, true, "Serving"},
      {{{"VIM", "GatewayStatus", "8"}}, false, "Error: BREVON mail: access was denied"},
      {{{"VIM", "GatewayStatus", "8"}, {"Agent", "GatewaySession", "0"}}, true, "Serving"},
      {{{"Scheduling", "ExpectedVIM", "brevon"}}, true, "Serving"},
      {{{"Scheduling", "ExpectedVIM", "KQPOST"}},
       false,
       "is KQPOST, but the mail system is BREVON"},
      {{{"VIM", "Name", "BREV"}}, false, "BREV of"},
      {{{"VIM", "Name", "X"}, {"Scheduling", "SupportedVIM", "a,x,b"}}, true, "Serving"},
      {{{"VIM", "Name", "X"}, {"Transport", "OwnsVimSession", "1"}}, true, "Serving"},
      {{{"VIM", "NeedsContainerPath", "1"}}, false, "ContainerPath must be set"},
      {{{"VIM", "NeedsUserName", "0"}},
       false,
       "AgentName must be set in section [Agent] of BREVON.INI.\nError: The agent cannot log on"},
  };
  for (const auto& [settings, starts, line] : cases) {
    // The settings are removed at the end of each round, so no row inherits from the one before
    // it.
    const ScopedSettings scoped(settings);
    EXPECT_EQ(Start(), starts);
    EXPECT_THAT(TakeLines(), HasSubstr(line));
    // A start that fails must not leave a transport behind, whatever step it failed at.
    EXPECT_EQ(static_cast<bool>(TheAgent().session.transport), starts);
  }
}

TEST_F(AgentSession, SettingsDependOnTheProgramAndTheMailSystem) {
  const ScopedSettings scoped({{"Agent", "GatewaySession", "0"},
                               {"Agent", "KQDownFrequency", "9"},
                               {"Agent", "ContainerPath", "C:\\mail\\"},
                               {"VIM", "NeedsContainerPath", "1"}});
  SetAgentSetting("UserName", "AGENT");
  ASSERT_TRUE(Start());
  // The name was set in capitals. The agent goes by the spelling of the directory, and the
  // container path loses its closing backslash.
  EXPECT_EQ(TheAgent().settings.user_name, "Agent");
  EXPECT_EQ(TheAgent().settings.container_path, "C:\\mail");
  EXPECT_EQ(TheAgent().settings.gateway_session, 0);
  EXPECT_EQ(TheAgent().settings.post_office_frequency, 9);

  SetSetting("Transport", "Sends", "1");
  ASSERT_TRUE(Start(true));
  // The profile still says 0 and 9. For the add-in on a transport that sends, these values are
  // overridden: the gateway session is on and the post office interval is 0.
  EXPECT_EQ(TheAgent().settings.gateway_session, 1);
  EXPECT_EQ(TheAgent().settings.post_office_frequency, 0);
}

// The profile's reading stays, however odd the text; what is no whole number is told at the start.
TEST_F(AgentSession, AnIntervalThatIsNoWholeNumberIsReadAsBeforeAndTold) {
  // The pointer to member lets each row name the setting that its key fills. Digits are read up to
  // the first other character, and only the low 16 bits count: 65541 - 65536 leaves 5. The text
  // 007 is a whole number and draws no warning.
  const struct {
    const char* key;
    const char* text;
    uint16_t Settings::*setting;
    uint16_t seconds;
    bool told;
  } cases[] = {
      {"PollFrequency", "abc", &Settings::poll_frequency, 0, true},
      {"RetryFrequency", "65541", &Settings::retry_frequency, 5, true},
      {"StatsFrequency", "5s", &Settings::stats_frequency, 5, true},
      {"RestartFrequency", "-1", &Settings::restart_frequency, 0, true},
      {"KQDownFrequency", "1.5", &Settings::post_office_frequency, 1, true},
      {"PollFrequency", "0", &Settings::poll_frequency, 0, false},
      {"RetryFrequency", "65535", &Settings::retry_frequency, 65535, false},
      {"StatsFrequency", "007", &Settings::stats_frequency, 7, false},
  };
  for (const auto& [key, text, setting, seconds, told] : cases) {
    const ScopedSettings scoped({{"Agent", key, text}});
    ASSERT_TRUE(Start());
    EXPECT_EQ(TheAgent().settings.*setting, seconds);
    const std::string warning = Format(
        "Warning: %s in section [Agent] of BREVON.INI is \"%s\", which is no whole number "
        "of seconds from 0 to 65535. It is read as %u.\n",
        key, text, seconds);
    // The warning is built for every row and must appear exactly when `told` is set, so a needless
    // warning fails the test as well as a missing one.
    EXPECT_EQ(TakeLines().find(warning) != std::string::npos, told) << warning;
  }
}

// One agent program serves a mailbox, whatever profile each reads: the claim is the mailbox's.
TEST_F(AgentSession, ServesOnlyAMailboxThatItHasClaimed) {
  AddToDirectory({.name = "Desk", .is_agent = true, .mail_file = "AGENT"});
  AddToDirectory({.name = "Odd", .is_agent = true, .mail_file = "..\\..\\Room 1/b"});
  {
    // The rival holds the mailbox until the end of this block. Its claim ends with the object, and
    // the start further down depends on that.
    const AgentClaim rival(kAgent, "BRVAGNT");
    ASSERT_TRUE(rival);
    EXPECT_FALSE(Start());
    EXPECT_THAT(TakeLines(), HasSubstr("Error: BRVAGNT already runs this agent on this site."));
    EXPECT_FALSE(TheAgent().session.transport);
    EXPECT_TRUE(TheAgent().unclaimed);
    // Another name with the same mail file shares the mailbox.
    SetAgentSetting("UserName", "Desk");
    EXPECT_FALSE(Start());
    EXPECT_THAT(TakeLines(), HasSubstr("already runs"));
    SetAgentSetting("UserName", kAgent);
  }
  // A claim on another agent's mailbox does not get in the way of this one.
  const AgentClaim other(kAnnsAgent, "BRVAGNT");
  ASSERT_TRUE(other);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(AgentClaim("agent", "SOLOAGNT"));
  // The refused claim leaves an error behind. Taking it checks it and keeps it from the steps that
  // follow.
  EXPECT_EQ(TakeError(), RV_FormattedText);

  // A reopened session that serves another mailbox claims it before it lets the first go.
  AddAgent("Rooms");
  SetAgentSetting("UserName", "Rooms");
  AGENTSUSPEND(SuspendReason::kSettingsChanged);
  ASSERT_TRUE(AGENTRESTART());
  // The claim succeeds only because the restarted session has let the old mailbox go. It is a
  // temporary object and is given up again at the end of the line.
  EXPECT_TRUE(AgentClaim(kAgent, "SOLOAGNT"));
  EXPECT_FALSE(AgentClaim("Rooms", "SOLOAGNT"));
  TakeError();

  // Whatever the mail file's name holds, its claim is one plain file of the site's tmp.
  SetAgentSetting("UserName", "Odd");
  ASSERT_TRUE(Start());
  // The name is put in lower case, a blank becomes an underscore, and the leading dot, the
  // backslashes and the slash are written as %2E, %5C and %2F. With no separator left, the name
  // cannot lead out of the directory.
  EXPECT_THAT(site_.List("tmp"), ::testing::Contains("%2E.%5C..%5Croom_1%2Fb.RUN"));

  // A claim that cannot be made stops the agent, and says why.
  Stop();
  SetAgentSetting("UserName", kAgent);
  std::remove(site_.Path("tmp/agent.RUN").c_str());
  // Writing a file below this name turns agent.RUN into a directory, so the claim's file cannot be
  // opened there.
  site_.Write("tmp/agent.RUN/in-the-way", "");
  EXPECT_FALSE(Start());
  EXPECT_THAT(TakeLines(), HasSubstr("Error: The agent cannot claim its mailbox through the file " +
                                     site_.Path("tmp/agent.RUN") + " ("));
  EXPECT_TRUE(TheAgent().unclaimed);
}

TEST_F(AgentSession, OnlyTheAddInHasADefaultPasswordAndNoneIsEverPutOut) {
  AddAgent("Guarded", "HostRelay");
  SetAgentSetting("UserName", "Guarded");
  // With the detail at 4 the log is at its fullest in these tests, which gives the checks on
  // passwords something to look through.
  SetAgentSetting("OutputDetail", "4");
  EXPECT_FALSE(Start(false));
  EXPECT_THAT(TakeLines(), HasSubstr("Guarded cannot log on"));
  // Nothing in the profile names a password, so this start works only through the add-in's own
  // default. The same settings have just failed for the other program.
  EXPECT_TRUE(Start(true));
  EXPECT_THAT(TakeLines(), Not(HasSubstr("HostRelay")));

  SetAgentSetting("DefaultPassword", "changed");
  EXPECT_FALSE(Start(true));
  EXPECT_THAT(TakeLines(), Not(HasSubstr("changed")));
  // A password set outright goes before the default, which is still the wrong one here. It also
  // serves both programs.
  SetAgentSetting("Password", "HostRelay");
  EXPECT_TRUE(Start(true));
  EXPECT_TRUE(Start(false));
}

TEST_F(AgentSession, FindsItsMailFileOnAServer) {
  AddToDirectory({.name = "Host1", .is_agent = true});
  AddToDirectory({.name = "Desk",
                  .full_name = "Front Desk",
                  .is_agent = true,
                  .mail_server = "CN=host1",
                  .mail_file = kAgent});
  AddToDirectory({.name = "Long", .is_agent = true, .mail_server = std::string(1020, 's')});
  SetSetting("VIM", "Name", "VESMER");
  SetAgentSetting("UserName", "Host1");
  SetAgentSetting("AgentName", "front desk");

  ASSERT_TRUE(Start(true));
  // Host1 is both the user and the server that holds Desk's mail. The add-in therefore opens the
  // file by its plain name, while the other program puts the server, without its CN= label, and
  // two exclamation marks in front.
  EXPECT_EQ(TheAgent().settings.mail_file, "Agent");
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(TheAgent().settings.mail_file, "host1!!Agent");
  // The request names the agent Desk, while the setting says front desk. Both names lead to the
  // same directory entry, so the request counts as the agent's own.
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}, .agent = "Desk"}.Mail());
  EXPECT_TRUE(Cycle());
  EXPECT_EQ(Meetings("Bob").size(), 1u);

  SetAgentSetting("AgentName", "Long");
  EXPECT_FALSE(Start());
  EXPECT_THAT(TakeLines(), HasSubstr("no usable MailFile for the agent Long"));
  SetAgentSetting("AgentName", "Nobody");
  EXPECT_FALSE(Start());
  EXPECT_THAT(TakeLines(), HasSubstr("The agent Nobody is not in the directory"));

  const ScopedSettings configured({{"VIM", "NeedsUserName", "0"},
                                   {"Directory", "DefaultUser", "Host1"},
                                   {"Transport", "Sends", "1"},
                                   {"Agent", "MailFile", kAnnsAgent}});
  // AgentName is still Nobody, which has just prevented a start. With these settings it no longer
  // matters, and the mail file is the configured one.
  ASSERT_TRUE(Start());
  EXPECT_EQ(TheAgent().settings.mail_file, kAnnsAgent);

  EXPECT_EQ(AGENTABBREVIATENAME("Host1"), "Host1");
  EXPECT_EQ(AGENTABBREVIATENAME("CN=Host1/OU=Dept3/O=Unit2"), "Host1/Dept3/Unit2");
  // An abbreviated name can come out longer than it went in, so its length is bounded: 1000
  // characters yield 1023.
  EXPECT_EQ(AGENTABBREVIATENAME(std::string(1000, '=')).size(), 1023u);
}

TEST_F(AgentSession, SuspendsAndRestartsAndClosesEachSessionOnce) {
  ASSERT_TRUE(Start());
  static decltype(&VIMCLOSESESSION) close_session;
  static int closes;
  // The counter is static because the replacement must be a plain function pointer and cannot
  // capture. It is reset here since it would keep its value if the test ran again in the same
  // process.
  closes = 0;
  close_session = std::exchange(TheAgent().vim.close_session, [](VIMSESSION session) {
    ++closes;
    return close_session(session);
  });

  AGENTSUSPEND(SuspendReason::kPostOfficeDown);
  EXPECT_EQ(TheAgent().state, AGENT_CLOSED);
  EXPECT_EQ(restarts_armed_, 1);
  SetAgentSetting("UserName", "Nobody");
  // The restart reads the settings again and finds a user who cannot log on. The agent stays
  // suspended, and the failed attempt leaves no session that would have to be closed: the explicit
  // close after it does not raise the count.
  EXPECT_FALSE(AGENTRESTART());
  EXPECT_EQ(TakeError(), RV_NetworkTransportError);
  EXPECT_EQ(TheAgent().state, AGENT_SUSPENDED);
  AGENTCLOSESESSION();
  EXPECT_EQ(closes, 1);

  SetAgentSetting("UserName", kAgent);
  SetAgentSetting("RestartFrequency", "0");
  EXPECT_TRUE(AGENTRESTART());
  EXPECT_EQ(restarts_, 1);
  EXPECT_TRUE(Cycle());
  AGENTSUSPEND(SuspendReason::kSettingsChanged);
  // The counter stays at 1: with RestartFrequency at 0, this suspension arms no restart. The
  // second close belongs to the session that the restart opened.
  EXPECT_EQ(restarts_armed_, 1);
  EXPECT_EQ(closes, 2);
}

TEST_F(AgentOutput, LevelAndFlagsDecideWhereALineGoes) {
  ASSERT_TRUE(Start());
  // The result spells out the line's flags, its margin and its text, or is empty if no line was
  // put out. The text holds a line break and a %s to show that the one becomes blanks and the
  // other is left as it is.
  const auto put = [&](AGENTLEVEL level, uint16_t flags) -> std::string {
    lines_.clear();
    Put(level, flags, ids::kPlainText, "a\r\nb%s");
    if (lines_.empty()) return "";
    const OutputLine& line = lines_.front();
    return Format("%s%s%s%s%s", line.stamped ? "stamp " : "", line.logged ? "log " : "",
                  line.shown ? "show " : "", line.margin, line.text);
  };
  EXPECT_EQ(put(kLevelWarning, kLineOrdinary), "stamp log show Warning: a  b%s");
  EXPECT_EQ(put(kLevelProgress, kLineOrdinary), "");
  // Progress is not put out at the default detail. Forcing it brings it to the screen, but not
  // into the log.
  EXPECT_EQ(put(kLevelProgress, kLineForced | kLineLogged), "stamp show a  b%s");
  EXPECT_EQ(put(kLevelAlways, kLineLogged), "log a  b%s");
  EXPECT_EQ(put(kLevelIndent, kLineOrdinary), "");
  // The indent just before put out no line of its own but moved this one in by a tab. The outdent
  // that follows takes the margin back, as the next error shows.
  EXPECT_EQ(put(kLevelError, kLineOrdinary), "log show \tError: a  b%s");
  EXPECT_EQ(put(kLevelOutdent, kLineOrdinary), "");
  EXPECT_EQ(put(kLevelError, kLineStamped), "stamp Error: a  b%s");

  SetAgentSetting("DisplayAllMsgTypes", "1");
  ASSERT_TRUE(Start());
  EXPECT_EQ(put(kLevelDiagnostic, kLineForced), "stamp show Detail: a  b%s");
  Say(kLevelAlways, ids::kPlainText, std::string(3000, 'x'));
  // A text of 3000 characters is cut to the longest line allowed.
  EXPECT_EQ(lines_.back().text.size(), kMaxLineLength);
}

TEST_F(AgentOutput, ErrorsBecomeLinesAndNoneIsFatal) {
  ASSERT_TRUE(Start());
  TakeLines();
  Fail(RV_IntegrityFailure, "a~1.brv");
  UIHANDLEERROR(nullptr);
  EXPECT_EQ(TakeLines(), "Error: The file a~1.brv is damaged.\n");

  char encoded[kVirtualNameSize] = "\xFFname";
  Fail(RV_NoFile, encoded);
  ShowError();
  EXPECT_THAT(TakeLines(), HasSubstr("name was not found"));

  Fail(RV_ListBroken);
  // An internal error is logged as soon as it is raised, without being shown first. It also
  // remains the current error, which is then taken.
  EXPECT_THAT(TakeLines(), HasSubstr("Brevon Agent met the internal error RV_ListBroken"));
  EXPECT_EQ(TakeError(), RV_ListBroken);

  // The status proper is in the low 16 bits. They are zero here, so this is a success although the
  // upper half is not. In a failure the upper half can hold a system error such as ENOSPC, whose
  // text is then added.
  EXPECT_TRUE(Check(VIMSTATUS{0x10000}));
  EXPECT_FALSE(Check(kVimDiskFull));
  EXPECT_EQ(TakeLines(), "Error: BREVON mail: the disk is full (status 0xA).\n");
  EXPECT_FALSE(Check(VIMSTATUS{ENOSPC << 16 | kVimDiskFull}));
  EXPECT_THAT(TakeLines(), HasSubstr("No space left"));

  TheAgent().no_log_file = true;
  Check(kVimDiskFull);
  // This check has to come before TakeLines(), which empties the list. Without a log file the line
  // goes to the screen, so nothing counts as logged.
  EXPECT_TRUE(lines_.at(0).shown);
  EXPECT_EQ(TakeLines(), "");

  char text[] = "12345678";
  EXPECT_TRUE(AGENTHANDLEERROR(text, 4, PackArgs(kStringError, ids::kPlainText, "abcdefgh")));
  // With a size of 4, three characters and the closing null are written and the rest of the buffer
  // stays untouched. All 8 bytes are compared, since a comparison of C strings would stop at the
  // null.
  EXPECT_EQ(std::string(text, 8), std::string("abc\0"
                                              "5678",
                                              8));
}

TEST_F(AgentOutput, TheTransportExplainsARefusedSession) {
  SetSetting("Transport", "Sends", "1");
  ASSERT_TRUE(Start());
  // The 7 in the upper half comes back in brackets in the transport's own message. That message is
  // added only after the session has been closed; while it is open, the same status is logged
  // without it.
  const VIMSTATUS refused{7 << 16 | kVimFailure};
  Check(refused);
  EXPECT_THAT(TakeLines(), Not(HasSubstr("transport")));
  AGENTCLOSESESSION();
  Check(refused);
  EXPECT_THAT(TakeLines(), HasSubstr("The mail transport reported error 102 (7)"));
}

}  // namespace
}  // namespace brevon::testing
