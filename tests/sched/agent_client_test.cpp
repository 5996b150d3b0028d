// What the agent applies, files or reports; and what a failure leaves behind.
#include "tests/sched/office_test.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Letters are mostly crafted by hand, so a test picks type, sender and stage freely, hands them to
// Serve, and reads the outcome through Times, Inbox, Collect and TakeLog. A test that provokes an
// error has to fetch it with TakeError, since TearDown expects none to be left.
class AgentClient : public OfficeTest {
 protected:
  /// About a meeting of Ann's that was first at nine on `day`, and is to be at `hour` now.
  static Letter Craft(SCHEDMESSAGETYPE type, const char* sender, uint8_t day, uint8_t hour = 9,
                      uint16_t stage = 1) {
    // A meeting is named by its creation time and its first start, here nine, while the item holds
    // the time it is to have now. Craft(kMsgReschedule, "Ann", 8, 11, 2) gives an item at 11:00
    // that still names the meeting of "8 9:00". The clock is frozen, so Now() agrees between the
    // letters of a test.
    const UniqueItem item = CalendarItem(March(day, hour), 60);
    AddMeeting(item.get(), {"Ann", Now(), March(day, 9)}, stage,
               {{.name = "Cat"}, {.name = "Room"}});
    return {MessageWith(type, sender, item.get())};
  }

  Letter WithFiles(Letter letter, int count) const {
    for (int i = 0; i < count; ++i) {
      const std::string path = Format("C:\\tmp\\file%d", i);
      site_.Write(path, Format("content %d", i));
      // Names and files belong together by position, so both are added in the same pass:
      // "paper0.txt" stands for file0, whose text is "content 0".
      AppendField<BRS_ATTACHMENT>(letter.get(), Format("paper%d.txt", i));
      letter.files.Add(path);
    }
    return letter;
  }

  // TakeLog empties the log, so this answers for what was logged since the last call and can be
  // asked once per Serve. The leading 3 is the level that Note writes before the text.
  static bool WasFiled() {
    return std::ranges::any_of(TakeLog(), [](auto& line) { return line.starts_with("3 Filing"); });
  }
};

// Each letter is served twice, first with every option but its own, then with its own alone. The
// first must file it and the second must not, so no other option has a say and this one is enough.
TEST_F(AgentClient, EachTypeIsAppliedByItsOwnOptionAlone) {
  // The nine bits from 0x10 to 0x1000, all of which occur in the table; without 0x10 they leave
  // 0x1FE0. Types may share a bit: a pencilled-in reply goes by 0x20 like an acceptance, a
  // non-delivery by 0x40 like a refusal.
  constexpr uint16_t kEveryType = 0x1FF0;
  const std::pair<SCHEDMESSAGETYPE, uint16_t> cases[] = {
      {kMsgInvitation, 0x10},   {kMsgReschedule, 0x400},    {kMsgDelegation, 0x10},
      {kMsgUpdate, 0x200},      {kMsgConfirmation, 0x1000}, {kMsgProposalRefused, 0x400},
      {kMsgAccepted, 0x20},     {kMsgDeclined, 0x40},       {kMsgDelegated, 0x80},
      {kMsgProposal, 0x100},    {kMsgPencilledIn, 0x20},    {kMsgNonDelivery, 0x40},
      {kMsgCancellation, 0x800}};
  Invite({"Cat", "Room"});
  ASSERT_TRUE(Settle());
  for (const auto& [type, option] : cases) {
    const char* user = IsRequest(type) ? "Cat" : "Ann";
    const Letter letter = Craft(type, IsRequest(type) ? "Ann" : "Cat", 8, 9, 0);
    // Here the field names the delegate. On an invitation it is a comment, which can get the
    // letter filed in spite of its option, so the other types go without it.
    if (type == kMsgDelegated) AppendField<BRS_RESPONSE>(letter.get(), "Dan");
    AppendField<BRS_MSGNONDELIVERYRECIPIENT>(letter.get(), "Room");
    AppendField<BRS_MSGCREATORAPP>(letter.get(), {"Agent", 5});
    for (const bool chosen : {false, true}) {
      UserAtWork(user).SetAttendeeOptions(chosen ? option : kEveryType & ~option);
      TakeLog();
      // Filing counts as served too, so the result cannot tell the two cases apart and the log has
      // to.
      EXPECT_EQ(Serve(letter, user), kClientServed) << type;
      EXPECT_EQ(WasFiled(), !chosen) << type;
    }
  }
  EXPECT_THAT(Desk("Ann")->Inbox().value().back().subject, HasSubstr("Room"));
}

