// What becomes of a mail: served, retried, reported or set aside.
#include <fstream>

#include "agent/engine/outgoing_mail.h"
#include "foundation/error_display.h"
#include "tests/agent/agent_test.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using namespace agent;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// A typical test here puts mail into the agent's mailbox, starts the engine, runs cycles by hand
// and then looks at the calendars, at the folder where the mail lies and at the lines logged. Bob
// takes what he is sent and Cy fails, so a mail for both shows a partly served request.
class AgentCycle : public EngineTest {
 protected:
  /// Cy's calendar takes nothing, so serving him fails.
  AgentCycle() { Hire("Cy", kOptionsUnavailable); }

  static void EmptyMailbox() {
    // These are the same five folders that Places() lists, so after this call it returns an empty
    // string and the next row of a table starts from nothing.
    for (const char* folder : {"", kRetry1, kRetry2, kFailed, kOtherMail}) TakeMail(kAgent, folder);
  }

  static mail::Mail WithAttachment(const TestRequest& request) {
    const UniqueMessage message = request.Message();
    // The message names the attachment and the mail carries it under the same name. Its item goes
    // behind the one that holds the message, which is why tests look for it at items.at(1).
    AppendField<BRS_ATTACHMENT>(message.get(), "plan.txt");
    mail::Mail mail = request.MailWith(message);
    mail.items.push_back(MailItem("plan.txt", "the plan"));
    return mail;
  }

  /// An invitation for Bob whose entry lacks the field `lacking`; without attendees, all of them.
  static mail::Mail Incomplete(uint16_t lacking, int slot) {
    const OSDATETIME start = SlotStart(slot);
    const UniqueItem item(BRSNEWDECOMPOSEDITEM(kCalendarItem));
    if (lacking != BRS_BODY) AppendField<BRS_BODY>(item.get(), "Budget");
    if (lacking != BRS_EVENTDATETIME) AppendField<BRS_EVENTDATETIME>(item.get(), start);
    if (lacking != BRS_EVENTDURATION) AppendField<BRS_EVENTDURATION>(item.get(), uint16_t{60});
    const BRSUNIQUEID unique{"Ann", Now(), start};
    // AddMeeting would bring the attendees along, so this branch appends the unique id and the
    // stage 1 itself. The entry then lacks the attendees and nothing else.
    if (lacking == BRS_EVENTATTENDEE) {
      AppendField<BRS_EVENTUNIQUEID>(item.get(), unique);
      AppendField<BRS_MSGSTAGE>(item.get(), uint16_t{1});
    } else {
      AddMeeting(item.get(), unique, 1, {{.name = "Bob"}});
    }
    // The message around the entry is complete: it names the agent and Bob as recipient. The
    // request therefore gets as far as Bob's calendar, and only the entry can be the cause of a
    // failure.
    const UniqueMessage message = MessageWith(kMsgInvitation, "Ann", item.get());
    AppendField<BRS_AGENTNAME>(message.get(), kAgent);
    AppendField<BRS_AGENTRECIPIENT>(message.get(), {.name = "Bob"});
    return TestRequest{}.MailWith(message);
  }

  /// The types of the messages that have reached Ann's agent.
  static std::vector<uint16_t> TakeTypesSentToAnn() {
    // The mail is taken, not just read, so a second call reports only what has arrived since the
    // first.
    std::vector<uint16_t> types;
    for (const mail::Mail& mail : TakeMail(kAnnsAgent)) {
      types.push_back(BRSMSGTYPE(MessageIn(mail).get()));
    }
    return types;
  }

  static std::vector<std::string> RecipientsOf(const UniqueMessage& message) {
    std::vector<std::string> names;
    // The fields point into the message, and callers pass a temporary one. The names are copied
    // into strings so that they outlive it.
    for (auto* to : FindFields<BRS_AGENTRECIPIENT>(message.get())) names.emplace_back(to->name);
    return names;
  }
};

