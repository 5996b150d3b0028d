// Calendar entries as items: making, moving, conflicts, and the words for them.
#include "sched/calendar.h"

#include "foundation/far_text.h"
#include "platform/path.h"
#include "sched/request.h"
#include "tests/sched_engine/engine_test.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using enum CalendarField;

// Turns items into calendar entries and entries back into items, and checks the conflicts, replies
// and descriptions that result. An item goes to the calendar through Apply or Update; Receive
// first wraps it in a message from Bob and lets preprocessing decide between the two. The outcome
// is read from the entries' start times, from the links between the instances of a series, and
// from the mail that reaches Bob. Dates are counted in days from March 4, 1996, which is Day(0),
// so a test can use the same small numbers for starts, chains and replies.
constexpr OSDATETIME Day(int n, uint8_t hour = 9, uint8_t minute = 0) {
  return At(1996, 3, 4 + n, hour, minute);
}

/// An hour at nine on each of `days` days.
UniqueItem Series(int days, REPEATKIND kind = kRepeatDaily) {
  std::vector<OSDATETIME> starts, ends;
  for (int n = 0; n < days; ++n) {
    starts.push_back(Day(n));
    ends.push_back(Day(n, 10));
  }
  UniqueItem item = CalendarItem(kNine, 60);
  // The rule ends with the start of the last day, not with the end of its hour. `days` must be at
  // least 1, since starts.back() has no meaning for an empty vector.
  AppendField<BRS_REPEATALGORITHM>(item.get(),
                                   {.start = kNine, .end = starts.back(), .kind = kind});
  AppendField<BRS_REPEATCUSTOM>(item.get(), {uint32_t(days), starts.data(), ends.data()});
  return item;
}

/// The days of the instances that the chain leads to from `entry`.
std::vector<int> Chain(Record entry) {
  std::vector<int> days;
  // Follows the links forwards only, so instances before `entry` are not reported. A day left out
  // of the result, as in 0, 2, means that the chain was closed over a removed instance.
  for (; entry; entry = OpenLinkedRecord(entry.get(), kLinkToNextInstance)) {
    days.push_back(entry.Get<OSDATETIME>(kStart).day - kNine.day);
  }
  return days;
}

class CalendarEngine : public EngineTest {
 protected:
  CalendarEngine() { AddUser("Bob"); }

  Record Apply(const UniqueItem& item, CALENGCONTEXT* context = nullptr) const {
    return Record(
        SCHEDAPPLYITEM(session(), ann_->calendar(), kCalendarItem, item.get(), 1, context));
  }

  bool Update(DBRECORD entry, const UniqueItem& item, CALENGCONTEXT* context = nullptr) const {
    return SCHEDUPDATEITEM(session(), ann_->calendar(), entry, kCalendarItem, item.get(), 0,
                           context);
  }

  /// Carries out a message of Bob's about the instance of `original`. Returns the conflict flag.
  bool Receive(SCHEDMESSAGETYPE type, const UniqueItem& item, const OSDATETIME& original = kNine) {
    // The stage rises with each call, so that a later message counts as newer than the ones before
    // it. `original` names the instance and may differ from the start in the item, as it does for
    // a moved instance.
    AddMeeting(item.get(), {"Bob", kCreated, original}, ++stage_, {{.name = "Ann"}});
    const UniqueMessage message = MessageWith(type, "Bob", item.get());
    SCHEDPREPROCESSINFO info{session(), ann_->calendar(), message.get(), item.get(), WordOf(type)};
    BOOL conflict = false;
    CALENGCONTEXT context{.request = &info, .conflict = &conflict};
    EXPECT_TRUE(SCHEDPREPROCESSGROUPREQUEST(0, &info, nullptr, nullptr));
    // Preprocessing has looked up the instance by now: an entry that it found is updated,
    // otherwise a new one is made.
    if (info.entry) {
      EXPECT_TRUE(Update(info.entry, item, &context));
    } else {
      const Record entry = Apply(item, &context);
      // Takes the handle out of `info` before that is freed, which leaves `entry` as its one
      // owner.
      EXPECT_EQ(std::exchange(info.entry, nullptr), entry.get());
    }
    EXPECT_FALSE(context.deferred);
    SCHEDFREEPREPROCESSINFO(&info);
    return conflict;
  }