// Bob differs from Cat in his options and from the room in being a person. Of the three he alone
// has the letters filed; the others have them applied.
TEST_F(AgentClient, WhatAPersonShouldSeeIsFiledUnlessNobodyWouldReadIt) {
  // Each maker takes a day, so that the three letters are about three meetings and none runs into
  // the entry of another.
  const std::function<Letter(uint8_t)> extras[] = {
      [](uint8_t day) {
        Letter letter = Craft(kMsgInvitation, "Ann", day);
        AppendField<BRS_RESPONSE>(letter.get(), "Bring cake");
        return letter;
      },
      [&](uint8_t day) { return WithFiles(Craft(kMsgInvitation, "Ann", day), 1); },
      [](uint8_t day) {
        Letter letter = Craft(kMsgInvitation, "Ann", day);
        const OSDATETIME start = March(day, 9);
        const OSDATETIME end = March(day, 10);
        AppendField<BRS_REPEATALGORITHM>(letter.item(), {.start = start, .end = start});
        AppendField<BRS_REPEATCUSTOM>(letter.item(), {1, &start, &end});
        return letter;
      }};
  for (const char* user : {"Bob", "Room"}) UserAtWork(user).SetAttendeeOptions(kAutoInvitations);
  uint8_t day = 1;
  for (const auto& make : extras) {
    const Letter letter = make(day++);
    for (const char* user : {"Bob", "Cat", "Room"}) EXPECT_EQ(Serve(letter, user), kClientServed);
  }
  EXPECT_EQ(Inbox("Bob").size(), 3u);
  EXPECT_THAT(Times("Bob"), IsEmpty());
  for (const char* user : {"Cat", "Room"}) {
    EXPECT_THAT(Times(user), ElementsAre("1 9:00", "2 9:00", "3 9:00"));
    EXPECT_THAT(Inbox(user), IsEmpty());
  }

  // A move of an unknown meeting would add an entry, which these options don't allow.
  for (const char* user : {"Dan", "Room"}) {
    UserAtWork(user).SetAttendeeOptions(kAutoReschedules);
    EXPECT_EQ(Serve(Craft(kMsgReschedule, "Ann", 20), user), kClientServed);
  }
  EXPECT_THAT(Inbox("Dan"), ElementsAre(kMsgReschedule));
  EXPECT_THAT(Inbox("Room"), IsEmpty());
  EXPECT_EQ(Times("Room").size(), 3u);
}

TEST_F(AgentClient, OnlyThoseWithASayChangeAStoredMeeting) {
  UserAtWork("Ann").SetAttendeeOptions(kAutoEverything);
  Invite({"Cat", "Room"});
  ASSERT_TRUE(Settle());
  const struct {
    SCHEDMESSAGETYPE type;
    const char* sender;
    // Null leaves the field out. Otherwise the letter claims that its sender acts for somebody
    // else, as where Dan cancels for Ann, and that does not give him her say.
    const char* in_the_name_of;
    const char* recipient;
  } forgeries[] = {
      {kMsgInvitation, "Dan", nullptr, "Cat"},   {kMsgReschedule, "Room", nullptr, "Cat"},
      {kMsgCancellation, "Dan", "Ann", "Cat"},   {kMsgUpdate, "Dan", nullptr, "Cat"},
      {kMsgConfirmation, "Dan", nullptr, "Cat"}, {kMsgProposalRefused, "Dan", nullptr, "Cat"},
      {kMsgProposal, "Room", nullptr, "Cat"},    {kMsgCancellation, "Cat", nullptr, "Ann"},
      {kMsgProposal, "Dan", nullptr, "Ann"},     {kMsgProposal, "Cat", "Room", "Ann"},
      {kMsgDeclined, "Dan", "Cat", "Ann"},       {kMsgSeriesDeclined, "Room", "Cat", "Ann"},
  };
  for (const auto& [type, sender, in_the_name_of, recipient] : forgeries) {
    // If one of these were applied, its 15:00 would show in the calendars. Stage 100 is far above
    // the stored one, so a letter cannot be passed over merely for being older than the meeting.
    const Letter letter = Craft(type, sender, 8, 15, 100);
    if (in_the_name_of) AppendField<BRS_MSGORIGINALSENDER>(letter.get(), {.name = in_the_name_of});
    EXPECT_EQ(Serve(letter, recipient), kClientServed);
    // There must be exactly one message: the answer that follows has to take it out of the inbox,
    // or the next row for the same recipient would find two.
    EXPECT_THAT(Inbox(recipient), ElementsAre(type));
    EXPECT_EQ(Desk(recipient).AnswerAt(1, client::Choice::kDecline), client::Outcome::kDiscarded);
    EXPECT_THAT(Collect(), IsEmpty());
    EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Cat+ Room+"));
    EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00"));
  }

  // The counterpart has the same high stage and the same field, but the field names the sender
  // herself. The reply is applied, so the field's presence alone does not get a letter filed.
  const Letter honest = Craft(kMsgPencilledIn, "Cat", 8, 9, 100);
  AppendField<BRS_MSGORIGINALSENDER>(honest.get(), {.name = "Cat"});
  EXPECT_EQ(Serve(honest, "Ann"), kClientServed);
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Cat~ Room+"));
}

