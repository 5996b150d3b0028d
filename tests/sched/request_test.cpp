// Sessions, options, the mails of a request, and the steps of receiving one.
#include "sched/request.h"

#include "platform/message_box.h"
#include "tests/sched/office_test.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// The header in its order: "42 3=Ann 9=Agent", with names and texts.
std::string HeaderOf(BRSDECOMPOSED message) {
  std::string header;
  BRSFIELDNODE cursor = nullptr;
  // The call both reads and writes the keyword: it takes the one wanted and leaves the one found.
  // It is set back to kAnyKeyword before each step, or the walk would go on among fields of the
  // last kind alone.
  uint16_t keyword = kAnyKeyword;
  for (void* value = BRSGETFIRSTFIELDEX(message, &keyword, &cursor); value;
       keyword = kAnyKeyword, value = BRSGETNEXTFIELDEX(message, &keyword, &cursor)) {
    // The value of these four is a structure that begins with a pointer to the name; any other
    // value is read as plain text. A header field of another shape needs a case here before its
    // message is passed in.
    const bool named = keyword == BRS_SENDER || keyword == BRS_AGENTRECIPIENT ||
                       keyword == BRS_MSGORIGINALSENDER || keyword == BRS_MSGCREATORAPP;
    header += Format(" %d=%s", keyword,
                     named ? *static_cast<const char**>(value) : static_cast<const char*>(value));
  }
  // This drops the leading space. A message without a header field would make substr throw, as 1
  // lies past the end of an empty string.
  return header.substr(1);
}

/// "Ann1 Bob0": the item's attendees with their status.
std::string AttendeesOf(BRSDECOMPOSEDITEM item) {
  std::string text;
  for (const BRSADDRESS* person : FindFields<BRS_EVENTATTENDEE>(item)) {
    text += Format(" %s%d", person->name, person->status);
  }
  return text.substr(1);
}

/// A letter, preprocessed in a user's file.
class Received {
 public:
  // Members are set up in the order of their declarations: first the user's session and calendar,
  // then info, which borrows them and the letter, then the call that works on info. Moving a
  // declaration would break that. The letter has to outlive this object.
  Received(const char* user, const Letter& letter, SCHEDCOMPAREPROC compare = nullptr)
      : user_(user),
        info{user_.session(), user_.calendar(), letter.get(), letter.item(),
             BRSMSGTYPE(letter.get())},
        preprocessed(SCHEDPREPROCESSGROUPREQUEST(7, &info, compare, this)) {}
  // The body runs before the members are destroyed, so info is freed while its session and
  // calendar are still open.
  ~Received() { SCHEDFREEPREPROCESSINFO(&info); }

  // What the texts mean depends on the reply. For a delegation, `response` names the delegate,
  // `to_delegate` is the text for that person and `second` the one for the organiser. For a
  // decline, `response` is the comment.
  bool Process(uint16_t reply, const char* response = nullptr, const char* to_delegate = nullptr,
               const char* second = nullptr, bool notify = false) {
    return SCHEDPROCESSGROUPREQUEST(nullptr, &info, reply, response, to_delegate, second, false,
                                    notify, false, nullptr);
  }

 private:
  UserAtWork user_;

 public:
  SCHEDPREPROCESSINFO info;
  const bool preprocessed;
};

class Request : public OfficeTest {
 protected:
  static OwnedAttendeeList ListOf(SCHEDSESSION session, HDIRCONTEXT context, const Lines& names) {
    OwnedAttendeeList list(SCHEDNEWATTENDEELIST(session, nullptr, "Ann"));
    for (const std::string& name : names) {
      const SCHEDATTENDEE entry = SCHEDADDATTENDEE(list.get(), name.c_str(), nullptr, nullptr, 0);
      EXPECT_TRUE(SCHEDADDDIRECTORYDETAILS(nullptr, context, entry));
    }
    return list;
  }

  static bool Send(SCHEDSESSION session, const OwnedAttendeeList& list, bool notify = true,
                   const UniqueItem& item = CalendarItem(March(8, 9), 60)) {
    return SCHEDGROUPREQUEST(session, list.get(), item.get(), kRequestChange, notify, nullptr,
                             false, nullptr);
  }