// A block is an agent's name with the recipients that follow it. Bob stands behind the name that
// the request already holds, Flo behind a field that has ended this block, Di behind another
// agent's name, and Ed behind AGENT, which counts as this agent whatever its case. So Bob and Ed
// are served, Di and Flo are not.
TEST_F(AgentCycle, ServesTheRecipientsOfItsOwnBlocksAndCountsThem) {
  for (const char* name : {"Di", "Ed", "Flo"}) Hire(name, kAutoEverything);
  const TestRequest request{.to = {"Bob", "Di", "Ed", "Flo"}};
  const UniqueMessage message = request.Message();
  BRSDECOMPOSEDSTRIPFIELDS(message.get(), BRS_AGENTRECIPIENT);
  AppendField<BRS_AGENTRECIPIENT>(message.get(), {.name = "Bob"});
  AppendField<BRS_RESPONSE>(message.get(), "This ends the block.");
  AppendField<BRS_AGENTRECIPIENT>(message.get(), {.name = "Flo"});
  AppendField<BRS_AGENTNAME>(message.get(), kAnnsAgent);
  AppendField<BRS_AGENTRECIPIENT>(message.get(), {.name = "Di"});
  AppendField<BRS_AGENTNAME>(message.get(), "AGENT");
  AppendField<BRS_AGENTRECIPIENT>(message.get(), {.name = "Ed"});
  DeliverMail(kAgent, request.MailWith(message));
  // This whole mail is meant for another agent. It still counts as a new message and leaves the
  // mailbox, but adds no recipient: two messages with two recipients, Bob and Ed, are expected
  // below.
  DeliverMail(kAgent, TestRequest{.to = {"Di"}, .slot = 1, .agent = kAnnsAgent}.Mail());

  // Start() reads the settings, so the detail has to be set before it. The lines on the mail's
  // class and type are looked for at this level.
  SetAgentSetting("OutputDetail", "4");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Cycle());
  EXPECT_THAT(Meetings("Bob"), ElementsAre(SlotStart(0)));
  EXPECT_THAT(Meetings("Ed"), ElementsAre(SlotStart(0)));
  EXPECT_THAT(Meetings("Di"), IsEmpty());
  EXPECT_THAT(Meetings("Flo"), IsEmpty());
  // Bob and Ed have each accepted, and each answer travels in a mail of its own.
  EXPECT_EQ(ListMail(kAnnsAgent).size(), 2u);
  EXPECT_EQ(Places(), "");
  EXPECT_THAT(MailFilesInTmp(), IsEmpty());
  EXPECT_THAT(TakeLines(), AllOf(HasSubstr("\nMessage from Ann.\n\tIts class is VIM_MAIL."),
                                 HasSubstr("\tIts type is invitation (0)."),
                                 HasSubstr("\tServing Ed.\n\t\tThe calendar file is")));
  // The totals are logged when the session closes, so it is closed here by hand. Stop() will close
  // it once more at the end of the test, which is harmless because a closed session is not closed
  // twice.
  AGENTCLOSESESSION();
  EXPECT_THAT(TakeLines(), AllOf(HasSubstr("\tNew messages: 2, with 2 recipients\n"),
                                 HasSubstr("\tMails sent in this session: 2\n")));

  // Serving calendars draws nothing, so the libraries of the screen and of fonts stay out.
  std::ifstream maps("/proc/self/maps");
  const std::string mapped{std::istreambuf_iterator<char>(maps), {}};
  // On Linux this file lists the libraries mapped into the process. Finding libQWPORTDB proves
  // that the list was really read; without it, the three negative checks would also pass on an
  // empty string.
  EXPECT_THAT(mapped, AllOf(HasSubstr("libQWPORTDB"), Not(HasSubstr("libSDL2")),
                            Not(HasSubstr("libfreetype")), Not(HasSubstr("libDISPLAY"))));
}

TEST_F(AgentCycle, SortsOutWhatIsNoRequestAndNeverRetriesIt) {
  const TestRequest request{.to = {"Bob"}};
  const std::string text = ComposeBrs(request.Message().get());
  const UniqueMessage anonymous = request.Message();
  BRSDECOMPOSEDSTRIPFIELDS(anonymous.get(), BRS_SENDER);
  const UniqueMessage empty(BRSNEWDECOMPOSED(kMsgInvitation));
  AppendField<BRS_SENDER>(empty.get(), {.name = "Ann"});
  // Each row gives a mail, the folder it should end in and a part of the line logged for it. An
  // empty place means that the mail is gone. In the third row the message breaks off halfway
  // through its text.
  const struct {
    mail::Mail mail;
    const char* place;
    const char* line;
  } cases[] = {
      {{.sender = "Ann", .text = "Lunch?"}, kOtherMail, "from Ann is no scheduling message"},
      {{.sender = "Ann", .items = {MailItem("a.gif", "GIF89a")}}, "", "The mail is removed"},
      {{.sender = "Ann", .items = {MailItem("A", text.substr(0, text.size() / 2))}},
       kFailed,
       "Ann"},
      {request.MailWith(anonymous), kFailed, "names no sender"},
      {request.MailWith(empty), kFailed, "describes no meeting"},
  };
  // The second pass takes the mail system's folders away. There is then nowhere to set a mail
  // aside, so every row must end with an empty mailbox, while the error is logged just the same.
  for (const bool folders : {true, false}) {
    const ScopedSettings scoped(folders ? std::vector<Setting>() : std::vector{kWithoutFolders});
    ASSERT_TRUE(Start());
    for (const auto& [mail, place, line] : cases) {
      DeliverMail(kAgent, mail);
      EXPECT_TRUE(Cycle());
      EXPECT_EQ(Places(), folders ? place : "") << line;
      EXPECT_THAT(TakeLines(), AllOf(HasSubstr("Error: "), HasSubstr(line)));
      EmptyMailbox();
    }
    // The plain text and the picture are the two non-requests; the halved, the anonymous and the
    // empty message are the three malformed ones. Start() makes a new agent, so the second pass
    // counts from zero and expects the same numbers.
    const Statistics& counts = TheAgent().statistics;
    EXPECT_EQ(counts.non_requests, 2);
    EXPECT_EQ(counts.malformed, 3);
    EXPECT_EQ(counts.foreign_items, 1u);
  }
  // Bob is the recipient in several of these messages, yet none may reach his calendar, and Ann
  // gets neither an answer nor a notice.
  EXPECT_THAT(Meetings("Bob"), IsEmpty());
  EXPECT_THAT(ListMail(kAnnsAgent), IsEmpty());
}

