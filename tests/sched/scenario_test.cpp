// Meetings from the invitation to everybody's calendar, through real files and real mail.
#include "platform/file_seam.h"
#include "portdb/file_reference.h"
#include "tests/sched/office_test.h"

namespace brevon::testing {
namespace {

using namespace client;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Adds to the office fixture the steps these tests repeat. The agenda strings read as day, time,
// then each attendee with a mark: ? has not answered, + accepted, - declined, > handed the meeting
// on. So "8 9:00 Bob> Dan? Room+" is a meeting on the 8th that Bob passed to Dan, who has yet to
// answer.
class Scenario : public OfficeTest {
 protected:
  /// Answers the oldest message, and lets the mail run its course.
  void Answer(const char* user, Choice choice, const char* delegate = "",
              Outcome expected = Outcome::kDone) {
    // Position 1 is the oldest message, so calling this repeatedly works through an inbox in order
    // of arrival. The mail is settled even when another outcome is expected, because a conflict
    // also sends a reply.
    EXPECT_EQ(Desk(user).AnswerAt(1, choice, delegate), expected) << user;
    EXPECT_TRUE(Settle());
  }

  /// Mondays at nine, from the 8th to the 29th.
  static std::vector<EntryId> InviteWeekly(std::vector<std::string> attendees) {
    // The end is midnight on the 29th, yet the meeting at nine that day belongs to the series, as
    // the whole last day counts. The instances are therefore the 8th, 15th, 22nd and 29th.
    Invite({.attendees = std::move(attendees),
            .start = March(8, 9),
            .repeat = Repeat::kWeekly,
            .until = March(29, 0)});
    return Ids("Ann");
  }

  // Ids come in the order of the calendar's entries. After InviteWeekly, index 0 is the 8th, 1 the
  // 15th and 2 the 22nd, which the tests on single instances rely on.
  static std::vector<EntryId> Ids(const char* user) {
    std::vector<EntryId> ids;
    // The result needs a name of its own: looping straight over a member of a temporary would
    // leave the loop reading a destroyed object.
    const auto entries = Desk(user)->Entries();
    for (const Entry& entry : entries.value().entries) ids.push_back(entry.id);
    return ids;
  }