  static uint32_t Waiting(DBFILE file, const char* user, MSGBOXSELECTOR selector) {
    uint32_t count = 0;
    MSGHOWMANYMESSAGES(UniqueMessageBox(MSGOPENMESSAGEBOX(file, user, selector, 0)).get(), &count);
    return count;
  }
};

TEST_F(Request, EverybodyIsReachedTheirOwnWayInOneMailForEachWay) {
  AddAgent("Far");
  AddUser("Eve");
  // Agents are matched without regard to case, so Fay belongs to Agent and Gus, further down, to
  // Far. Hal's agent is unknown, and he is treated like Eve, who has none.
  AddUser("Fay", "AGENT");
  AddUser("Gus", "far");
  AddUser("Hal", "No such agent");
  const UserAtWork ann("Ann");
  const OwnedAttendeeList list =
      ListOf(ann.session(), ann.context(), {"Bob", "Eve", "Gus", "Fay", "Hal", "Dan"});
  SCHEDGETATTENDEEDETAILS(SCHEDFINDATTENDEE(list.get(), "Dan", false))->state |= kStateNoMail;
  site_.Write("C:\\plan.txt", "plan");
  ASSERT_TRUE(SCHEDSETATTACHFILELIST(list.get(), "C:\\plan.txt\0", -1));
  ASSERT_TRUE(Send(ann.session(), list));

  const mail::Mail to_agents = ReadMail("Far").at(0);
  EXPECT_THAT(to_agents.recipients, ElementsAre("Agent", "Far"));
  EXPECT_EQ(to_agents.subject, "#!#Brevon Message#!#");
  EXPECT_NE(to_agents.text, "");
  EXPECT_EQ(to_agents.items.at(0).name, "ATTACH");
  const Letter letter = OnlyLetter();
  // The header goes by agent, a 9 being followed by the 10s of its people, so Fay comes before Gus
  // although the list has her after him. From this one mail each agent can tell which recipients
  // are its own.
  EXPECT_EQ(HeaderOf(letter.get()),
            "42=Test 3=Ann 9=Agent 10=Bob 10=Fay 9=Far 10=Gus 11=C:\\plan.txt");
  EXPECT_EQ(AttendeesOf(letter.item()), "Ann1 Bob0 Eve0 Gus0 Fay0 Hal0 Dan1");
  const BRSADDRESS* bob = FindField<BRS_AGENTRECIPIENT>(letter.get());
  EXPECT_STREQ(bob->file, "bob.brv");
  EXPECT_EQ(bob->agent, nullptr);
  EXPECT_EQ(FindField<BRS_EVENTUNIQUEID>(letter.item())->created, Now());

  const mail::Mail with_data = TakeMail("Eve").at(0);
  EXPECT_THAT(with_data.recipients, ElementsAre("Eve", "Hal"));
  EXPECT_THAT(with_data.text, HasSubstr("Budget"));
  EXPECT_EQ(with_data.items.at(0).name, "C:\\BRVPLAN.BRS");
  EXPECT_EQ(HeaderOf(MessageIn(with_data).get()), "42=Test 3=Ann 11=C:\\plan.txt");

  SetMailSetting(directory::kSettings, "DataMail", "0");
  SetMailSetting(transport::kSettings, "AgentMailText", "0");
  ASSERT_TRUE(Send(ann.session(), ListOf(ann.session(), ann.context(), {"Eve", "Bob"})));
  EXPECT_THAT(TakeMail("Eve").at(0).items, IsEmpty());
  EXPECT_EQ(TakeMail(kAgent).at(0).text, "");
}