// Eve has no file, Bob's is not a database, and Dan's can only be read. Without a file the notice
// goes out at once and the letter counts as served. The other two fail with an error while a retry
// is still to come, and the final retry turns that failure into a notice.
TEST_F(AgentClient, AUserWithoutAUsableFileGetsANotice) {
  AddUser("Eve", kAgent);
  site_.Write(UserFileName("Bob"), std::string(4096, 'x'));
  ASSERT_TRUE(DBACLSETOWNER(UserAtWork("Dan").file(), "Dan", DBACCESS_READ));
  const struct {
    const char* user;
    AGENTCYCLEKIND cycle;
    AGENTCLIENTRESULT result;
    const char* warning;
  } cases[] = {{"Eve", kCycleNewMail, kClientServed, "2 Eve has no calendar file"},
               {"Eve", kCycleFinalRetry, kClientNotified, "2 Eve has no calendar file"},
               {"Bob", kCycleRetry, kClientFailed, nullptr},
               {"Bob", kCycleFinalRetry, kClientNotified, "2 The calendar of Bob could not"},
               {"Dan", kCycleRetry, kClientFailed, nullptr},
               {"Dan", kCycleFinalRetry, kClientNotified, "2 The agent may not write"}};
  const Letter letter = WithFiles(Craft(kMsgInvitation, "Ann", 8), 1);
  for (const auto& [user, cycle, result, warning] : cases) {
    SCOPED_TRACE(Format("%s in cycle %d", user, cycle));
    EXPECT_EQ(Serve(letter, user, cycle), result);
    const RV error = TakeError();
    const std::vector<mail::Mail> notices = TakeMail(user);
    const Lines log = TakeLog();
    EXPECT_EQ(log.at(0), "4 The calendar file is " + UserFileName(user) + ".");
    // Once a notice has gone out no error is left; the caller finds one just where nobody was
    // told.
    EXPECT_EQ(error == RV_Success, warning != nullptr);
    if (!warning) {
      EXPECT_EQ(error == RV_AccessViolation, user == std::string("Dan"));
      EXPECT_THAT(notices, IsEmpty());
      continue;
    }
    EXPECT_THAT(log, Contains(StartsWith(warning)));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].sender, "Ann");
    EXPECT_THAT(notices[0].text, HasSubstr("Budget"));
    EXPECT_EQ(notices[0].items.at(0).name, "paper0.txt");
    EXPECT_EQ(AsText(notices[0].items.at(0).bytes), "content 0");
  }
}

// An update or a confirmation that needs no answer draws none when it is delivered again.
TEST_F(AgentClient, ANoticeDeliveredAgainIsNotAnswered) {
  ASSERT_EQ(Serve(Craft(kMsgInvitation, "Ann", 8), "Cat"), kClientServed);
  ASSERT_THAT(Collect(), Not(IsEmpty()));
  // Stages 2 and 3 make the first copy of each notice newer than what Cat's calendar holds, while
  // the second copy brings nothing new. Both must stay silent.
  uint16_t stage = 2;
  for (const SCHEDMESSAGETYPE type : {kMsgUpdate, kMsgConfirmation}) {
    const Letter notice = Craft(type, "Ann", 8, 9, stage++);
    for (int copy = 0; copy < 2; ++copy) {
      EXPECT_EQ(Serve(notice, "Cat"), kClientServed);
      EXPECT_THAT(Collect(), IsEmpty()) << type << " " << copy;
    }
  }
  EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00"));
}