  // For failures reported as formatted text, where the code alone does not tell one mistake from
  // another. The sentence is split over two fields of the error information, so both are joined
  // before a test searches it.
  static std::string TakeSentence() {
    EXPECT_EQ(TakeError(), RV_FormattedText);
    return std::string(OSERRORGETERRORINFO()->text) + OSERRORGETERRORINFO()->text3;
  }
};

TEST_F(Scenario, EveryAnswerReachesTheOrganiser) {
  // The lower-case name is deliberate: the agenda below shows "Bob", so attendees are found
  // without regard to case and kept under their registered name.
  const EntryId id = Invite({"bob", "Cat", "Dan", "Room"});
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob? Cat? Dan? Room?"));
  ASSERT_TRUE(Settle());
  // Cat and the room answer by themselves while the mail settles. Bob and Dan have to answer by
  // hand, so they keep their question marks.
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob? Cat+ Dan? Room+"));
  // An unanswered request sits in the inbox only and takes up no time in the calendar.
  EXPECT_THAT(Times("Bob"), IsEmpty());

  // Copied out, because the inbox result is a temporary. The length and text checked below were
  // never passed in this test; they are what the Invite helper fills in.
  const InboxMessage filed = Desk("Bob")->Inbox().value().at(0);
  EXPECT_EQ(std::tie(filed.type, filed.sender, filed.start, filed.minutes, filed.text),
            std::tuple(kMsgInvitation, "Ann", March(8, 9), 60, "Budget"));
  EXPECT_THAT(filed.subject, HasSubstr("Ann"));
  Answer("Bob", Choice::kAccept);
  Answer("Dan", Choice::kDecline);

  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob+ Cat+ Dan- Room+"));
  // Replies update the organiser's entry in place, so the id handed out by Invite stays valid.
  EXPECT_THAT(Ids("Ann"), ElementsAre(id));
  for (const char* user : {"Bob", "Cat", "Room"}) {
    const Entry entry = Desk(user)->Entries().value().entries.at(0);
    EXPECT_EQ(std::tie(entry.start, entry.minutes, entry.text),
              std::tuple(March(8, 9), 60, "Budget"));
    // The organiser is the first participant in every attendee's copy checked here.
    EXPECT_EQ(entry.participants.at(0), (Participant{"Ann", Standing::kOrganiser}));
  }
  EXPECT_THAT(Times("Dan"), IsEmpty());
  for (const char* user : {"Ann", "Bob", "Cat", "Dan", "Room"}) EXPECT_THAT(Inbox(user), IsEmpty());
}

TEST_F(Scenario, AMoveAsksAgainAndACancellationClearsEveryCalendar) {
  const EntryId id = Invite({"Bob", "Cat", "Dan", "Room"});
  ASSERT_TRUE(Settle());
  Answer("Bob", Choice::kAccept);
  Answer("Dan", Choice::kDecline);

  // A move resets Bob, who had accepted, to unanswered, while Dan's refusal is carried over and he
  // is not asked again. Cat and the room simply accept the new time by themselves.
  ASSERT_TRUE(Desk("Ann")->Move(id, March(9, 14)));
  ASSERT_TRUE(Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("9 14:00 Bob? Cat+ Dan- Room+"));
  // Until he answers the new request, Bob's calendar still holds the time he agreed to.
  EXPECT_THAT(Times("Bob"), ElementsAre("8 9:00"));
  Answer("Bob", Choice::kAccept);
  EXPECT_THAT(Agenda("Ann"), ElementsAre("9 14:00 Bob+ Cat+ Dan- Room+"));
  for (const char* user : {"Bob", "Cat", "Room"}) EXPECT_THAT(Times(user), ElementsAre("9 14:00"));

  ASSERT_TRUE(Desk("Ann")->Cancel(id));
  ASSERT_TRUE(Settle());
  EXPECT_THAT(Inbox("Bob"), ElementsAre(kMsgCancellation));
  // A cancellation waits in Bob's inbox like a request. Accepting it acknowledges it, and it
  // leaves the inbox.
  Answer("Bob", Choice::kAccept);
  for (const char* user : {"Ann", "Bob", "Cat", "Dan", "Room"}) {
    EXPECT_THAT(Times(user), IsEmpty()) << user;
    EXPECT_THAT(Inbox(user), IsEmpty()) << user;
  }
}

TEST_F(Scenario, AMeetingIsHandedOnTwiceAndFollowsTheLastDelegate) {
  const EntryId id = Invite({"Bob", "Room"});
  ASSERT_TRUE(Settle());
  Answer("Bob", Choice::kDelegate, "dan");
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob> Dan? Room+"));
  EXPECT_THAT(Inbox("Dan"), ElementsAre(kMsgDelegation));

  // Cat's acceptance overtakes the news that she is the delegate.
  ASSERT_EQ(Desk("Dan").AnswerAt(1, Choice::kDelegate, "Cat"), Outcome::kDone);
  const std::vector<Letter> letters = Collect();
  // The second letter asks Cat, and settling carries her acceptance to Ann. Only then does the
  // first letter tell Ann that Dan passed the meeting on. The result must be the same as in the
  // usual order.
  ASSERT_TRUE(Deliver(letters.at(1)) && Settle() && Deliver(letters.at(0)) && Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob> Cat+ Dan> Room+"));
  // An attendee's list of participants is as old as the request that brought it, since replies go
  // to the organiser alone. Cat therefore still sees Bob and the room as unanswered.
  EXPECT_THAT(Agenda("Cat"), ElementsAre("8 9:00 Bob? Cat+ Dan> Room?"));

  ASSERT_TRUE(Desk("Ann")->Move(id, March(8, 11)) && Settle());
  // The move brings Cat a newer list, which now shows that Bob handed the meeting on. The room is
  // a question mark again, because the move asked it afresh.
  EXPECT_THAT(Agenda("Cat"), ElementsAre("8 11:00 Bob> Cat+ Dan> Room?"));
  // Those who delegated are out of the meeting: a later move neither enters a time for them nor
  // sends them a message.
  for (const char* user : {"Bob", "Dan"}) {
    EXPECT_THAT(Times(user), IsEmpty());
    EXPECT_THAT(Inbox(user), IsEmpty());
  }
}

TEST_F(Scenario, WhatOverlapsIsDeclined) {
  // Dan organises this one. It fills 10:00 to 11:00 for Bob and the room before Ann's meetings
  // arrive.
  Invite({.attendees = {"Room", "Bob"}, .start = March(8, 10)}, "Dan");
  ASSERT_TRUE(Settle());
  Answer("Bob", Choice::kAccept);

  // 10:30 falls inside Dan's hour, so the room declines and only Cat, who is free, accepts.
  Invite({"Bob", "Cat", "Room"}, March(8, 10, 30));
  // This runs from 9:00 to 10:00 and ends exactly when Dan's meeting starts. Touching is no
  // overlap, so the room accepts it.
  const EntryId touching = Invite({"Room"}, March(8, 9));
  ASSERT_TRUE(Settle());
  // Bob says yes, but the conflict turns his answer into a refusal, which is what Ann's agenda
  // shows.
  Answer("Bob", Choice::kAccept, "", Outcome::kConflict);
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Room+", "8 10:30 Bob- Cat+ Room-"));
  EXPECT_THAT(Times("Room"), ElementsAre("8 9:00", "8 10:00"));
  EXPECT_THAT(Times("Bob"), ElementsAre("8 10:00"));

  // A move into a conflict frees the old time too.
  ASSERT_TRUE(Desk("Ann")->Move(touching, March(8, 9, 15)) && Settle());
  EXPECT_EQ(Agenda("Ann").at(0), "8 9:15 Room-");
  EXPECT_THAT(Times("Room"), ElementsAre("8 10:00"));
}

TEST_F(Scenario, AnAttendeeProposesAnotherTimeOrWithdraws) {
  Invite({"Cat", "Room"});
  // Half an hour of Ann's own on the 10th, which later makes her calendar refuse Cat's second
  // proposal.
  UserAtWork("Ann").AddEntry(March(10, 9), 30);
  ASSERT_TRUE(Settle());
  const EntryId cats = Ids("Cat").at(0);

  // Cat is not the organiser, so moving her entry only proposes the time to Ann. Her own calendar
  // changes once Ann's side has taken the proposal up and sent the new time to everybody.
  ASSERT_TRUE(Desk("Cat")->Move(cats, March(9, 9)));
  EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00"));
  ASSERT_TRUE(Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("9 9:00 Cat+ Room+", "10 9:00"));
  for (const char* user : {"Cat", "Room"}) EXPECT_THAT(Times(user), ElementsAre("9 9:00"));

  ASSERT_TRUE(Desk("Cat")->Move(cats, March(10, 9)));
  // The letters are delivered one at a time here, so that the refusal can be examined before Cat
  // receives it. Settling would have carried it straight to her.
  ASSERT_TRUE(Deliver(OnlyLetter()));
  const Letter refusal = OnlyLetter();
  EXPECT_EQ(BRSMSGTYPE(refusal.get()), kMsgProposalRefused);
  ASSERT_TRUE(Deliver(refusal) && Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("9 9:00 Cat+ Room+", "10 9:00"));
  EXPECT_THAT(Times("Cat"), ElementsAre("9 9:00"));

  // Cancelling as an attendee withdraws only Cat. The meeting goes on for Ann and the room.
  ASSERT_TRUE(Desk("Cat")->Cancel(cats) && Settle());
  EXPECT_EQ(Agenda("Ann").at(0), "9 9:00 Cat- Room+");
  EXPECT_THAT(Times("Cat"), IsEmpty());
}

// The last message that was entered, delivered again, may never have been answered.
TEST_F(Scenario, StaleMessagesChangeNothingAndTheLastIsAnsweredAgain) {
  // The letters are kept instead of settled, so that each can be delivered late or again. One
  // letter serves both attendees.
  const EntryId id = Invite({"Cat", "Room"});
  const Letter invitation = OnlyLetter();
  ASSERT_TRUE(Deliver(invitation));
  const std::vector<Letter> acceptances = Collect();
  ASSERT_TRUE(Desk("Ann")->Move(id, March(9, 9)));
  const Letter first_move = OnlyLetter();
  ASSERT_TRUE(Desk("Ann")->Move(id, March(10, 9)));
  const Letter second_move = OnlyLetter();

  // They accepted a time that is gone.
  for (const Letter& acceptance : acceptances) ASSERT_TRUE(Deliver(acceptance));
  // Both acceptances were for the 8th. By now the meeting is on the 10th, so they must not count
  // as answers to it.
  EXPECT_THAT(Agenda("Ann"), ElementsAre("10 9:00 Cat? Room?"));

  // Cat's reply, whose stage is lower, must not make the move look stale to the room.
  const std::string before = ComposeBrs(second_move.get());
  ASSERT_TRUE(Deliver(second_move) && Settle());
  EXPECT_EQ(ComposeBrs(second_move.get()), before);

  // A stale letter must leave the room's file byte for byte the same and cause no mail. The files
  // are compared inside EXPECT_TRUE, so a failure does not print their contents.
  const auto replay = [&](const std::vector<const Letter*>& letters) {
    for (const Letter* letter : letters) {
      const std::string file = site_.Read(UserFileName("Room"));
      EXPECT_TRUE(Deliver(*letter));
      EXPECT_TRUE(site_.Read(UserFileName("Room")) == file);
      EXPECT_THAT(Collect(), IsEmpty());
    }
  };
  replay({&invitation, &first_move});
  // This is the newest request the two have entered, so unlike the older ones it is answered
  // again, in case the first answers were lost. Each of the two sends its acceptance once more.
  ASSERT_TRUE(Deliver(second_move));
  const std::vector<Letter> answers = Collect();
  ASSERT_EQ(answers.size(), 2u);
  for (const Letter& answer : answers) EXPECT_EQ(BRSMSGTYPE(answer.get()), kMsgAccepted);
  ASSERT_TRUE(std::ranges::all_of(answers, Deliver) && Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("10 9:00 Cat+ Room+"));
  EXPECT_THAT(Times("Room"), ElementsAre("10 9:00"));

  ASSERT_TRUE(Desk("Ann")->Cancel(id));
  const Letter cancellation = OnlyLetter();
  ASSERT_TRUE(Deliver(cancellation) && Settle());
  // After the cancellation nothing brings the meeting back, not even the move that was answered
  // again before, and the cancellation itself draws no second reaction.
  replay({&invitation, &first_move, &second_move, &cancellation});
  EXPECT_THAT(Times("Room"), IsEmpty());
}

// A reply delivered again resends its follow-up while the meeting is as the reply left it, and
// changes nothing once the organiser has moved on.
TEST_F(Scenario, AProposalDeliveredAgainNeverUndoesALaterMove) {
  const EntryId id = Invite({"Cat", "Room"});
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Desk("Cat")->Move(Ids("Cat").at(0), March(9, 9)));
  const Letter proposal = OnlyLetter();
  ASSERT_TRUE(Deliver(proposal));
  // Collecting takes the follow-ups out of the mail, so they never arrive, as if they had been
  // lost. Their number is what the second delivery has to match.
  const size_t follow_ups = Collect().size();
  ASSERT_GT(follow_ups, 0u);
  ASSERT_TRUE(Deliver(proposal));
  EXPECT_EQ(Collect().size(), follow_ups);
  EXPECT_THAT(Times("Ann"), ElementsAre("9 9:00"));

  ASSERT_TRUE(Desk("Ann")->Move(id, March(11, 9)));
  const std::vector<Letter> reschedules = Collect();
  const std::string file = site_.Read(UserFileName("Ann"));
  // Ann has moved the meeting to the 11th since the proposal was taken up. Applying it again would
  // put it back to the 9th, so her file must stay identical and nobody may be told.
  ASSERT_TRUE(Deliver(proposal));
  EXPECT_THAT(Collect(), IsEmpty());
  EXPECT_TRUE(site_.Read(UserFileName("Ann")) == file);
  ASSERT_TRUE(std::ranges::all_of(reschedules, Deliver) && Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("11 9:00 Cat+ Room+"));
  for (const char* user : {"Cat", "Room"}) EXPECT_THAT(Times(user), ElementsAre("11 9:00"));
}

TEST_F(Scenario, AnInvitationAnsweredAfterItsCancellationIsDiscarded) {
  // Both messages reach Bob before he answers either, which lets him take them in the wrong order.
  ASSERT_TRUE(Desk("Ann")->Cancel(Invite({"Bob"})) && Settle());
  ASSERT_THAT(Inbox("Bob"), ElementsAre(kMsgInvitation, kMsgCancellation));
  // The newer message goes first. The invitation left behind then belongs to a meeting already
  // cancelled, so accepting it must enter nothing.
  EXPECT_EQ(Desk("Bob").AnswerAt(2, Choice::kAccept), Outcome::kDone);
  Answer("Bob", Choice::kAccept, "", Outcome::kDiscarded);
  EXPECT_THAT(Times("Bob"), IsEmpty());
  EXPECT_THAT(Inbox("Bob"), IsEmpty());
}

// Start, length, text and organiser are all equal here, so none of them can identify a meeting.
// Cancelling the first must not remove the second from the room's calendar.
TEST_F(Scenario, TwoMeetingsMadeInOneSecondForOneTimeStayApart) {
  const EntryId first = Invite({"Cat"});
  Invite({"Room"});
  ASSERT_TRUE(Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Cat+", "8 9:00 Room+"));
  ASSERT_TRUE(Desk("Ann")->Cancel(first) && Settle());
  EXPECT_THAT(Times("Room"), ElementsAre("8 9:00"));
}

TEST_F(Scenario, OneReplyAnswersForAWholeSeriesExceptWhereItConflicts) {
  // The room is taken from 9:30 to 9:40 on the 8th and 22nd, inside the meeting's hour. Cat is
  // taken from 8:30 to 9:10 on the other two Mondays, which overlaps its first ten minutes.
  for (const uint8_t day : {8, 22}) UserAtWork("Room").AddEntry(March(day, 9, 30), 10);
  for (const uint8_t day : {15, 29}) UserAtWork("Cat").AddEntry(March(day, 8, 30), 40);
  InviteWeekly({"Bob", "Cat", "Dan", "Room"});
  ASSERT_TRUE(Settle());
  // The whole series is one message in Bob's inbox, so a single answer from him covers all four
  // Mondays.
  EXPECT_TRUE(Desk("Bob")->Inbox().value().at(0).repeats);
  Answer("Bob", Choice::kAccept);
  Answer("Dan", Choice::kDecline);

  EXPECT_THAT(Agenda("Ann"),
              ElementsAre("8 9:00 Bob+ Cat+ Dan- Room-", "15 9:00 Bob+ Cat- Dan- Room+",
                          "22 9:00 Bob+ Cat+ Dan- Room-", "29 9:00 Bob+ Cat- Dan- Room+"));
  EXPECT_THAT(Times("Bob"), ElementsAre("8 9:00", "15 9:00", "22 9:00", "29 9:00"));
  EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00", "15 8:30", "22 9:00", "29 8:30"));
  EXPECT_THAT(Times("Room"), ElementsAre("8 9:30", "15 9:00", "22 9:30", "29 9:00"));
  EXPECT_THAT(Times("Dan"), IsEmpty());
}

TEST_F(Scenario, ASeriesThatArrivesAgainIsNotEnteredTwice) {
  UserAtWork("Room").AddEntry(March(8, 9, 30), 10);
  UserAtWork("Cat").AddEntry(March(15, 9, 30), 10);
  InviteWeekly({"Cat", "Room"});
  const Letter invitation = OnlyLetter();
  // Instances already entered must not count as conflicts with their own repeated invitation, nor
  // be entered twice. Those declined because of the ten minutes at 9:30 stay declined every time.
  for (int time = 1; time <= 4; ++time) {
    SCOPED_TRACE(time);
    ASSERT_TRUE(Deliver(invitation) && Settle());
    EXPECT_THAT(Times("Room"), ElementsAre("8 9:30", "15 9:00", "22 9:00", "29 9:00"));
    EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00", "15 9:30", "22 9:00", "29 9:00"));
    EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Cat+ Room-", "15 9:00 Cat- Room+",
                                           "22 9:00 Cat+ Room+", "29 9:00 Cat+ Room+"));
  }
}

TEST_F(Scenario, InstancesAreMovedAndCancelledOneByOne) {
  const std::vector<EntryId> ids = InviteWeekly({"Cat", "Room"});
  ASSERT_TRUE(Settle());
  // The 22nd goes to the 23rd and the 15th is dropped. The other two instances must stay where
  // they are, for the organiser as for the attendees.
  ASSERT_TRUE(Desk("Ann")->Move(ids.at(2), March(23, 16)));
  ASSERT_TRUE(Desk("Ann")->Cancel(ids.at(1)));
  ASSERT_TRUE(Settle());
  for (const char* user : {"Ann", "Cat", "Room"}) {
    EXPECT_THAT(Times(user), ElementsAre("8 9:00", "23 16:00", "29 9:00")) << user;
  }

  uint8_t day = 1;
  // The ids are gathered before the first move, so reordering the calendar does not disturb the
  // loop. The three remaining instances end up on the 1st, 2nd and 3rd, far from their places in
  // the series, and must still be found by id.
  for (const EntryId id : Ids("Ann")) ASSERT_TRUE(Desk("Ann")->Move(id, March(day++, 7)));
  ASSERT_TRUE(Settle());
  EXPECT_THAT(Agenda("Ann"),
              ElementsAre("1 7:00 Cat+ Room+", "2 7:00 Cat+ Room+", "3 7:00 Cat+ Room+"));
  EXPECT_THAT(Times("Room"), ElementsAre("1 7:00", "2 7:00", "3 7:00"));

  for (const EntryId id : Ids("Ann")) ASSERT_TRUE(Desk("Ann")->Cancel(id));
  ASSERT_TRUE(Settle());
  for (const char* user : {"Ann", "Cat", "Room"}) EXPECT_THAT(Times(user), IsEmpty()) << user;
}

TEST_F(Scenario, ALateReplyToASeriesCountsForTheInstancesThatAreAsTheyWere) {
  UserAtWork("Ann").SetAttendeeOptions(kAutoEverything);
  const std::vector<EntryId> ids = InviteWeekly({"Bob"});
  ASSERT_TRUE(Settle());
  // Bob has not answered yet, so his inbox now holds three messages: the series, the cancellation
  // of the 8th and the move of the 22nd to the 23rd.
  ASSERT_TRUE(Desk("Ann")->Cancel(ids.at(0)));
  ASSERT_TRUE(Desk("Ann")->Move(ids.at(2), March(23, 9)));
  ASSERT_TRUE(Settle());

  // The reply names a date that Ann's file has never had.
  ASSERT_EQ(Desk("Bob").AnswerAt(1, Choice::kAccept), Outcome::kDone);
  const Letter reply = OnlyLetter();
  // Of these dates the 8th is cancelled, the 9th never existed and the 22nd has moved, so the
  // reply may count only for the 15th and 29th.
  const OSDATETIME dates[] = {March(8, 9), March(9, 9), March(15, 9), March(22, 9), March(29, 9)};
  // Without its list of dates a reply to a series cannot be applied. It has to fail rather than
  // count for all the instances, and the same letter works once a list is put back.
  StripItemFields(reply.item(), BRS_REPEATCUSTOM);
  EXPECT_EQ(Serve(reply, "Ann"), kClientFailed);
  EXPECT_EQ(TakeError(), RV_Failure);
  AppendField<BRS_REPEATCUSTOM>(reply.item(), {std::size(dates), dates, dates});
  ASSERT_TRUE(Deliver(reply));
  EXPECT_THAT(Agenda("Ann"), ElementsAre("15 9:00 Bob+", "23 9:00 Bob?", "29 9:00 Bob+"));

  // The two messages still waiting are the cancellation and the move. Answering both brings Bob's
  // calendar level with Ann's.
  Answer("Bob", Choice::kAccept);
  Answer("Bob", Choice::kAccept);
  EXPECT_THAT(Agenda("Ann"), ElementsAre("15 9:00 Bob+", "23 9:00 Bob+", "29 9:00 Bob+"));
  EXPECT_EQ(Times("Bob"), Times("Ann"));
}

TEST_F(Scenario, ASeriesIsDelegatedAsAWhole) {
  InviteWeekly({"Bob"});
  ASSERT_TRUE(Settle());
  // One answer hands over all four instances, and Cat accepts each of them by herself.
  Answer("Bob", Choice::kDelegate, "Cat");
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob> Cat+", "15 9:00 Bob> Cat+",
                                         "22 9:00 Bob> Cat+", "29 9:00 Bob> Cat+"));
  EXPECT_EQ(Times("Cat"), Times("Ann"));
}