TEST_F(Request, EachTypeOfMessageGoesOutUnderAStageOfItsOwn) {
  Invite({"Bob", "Cat"});
  Collect();
  const UserAtWork ann("Ann");
  const Record entry = OpenRecord(ann.calendar(), CalendarField::kStart, DBREC_FIRST);
  const OwnedAttendeeList list(SCHEDBUILDATTENDEELIST(
      ann.session(), entry.get(), SCHEDORIGINATORFROMHOSTREC(nullptr, entry.get()), false));
  ASSERT_TRUE(Send(ann.session(), list));
  EXPECT_THAT(Collect(), IsEmpty());

  SCHEDREMOVEATTENDEE(SCHEDFINDATTENDEE(list.get(), "Bob", false));
  SCHEDADDATTENDEE(list.get(), "Dan", nullptr, nullptr, 0);
  for (auto person = SCHEDFIRSTATTENDEE(list.get()); person;
       person = SCHEDNEXTATTENDEE(list.get())) {
    SCHEDADDDIRECTORYDETAILS(nullptr, ann.context(), person);
  }
  ASSERT_TRUE(Send(ann.session(), list));
  Lines sent;
  uint16_t stage = 1;
  for (const Letter& letter : Collect()) {
    // The meeting first went out at stage 1, so the three letters of this one request bear 2, 3
    // and 4.
    EXPECT_EQ(*FindField<BRS_MSGSTAGE>(letter.item()), ++stage);
    EXPECT_EQ(AttendeesOf(letter.item()), "Ann1 Cat0 Dan0");
    sent.push_back(Format("%s %d", FindField<BRS_AGENTRECIPIENT>(letter.get())->name,
                          BRSMSGTYPE(letter.get())));
  }
  // Bob was removed and gets a cancellation (2), Cat stays and gets an update (4), and Dan is new
  // and gets an invitation (0). Which of them goes first is left open.
  EXPECT_THAT(sent, ::testing::UnorderedElementsAre("Bob 2", "Cat 4", "Dan 0"));

  const UniqueItem timeless(BRSNEWDECOMPOSEDITEM(kCalendarItem));
  EXPECT_FALSE(Send(ann.session(), ListOf(ann.session(), ann.context(), {"Bob"}), true, timeless));
}

TEST_F(Request, AStoreAndForwardSessionBoxesAllMailsOfARequestOrNone) {
  AddUser("Eve");
  const UserAtWork ann("Ann");
  const Table originators(SCHEDORIGINATORFROMFILE(ann.file(), kCalendarItem, "Ann"));
  const Table attendees(SCHEDATTENDEEFROMFILE(ann.file(), kCalendarItem, "Ann"));
  // Every call makes a new session on the same open tables, so a setting changed between two calls
  // holds for the next.
  const auto start = [&] {
    return SchedulingSession(SCHEDSTART(0, ann.transport(), ann.file(), originators.get(),
                                        attendees.get(), "Ann", "Test", 2));
  };
  const auto invite = [&](const Lines& names,
                          const UniqueItem& item = CalendarItem(March(8, 9), 60)) {
    const SchedulingSession session = start();
    const OwnedAttendeeList list = ListOf(session.get(), ann.context(), names);
    // Eve has no agent, so a request makes two mails, one for the agent and one for her. That is
    // why the box holds 2 further down.
    SCHEDADDATTENDEE(list.get(), "Eve", nullptr, nullptr, kAddAsDelegate);
    return Send(session.get(), list, true, item);
  };
  EXPECT_TRUE(SCHEDFORCESEND(start().get(), 0));
  ASSERT_TRUE(invite({"Bob"}));
  EXPECT_EQ(Collect().size(), 1u);

  SetMailSetting(transport::kSettings, "Remote", "1");
  ASSERT_TRUE(invite({"Bob"}));
  EXPECT_EQ(Waiting(ann.file(), "Ann", kOutboundBox), 2u);
  EXPECT_THAT(Collect(), IsEmpty());

  // The agent's mail can do without the entry's text; Eve's, which follows it, cannot.
  const UniqueItem speechless = CalendarItem(March(8, 9), 60);
  StripItemFields(speechless.get(), BRS_BODY);
  EXPECT_FALSE(invite({"Bob"}, speechless));
  // The count is still 2, so nothing of the failed request stays in the box, not even the agent's
  // mail, which came first.
  EXPECT_EQ(Waiting(ann.file(), "Ann", kOutboundBox), 2u);

  ASSERT_TRUE(SCHEDFORCESEND(start().get(), 0));
  EXPECT_EQ(Waiting(ann.file(), "Ann", kOutboundBox), 0u);
  EXPECT_EQ(HeaderOf(OnlyLetter().get()), "42=Test 3=Ann 9=Agent 10=Bob");
  // Eve has had two mails by now, one sent directly and one out of the box; this is the later.
  // Handing it to Ann gives the receiving call something to fetch.
  DeliverMail("Ann", TakeMail("Eve").back());
  ASSERT_TRUE(SCHEDFORCERECEIVE(start().get(), 0));
  EXPECT_EQ(Waiting(ann.file(), "Ann", kInboundBox), 1u);

  // "Remote" is still 1 at this point, so it is this entry alone that makes the mail go at once.
  OSWRITEPROFILEINT("Scheduling", "StoreAndForward", 0, "BREVON.INI", kProfilePrivate);
  ASSERT_TRUE(invite({"Bob"}));
  EXPECT_EQ(Collect().size(), 1u);
}