TEST_F(AgentCycle, OneMailsFateIsNotTheNextOnesButPlainMailEndsTheScan) {
  // The delivery report is written as raw text straight into the mailbox, because its headers
  // matter here and mail::Mail, as used in these tests, only states a sender, a text and items.
  site_.Write("mail/agent/new/1.report",
              "From: Postmaster <p@x>\nContent-Type: multipart/report; "
              "report-type=delivery-status; boundary=b\n\n--b\n\nUnknown user\n--b--\n");
  DeliverMail(kAgent, TestRequest{.to = {"Cy"}}.Mail());
  DeliverMail(kAgent, {.sender = "Ann", .text = "Lunch?"});
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Cycle());
  // The report went to FailedFolder, Cy's request to RetryFolder1 and the lunch mail to
  // OtherMailFolder. The lunch mail ended the scan, so Bob's request behind it is still new and is
  // served only by the second cycle.
  EXPECT_EQ(Places(), "new, RetryFolder1, FailedFolder, OtherMailFolder");
  EXPECT_THAT(TakeLines(), HasSubstr("from Postmaster reports that a mail"));
  EXPECT_TRUE(Cycle());
  EXPECT_EQ(Meetings("Bob").size(), 1u);
}

TEST_F(AgentCycle, ServesOnlyMailFromTheSenderOrAnAgent) {
  AddUser("Mal");
  // The mailer is who sent the mail, the sender is who the message says it is from, and the
  // author, if given, is its original sender. Mailer and sender may differ in case or be short and
  // full name of one person. The agent's own name, Desk, and another agent may carry mail for
  // others. An acceptance sent by a person must also name that person as its author, while a
  // delegation may name someone else.
  const struct {
    const char* mailer;
    const char* sender;
    SCHEDMESSAGETYPE type;
    const char* author;
    bool genuine;
  } cases[] = {
      {"ann lee", "ANN", kMsgInvitation, nullptr, true},
      {"Stranger", "STRANGER", kMsgInvitation, nullptr, true},
      {"desk", "Ann", kMsgInvitation, nullptr, true},
      {"Far Agent", "Ann", kMsgAccepted, "Bob", true},
      {"Ann", "Ann", kMsgAccepted, "Ann Lee", true},
      {"Ann", "Ann", kMsgDelegation, "Bob", true},
      {"Mal", "Ann", kMsgCancellation, nullptr, false},
      {"Stranger", "Ann", kMsgInvitation, nullptr, false},
      {"Mal", "Stranger", kMsgInvitation, nullptr, false},
      {"", "Ann", kMsgInvitation, nullptr, false},
      {"Mal", "Mal", kMsgAccepted, "Ann", false},
      {"Mal", "Mal", kMsgSeriesPencilledIn, "Ann", false},
  };
  SetAgentSetting("AgentName", "Desk");
  ASSERT_TRUE(Start());
  for (const auto& [mailer, sender, type, author, genuine] : cases) {
    SCOPED_TRACE(Format("%s as %s, type %d", mailer, sender, type));
    // The recipient is Cy, whose calendar always fails. A mail that is accepted for serving thus
    // ends in RetryFolder1 and a refused one in FailedFolder, so the place alone tells the two
    // apart.
    const TestRequest request{.to = {"Cy"}, .from = sender, .type = type, .agent = "Desk"};
    const UniqueMessage message = request.Message();
    if (author) AppendField<BRS_MSGORIGINALSENDER>(message.get(), {.name = author});
    mail::Mail mail = request.MailWith(message);
    // Only the mail's sender is replaced; the message inside keeps the sender it was composed
    // with.
    mail.sender = mailer;
    DeliverMail(kAgent, mail);
    EXPECT_TRUE(Cycle());
    EXPECT_EQ(Places(), genuine ? kRetry1 : kFailed);
    EXPECT_THAT(TakeLines(), HasSubstr(genuine ? "The calendar of Cy" : "It is not served."));
    EmptyMailbox();
  }
}