TEST_F(AgentClient, OptionsAddANoticeOrStopEverything) {
  UserAtWork("Cat").SetAttendeeOptions(kAutoEverything | kOptionMailNotice);
  EXPECT_EQ(Serve(Craft(kMsgInvitation, "Ann", 8), "Cat"), kClientServed);
  EXPECT_EQ(Serve(Craft(kMsgUpdate, "Ann", 8, 9, 2), "Cat"), kClientServed);
  EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00"));
  EXPECT_EQ(TakeMail("Cat").size(), 1u);

  Letter lost_file = Craft(kMsgReschedule, "Ann", 8, 10, 3);
  lost_file.files.Add("C:\\tmp\\gone");
  EXPECT_EQ(Serve(lost_file, "Cat"), kClientFailed);
  EXPECT_EQ(TakeError(), RV_Success);
  EXPECT_EQ(TakeLog().back(), "1 The mail notice to Cat could not be sent.");

  // With kOptionsUnavailable alone the call fails and Bob's inbox stays empty. One more option bit
  // beside it, 0x0020, is enough for the letter to be filed.
  for (const uint16_t others : {0, 0x0020}) {
    UserAtWork("Bob").SetAttendeeOptions(kOptionsUnavailable | others);
    EXPECT_EQ(Serve(Craft(kMsgInvitation, "Ann", 8), "Bob"),
              others ? kClientServed : kClientFailed);
    EXPECT_EQ(Inbox("Bob").size(), others ? 1u : 0u);
  }
}

/// Gives `user` the originator table of an older program, with fields 2 to `last_field`, and its
/// options record with `values` of fields 6 and 7.
void MakeOlderOptions(const char* user, uint16_t last_field, std::vector<uint32_t> values) {
  constexpr DBFIELDDEF kOlderFields[] = {{2, "Originator Name", kTypeText | kFieldIndexed, 80},
                                         {3, "Originator Mail Address", kTypeText, 1},
                                         {4, "Originator State", kTypeLong, 1},
                                         {5, "Originator Status", kTypeLong, 1},
                                         {6, "Originator Properties", kTypeLong, 1},
                                         {7, "Serial Sent", kTypeLong, 1}};
  const MailLogon logon(user);
  const DirectoryContext context(DIROPENCONTEXT(logon.get()));
  const DatabaseFile file(DBFILEOPEN(nullptr, UserFileName(user).c_str(), kUserFileTags,
                                     logon.get(), context.get(), DBACCESS_OWNER));
  FileWriteLock lock(file.get());
  Table originators(SCHEDORIGINATORFROMFILE(file.get(), kCalendarItem, user));
  char name[kTableNameSize];
  // Name and type have to be read before the delete, because the new table takes the place of the
  // old one under both.
  const uint32_t type = DBTABLETYPE(originators.get());
  ASSERT_TRUE(lock && DBTABLENAME(originators.get(), name, sizeof name) &&
              DBTABLEDELETE(file.get(), originators.get()));
  // The array begins with field 2, so the fields up to last_field are its first last_field - 1
  // elements: four of them for 5, and all six for 7.
  originators = CreateTable(file.get(), name, type, std::span(kOlderFields, last_field - 1));
  ASSERT_TRUE(originators);
  const Record options = CreateRecord(originators.get());
  ASSERT_TRUE(options && options.Put(PersonField::kName, "__OPTIONS__KEY"));
  for (uint16_t field = 6; const uint32_t value : values) ASSERT_TRUE(options.Put(field++, value));
  ASSERT_TRUE(options.Commit() && lock.Commit());
}