TEST_F(Request, ARepeatCopyGivesANewInstanceItsOwnRecordsAndSendsNothing) {
  Invite({"Bob"});
  Collect();
  const UserAtWork ann("Ann");
  const Record first = OpenRecord(ann.calendar(), CalendarField::kStart, DBREC_FIRST);
  const OwnedAttendeeList list(SCHEDBUILDATTENDEELIST(
      ann.session(), first.get(), SCHEDORIGINATORFROMHOSTREC(nullptr, first.get()), false));
  const Record stored = ann.AddEntry(March(9, 9), 60);
  TableWriteLock lock(ann.calendar());
  const Record fresh(DBRECCOPY(nullptr, stored.get(), 0));
  ASSERT_TRUE(fresh.Put(CalendarField::kStart, March(9, 8)));
  // The entry stored before and the uncommitted copy get the same call, and both succeed. The copy
  // alone gains meeting records, as the agenda shows with "9 8:00 Bob?" against a bare "9 9:00".
  // Notifying is asked for, yet nothing is sent.
  for (const DBRECORD record : {stored.get(), fresh.get()}) {
    EXPECT_TRUE(SCHEDGROUPREQUEST(ann.session(), list.get(), nullptr, kRequestReschedule, true,
                                  nullptr, true, record));
  }
  ASSERT_TRUE(fresh.Commit() && lock.Commit());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob?", "9 8:00 Bob?", "9 9:00"));
  EXPECT_THAT(Collect(), IsEmpty());
}

TEST_F(Request, ASessionNeedsTheUsersOwnTables) {
  const UserAtWork ann("Ann");
  EXPECT_FALSE(SCHEDSTARTEXTENDED(ann.transport(), ann.file(), kCalendarItem, "Bob", "Test", 2));
  EXPECT_EQ(TakeError(), RV_NotSchedulingFile);
  // Without a file there are no tables to match, so Bob's name is accepted and the options are the
  // defaults. The handle is a raw one and has to be stopped by hand, as TearDown counts the memory
  // blocks left.
  const SCHEDSESSION mail_only = SCHEDSTARTEXTENDED(ann.transport(), nullptr, 1, "Bob", "Test", 2);
  EXPECT_EQ(SCHEDGETATTENDEEOPTIONS(mail_only), 0x0220);
  EXPECT_EQ(SCHEDSTOP(mail_only), 0);
}