TEST_F(AgentCycle, ASenderWhoCannotBeLookedUpIsRetried) {
  ASSERT_TRUE(Start());
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  const std::string directory = site_.Read("directory.ini");
  // The replacement has to convert to a plain function pointer, so its lambda cannot capture
  // anything. What it needs is kept in static variables instead.
  static decltype(&VIMREADHEADERS) read_headers;
  static std::function<void()> spoil;
  // The directory is spoiled only when the mail's headers are read. Any earlier, and Start() would
  // not find a sound directory; any later, and the sender might have been looked up already.
  spoil = [&] { site_.Write("directory.ini", directory + "nonsense\n"); };
  read_headers = std::exchange(TheAgent().vim.read_headers, [](auto... arguments) {
    spoil();
    return read_headers(arguments...);
  });
  EXPECT_TRUE(Cycle());
  EXPECT_THAT(TakeLines(), HasSubstr("Nobody can be looked up"));

  // The hook stays installed, so it is made to do nothing before the directory is restored.
  // Otherwise the retry would read headers and spoil the directory again.
  spoil = [] {};
  site_.Write("directory.ini", directory);
  // A lookup that fails says nothing about the sender, so the mail is not set aside as a refused
  // one would be. It waits for a retry, which serves it once the directory is readable.
  EXPECT_EQ(Places(), kRetry1);
  EXPECT_TRUE(Cycle(kCycleRetry));
  EXPECT_EQ(Meetings("Bob").size(), 1u);
  EXPECT_EQ(Places(), "");
}

TEST_F(AgentCycle, FilesAttachmentsAndDropsThoseThatDidNotArrive) {
  Hire("Di", kDefaultAttendeeOptions);
  const TestRequest request{.to = {"Di"}};
  const UniqueMessage message = request.Message();
  // Three attachments are named but only one item is added, and its name matches none of them. The
  // first name gets the item and the other two are reported and dropped.
  for (const char* name : {"plan.txt", "lost\r\nError: forged", "gone"}) {
    AppendField<BRS_ATTACHMENT>(message.get(), name);
  }
  mail::Mail mail = request.MailWith(message);
  mail.items.push_back(MailItem("../x", "the plan"));
  DeliverMail(kAgent, mail);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Cycle());

  // The carriage return and the line feed in the name come out as two blanks, so a name from a
  // mail cannot begin a log line of its own.
  EXPECT_THAT(TakeLines(), AllOf(HasSubstr("attachment lost  Error: forged did not arrive"),
                                 HasSubstr("attachment gone did not arrive")));
  const auto inbox = Desk("Di")->Inbox().value();
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(inbox[0].sender, "Ann");
  EXPECT_EQ(inbox[0].start, SlotStart(0));
  ASSERT_EQ(inbox[0].attachments.size(), 1u);
  // The file is found through the path in the inbox entry. Its content is that of the item called
  // ../x, so the item's name did not decide where it was stored.
  EXPECT_EQ(site_.Read(inbox[0].attachments[0]), "the plan");
  EXPECT_THAT(MailFilesInTmp(), IsEmpty());
}

TEST_F(AgentCycle, MailsItselfTheRecipientsWhoFailed) {
  // The folder is where the mail for the failed recipient turns up, and the sender is who it comes
  // from. An empty folder stands for a mail that went around VIM and arrives as new mail. With the
  // gateway session switched off, it goes out under the agent's own name instead of Ann's.
  const struct {
    std::vector<Setting> settings;
    const char* folder;
    const char* sender;
  } cases[] = {
      {{}, kRetry1, "Ann"},
      {{{"VIM", "RefuseAddresses", "1"}}, kRetry1, "Ann"},
      {{{"VIM", "Name", "KQPOST"}}, kRetry1, "Ann"},
      {{{"VIM", "Name", "VESMER"}}, kRetry1, "Ann"},
      {{{"Transport", "OwnsVimSession", "1"}}, kRetry1, "Ann"},
      {{{"Agent", "GatewaySession", "0"}}, kRetry1, kAgent},
      {{{"Transport", "Sends", "1"}}, "", "Ann"},
      {{{"VIM", "ReadyStatus", "5"}}, "", "Ann"},
      {{{"VIM", "ReadyStatus", "12"}}, "", "Ann"},
      {{{"VIM", "ReadyStatus", "16"}}, "", "Ann"},
  };
  int slot = 0;
  for (const auto& [settings, folder, sender] : cases) {
    const ScopedSettings scoped(settings);
    ASSERT_TRUE(Start());
    // Every row uses a slot of its own, so Bob gains one meeting per row. The slot has been raised
    // by the time it is compared: after the first row, which books slot 0, one meeting is
    // expected.
    DeliverMail(kAgent, WithAttachment({.to = {"Cy", "Bob"}, .slot = slot++}));
    EXPECT_TRUE(Cycle());
    EXPECT_THAT(TakeLines(), Not(HasSubstr("status")));
    EXPECT_EQ(TheAgent().mail.send_through_vim, *folder != '\0');
    EXPECT_EQ(Meetings("Bob").size(), size_t(slot));
    EXPECT_THAT(TakeNotices(), IsEmpty());
    ASSERT_EQ(Places(), *folder ? folder : "new");

    const mail::Mail retry = TakeMail(kAgent, folder).at(0);
    EXPECT_EQ(retry.sender, sender);
    EXPECT_EQ(retry.subject, kAgentMailSubject);
    // Bob has been served, so the new mail names Cy alone. If it still named Bob, he would be
    // served again at each retry.
    EXPECT_THAT(RecipientsOf(MessageIn(retry)), ElementsAre("Cy"));
    EXPECT_EQ(retry.items.at(1).name, "plan.txt");
    EXPECT_EQ(AsText(retry.items.at(1).bytes), "the plan");
  }
}