  /// The type of each of Ann's replies, with the day that it is about.
  static std::vector<std::pair<int, int>> Replies() {
    std::vector<std::pair<int, int>> replies;
    // Taking the mail empties the box, so a second call reports just the replies sent since the
    // first. The day comes from the original date in the id, not from the time to which an
    // instance was moved.
    for (const mail::Mail& mail : TakeMail("Bob")) {
      const UniqueMessage message = DecomposeBrs(AsText(mail.items.at(0).bytes));
      const auto* id = FindField<BRS_EVENTUNIQUEID>(BRSGETFIRSTITEM(message.get(), kAnyItem));
      replies.emplace_back(BRSMSGTYPE(message.get()), id->original.day - kNine.day);
    }
    return replies;
  }

  Record EntryAt(const OSDATETIME& start) const {
    return FindRecord(ann_->calendar(), kStart, start);
  }

  std::string Text(uint16_t type, const UniqueItem& item, const char* response = nullptr,
                   const char* second = nullptr) const {
    const FarText text(SCHEDMAKEITEMTEXT(heap_.get(), kCalendarItem, type, item.get(), "Bob", "",
                                         response, second));
    // A null text becomes a word that can be compared, so a test can expect failure in the same
    // way as a text.
    return text ? text.get() : "failed";
  }

  uint16_t stage_ = 0;
  Unique<OSFARHEAP, OSFARLOCALDESTROY> heap_{OSFARLOCALCREATE()};
};

TEST_F(CalendarEngine, AppliesMovesAndRemovesAnEntry) {
  // 1500 minutes are 25 hours, so the entry crosses two midnights and ends on Day(2) at 0:30.
  const UniqueItem item = CalendarItem(Day(0, 23, 30), 1500);
  const Record entry = Apply(item);
  ASSERT_TRUE(entry && DBRECISCOMMITTED(entry.get()));
  EXPECT_EQ(entry.Get<OSDATETIME>(kEnd), Day(2, 0, 30));
  for (const auto flag : {kScheduled, kPencilled, kWarnOfConflicts}) {
    EXPECT_EQ(entry.Get<uint16_t>(flag), 1);
  }

  const auto differs = [&](const UniqueItem& other) {
    BOOL result = -1;
    EXPECT_TRUE(SCHEDCOMPAREITEM(session(), ann_->calendar(), entry.get(), kCalendarItem,
                                 other.get(), &result));
    return result;
  };
  // The comparison is about time alone: other words make no difference, but one minute more in the
  // length or the start does.
  EXPECT_EQ(differs(CalendarItem(Day(0, 23, 30), 1500, "Other words")), 0);
  EXPECT_EQ(differs(CalendarItem(Day(0, 23, 30), 1501)), 1);
  EXPECT_EQ(differs(CalendarItem(Day(0, 23, 31), 1500)), 1);

  ASSERT_TRUE(Update(entry.get(), CalendarItem(Day(3), 30, "Other words")));
  EXPECT_THAT(ann_->Starts(), ElementsAre(Day(3)));
  // The update moved the entry but kept its text, although the item had other words. The pencilled
  // mark, set when the entry was applied, is cleared.
  EXPECT_EQ(entry.GetText(kText), "Budget");
  EXPECT_EQ(entry.Get<uint16_t>(kPencilled), 0);
  EXPECT_FALSE(DBRECISLOCKED(entry.get()));

  EXPECT_TRUE(SCHEDREMOVEITEM(session(), ann_->calendar(), entry.get(), kCalendarItem, item.get(),
                              nullptr));
  EXPECT_THAT(ann_->Starts(), IsEmpty());
}