TEST_F(Request, OptionsAreMadeOnDemandAndStoredOnlyByACommit) {
  const auto options_of = [](SCHEDSESSION session) {
    return std::tuple(SCHEDGETFREETIMEVIEWOPTIONS(session), SCHEDGETFREETIMEBESTFITFOR(session),
                      SCHEDGETATTENDEEOPTIONS(session));
  };
  {
    const UserAtWork cat("Cat");
    const Table originators(SCHEDORIGINATORFROMFILE(cat.file(), kCalendarItem, "Cat"));
    ASSERT_TRUE(FindRecord(originators.get(), PersonField::kName, "__OPTIONS__KEY").Delete());
  }
  // The round without a commit has to come first. The second round then finds the defaults 1, 7
  // and 0x0220 again, which shows that nothing of the first was stored; after a commit they would
  // be gone.
  for (const bool commit : {false, true}) {
    const UserAtWork cat("Cat");
    EXPECT_EQ(options_of(cat.session()), std::tuple(1, 7, 0x0220));
    ASSERT_EQ(SCHEDLOCKOPTIONS(cat.session()), DBLOCK_LOCKED);
    EXPECT_EQ(options_of(cat.session()), std::tuple(1, 7, 0x0220));

    const DatabaseFile file = OpenAsAnotherUser(UserFileName("Cat").c_str());
    const SchedulingSession other(SCHEDSTARTEXTENDED(cat.transport(), file.get(), 1, "Cat", "", 2));
    EXPECT_EQ(SCHEDLOCKOPTIONS(other.get()), DBLOCK_BUSY);

    EXPECT_TRUE(SCHEDSETFREETIMEVIEWOPTIONS(cat.session(), 0x8003));
    EXPECT_EQ(SCHEDSETFREETIMEBESTFITFOR(cat.session(), 0), 0);
    EXPECT_TRUE(SCHEDSETATTENDEEOPTIONS(cat.session(), 0x2002));
    EXPECT_TRUE(SCHEDUNLOCKANDCOMMITOPTIONS(cat.session(), commit));
  }
  EXPECT_EQ(options_of(UserAtWork("Cat").session()), std::tuple(0x8003, 0, 0x2002));
}

TEST_F(Request, PreprocessingSaysWhatTheUserIsToBeAsked) {
  Invite({"Bob", "Cat", "Dan"});
  ASSERT_TRUE(Settle());
  Desk("Dan").AnswerAt(1, client::Choice::kDecline);
  // The entry at 15:00 is there to clash. Bob's delegation to that hour gets sub code 7, while a
  // cancellation at 15 gets 0, as it takes up no time. Cat's reschedule to 15 at stage 1 gives 5
  // and not 7, so an old stage outweighs a clash.
  for (const char* user : {"Ann", "Bob", "Cat"}) UserAtWork(user).AddEntry(March(8, 15), 30);
  // Cat has accepted it for nine, Dan has declined, and Bob's file does not know it yet.
  const struct {
    const char* user;
    int type;
    uint8_t hour;
    uint16_t stage;
    uint16_t creator;
    int action;
    int sub_code;
    bool reply;
  } cases[] = {
      {"Bob", 0, 9, 0, 2, 31, 0, true},   {"Bob", 3, 15, 1, 2, 31, 7, true},
      {"Bob", 4, 9, 1, 2, 31, 0, true},   {"Bob", 11, 9, 1, 2, 1, 0, false},
      {"Cat", 1, 11, 2, 2, 31, 0, true},  {"Cat", 1, 15, 2, 2, 31, 7, true},
      {"Cat", 1, 15, 1, 2, 31, 5, true},  {"Cat", 6, 9, 2, 2, 31, 0, true},
      {"Cat", 2, 15, 2, 2, 1, 0, false},  {"Cat", 3, 9, 2, 2, 2, 4, false},
      {"Cat", 5, 9, 2, 2, 1, 0, false},   {"Cat", 5, 11, 2, 2, 31, 0, true},
      {"Dan", 1, 11, 2, 2, 2, 1, false},  {"Dan", 7, 9, 2, 2, 1, 0, false},
      {"Ann", 9, 9, 1, 2, 1, 0, false},   {"Ann", 9, 9, 1, 7, 1, 0, false},
      {"Ann", 9, 9, 1, 5, 1, 5, false},   {"Ann", 9, 9, 1, 8, 1, 5, false},
      {"Ann", 13, 11, 2, 2, 2, 2, false}, {"Ann", 10, 11, 2, 2, 3, 0, false},
      {"Ann", 11, 9, 2, 2, 2, 3, false},  {"Ann", 12, 15, 2, 2, 11, 7, true},
      {"Ann", 14, 11, 2, 2, 1, 0, false},
  };
  const auto letter_for = [](int type, uint8_t hour, uint16_t stage) {
    const UniqueItem item = CalendarItem(March(8, hour), 60);
    AddMeeting(item.get(), {"Ann", Now(), March(8, 9)}, stage, {{.name = "Cat"}, {.name = "Dan"}});
    return Letter{MessageWith(SCHEDMESSAGETYPE(type), IsReply(type) ? "Cat" : "Ann", item.get())};
  };
  for (const auto& [user, type, hour, stage, creator, action, sub_code, reply] : cases) {
    const Letter letter = letter_for(type, hour, stage);
    AppendField<BRS_MSGCREATORAPP>(letter.get(), {"Program", creator});
    // For type 11 this is the name of the delegate. A delegated reply without it cannot be
    // preprocessed, as the check after the loop shows.
    AppendField<BRS_RESPONSE>(letter.get(), "Bob");
    const Received received(user, letter);
    const SCHEDPREPROCESSINFO& info = received.info;
    EXPECT_TRUE(received.preprocessed);
    // The attendee list is taken from the message for Bob alone, because his file has no record of
    // the meeting.
    EXPECT_EQ(std::tuple(int{info.action}, int{info.subCode}, info.reply, info.listFromMessage),
              std::tuple(action, sub_code, reply, user == std::string("Bob")))
        << user << ", type " << type << ", creator " << creator;
  }

  EXPECT_FALSE(Received("Ann", letter_for(kMsgDelegated, 9, 2)).preprocessed);
  // This takes the place of the engine's own comparison. It succeeds just when it is given the
  // number 7 and the data pointer that Received passed in, along with the stored entry.
  const SCHEDCOMPAREPROC all_differ = [](uint16_t value, BRSDECOMPOSEDITEM, DBRECORD entry,
                                         void* data, BOOL* differs) -> BOOL {
    *differs = true;
    return value == 7 && entry && data;
  };
  // The times agree, so the 2 comes from the callback's verdict. In the table it is the
  // pencilled-in reply for eleven that gets this code.
  EXPECT_EQ(Received("Ann", letter_for(kMsgAccepted, 9, 2), all_differ).info.subCode, 2);
}