TEST_F(AgentCycle, RetriesTwiceThenReportsByReason) {
  Hire("Di", kOptionsUnavailable);
  Hire("Ed", kOptionsUnavailable);
  Hire("Flo", kAutoEverything);
  // Flo's calendar file is overwritten with 4096 bytes that are no calendar. She therefore fails
  // for another reason than Cy, Di and Ed, and must get a notice of her own later.
  site_.Write(UserFileName("Flo"), std::string(4096, 'x'));
  DeliverMail(kAgent, WithAttachment({.to = {"Cy", "Bob", "Flo", "Nobody", "Di", "Ed"}}));
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Cycle());
  EXPECT_EQ(Places(), kRetry1);

  // Ed's calendar takes messages from now on, so the first retry serves him and passes on the
  // remaining four.
  UserAtWork("Ed").SetAttendeeOptions(kAutoEverything);
  EXPECT_TRUE(Cycle(kCycleRetry));
  EXPECT_EQ(Places(), kRetry2);
  EXPECT_EQ(Meetings("Ed").size(), 1u);
  // This also takes away the answers of Bob and Ed, which TakeNotices() skips but does not leave
  // behind. The first mail found below is therefore a notice.
  EXPECT_THAT(TakeNotices(), IsEmpty());

  EXPECT_TRUE(Cycle(kCycleFinalRetry));
  EXPECT_EQ(Places(), "");
  // The mail is read without being taken, so that TakeNotices() still finds it further down.
  const mail::Mail mail = ReadMail(kAnnsAgent).at(0);
  const UniqueMessage notice = MessageIn(mail);
  EXPECT_EQ(mail.sender, kAgent);
  EXPECT_EQ(mail.items.at(1).name, "plan.txt");
  EXPECT_EQ(*FindField<BRS_MSGORIGINALTYPE>(notice.get()), uint32_t{kMsgInvitation});
  EXPECT_STREQ(FindField<BRS_AGENTNAME>(notice.get()), kAnnsAgent);
  EXPECT_THAT(RecipientsOf(notice), ElementsAre("Ann"));
  // There is one notice for each reason, not for each recipient. Cy, Nobody and Di share theirs in
  // the order of the request, although Flo stands between them there.
  EXPECT_THAT(TakeNotices(),
              ElementsAre(StartsWith("Cy Nobody Di: The recipient's calendar did not"),
                          StartsWith("Flo: The calendar file could not be used")));
  EXPECT_EQ(ListMail("Flo").size(), 1u);
  // Five recipients failed in the first cycle and four in the second. The four of the last cycle
  // are reported, not retried, and so are not counted.
  EXPECT_EQ(TheAgent().statistics.retried_recipients, 5u + 4u);
}

// Bob's calendar takes every message, but not one whose entry is incomplete. That leaves no error,
// so the sender is told what may have kept it.
TEST_F(AgentCycle, AnIncompleteEntryIsReportedForWhatItMayBe) {
  ASSERT_TRUE(Start());
  int slot = 0;
  for (const uint16_t lacking : {BRS_BODY, BRS_EVENTDATETIME, BRS_EVENTDURATION}) {
    SCOPED_TRACE(lacking);
    // Mail that lies in the second retry folder is at its last attempt, so a single final cycle is
    // enough to have the failure reported.
    DeliverMail(kAgent, Incomplete(lacking, slot++), kRetry2);
    EXPECT_TRUE(Cycle(kCycleFinalRetry));
    EXPECT_EQ(Places(), "");
    EXPECT_THAT(TakeNotices(),
                ElementsAre(AllOf(StartsWith("Bob: The recipient's calendar did not take"),
                                  HasSubstr("may lack the text, start, length or attendees"))));
  }
  EXPECT_THAT(Meetings("Bob"), IsEmpty());
}