// Such a record asks for nothing to be done, not for every message to be filed.
TEST_F(AgentClient, AnOptionsRecordWithoutAValueKeepsTheAgentAway) {
  // The tuple holds view options, best fit and attendee options. Dan's {3, 2} fills fields 6 and
  // 7, and the best fit comes from 6 and the view from 7, hence 2, 3. A value that the record
  // lacks reads as 0x4000, or as -1 for the best fit.
  const struct {
    const char* user;
    uint16_t last_field;
    std::vector<uint32_t> values;
    std::tuple<uint16_t, int16_t, uint16_t> options;
  } cases[] = {{"Cat", 5, {}, {0x4000, -1, 0x4000}}, {"Dan", 7, {3, 2}, {2, 3, 0x4000}}};
  for (const auto& [user, last_field, values, options] : cases) {
    SCOPED_TRACE(user);
    MakeOlderOptions(user, last_field, values);
    // The second round shows that neither the failed Serve nor reading the options has put the
    // missing values into the record.
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(Serve(Craft(kMsgInvitation, "Ann", 8), user), kClientFailed);
      EXPECT_EQ(TakeError(), RV_Success);
      EXPECT_THAT(Inbox(user), IsEmpty());
      EXPECT_THAT(Times(user), IsEmpty());
      const UserAtWork at_work(user);
      const SCHEDSESSION session = at_work.session();
      EXPECT_EQ(std::tuple(SCHEDGETFREETIMEVIEWOPTIONS(session),
                           SCHEDGETFREETIMEBESTFITFOR(session), SCHEDGETATTENDEEOPTIONS(session)),
                options);
    }
    UserAtWork(user).SetAttendeeOptions(kAutoEverything);
    EXPECT_EQ(Serve(Craft(kMsgInvitation, "Ann", 8), user), kClientServed);
    EXPECT_THAT(Times(user), ElementsAre("8 9:00"));
  }
}

TEST_F(AgentClient, CopiesTakeTheFirstFreeNamesAndGoWithAFailedFiling) {
  // Two names are taken beforehand, ~AT0.TMP by a file and ~AT2.TMP by a directory, which comes
  // into being with the file beneath it.
  site_.Write("C:\\users\\~AT0.TMP", "somebody's");
  site_.Write("C:\\users\\~AT2.TMP\\not even a file", "");
  int opens = 0;
  Letter letter = WithFiles(Craft(kMsgInvitation, "Ann", 8), 3);
  SetFileHook([&](const FileOperation& operation) {
    opens += operation.kind == FileOperation::kOpen && operation.path.ends_with(".TMP");
    return kDosOk;
  });
  ASSERT_EQ(Serve(letter, "Bob"), kClientServed);
  SetFileHook(nullptr);
  // That is one attempt for each name from 0 to 4: two are refused and three become copies. The
  // search goes on from the last name tried; starting at 0 again for each file would take 2 + 4 +
  // 5 = 11.
  EXPECT_EQ(opens, 5);
  EXPECT_THAT(Desk("Bob")->Inbox().value().at(0).attachments,
              ElementsAre("C:\\users\\~AT1.TMP", "C:\\users\\~AT3.TMP", "C:\\users\\~AT4.TMP"));
  EXPECT_EQ(site_.Read("C:\\users\\~AT0.TMP"), "somebody's");
  EXPECT_EQ(site_.Read("C:\\users\\~AT4.TMP"), "content 2");

  letter.files.Add("C:\\tmp\\gone");
  EXPECT_EQ(Serve(letter, "Dan"), kClientFailed);
  EXPECT_EQ(TakeError(), RV_NoFile);
  // The five are the two names taken beforehand and Bob's three copies. Dan's letter has three
  // good files before the missing one, and no copy of them may remain.
  EXPECT_EQ(AttachmentCopies().size(), 5u);
  EXPECT_THAT(Inbox("Dan"), IsEmpty());
}