TEST_F(Scenario, EachKindOfSeriesEndsWithItsLastDay) {
  const struct {
    Repeat repeat;
    OSDATETIME start;
    OSDATETIME until;
    // The starts expected after the first one. An empty list means that the series consists of its
    // first day alone.
    std::vector<OSDATETIME> later;
  } cases[] = {
      {Repeat::kDaily, March(5, 23), March(7, 0), {March(6, 23), March(7, 23)}},
      {Repeat::kWeekly, March(10, 9), March(16, 0), {}},
      {Repeat::kMonthly, March(31, 9), At(2027, 6, 30), {At(2027, 5, 31, 9)}},
      {Repeat::kYearly, At(2027, 7, 1, 9), At(2028, 7, 1), {At(2028, 7, 1, 9)}},
  };
  std::vector<OSDATETIME> expected;
  // The 23:00 meeting still takes place on its last day. The weekly one would recur on the 17th,
  // past its end on the 16th. The monthly one skips April and June, which have no 31st, instead of
  // using the 30th.
  for (const auto& [repeat, start, until, later] : cases) {
    Invite({.attendees = {"Room"}, .start = start, .repeat = repeat, .until = until});
    // Appended without sorting, so the cases must stay in order of time, and must not overlap or
    // the room would decline.
    expected.push_back(start);
    expected.insert(expected.end(), later.begin(), later.end());
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(UserAtWork("Ann").Starts(), expected);
  EXPECT_EQ(UserAtWork("Room").Starts(), expected);
}

TEST_F(Scenario, TheLongestSeriesIsAnsweredInFull) {
  Invite({.attendees = {"Room"},
          .start = March(1, 9),
          .repeat = Repeat::kDaily,
          .until = At(2032, 2, 28)});
  ASSERT_TRUE(Settle());
  const Lines agenda = Agenda("Ann");
  // Five years of days less one: 5 * 365 is 1825, and 29 February 2028 adds one. The series stops
  // the day before the next leap day.
  EXPECT_EQ(agenda.size(), 1826u);
  EXPECT_THAT(agenda, ::testing::Each(::testing::EndsWith("Room+")));
  EXPECT_EQ(Times("Room"), Times("Ann"));
}

TEST_F(Scenario, AttachmentsFollowTheMeetingAndStayWithTheEntry) {
  // Names the files linked to the user's first entry. They come out in the reverse of the order in
  // which they were attached, which is why the expected lists below run backwards.
  const auto linked_files = [](const char* user) {
    const UserAtWork at_work(user);
    const Record entry = OpenRecord(at_work.calendar(), CalendarField::kStart, DBREC_FIRST);
    Lines names;
    for (Link link(DBLINKOPENFIRST(entry.get(), 1)); link;
         link.reset(DBLINKOPENNEXT(entry.get()))) {
      names.emplace_back(Record(DBLINKOPENDESTREC(link.get())).GetText(kReferenceDescription));
    }
    return names;
  };
  site_.Write("C:\\docs\\plan.txt", "the plan");
  site_.Write("C:\\costs.txt", "the costs");
  // One path is a DOS path and the other is already translated by the site. Both are accepted, and
  // the entry shows just the file name.
  Invite({.attendees = {"Bob"},
          .start = March(8, 9),
          .attachments = {"C:\\docs\\plan.txt", site_.Path("C:\\costs.txt")}});
  EXPECT_THAT(linked_files("Ann"), ElementsAre("costs.txt", "plan.txt"));
  ASSERT_TRUE(Settle());
  Answer("Bob", Choice::kDelegate, "Dan");

  // The paths are read before Dan answers, since the message leaves his inbox then. That they can
  // still be read afterwards shows that the copies now belong to his entry.
  const Lines paths = Desk("Dan")->Inbox().value().at(0).attachments;
  ASSERT_EQ(paths.size(), 2u);
  Answer("Dan", Choice::kAccept);
  EXPECT_EQ(site_.Read(paths[0]), "the plan");
  EXPECT_EQ(site_.Read(paths[1]), "the costs");
  EXPECT_THAT(linked_files("Dan"), ElementsAre("~AT1.TMP", "~AT0.TMP"));
  // Only Dan's two copies are left. Those Bob received went when he passed the meeting on.
  EXPECT_THAT(AttachmentCopies(), ElementsAre("~AT0.TMP", "~AT1.TMP"));
}

// Those of a copy answered again are not the entry's, and go with the copy.
TEST_F(Scenario, TheAttachmentsOfACopyAnsweredAgainAreDeleted) {
  site_.Write("C:\\plan.txt", "the plan");
  Invite({.attendees = {"Bob"}, .start = March(8, 9), .attachments = {"C:\\plan.txt"}});
  const Letter invitation = OnlyLetter();
  ASSERT_TRUE(Deliver(invitation) && Deliver(invitation));
  // Each delivery makes a copy of its own, so Bob's two messages do not share a file.
  EXPECT_THAT(AttachmentCopies(), ElementsAre("~AT0.TMP", "~AT1.TMP"));
  Answer("Bob", Choice::kAccept);
  Answer("Bob", Choice::kAccept);
  EXPECT_THAT(Inbox("Bob"), IsEmpty());
  // The first answer hands its copy to the entry. The second message finds the meeting already
  // entered, so its file is removed with it.
  EXPECT_THAT(AttachmentCopies(), ElementsAre("~AT0.TMP"));
}

// Nobody hears of a change that the sender's own calendar does not hold.
TEST_F(Scenario, AChangeThatCannotBeCommittedTellsNobody) {
  const auto fails = [&](const char* user, const std::function<bool(Desk&)>& change) {
    Desk desk(user);
    const std::string file = site_.Path(UserFileName(user));
    // Set after the desk is open, so only the change itself meets the full disk. Writes to the
    // user's own calendar file are the only ones that fail; mail could still be sent, which makes
    // the empty collection below meaningful.
    SetFileHook([&](const FileOperation& operation) {
      return operation.kind == FileOperation::kWrite && operation.path == file ? kDosDiskFull
                                                                               : kDosOk;
    });
    const bool changed = change(desk);
    SetFileHook(nullptr);
    EXPECT_NE(TakeError(), RV_Success);
    EXPECT_THAT(Collect(), IsEmpty());
    // True means the change failed, so the callers expect true.
    return !changed;
  };
  EXPECT_TRUE(fails("Ann", [](Desk& ann) {
    return ann->Invite({.attendees = {"Bob"}, .start = March(8, 9), .minutes = 60, .text = "Tea"})
        .has_value();
  }));
  EXPECT_THAT(Times("Ann"), IsEmpty());

  const EntryId id = Invite({"Bob"});
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(fails("Bob", [](Desk& bob) { return bob.AnswerAt(1, Choice::kAccept).has_value(); }));
  EXPECT_TRUE(fails("Ann", [&](Desk& ann) { return ann->Move(id, March(9, 9)); }));
  EXPECT_TRUE(fails("Ann", [&](Desk& ann) { return ann->Cancel(id); }));
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob?"));
  // The failed attempt left the invitation in Bob's inbox, so he can answer it normally now.
  Answer("Bob", Choice::kAccept);
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob+"));
  EXPECT_THAT(Times("Bob"), ElementsAre("8 9:00"));
}

TEST_F(Scenario, AnAnswerThatCannotBeMailedStaysInTheInboxToBeGivenAgain) {
  Invite({"Bob", "Dan"});
  ASSERT_TRUE(Settle());
  for (const auto& [user, choice] :
       {std::pair("Bob", Choice::kAccept), {"Dan", Choice::kDecline}}) {
    {
      // The block closes the desk before the checks below look at the inbox and the error.
      Desk desk(user);
      // Here the opposite fails: every operation on a mail path, while calendars can be written as
      // usual.
      SetFileHook([](const FileOperation& operation) {
        return operation.path.find("/mail/") == std::string::npos ? kDosOk : kDosDiskFull;
      });
      EXPECT_FALSE(desk.AnswerAt(1, choice));
      SetFileHook(nullptr);
    }
    EXPECT_EQ(TakeError(), RV_NetworkTransportError);
    EXPECT_THAT(Inbox(user), ElementsAre(kMsgInvitation));
    EXPECT_THAT(Collect(), IsEmpty());
    // Giving the same answer again finishes the job. Bob's calendar must end with one entry,
    // although his acceptance was attempted twice.
    Answer(user, choice);
    EXPECT_THAT(Inbox(user), IsEmpty());
  }
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob+ Dan-"));
  EXPECT_THAT(Times("Bob"), ElementsAre("8 9:00"));
  EXPECT_THAT(Times("Dan"), IsEmpty());
}

// A copy of a request that was answered already can have that answer sent again, and no other.
TEST_F(Scenario, ACopyAnsweredAlreadyKeepsItsAnswer) {
  Invite({"Bob", "Dan"});
  const Letter invitation = OnlyLetter();
  ASSERT_TRUE(Deliver(invitation) && Deliver(invitation));
  ASSERT_THAT(Inbox("Bob"), ElementsAre(kMsgInvitation, kMsgInvitation));
  const auto refused = [&](const char* user, Choice choice, const char* delegate = "") {
    EXPECT_FALSE(Desk(user).AnswerAt(1, choice, delegate)) << user;
    EXPECT_THAT(TakeSentence(), HasSubstr("already cannot take another answer"));
    EXPECT_THAT(Collect(), IsEmpty());
  };
  const auto sent_again = [&](const char* user, Choice choice, const char* delegate = "") {
    EXPECT_EQ(Desk(user).AnswerAt(1, choice, delegate), Outcome::kDone) << user;
    EXPECT_FALSE(Collect().empty()) << user;
  };

  // Serves a third copy to Dan alone. He needs three: one for his first refusal and one for each
  // time it is sent again. The refused delegation in between uses none up.
  ASSERT_EQ(Serve(invitation, "Dan"), kClientServed);
  Answer("Dan", Choice::kDecline);
  // Whatever Dan now picks, accept or decline, the letter that goes out is his earlier refusal;
  // only the outcome tells him that his new choice was not taken.
  const auto declined_again = [&](Choice choice, Outcome outcome) {
    EXPECT_EQ(Desk("Dan").AnswerAt(1, choice), outcome);
    const Letter decline = OnlyLetter();
    EXPECT_EQ(BRSMSGTYPE(decline.get()), kMsgDeclined);
  };
  declined_again(Choice::kAccept, Outcome::kDeclinedBefore);
  refused("Dan", Choice::kDelegate, "Cat");
  declined_again(Choice::kDecline, Outcome::kDone);

  // The delegation is committed, but its mail fails.
  {
    Desk bob("Bob");
    SetFileHook([](const FileOperation& operation) {
      return operation.path.find("/mail/") == std::string::npos ? kDosOk : kDosDiskFull;
    });
    EXPECT_FALSE(bob.AnswerAt(1, Choice::kDelegate, "Cat"));
    SetFileHook(nullptr);
  }
  EXPECT_EQ(TakeError(), RV_NetworkTransportError);
  EXPECT_THAT(Collect(), IsEmpty());
  // Although no mail left, the delegation to Cat stands in Bob's calendar file. Any other answer,
  // even a delegation to somebody else, would contradict it.
  refused("Bob", Choice::kAccept);
  refused("Bob", Choice::kDecline);
  refused("Bob", Choice::kDelegate, "Room");
  // Repeating the same delegation is allowed, and this time its mail goes out. It takes the first
  // of Bob's two copies, and the second is used up below.
  Answer("Bob", Choice::kDelegate, "Cat");
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob> Cat+ Dan-"));
  EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00"));
  sent_again("Bob", Choice::kDelegate, "Cat");
  EXPECT_TRUE(Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob> Cat+ Dan-"));
  EXPECT_THAT(Times("Cat"), ElementsAre("8 9:00"));
  for (const char* user : {"Bob", "Dan"}) EXPECT_THAT(Inbox(user), IsEmpty());
}

// A change whose mail fails after its commit stays in the calendar, and the failure says who was
// not told. Moving an invitation to its own start sends it again.
TEST_F(Scenario, AChangeWhoseMailFailsSaysWhoWasNotTold) {
  Untold untold;
  const auto mail_fails = [&](const char* user, const std::function<bool(Desk&)>& change) {
    {
      Desk desk(user);
      SetFileHook([](const FileOperation& operation) {
        return operation.path.find("/mail/") == std::string::npos ? kDosOk : kDosDiskFull;
      });
      EXPECT_FALSE(change(desk));
      SetFileHook(nullptr);
    }
    EXPECT_THAT(Collect(), IsEmpty());
    EXPECT_EQ(TakeError(), RV_NetworkTransportError);
    // Takes the sentence and empties the record, so that each call is judged by its own failure
    // and not by a leftover from the one before.
    return std::exchange(untold, {}).sentence;
  };
  client::EntryId kept = 0;
  const std::string invited = mail_fails("Ann", [&](Desk& ann) {
    const bool sent = ann->Invite({.attendees = {"Bob", "Cat", "Room"},
                                   .start = March(8, 9),
                                   .minutes = 60,
                                   .text = "Budget"},
                                  &untold)
                          .has_value();
    // The id has to be saved inside the callback, because mail_fails clears the record before it
    // returns.
    kept = untold.entry;
    return sent;
  });
  EXPECT_EQ(invited,
            Format("Meeting %lu is kept in the calendar of Ann, but the mail that invites Bob, Cat "
                   "and Room could not be sent.",
                   kept));
  ASSERT_THAT(Ids("Ann"), ElementsAre(kept));
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob? Cat? Room?"));
  ASSERT_TRUE(Desk("Ann")->Move(kept, March(8, 9)) && Settle());
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob? Cat+ Room+"));
  // The first message Bob ever gets about this meeting is a reschedule, as the invitation was
  // lost. It must work as a request all the same.
  EXPECT_THAT(Inbox("Bob"), ElementsAre(kMsgReschedule));
  Answer("Bob", Choice::kAccept);
  EXPECT_THAT(Agenda("Ann"), ElementsAre("8 9:00 Bob+ Cat+ Room+"));

  // Cat is an attendee, so her withdrawal concerns Ann alone, and only Ann is named.
  EXPECT_EQ(mail_fails("Cat", [&](Desk& cat) { return cat->Cancel(Ids("Cat").at(0), &untold); }),
            "The meeting is gone from the calendar of Cat, but the mail that tells Ann could not "
            "be sent: tell them by other means.");
  EXPECT_THAT(Times("Cat"), IsEmpty());
  // Cat is still named, because the news of her withdrawal never reached Ann's calendar.
  EXPECT_EQ(mail_fails("Ann", [&](Desk& ann) { return ann->Cancel(kept, &untold); }),
            "The meeting is gone from the calendar of Ann, but the mail that tells Bob, Cat and "
            "Room could not be sent: tell them by other means.");
  EXPECT_THAT(Times("Ann"), IsEmpty());
  // Bob was not told, so his calendar keeps a meeting that no longer exists for Ann. This is why
  // the sentence asks for other means.
  EXPECT_THAT(Times("Bob"), ElementsAre("8 9:00"));
}

TEST_F(Scenario, AMistakeChangesNothingAndTellsNobody) {
  // Valid as it stands. Each case spoils a fresh copy in one respect, so the error can come from
  // nothing else.
  const Invitation good{.attendees = {"Cat"}, .start = March(8, 9), .minutes = 5, .text = "Tea"};
  const struct {
    void (*spoil)(Invitation&);
    RV error;
  } cases[] = {
      {[](Invitation& i) { i.attendees.emplace_back("Nobody"); }, RV_FormattedText},
      {[](Invitation& i) { i.attendees.emplace_back("cat"); }, RV_AlreadyInvited},
      {[](Invitation& i) { i.attendees.emplace_back("Ann"); }, RV_AlreadyInvited},
      {[](Invitation& i) { i.attendees.clear(); }, RV_FormattedText},
      {[](Invitation& i) { i.text.clear(); }, RV_FormattedText},
      {[](Invitation& i) { i.start.day = 32; }, RV_FormattedText},
      {[](Invitation& i) { i.repeat = Repeat::kDaily, i.until = March(7, 0); }, RV_FormattedText},
      {[](Invitation& i) { i.repeat = Repeat::kDaily, i.until = At(2032, 3, 7); },
       RV_FormattedText},
      {[](Invitation& i) { i.attachments = {"C:\\missing"}; }, RV_FormattedText},
  };
  // Among the cases, "cat" repeats Cat despite its case, and the organiser cannot be her own
  // attendee. The daily series to 7 March 2032 would have 1827 days, one more than the longest
  // allowed.
  for (const auto& [spoil, error] : cases) {
    Invitation invitation = good;
    spoil(invitation);
    EXPECT_FALSE(Desk("Ann")->Invite(invitation));
    EXPECT_EQ(TakeError(), error);
    EXPECT_THAT(Times("Ann"), IsEmpty());
    EXPECT_THAT(Collect(), IsEmpty());
  }

  const EntryId id = Invite({"Bob", "Cat"});
  ASSERT_TRUE(Settle());
  // Ann's calendar holds a single entry, so the id just below it belongs to nothing.
  EXPECT_FALSE(Desk("Ann")->Cancel(id - 1));
  EXPECT_THAT(TakeSentence(), HasSubstr("Ann has no entry"));
  EXPECT_FALSE(Desk("Bob").AnswerAt(2, Choice::kAccept));
  EXPECT_THAT(TakeSentence(), HasSubstr("no message 0"));
  // Cat is already an attendee and cannot stand in for Bob as well. The refusal leaves his
  // invitation in place, so he can still answer it.
  EXPECT_FALSE(Desk("Bob").AnswerAt(1, Choice::kDelegate, "Cat"));
  EXPECT_EQ(TakeError(), RV_AlreadyInvited);
  EXPECT_THAT(Inbox("Bob"), ElementsAre(kMsgInvitation));
  EXPECT_THAT(Collect(), IsEmpty());
}

}  // namespace
}  // namespace brevon::testing