TEST_F(AgentCycle, ReportsAtOnceWhenThereCanBeNoRetry) {
  // Each of these settings rules out a later attempt in its own way. Cy's failure is then reported
  // in the very cycle that met it, and no mail stays behind.
  const Setting cases[] = {
      kWithoutFolders, {"Agent", "RetryFrequency", "0"}, {"VIM", "ReadyStatus", "10"}};
  int slot = 0;
  for (const Setting& setting : cases) {
    const ScopedSettings scoped({setting});
    ASSERT_TRUE(Start());
    DeliverMail(kAgent, TestRequest{.to = {"Bob", "Cy"}, .slot = slot++}.Mail());
    EXPECT_TRUE(Cycle());
    EXPECT_THAT(TakeNotices(), ElementsAre(StartsWith("Cy: ")));
    EXPECT_EQ(Places(), "");
  }
}

TEST_F(AgentCycle, TellsASenderWithoutAnAgentByPlainMail) {
  Hire("Di", kOptionsUnavailable);
  AddUser("Solo");
  // Orphan's agent is missing from the directory. He is told in the same way as Solo, who has no
  // agent at all, but the missing agent is logged as a warning too.
  AddUser("Orphan", "Retired Agent");
  ASSERT_TRUE(Start());
  for (const char* sender : {"Solo", "Orphan"}) {
    DeliverMail(kAgent, WithAttachment({.to = {"Cy", "Di"}, .from = sender}), kRetry2);
    EXPECT_TRUE(Cycle(kCycleFinalRetry));
    EXPECT_EQ(Places(), "");
    const mail::Mail notice = TakeMail(sender).at(0);
    EXPECT_THAT(notice.text, AllOf(HasSubstr("Not reached: Cy, Di."),
                                   HasSubstr("did not take the message"), HasSubstr("Budget")));
    // The notice is meant for a person, so it holds only text and the attachment. There is no item
    // with a message in front, and the attachment is the first one.
    ASSERT_EQ(notice.items.size(), 1u);
    EXPECT_EQ(notice.items[0].name, "plan.txt");
  }
  EXPECT_THAT(TakeLines(), HasSubstr("Warning: The agent Retired Agent is not in the directory"));
}

TEST_F(AgentCycle, KeepsAMessageWhoseFailureItCannotReport) {
  ASSERT_TRUE(Start());
  DeliverMail(kAgent, TestRequest{.to = {"Cy"}, .type = kMsgNonDelivery}.Mail(), kRetry2);
  DeliverMail(kAgent, TestRequest{.to = {"Cy"}, .from = "Stranger"}.Mail(), kRetry2);
  EXPECT_TRUE(Cycle(kCycleFinalRetry));
  // Two failures cannot be reported: a notice must not be answered by another notice, and nobody
  // knows how to reach Stranger. Both messages are kept in FailedFolder instead of being lost.
  EXPECT_EQ(Places(), "FailedFolder, FailedFolder");
  EXPECT_THAT(ListMail(kAnnsAgent), IsEmpty());
  EXPECT_THAT(TakeLines(),
              AllOf(HasSubstr("is not answered by another"), HasSubstr("how to reach Stranger")));
}

TEST_F(AgentCycle, AnErrorShownWhileServingFailsTheRecipientAndIsTheReason) {
  SetAgentSetting("RetryFrequency", "0");
  ASSERT_TRUE(Start());
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  TakeLines();
  bool shown = false;
  SetFileHook([&](const FileOperation& operation) {
    // The flag is set by the same test that reads it, so the errors are shown just once, at the
    // first operation on Bob's file. The hook then lets that operation go ahead, so it is only the
    // shown errors that make Bob fail.
    if (operation.path.ends_with("bob.brv") && !std::exchange(shown, true)) {
      for (const RV code : {RV_OutOfDisk, RV_NoFile}) {
        Fail(code, "x");
        UIHANDLEERROR(nullptr);
      }
      // Nothing is logged at this moment. The errors are held back until the line that names Bob
      // and Ann is out, and follow it in the order in which they were shown.
      EXPECT_EQ(TakeLines(), "");
    }
    return kDosOk;
  });
  EXPECT_TRUE(Cycle());
  SetFileHook(nullptr);
  EXPECT_EQ(TakeLines(),
            "\t\tError: The calendar of Bob could not take the message from Ann.\n"
            "\t\tError: There is not enough disk space to write the file x.\n"
            "\t\tError: The file x was not found.\n");
  // Two errors were shown, and the first of them becomes the reason given to the sender.
  EXPECT_THAT(TakeNotices(), ElementsAre(StartsWith("Bob: There is not enough disk space")));
}