// Whichever write fails, the call says so, and serving the message again finishes the job.
TEST_F(AgentClient, AFailedWriteIsNeverReportedAsServed) {
  const struct {
    Letter letter;
    const char* user;
    Lines times;
    size_t filed;
  } steps[] = {{Craft(kMsgInvitation, "Ann", 8), "Cat", {"8 9:00"}, 0},
               {Craft(kMsgReschedule, "Ann", 8, 11, 2), "Cat", {"8 11:00"}, 0},
               {Craft(kMsgCancellation, "Ann", 8, 11, 3), "Cat", {}, 0},
               {WithFiles(Craft(kMsgInvitation, "Ann", 8), 1), "Bob", {}, 1}};
  for (const auto& [letter, user, times, filed] : steps) {
    const std::string name = UserFileName(user);
    const std::string before = site_.Read(name);
    int failures = 0;
    // Each pass puts the fault one operation later than the pass before. The loop ends with the
    // pass that never reaches its fault; this is a run without trouble, and it leaves the user's
    // file as the next step for that user needs it.
    for (bool struck = true; struck;) {
      SCOPED_TRACE(Format("type %d, fault %d", BRSMSGTYPE(letter.get()), failures + 1));
      // Every pass starts from the state before the step, or a letter that an earlier pass had
      // applied would be stale. The attachment copy of an earlier pass goes for the same reason.
      site_.Write(name, before);
      site_.Remove("C:\\users\\~AT0.TMP");
      std::optional<FileFault> fault(std::in_place, ++failures, FileFault::kFailForGood);
      const AGENTCLIENTRESULT result = Serve(letter, user);
      // This has to be asked before the reset destroys the fault, and the reset has to come before
      // the checks, which use the files themselves.
      struck = fault->struck();
      fault.reset();
      EXPECT_EQ(TakeError() == RV_Success, result == kClientServed);
      if (result == kClientFailed) {
        EXPECT_THAT(AttachmentCopies(), IsEmpty());
        site_.Write(name, before);
        ASSERT_EQ(Serve(letter, user), kClientServed);
      }
      EXPECT_EQ(Times(user), times);
      EXPECT_EQ(Inbox(user).size(), filed);
    }
    // This guards against a loop that ends too early. The count includes the last, untroubled
    // pass, so at least three faults have struck in the step.
    EXPECT_GT(failures, 3);
  }
}

TEST_F(AgentClient, AnAppliedMessageIsOneCommitAndAStaleOneNone) {
  const auto syncs_of = [](const Letter& letter) {
    int syncs = 0;
    SetFileHook([&](const FileOperation& operation) {
      syncs += operation.kind == FileOperation::kSync && operation.path.ends_with(".brv");
      return kDosOk;
    });
    EXPECT_EQ(Serve(letter, "Cat"), kClientServed);
    SetFileHook(nullptr);
    return syncs;
  };
  // How many syncs a commit takes is not laid down here: the first letter measures it and the
  // others are compared with it. The order of the calls matters, as each letter meets the calendar
  // that the one before has left.
  const int one_commit = syncs_of(Craft(kMsgInvitation, "Ann", 8));
  EXPECT_GT(one_commit, 0);
  EXPECT_EQ(syncs_of(Craft(kMsgReschedule, "Ann", 8, 11, 2)), one_commit);
  EXPECT_EQ(syncs_of(Craft(kMsgInvitation, "Ann", 8)), 0);
  EXPECT_EQ(syncs_of(Craft(kMsgCancellation, "Ann", 8, 11, 3)), one_commit);
}

// The calendar holds the move when the answer fails, and serving the move again sends it.
TEST_F(AgentClient, AnAnswerThatCannotBeMailedGoesWhenTheMessageIsServedAgain) {
  ASSERT_EQ(Serve(Craft(kMsgInvitation, "Ann", 8), "Cat"), kClientServed);
  ASSERT_EQ(Collect().size(), 1u);
  const Letter move = Craft(kMsgReschedule, "Ann", 8, 11, 2);
  SetFileHook([](const FileOperation& operation) {
    return operation.path.find("/mail/") == std::string::npos ? kDosOk : kDosDiskFull;
  });
  EXPECT_EQ(Serve(move, "Cat"), kClientFailed);
  SetFileHook(nullptr);
  EXPECT_EQ(TakeError(), RV_NetworkTransportError);
  EXPECT_THAT(Times("Cat"), ElementsAre("8 11:00"));
  EXPECT_THAT(Collect(), IsEmpty());
  // The calendar already holds the move at this stage, so nothing is left to apply, and still the
  // answer has to go.
  EXPECT_EQ(Serve(move, "Cat"), kClientServed);
  EXPECT_THAT(Times("Cat"), ElementsAre("8 11:00"));
  const std::vector<Letter> answers = Collect();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(BRSMSGTYPE(answers[0].get()), kMsgAccepted);
}