TEST_F(CalendarEngine, RefusesWhatItCannotCarryOut) {
  const UniqueItem item = CalendarItem(kNine, 60);
  for (const uint16_t type : {0, 2, 3, 999}) {
    EXPECT_EQ(SCHEDAPPLYITEM(session(), ann_->calendar(), type, item.get(), 0, nullptr), nullptr);
    EXPECT_EQ(TakeError(), RV_BadParms);
  }
  for (const BRSKEYWORD keyword :
       {BRS_BODY, BRS_EVENTDATETIME, BRS_EVENTDURATION, BRS_REPEATCUSTOM}) {
    const UniqueItem partial = Series(2);
    StripItemFields(partial.get(), keyword);
    EXPECT_FALSE(Apply(partial));
    // A series without its dates sets RV_Failure. Without a body, start or duration the call fails
    // too but leaves no error, so a caller has to look at the result itself.
    EXPECT_EQ(TakeError(), keyword == BRS_REPEATCUSTOM ? RV_Failure : RV_Success);
  }
  // The start lies in 2200, but two hours later it is 1 a.m. on January 1, 2201, so it is the
  // computed end that must be checked as well.
  EXPECT_FALSE(Apply(CalendarItem(At(2200, 12, 31, 23), 120)));
  EXPECT_EQ(TakeError(), RV_YearRange);
  EXPECT_THAT(ann_->Starts(), IsEmpty());
}

TEST_F(CalendarEngine, AnUpdateThatCannotBeStoredFailsAndChangesNothing) {
  const Record entry = Apply(CalendarItem(kNine, 60));
  const UniqueItem later = CalendarItem(Day(1), 60);
  {
    // Opens the file a second time as another user, so the lock is a foreign one for the update.
    // Both objects end with the block, which gives the record back before the next attempt.
    const DatabaseFile file = OpenAsAnotherUser(UserFileName("Ann").c_str());
    const Record held = OpenRecord(OpenTable(file.get(), "Calendar").get(), kStart, DBREC_FIRST);
    ASSERT_TRUE(held.Lock());
    EXPECT_FALSE(Update(entry.get(), later));
    EXPECT_EQ(TakeError(), RV_RecordLocked);
  }
  const FileFault fault(1, FileFault::kFailForGood);
  EXPECT_FALSE(Update(entry.get(), later));
  EXPECT_NE(TakeError(), RV_Success);
  // Read through the same handle that was passed to Update, so the failed call must also put back
  // the values it had changed in memory.
  EXPECT_EQ(entry.Get<OSDATETIME>(kStart), kNine);
}

TEST_F(CalendarEngine, TellsOverlapsAndConflicts) {
  const Record busy = ann_->AddEntry(Day(0, 10), 60);
  const Record open = ann_->AddEntry(Day(0, 14), 60, "Reading", false);
  const Record moment = ann_->AddEntry(Day(0, 17), 0);
  const Record night = ann_->AddEntry(Day(1, 22), 600);
  struct Case {
    OSDATETIME start;
    uint16_t minutes;
    const Record& other;
    CALENGOVERLAP overlap;
    bool new_conflicts, busy_conflicts;  // A new entry there, and `busy` moved there.
  };
  // Periods that merely touch do not conflict, so 9:00 plus 60 minutes is free beside `busy` at
  // 10:00, and 61 minutes are not. A period or entry of no length does not conflict either. `busy`
  // is not in conflict with its own old time when it is moved. `open` was added with false: a new
  // entry may lie over it, but moving `busy` there is a conflict.
  const Case kCases[] = {
      {Day(0, 8), 60, busy, kOverlapNone, false, false},
      {Day(0, 9), 60, busy, kOverlapTouching, false, false},
      {Day(0, 9), 61, busy, kOverlapping, true, false},
      {Day(0, 10), 1, busy, kOverlapping, true, false},
      {Day(0, 10, 59), 60, busy, kOverlapping, true, false},
      {Day(0, 11), 60, busy, kOverlapTouching, false, false},
      {Day(0, 12), 60, busy, kOverlapNone, false, false},
      {Day(0, 10, 30), 0, busy, kOverlapEmptyPeriod, false, false},
      {Day(0, 16), 120, moment, kOverlapEmptyRecord, false, false},
      {Day(0, 13), 180, open, kOverlapping, false, true},
      {Day(2, 1), 60, night, kOverlapping, false, false},  // It began the day before.
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(&c - kCases);
    OSDATETIME end = c.start;
    OSADJUSTDATETIME(&end, 0, 0, 0, 0, c.minutes, 0, 0);
    EXPECT_EQ(CALENG_DORECORDSOVERLAP(nullptr, c.other.get(), &c.start, &end), c.overlap);
    const UniqueItem item = CalendarItem(c.start, c.minutes);
    BOOL conflict = -1;
    EXPECT_TRUE(CALENG_CHECKCONFLICT(ann_->calendar(), nullptr, item.get(), &conflict));
    EXPECT_EQ(conflict, c.new_conflicts);
    EXPECT_TRUE(CALENG_CHECKCONFLICT(ann_->calendar(), busy.get(), item.get(), &conflict));
    EXPECT_EQ(conflict, c.busy_conflicts);
  }
}