// An error formatted by this function has an empty text, which forces the agent to fall back on
// the error's name.
void FormatNothing(char* text, uint16_t, ArgList) { *text = '\0'; }

// An error without a text is named, and only RV_Cancel is put down to a lock.
TEST_F(AgentCycle, AnErrorWithoutATextIsShownByItsName) {
  SetAgentSetting("RetryFrequency", "0");
  ASSERT_TRUE(Start());
  const struct {
    mail::Mail mail;
    bool shown_empty;
    RV code;
  } cases[] = {{TestRequest{.to = {"Bob"}}.Mail(), true, RV_FormattedText},
               {Incomplete(BRS_EVENTATTENDEE, 1), false, RV_Failure}};
  for (const auto& [mail, shown_empty, code] : cases) {
    const std::string name = OSERRORGETRVERRORSTRING(code);
    SCOPED_TRACE(name);
    DeliverMail(kAgent, mail);
    TakeLines();
    // For the second row the flag starts as true, so the hook never shows anything. There the
    // failure comes from the entry without attendees alone.
    bool shown = !shown_empty;
    SetFileHook([&](const FileOperation& operation) {
      if (operation.path.ends_with("bob.brv") && !std::exchange(shown, true)) {
        Fail(RV_FormattedText, FormatNothing);
        UIHANDLEERROR(nullptr);
      }
      return kDosOk;
    });
    EXPECT_TRUE(Cycle());
    SetFileHook(nullptr);
    EXPECT_THAT(TakeLines(), AllOf(HasSubstr("\t\tError: Brevon Agent failed with " + name + ".\n"),
                                   Not(HasSubstr("locked")), Not(HasSubstr("RV_Cancel"))));
    EXPECT_THAT(TakeNotices(), ElementsAre("Bob: " + name));
  }
}

TEST_F(AgentCycle, AQuitBetweenRecipientsLeavesTheMailInPlace) {
  Hire("Di", kAutoEverything);
  size_t served = 0;
  for (const auto& settings : {std::vector<Setting>(), {kWithoutFolders}}) {
    const ScopedSettings scoped(settings);
    ASSERT_TRUE(Start());
    DeliverMail(kAgent, TestRequest{.to = {"Bob", "Di"}, .slot = int(served)}.Mail());
    int asked = 0;
    // The hook is asked before each recipient. It lets Bob pass at the first call and quits at the
    // second, before Di. In the next cycle the calls are the third and fourth, so nothing stops
    // it.
    before_recipient_ = [&] {
      if (++asked == 2) TheAgent().state = AGENT_QUIT;
      return asked == 2;
    };
    EXPECT_TRUE(Cycle());
    EXPECT_EQ(Places(), "new");
    EXPECT_EQ(Meetings("Di").size(), served);

    EXPECT_TRUE(Cycle());
    // Bob was already served before the quit and is served again now, yet he gains only one
    // meeting per round. That makes it safe to leave the whole mail in place.
    EXPECT_EQ(Meetings("Bob").size(), ++served);
    EXPECT_EQ(Meetings("Di").size(), served);
    EXPECT_EQ(Places(), "");
  }
}

TEST_F(AgentCycle, CyclesNeverNestAndAFailedOneDoesNotBarTheNext) {
  ASSERT_TRUE(Start());
  for (const int slot : {0, 1}) DeliverMail(kAgent, TestRequest{{"Bob"}, slot}.Mail());
  TheAgent().state = AGENT_IDLE;
  // This calls the engine directly because Cycle() would first set the state to scanning. An idle
  // agent reports success but touches no mail, as the two new mails below show.
  EXPECT_TRUE(AGENTRUNCYCLE(kCycleNewMail));
  EXPECT_FALSE(Cycle(AGENTCYCLEKIND{3}));
  // The mail file is switched to Ann's mailbox, which the agent may not open. The failed cycle
  // must leave the engine able to run the later ones.
  TheAgent().settings.mail_file = "Ann";
  EXPECT_FALSE(Cycle());
  EXPECT_THAT(TakeLines(), HasSubstr("access was denied"));
  TheAgent().settings.mail_file.clear();
  EXPECT_EQ(Places(), "new, new");

  before_recipient_ = [] {
    // The inner call returns at once with success and serves nothing. The state set after it ends
    // the outer scan once the current mail is done, so only slot 0 is booked.
    EXPECT_TRUE(Cycle());
    TheAgent().state = AGENT_STOPPED;
    return false;
  };
  EXPECT_TRUE(Cycle());
  EXPECT_THAT(Meetings("Bob"), ElementsAre(SlotStart(0)));

  // Here the session is closed while a recipient is about to be served. The cycle ends without an
  // error and the mail stays new.
  before_recipient_ = [] {
    AGENTCLOSESESSION();
    return false;
  };
  EXPECT_TRUE(Cycle());
  EXPECT_EQ(Places(), "new");
}