TEST_F(Request, ADelegationCarriesItsTextsAndAttachmentNamesToTheRightPeople) {
  site_.Write("C:\\plan.txt", "plan");
  Invite({.attendees = {"Bob"}, .start = March(8, 9), .attachments = {"C:\\plan.txt"}});
  const Letter invitation = OnlyLetter();
  EXPECT_FALSE(Received("Bob", invitation).Process(5));
  EXPECT_EQ(TakeError(), RV_Warning);
  // Dan is not on the attendee list yet, and naming him in the call is not enough. Further down he
  // is first added to info.list, and then the delegation goes through.
  EXPECT_FALSE(Received("Bob", invitation).Process(kReplyDelegate, "Dan"));
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_THAT(Collect(), IsEmpty());

  Received received("Bob", invitation);
  SCHEDADDATTENDEE(received.info.list, "Dan", nullptr, nullptr, kAddAsDelegate);
  ASSERT_TRUE(received.Process(kReplyDelegate, "Dan", "Please go", "I am away"));
  const std::vector<Letter> letters = Collect();
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(BRSMSGTYPE(letters[0].get()), 11);
  // Ann finds the delegate's name under 15 and Bob's comment under 16. In Dan's letter 15 is the
  // text meant for him, and 41 tells whose meeting it is.
  EXPECT_EQ(HeaderOf(letters[0].get()), "42=Test 3=Bob 9=Agent 10=Ann 15=Dan 16=I am away");
  EXPECT_EQ(BRSMSGTYPE(letters[1].get()), 3);
  EXPECT_EQ(HeaderOf(letters[1].get()),
            "42=Test 3=Bob 41=Ann 9=Agent 10=Dan 15=Please go 11=C:\\plan.txt");

  // With a comment, the news waits for Ann herself.
  ASSERT_TRUE(Deliver(letters[0]));
  EXPECT_EQ(Desk("Ann").AnswerAt(1, client::Choice::kAccept), client::Outcome::kDone);
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob> Dan?"));
}