TEST_F(CalendarEngine, AnEntryWhoseStoredTimesCannotBeIsNamedAndNeverReckonedWith) {
  const std::pair<OSDATETIME, OSDATETIME> kDamage[] = {
      {At(1996, 3, 4, 99), Day(0, 10)},  // A start at no time, which sorts into that day.
      {Day(0, 9), Day(0, 8, 59)},        // An end before the start.
  };
  for (const auto& [start, end] : kDamage) {
    SCOPED_TRACE(::testing::PrintToString(start));
    // Written field by field, since an entry made from an item gets its end computed from start
    // and duration and could not have these times.
    const Record entry = CreateRecord(ann_->calendar());
    ASSERT_TRUE(entry.Put(kStart, start) && entry.Put(kEnd, end) &&
                entry.Put(kWarnOfConflicts, uint16_t{1}) && entry.Commit());
    const std::string sentence = "The calendar file " + HostPath(UserFileName("Ann")).value() +
                                 " is damaged: the start or end that it keeps for ID " +
                                 std::to_string(entry.id().sequence) + " is no real";
    const auto named = [&] {
      EXPECT_EQ(TakeError(), RV_FormattedText);
      EXPECT_THAT(std::string(OSERRORGETERRORINFO()->text3), HasSubstr(sentence));
    };
    EXPECT_EQ(CALENG_MAKEITEM(entry.get(), nullptr, kRepeatAsk, nullptr), nullptr);
    named();
    // Runs from 8:00 to 10:00, so the search for conflicts has to come across the damaged entry.
    // It must fail and name the entry instead of giving an answer.
    const UniqueItem item = CalendarItem(Day(0, 8), 120);
    BOOL answer = -1;
    EXPECT_FALSE(CALENG_CHECKCONFLICT(ann_->calendar(), nullptr, item.get(), &answer));
    named();
    EXPECT_FALSE(
        CALENG_COMPAREITEM(nullptr, nullptr, entry.get(), CalendarItem(start, 60).get(), &answer));
    named();
    // The next round needs a calendar without this entry, or the error could name the wrong ID.
    ASSERT_TRUE(entry.Delete());
  }
}

TEST_F(CalendarEngine, AnInstanceBecomesAnItemWithItsRuleAndAllDates) {
  EXPECT_THAT(Chain(Apply(Series(3))), ElementsAre(0, 1, 2));
  const Record last = EntryAt(Day(2));
  const Record repeat = OpenLinkedRecord(last.get(), kLinkToRepeat);
  // Made from the third instance, the item has that instance's own date and the number 2 for its
  // place in the series, but the list of dates still covers all three days.
  const UniqueItem item(CALENG_MAKEITEM(last.get(), repeat.get(), kRepeatUntil, &kCreated));
  ASSERT_TRUE(item);
  EXPECT_STREQ(FindField<BRS_BODY>(item.get()), "Budget");
  EXPECT_EQ(*FindField<BRS_EVENTDATETIME>(item.get()), Day(2));
  EXPECT_EQ(*FindField<BRS_EVENTDURATION>(item.get()), 60);
  EXPECT_EQ(*FindField<BRS_REPEATENTITY>(item.get()), 2u);
  EXPECT_EQ(FindField<BRS_REPEATALGORITHM>(item.get())->end, Day(2));
  const auto* dates = FindField<BRS_REPEATCUSTOM>(item.get());
  EXPECT_THAT(std::vector(dates->ends, dates->ends + dates->count),
              ElementsAre(Day(0, 10), Day(1, 10), Day(2, 10)));
  EXPECT_EQ(FindField<BRS_REPEATACTION>(item.get())->action, kRepeatUntil);
}