TEST_F(AgentCycle, WhereverTheDiskFailsEveryRecipientIsServedOrReported) {
  ASSERT_TRUE(Start());
  // Each round lets one file operation fail, the first in round 1, the second in round 2 and so
  // on. The loop ends when a cycle needs fewer operations than that and the fault never strikes.
  for (int at = 1;; ++at) {
    SCOPED_TRACE(at);
    DeliverMail(kAgent, WithAttachment({.to = {"Bob", "Cy"}, .slot = at}));
    {
      const FileFault fault(at, FileFault::kFailOnce, kDosDiskFull);
      // The result is left open, since this cycle may fail or not, depending on what the fault
      // hit.
      Cycle();
      if (!fault.struck()) break;
    }
    // Wherever the fault left the mail, these three cycles take it from new mail through both
    // retry folders to its end.
    EXPECT_TRUE(Cycle() && Cycle(kCycleRetry) && Cycle(kCycleFinalRetry));
    EXPECT_EQ(Places(), "");
    // Round `at` books slot `at`, so the count of Bob's meetings equals the round. A lost request
    // would make it too small, and a request booked twice too large.
    EXPECT_EQ(Meetings("Bob").size(), size_t(at)) << TakeLines();
    EXPECT_THAT(TakeNotices(), ::testing::Contains(StartsWith("Cy: ")));
    EXPECT_THAT(MailFilesInTmp(), IsEmpty());
    TakeLines();
  }
}

// A calendar that cannot take the message tells nobody that it did.
TEST_F(AgentCycle, AnAnswerGoesOnlyOnceTheCalendarHoldsWhatItTells) {
  const std::string calendar = site_.Path(UserFileName("Bob"));
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  ASSERT_TRUE(Start());
  SetFileHook([&](const FileOperation& operation) {
    // Only writes to Bob's calendar fail. Reading it still works, so the message is processed up
    // to the point where the result has to be stored.
    return operation.kind == FileOperation::kWrite && operation.path == calendar ? kDosDiskFull
                                                                                 : kDosOk;
  });
  Cycle();
  SetFileHook(nullptr);
  EXPECT_EQ(Places(), kRetry1);
  EXPECT_THAT(Meetings("Bob"), IsEmpty());
  EXPECT_THAT(TakeTypesSentToAnn(), IsEmpty());

  EXPECT_TRUE(Cycle(kCycleRetry));
  EXPECT_EQ(Places(), "");
  EXPECT_THAT(Meetings("Bob"), ElementsAre(SlotStart(0)));
  EXPECT_THAT(TakeTypesSentToAnn(), ElementsAre(kMsgAccepted));
}

// The request stays in the mailbox until it is served, and serving it again sends its answer.
TEST_F(AgentCycle, AKillBetweenTheCommitAndTheMailStillEndsWithTheOrganiserTold) {
  // The slash at the end limits the match to files inside this mailbox and leaves out a neighbour
  // whose name merely begins the same.
  const std::string organisers_mail = MailboxOf(kAnnsAgent).Path() + '/';
  DeliverMail(kAgent, TestRequest{.to = {"Bob"}}.Mail());
  Child killed([&] {
    SetFileHook([&](const FileOperation& operation) {
      // The first touch of this mailbox is the sending of Bob's answer, by which time his calendar
      // has been written. The child dies between the two. Had it run through, it would have ended
      // with 0 or 1 and not with kKilled.
      if (operation.path.starts_with(organisers_mail)) Die();
      return kDosOk;
    });
    return Start() && Cycle() ? 0 : 1;
  });
  ASSERT_EQ(killed.Wait(), kKilled);
  EXPECT_THAT(Meetings("Bob"), ElementsAre(SlotStart(0)));
  EXPECT_THAT(TakeTypesSentToAnn(), IsEmpty());
  EXPECT_EQ(Places(), "new");

  ASSERT_TRUE(Start());
  EXPECT_TRUE(Cycle());
  EXPECT_EQ(Places(), "");
  // The request is served a second time, but the meeting is there only once; what the second run
  // adds is the answer.
  EXPECT_THAT(Meetings("Bob"), ElementsAre(SlotStart(0)));
  EXPECT_THAT(TakeTypesSentToAnn(), ElementsAre(kMsgAccepted));
}

TEST_F(AgentCycle, CutsATextToTheMailSystemsItemSize) {
  // The body has ten characters and an item may hold four, so the text needs at least three items.
  // It must still arrive in one piece and in order.
  SetSetting("VIM", "MaxTextItem", "4");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(AGENTBUILDVIMMAIL({.recipients = TextList("Bob"), .body = "ten chars."}, ""));
  EXPECT_THAT(TakeMail("Bob").at(0).text, StartsWith("ten chars."));
}

}  // namespace
}  // namespace brevon::testing