TEST_F(Request, TheOrganiserPassesAnAnswerOnOrAsksAgain) {
  Invite({"Bob", "Cat", "Dan"});
  const Letter for_bob = OnlyLetter();
  // One letter went out for all three people. Writing it out and reading it back gives Dan a
  // separate message, while for_bob goes on to serve Cat and Bob.
  const Letter for_dan{DecomposeBrs(ComposeBrs(for_bob.get()))};
  ASSERT_TRUE(Serve(for_bob, "Cat") && Settle());

  ASSERT_TRUE(Received("Dan", for_dan).Process(kReplyDecline));
  // For the organiser, declining means not accepting the reply: Dan is invited once more with her
  // text, and his standing goes back to unanswered.
  ASSERT_TRUE(Received("Ann", OnlyLetter()).Process(kReplyDecline, "We need you"));
  const Letter again = OnlyLetter();
  EXPECT_EQ(BRSMSGTYPE(again.get()), kMsgInvitation);
  EXPECT_EQ(HeaderOf(again.get()), "42=Test 3=Ann 9=Agent 10=Dan 15=We need you");
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob? Cat+ Dan?"));

  ASSERT_TRUE(Received("Bob", for_bob).Process(kReplyPencilIn));
  // The last argument asks for the others to be told; the update then carries Bob's "~" into Cat's
  // file.
  ASSERT_TRUE(Received("Ann", OnlyLetter()).Process(kReplyAccept, nullptr, nullptr, nullptr, true));
  const Letter update = OnlyLetter();
  EXPECT_EQ(BRSMSGTYPE(update.get()), kMsgUpdate);
  EXPECT_EQ(Serve(update, "Cat"), kClientServed);
  EXPECT_THAT(Agenda("Cat"), ElementsAre("8 9:00 Bob~ Cat+ Dan?"));
  EXPECT_THAT(Collect(), IsEmpty());
}

TEST_F(Request, SomebodyWithoutAnAgentImportsTheMailedFileAndAnswers) {
  AddUserWithFile("Eve");
  Invite({"Eve"});
  const mail::Mail mail = TakeMail("Eve").at(0);
  const auto import = [&](std::string_view content) {
    site_.Write("C:\\BRVPLAN.BRS", content);
    return SCHEDBRSTOINBOUND(nullptr, LogOnToMail("Eve").get(), "C:\\BRVPLAN.BRS");
  };
  // Both messages are turned down, but a missing time leaves no error value, while a missing text
  // gives RV_BadMessage.
  for (const auto& [missing, error] :
       {std::pair(BRS_EVENTDATETIME, RV_Success), std::pair(BRS_BODY, RV_BadMessage)}) {
    const Letter letter{MessageIn(mail)};
    StripItemFields(letter.item(), missing);
    EXPECT_FALSE(import(ComposeBrs(letter.get())));
    EXPECT_EQ(TakeError(), error);
  }
  EXPECT_FALSE(import("junk"));
  EXPECT_EQ(TakeError(), RV_BadBrs);
  std::string shown;
  SetMessageBoxHandler([&](const MessageBoxRequest& box) {
    shown = box.text;
    return IDOK;
  });
  // A missing file is reported in a message box, so the handler has to be in place beforehand to
  // answer it and keep its text.
  EXPECT_FALSE(SCHEDBRSTOINBOUND(nullptr, nullptr, "C:\\missing"));
  EXPECT_EQ(shown, "Couldn't open the command line file");

  ASSERT_TRUE(import(AsText(mail.items.at(0).bytes)));
  ASSERT_THAT(Inbox("Eve"), ElementsAre(kMsgInvitation));
  EXPECT_EQ(Desk("Eve")->Inbox().value().at(0).subject, mail.subject);
  // Eve answers from her own file, but the answer travels by mail to Ann's agent, whose part
  // Settle plays.
  ASSERT_TRUE(Desk("Eve").AnswerAt(1, client::Choice::kAccept) && Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Eve+"));
}

}  // namespace
}  // namespace brevon::testing