// A kill in a commit, and the repair after it, can keep the entry of a meeting without the link to
// its records, or without the records themselves. Served again, the invitation takes that entry
// back and is accepted once more, where it would have met the entry as a conflict and declined.
TEST_F(AgentClient, AnInvitationServedAgainTakesBackTheEntryThatARepairLeft) {
  for (const bool records_lost : {false, true}) {
    SCOPED_TRACE(records_lost ? "records lost" : "link lost");
    // Another day makes the second round's invitation a new meeting, apart from the entry that the
    // first round leaves.
    const uint8_t day = records_lost ? 10 : 9;
    const Letter invitation = Craft(kMsgInvitation, "Ann", day);
    ASSERT_EQ(Serve(invitation, "Cat"), kClientServed);
    ASSERT_EQ(Collect().size(), 1u);
    {
      const UserAtWork cat("Cat");
      TableWriteLock lock(cat.calendar());
      const Record entry = FindRecord(cat.calendar(), CalendarField::kStart, March(day, 9));
      Record meeting = OpenLinkedRecord(entry.get(), kLinkToMeeting);
      ASSERT_TRUE(meeting);
      ASSERT_TRUE(records_lost
                      ? meeting.Delete()
                      : DBLINKDELETELINKBETWEENRECORDS(entry.get(), meeting.get(), kLinkToMeeting));
      ASSERT_FALSE(DBRECISLINKED(entry.get(), kLinkToMeeting));
      ASSERT_TRUE(lock.Finish(true));
    }
    // Once more the entry belongs to its meeting, which a third delivery only answers again.
    for (int delivery = 2; delivery <= 3; ++delivery) {
      SCOPED_TRACE(delivery);
      EXPECT_EQ(Serve(invitation, "Cat"), kClientServed);
      // The entry is counted instead of comparing the whole calendar, which in the second round
      // also holds the entry of the 9th.
      EXPECT_EQ(std::ranges::count(Times("Cat"), Format("%d 9:00", day)), 1);
      const std::vector<Letter> answers = Collect();
      ASSERT_EQ(answers.size(), 1u);
      EXPECT_EQ(BRSMSGTYPE(answers[0].get()), kMsgAccepted);
    }
  }
}

TEST_F(AgentClient, AFollowUpGoesOnlyOnceTheOrganisersCalendarHoldsIt) {
  Invite({"Cat", "Room"});
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Desk("Cat")->Move(Desk("Cat")->Entries().value().entries.at(0).id, March(8, 14)));
  const Letter proposal = OnlyLetter();
  const std::string calendar = site_.Path(UserFileName("Ann"));
  SetFileHook([&](const FileOperation& operation) {
    return operation.kind == FileOperation::kWrite && operation.path == calendar ? kDosDiskFull
                                                                                 : kDosOk;
  });
  EXPECT_EQ(Serve(proposal, "Ann"), kClientFailed);
  SetFileHook(nullptr);
  EXPECT_NE(TakeError(), RV_Success);
  // If the reschedule went out here, the attendees would move to 14:00 while Ann's calendar still
  // says nine.
  EXPECT_THAT(Collect(), IsEmpty());
  EXPECT_THAT(Times("Ann"), ElementsAre("8 9:00"));

  EXPECT_EQ(Serve(proposal, "Ann"), kClientServed);
  EXPECT_THAT(Times("Ann"), ElementsAre("8 14:00"));
  const Letter reschedule = OnlyLetter();
  EXPECT_EQ(BRSMSGTYPE(reschedule.get()), kMsgReschedule);
}

TEST_F(AgentClient, AnEntryThatItsUserIsEditingFailsTheMove) {
  ASSERT_EQ(Serve(Craft(kMsgInvitation, "Ann", 8), "Cat"), kClientServed);
  const Letter move = Craft(kMsgReschedule, "Ann", 8, 11, 2);
  {
    const DatabaseFile file = OpenAsAnotherUser(UserFileName("Cat").c_str());
    const Table calendar(SCHEDITEMTABLEFROMFILE(file.get(), kCalendarItem, "Cat"));
    const Record entry = OpenRecord(calendar.get(), CalendarField::kStart, DBREC_FIRST);
    // The lock lasts until the record goes out of scope at the end of the block. The move fails
    // meanwhile, and the same letter goes through once the entry is free.
    ASSERT_TRUE(entry.Lock());
    EXPECT_EQ(Serve(move, "Cat"), kClientFailed);
    EXPECT_EQ(TakeError(), RV_RecordLocked);
  }
  EXPECT_EQ(Serve(move, "Cat"), kClientServed);
  EXPECT_THAT(Times("Cat"), ElementsAre("8 11:00"));
}

}  // namespace
}  // namespace brevon::testing