TEST_F(CalendarEngine, ASeriesIsAcceptedAndItsConflictingInstancesDeclined) {
  for (const int day : {0, 2, 3, 5}) ann_->AddEntry(Day(day, 9, 30), 10);
  EXPECT_TRUE(Receive(kMsgInvitation, Series(6)));
  // The series is accepted once, under its first date, and then each conflicting day is declined,
  // the first one included. Days 1 and 4 remain. With the four entries that were there before,
  // that makes six, and the chain leads straight from 1 to 4.
  EXPECT_THAT(Replies(), ElementsAre(std::pair(kMsgAccepted, 0), std::pair(kMsgDeclined, 0),
                                     std::pair(kMsgDeclined, 2), std::pair(kMsgDeclined, 3),
                                     std::pair(kMsgDeclined, 5)));
  EXPECT_EQ(ann_->Starts().size(), 6u);
  EXPECT_THAT(Chain(EntryAt(Day(1))), ElementsAre(1, 4));
}

TEST_F(CalendarEngine, AnInstanceMovedIntoAConflictIsDeclinedAndStaysDeleted) {
  EXPECT_FALSE(Receive(kMsgInvitation, Series(3)));
  EXPECT_THAT(Replies(), ElementsAre(std::pair(kMsgAccepted, 0)));
  ann_->AddEntry(Day(1, 15), 60);

  // The last argument says which instance is meant, Day(1) at nine; the item holds the new time,
  // which runs into the entry at 15:00. The instance is not left at its old time but removed, and
  // the chain then leads from 0 to 2.
  EXPECT_TRUE(Receive(kMsgReschedule, CalendarItem(Day(1, 15, 30), 60), Day(1)));
  EXPECT_THAT(Replies(), ElementsAre(std::pair(kMsgDeclined, 1)));
  EXPECT_THAT(ann_->Starts(), ElementsAre(Day(0), Day(1, 15), Day(2)));
  EXPECT_THAT(Chain(EntryAt(Day(0))), ElementsAre(0, 2));
}

TEST_F(CalendarEngine, ASeriesTakesInTheEntriesThatTheCalendarHasForItsDates) {
  // The meeting is known by its third date, whose entry is gone; the first date has an entry.
  Receive(kMsgInvitation, CalendarItem(Day(0), 60, "Known"), Day(0));
  Receive(kMsgInvitation, CalendarItem(Day(2), 60), Day(2));
  ASSERT_TRUE(EntryAt(Day(2)).Delete());

  // Day 0 keeps its entry and its text "Known" and is merely marked as repeating. Days 1 and 3 get
  // new entries with the words of the series. Day 2 stays deleted, although the message names that
  // very date, so the chain runs 0, 1, 3 and three entries remain.
  Receive(kMsgInvitation, Series(4), Day(2));
  EXPECT_THAT(Chain(EntryAt(Day(0))), ElementsAre(0, 1, 3));
  EXPECT_EQ(ann_->Starts().size(), 3u);
  EXPECT_EQ(EntryAt(Day(0)).GetText(kText), "Known");
  EXPECT_EQ(EntryAt(Day(0)).Get<uint16_t>(kRepeats), 1);
  EXPECT_EQ(EntryAt(Day(3)).GetText(kText), "Budget");
}

TEST_F(CalendarEngine, ASeriesThatFailsLeavesNothingInTheFileOrTheRequest) {
  const UniqueItem item = Series(3);
  AddMeeting(item.get(), {"Bob", kCreated, kNine}, 1, {{.name = "Ann"}});
  // The message has a type but no sender. Preprocessing still accepts it, so the failure comes
  // while the series is being applied.
  const UniqueMessage anonymous(BRSNEWDECOMPOSED(kMsgInvitation));
  SCHEDPREPROCESSINFO info{session(), ann_->calendar(), anonymous.get(), item.get()};
  CALENGCONTEXT context{.request = &info};
  ASSERT_TRUE(SCHEDPREPROCESSGROUPREQUEST(0, &info, nullptr, nullptr));
  EXPECT_FALSE(Apply(item, &context));
  EXPECT_EQ(TakeError(), RV_Warning);
  // Entries made before the failure are withdrawn, so neither the request nor its list may go on
  // pointing to one when `info` is freed.
  EXPECT_EQ(info.entry, nullptr);
  EXPECT_EQ(info.list->host, nullptr);
  SCHEDFREEPREPROCESSINFO(&info);
  EXPECT_THAT(ann_->Starts(), IsEmpty());
}

TEST_F(CalendarEngine, DescribesAnItem) {
  // Longer than a small fixed buffer would hold, and followed by "%s", which has to come out as it
  // stands and not be read as a format.
  const std::string body(5000, 'x');
  const UniqueItem item = CalendarItem(kNine, 90, body + "%s");
  EXPECT_EQ(Text(kMsgInvitation, item), "failed") << "it names nobody";
  // The room moves from the list of people to a line of its own. Fax has a kind that is none of
  // the known ones and is listed like a person.
  AddMeeting(item.get(), {"Bob", kCreated, kNine}, 1,
             {{.name = "Attic", .kind = kDirRoom},
              {.name = "Cy", .status = kStatusDeclined},
              {.name = "Fax", .kind = 7}});
  // For a delegation the first extra text is the delegate's name and the second is the note. For
  // an acceptance, below, the first one is already the note.
  const std::string text = Text(kMsgDelegated, item, "Dee", "Sorry!");
  EXPECT_THAT(text, HasSubstr("Bob has asked Dee to attend"));
  EXPECT_THAT(text,
              ContainsRegex("Note: Sorry!.*When: March 4, 1996.*9:00.* for 1 hour and 30 min"));
  EXPECT_THAT(text, HasSubstr("Who:  Bob (Originator)\r\n      Cy: Declined\r\n      Fax\r\n"
                              "Room: Attic\r\n\r\n" +
                              body + "%s\r\n"));
  EXPECT_THAT(Text(kMsgAccepted, item, "Gladly"), HasSubstr("Note: Gladly"));
  EXPECT_THAT(Text(kMsgAccepted, item), Not(HasSubstr("Note")));

  // Zero is plural, one is singular, and a part that is zero is left out beside whole hours. The
  // last value is the largest for 16 bits: 1092 * 60 + 15 = 65535.
  const std::pair<uint16_t, const char*> kLengths[] = {{0, "0 minutes"},
                                                       {1, "1 minute"},
                                                       {59, "59 minutes"},
                                                       {60, "1 hour"},
                                                       {120, "2 hours"},
                                                       {61, "1 hour and 1 minute"},
                                                       {121, "2 hours and 1 minute"},
                                                       {65535, "1092 hours and 15 minutes"}};
  for (const auto& [minutes, words] : kLengths) {
    *FindField<BRS_EVENTDURATION>(item.get()) = minutes;
    EXPECT_THAT(Text(kMsgUpdate, item), HasSubstr(Format(" for %s\r\n", words)));
  }

  for (const char* agent_text : {"1", "0"}) {
    SetMailSetting(transport::kSettings, "AgentMailText", agent_text);
    for (uint16_t type = 0; type <= kLastMessageType; ++type) {
      EXPECT_THAT(Text(type, item), HasSubstr(*agent_text == '1' ? "This is a" : "Sent by"));
      EXPECT_THAT(FarText(SCHEDMAKEITEMSUBJECT(heap_.get(), kCalendarItem, type, "Bob")).get(),
                  HasSubstr("Bob"));
    }
  }
  // 40 lies beyond the message types, so there are no words for it, and the missing string is
  // reported as the error.
  EXPECT_EQ(Text(40, item), "failed");
  EXPECT_EQ(TakeError(), RV_StringNonExistant);
}

TEST_F(CalendarEngine, DescribesASeries) {
  const auto describe = [&](int days, REPEATKIND kind) {
    const UniqueItem item = Series(days, kind);
    AddMeeting(item.get(), {"Bob", kCreated, kNine}, 1, {});
    return Text(kMsgInvitation, item);
  };
  // A regular series is told in one sentence with its first and last day. Custom dates get a line
  // each, the first under "When:" and the others under "And:", so a single date has no "And:" at
  // all.
  EXPECT_THAT(describe(3, kRepeatDaily), ContainsRegex("Repeats .*day.*4.*6"));
  EXPECT_THAT(describe(3, kRepeatCustom),
              ContainsRegex("When: March 4.*And:  March 5.* for 1 hour\r\nAnd:  March 6"));
  EXPECT_THAT(describe(1, kRepeatCustom), Not(HasSubstr("And:")));
}

}  // namespace
}  // namespace brevon::testing
