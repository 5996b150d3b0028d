// Committing, editing and deleting series, and what the engine asks while it does.
#include "tests/repeat/repeat_test.h"
#include "platform/message_box.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(Repeat, HandlesAnEntryThatDoesNotRepeat) {
  const Record entry = calendar_.NewEntry(March(1));
  special_["M0:1"] = Decline;
  EXPECT_EQ(Commit(entry), kRepeatDeclined);
  special_.clear();
  EXPECT_EQ(Commit(entry), kRepeatDone);
  EXPECT_EQ(Commit(entry), kRepeatDone);
  EXPECT_EQ(Delete(entry, kRepeatAsk), kRepeatDone);
  // A call reads as operation, sub code and day: M makes, C commits a new entry, K commits one
  // that was stored before, D deletes. There is no question mark, since without a series there is
  // nothing to ask.
  EXPECT_EQ(TakeCalls(), "M0:1 M0:1 C0:1 K0:1 D0:1");
  EXPECT_EQ(Days(), "");
}

TEST_F(Repeat, MakesAllInstancesAndThenCommitsThem) {
  special_["M1:3"] = Decline;
  ASSERT_EQ(MakeSeries(), kRepeatDone);
  // All are made before the first is committed. The 3rd was declined and drops out, and the last
  // commit has sub code 2.
  EXPECT_EQ(TakeCalls(), "M0:1 M1:2 M1:3 M1:4 M1:5 C0:1 C1:2 C1:4 C2:5");
  EXPECT_EQ(Days(), "1245");
  // Numbers run from 0 over the instances that were stored, so the 4th follows the 2nd without a
  // gap.
  EXPECT_EQ(EntryOn(4).Get<uint32_t>(CalendarField::kInstanceNumber), 2);
  EXPECT_THAT(DatesIn(StoredRule(), RepeatField::kStarts),
              ElementsAre(March(1), March(2), March(4), March(5)));
  EXPECT_EQ(DatesIn(StoredRule(), RepeatField::kEnds).at(2), At(1996, 3, 4, 10, 30));
  EXPECT_EQ(StoredRule().Get<uint16_t>(RepeatField::kKind), kRepeatDaily);
}

TEST_F(Repeat, AnInstanceOffTheRuleMakesTheSeriesCustom) {
  // Hands back a record on another day than the one asked for. No daily rule gives the 9th after
  // the 4th, so the rule is stored with its dates as a custom one.
  special_["M1:5"] = [&](DBRECORD entry) {
    Record moved(DBRECCOPY(nullptr, entry, 0));
    moved.Put(CalendarField::kStart, March(9));
    return moved.release();
  };
  ASSERT_EQ(MakeSeries(), kRepeatDone);
  EXPECT_EQ(Days(), "12349");
  EXPECT_EQ(DatesIn(StoredRule(), RepeatField::kStarts).back(), March(9));
  EXPECT_EQ(StoredRule().Get<uint16_t>(RepeatField::kKind), kRepeatCustom);
}

TEST_F(Repeat, TakesGivenDatesAsTheyAreAndSortsCustomOnes) {
  const OSDATETIME starts[] = {March(2), March(7, 14), March(9)};
  const BRSCUSTOMDATES given{3, starts, starts};
  // With the 2nd declined, the 7th is made as the first instance, again with sub code 0.
  special_["M0:2"] = Decline;
  ASSERT_EQ(
      Commit(calendar_.NewEntry(March(2)), NewRule(kFiveDays, &given).get(), kRepeatThis, true),
      kRepeatDone);
  EXPECT_EQ(TakeCalls(), "M0:2 M0:7 M1:9 C0:7 C2:9");
  EXPECT_EQ(StartOf(EntryOn(7)), March(7, 14));
  EXPECT_EQ(DatesIn(StoredRule(), RepeatField::kStarts).size(), 3);

  const OSDATETIME chosen[] = {March(8, 1), March(3, 2), March(8, 3), March(6, 4)};
  const BRSCUSTOMDATES custom{4, chosen, chosen};
  ASSERT_EQ(Commit(EntryOn(9), NewRule({.kind = kRepeatCustom}, &custom).get()), kRepeatDone);
  // The chosen dates are sorted, the two on the 8th become one, and their hours give way to the
  // entry's own time. The 9th, where the entry was, is not among them.
  EXPECT_THAT(DatesIn(StoredRule(), RepeatField::kStarts),
              ElementsAre(March(3), March(6), March(8)));
}

TEST_F(Repeat, ANewRuleReplacesTheWholeSeriesUnlessItHasNoDates) {
  StartAgain();
  std::string shown;
  SetMessageBoxHandler([&](const MessageBoxRequest& box) { return shown = box.text, IDOK; });
  // A rule without dates is declined with a message, and the old series stays as it was.
  EXPECT_EQ(Commit(EntryOn(3), NewRule({.kind = kRepeatCustom}).get()), kRepeatDeclined);
  EXPECT_THAT(shown, HasSubstr("No dates"));
  EXPECT_EQ(Days(), "12345");

  const Record entry = EntryOn(3);
  entry.Put(CalendarField::kText, "new");
  EXPECT_EQ(Commit(entry, NewRule({.start = March(3), .end = March(8), .interval = 1}).get()),
            kRepeatDone);
  // The old series goes first, the entry's own instance included, and the new one is then made
  // from the edited entry. Interval 1 from the 3rd to the 8th gives 3, 5 and 7; a star marks the
  // new text.
  EXPECT_EQ(TakeCalls(), "D0:1 D1:2 D1:3 D1:4 D1:5 M0:3 M1:5 M1:7 C0:3 C1:5 C2:7");
  EXPECT_EQ(Days(), "3*5*7*");
}

TEST_F(Repeat, EachActionReachesItsRange) {
  // `order` lists the days in the order of the calls, `edited` the days after the edit, with a
  // star for new text, and `left` the days after the deletion.
  const struct {
    REPEATACTION action;
    const char* order;
    const char* edited;
    const char* left;
  } kCases[] = {
      {kRepeatThis, "3", "123*45", "1245"},
      {kRepeatAll, "12345", "1*2*3*4*5*", ""},
      {kRepeatThisAndEarlier, "321", "1*2*3*45", "45"},
      {kRepeatThisAndLater, "345", "123*4*5*", "12"},
      {kRepeatUntil, "34", "123*4*5", "125"},
  };
  for (const auto& [action, order, edited, left] : kCases) {
    SCOPED_TRACE(action);
    // The first day has sub code 0 and the others 1: "321" with K gives "K0:3 K1:2 K1:1".
    const auto calls = [days = std::string(order)](char operation) {
      std::string text = Format("%c0:%c", operation, days[0]);
      for (const char day : days.substr(1)) text += Format(" %c1:%c", operation, day);
      return text;
    };
    StartAgain();
    const Record entry = EntryOn(3);
    answer_ = action;

    std::string visited;
    DBRECORD repeat = nullptr;
    const REPEATVISITPROC visit = [](HWND, DBRECORD instance, intptr_t data) -> BOOL {
      *FromParam<std::string>(data) += std::to_string(StartOf(instance).day);
      return true;
    };
    // Sets the limit to hour 0 of the day it is given, the 4th. The instance later on that day is
    // still in range, so the limit covers the whole day.
    const REPEATSELECTASKPROC ask = [](HWND, intptr_t chosen, intptr_t, uint16_t day,
                                       OSDATETIME* until, intptr_t) {
      *until = March(day, 0);
      return static_cast<REPEATACTION>(chosen);
    };
    EXPECT_EQ(REPEATENGINE_SELECT(nullptr, calendar_.repeats.get(), entry.get(), ToParam(&visited),
                                  &repeat, 0, action, 0, 4, visit, ask),
              kRepeatDone);
    // The visitor is called for the other instances in the range, not for the entry that the
    // caller already has.
    std::string others = order;
    std::erase(others, '3');
    EXPECT_EQ(visited, others);

    entry.Put(CalendarField::kText, "new");
    EXPECT_EQ(Commit(entry, nullptr, kRepeatAsk), kRepeatDone);
    // The question carries 0 for an edit and 1 for a deletion.
    EXPECT_EQ(TakeCalls(), "?0 " + calls('K'));
    EXPECT_EQ(Days(), edited);

    EXPECT_EQ(Delete(entry, kRepeatAsk), kRepeatDone);
    EXPECT_EQ(TakeCalls(), "?1 " + calls('D'));
    EXPECT_EQ(Days(), left);
  }
}

TEST_F(Repeat, AnEditMovesTimesAndCopiesTheRestButNotTheNumber) {
  StartAgain();
  const Record entry = EntryOn(2);
  // One day and two hours later than before. The shift applies to the whole series, so days 1 to 5
  // at 9:00 become 2 to 6 at 11:00.
  entry.Put(CalendarField::kStart, March(3, 11));
  entry.Put(CalendarField::kEnd, March(3, 15));
  entry.Put(CalendarField::kAlarm, uint16_t{1});
  entry.Put(RepeatingCalendar::kNote, "a note");
  // A cleared field is carried over as well, not just fields with a new value.
  entry.Clear(CalendarField::kText);
  ASSERT_EQ(Commit(entry, nullptr, kRepeatAll), kRepeatDone);

  uint8_t number = 0;
  for (const Record& instance : Series()) {
    EXPECT_EQ(StartOf(instance), March(2 + number, 11));
    EXPECT_EQ(instance.Get<OSDATETIME>(CalendarField::kEnd), March(2 + number, 15));
    // The alarm stays with the entry that was edited and is not copied to the others.
    EXPECT_EQ(instance.Get<uint16_t>(CalendarField::kAlarm), instance.get() == entry.get());
    EXPECT_EQ(instance.GetText(RepeatingCalendar::kNote), "a note");
    EXPECT_EQ(instance.GetText(CalendarField::kText), "");
    EXPECT_EQ(instance.Get<uint32_t>(CalendarField::kInstanceNumber), number++);
  }
  EXPECT_EQ(number, 5);
}

TEST_F(Repeat, WhatIsDeclinedStopsAndWhatFailsIsUndone) {
  StartAgain();
  const Record entry = EntryOn(1);
  EXPECT_EQ(Commit(entry, nullptr, kRepeatAll), kRepeatDone);
  EXPECT_EQ(TakeCalls(), "C0:1") << "an unchanged instance goes alone";

  const auto edit = [&](REPEATACTION action) {
    entry.Put(CalendarField::kText, "new");
    return Commit(entry, nullptr, action);
  };
  EXPECT_EQ(edit(kRepeatAsk), kRepeatDeclined);
  EXPECT_EQ(Delete(entry, kRepeatAsk), kRepeatDeclined);
  EXPECT_EQ(Days(), "12345");
  // An action outside the known ones is refused as a failure, where the declined question above
  // set no error to take.
  EXPECT_EQ(Delete(entry, REPEATACTION{106}), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Failure);

  // Breaks off at the fourth instance, after three were handled. The unchanged days below show
  // that those three are rolled back.
  special_["K1:4"] = special_["D1:4"] = Break;
  EXPECT_EQ(edit(kRepeatAll), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Abort);
  EXPECT_EQ(Days(), "12345");
  // Declining stops at the same place but keeps what was done: 1 to 3 stay edited.
  special_["K1:4"] = Decline;
  EXPECT_EQ(edit(kRepeatAll), kRepeatDeclined);
  EXPECT_EQ(Days(), "1*2*3*45");
  // `D1:4` still breaks, so the deletion is undone back to the partly edited series and not to the
  // original one.
  EXPECT_EQ(Delete(entry, kRepeatAll), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Abort);
  EXPECT_EQ(Days(), "1*2*3*45");
}

TEST_F(Repeat, TheChainSurvivesInstancesThatTheCallbackGivesUp) {
  // The third is deleted only when the fourth is committed, as a deferred conflict is.
  special_["C0:1"] = GiveUp;
  special_["C1:4"] = [&](DBRECORD instance) {
    // Commits the fourth itself and deletes the third, which is already stored, while the engine
    // is still linking the series.
    EXPECT_TRUE(RecordView(instance).Commit() && EntryOn(3).Delete());
    return instance;
  };
  ASSERT_EQ(MakeSeries({.start = March(1), .end = March(7)}), kRepeatDone);
  EXPECT_EQ(Days(), "24567");

  const auto edit = [&](uint8_t day, REPEATACTION action) {
    const Record entry = EntryOn(day);
    entry.Put(CalendarField::kText, "new");
    return Commit(entry, nullptr, action);
  };
  // The edit goes backwards from the 6th, and both 6 and 5 vanish on the way. It must still find 4
  // and 2 behind them.
  special_["K0:6"] = special_["K1:5"] = GiveUp;
  EXPECT_EQ(edit(6, kRepeatThisAndEarlier), kRepeatDone);
  EXPECT_EQ(Days(), "2*4*7");
  // For the whole series the walk begins at its first instance, so sub code 0 belongs to the 2nd
  // although the 4th was edited. A series that loses every instance still counts as done.
  special_["K0:2"] = special_["K1:4"] = special_["K1:7"] = GiveUp;
  EXPECT_EQ(edit(4, kRepeatAll), kRepeatDone);
  EXPECT_EQ(Days(), "");
}

TEST_F(Repeat, RefusesAChainThatRunsInACircle) {
  StartAgain();
  // Links the last instance back to the first, so following the chain would not come to an end.
  ASSERT_TRUE(DBLINKCREATE(EntryOn(5).get(), EntryOn(1).get(), kLinkToNextInstance, 0));
  EXPECT_EQ(Delete(EntryOn(2), kRepeatThisAndLater), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Failure);
  // The circle is found before the first callback, so nothing has been deleted by then.
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(Repeat, ANewSeriesIsStoredWholeOrReportedAsFailed) {
  special_["M0:1"] = Decline;
  EXPECT_EQ(MakeSeries(), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Cancel);
  // Declining is fatal at this stage: a new series that has lost an instance while being committed
  // is given up as a whole.
  special_ = {{"C1:4", Decline}};
  EXPECT_EQ(MakeSeries(), kRepeatFailed);
  special_.clear();
  {
    // The fault lasts until the end of the block, so the check after it reads the file normally
    // again.
    const FileFault fault(1, FileFault::kFailForGood, kDosDiskFull);
    EXPECT_EQ(MakeSeries(), kRepeatFailed);
    EXPECT_NE(TakeError(), RV_Success);
  }
  // None of the three attempts leaves an instance behind.
  EXPECT_EQ(Days(), "");
}

TEST_F(Repeat, OffersAWeeklyRuleToAnEntryWithoutOne) {
  const OSDATETIME thursday = March(28);
  DBRECORD repeat = nullptr;
  ASSERT_TRUE(
      REPEATENGINE_READREPEATRECORD(calendar_.repeats.get(), nullptr, &repeat, true, &thursday));
  // Takes over the handle that the engine returned, which closes it at the end of the test.
  const Record rule(repeat);
  EXPECT_EQ(rule.Get<uint16_t>(RepeatField::kKind), kRepeatWeekly);
  EXPECT_EQ(rule.Get<uint16_t>(RepeatField::kDays), kThursday);
  // Six days after the start, so the offered week has one Thursday in it.
  EXPECT_EQ(rule.Get<OSDATETIME>(RepeatField::kEnd), At(1996, 4, 3, 9));
  EXPECT_FALSE(DBRECISCOMMITTED(repeat));

  // The new database has no repeat table, so opening fails with an error instead of making one.
  EXPECT_EQ(REPEATENGINE_OPENTABLE(NewDatabase(kLocalFile).get()), nullptr);
  EXPECT_EQ(TakeError(), RV_Failure);
}

TEST_F(Repeat, DescribesRules) {
  const auto describe = [](uint16_t kind, uint16_t interval, std::vector<uint16_t> days,
                           uint16_t size = 200) -> std::string {
    // The buffer has exactly the size that is passed on, terminator included.
    std::vector<char> text(size);
    return REPEATENGINE_GENERATETEXTFORREPEAT(text.data(), size, "Repeats", kind, interval,
                                              days.data(), days.size(), "A", "B")
               ? text.data()
               : "(failed)";
  };
  // The day codes play no part in a daily rule.
  EXPECT_EQ(describe(kRepeatDaily, 0, {1}), "Repeats every day from A until B.");
  // The text counts the periods themselves, one more than the interval: 50 becomes 51, and 1
  // becomes "other".
  EXPECT_EQ(describe(kRepeatDaily, 50, {}), "Repeats every 51 days from A until B.");
  EXPECT_EQ(describe(kRepeatWeekly, 1, {1, 3, 5}),
            "Repeats every other week on Monday; Wednesday and Friday from A until B.");
  EXPECT_EQ(describe(kRepeatMonthlyByDay, 49, {21, 31, 32, 33}),
            "Repeats every 50 months on the 22nd; last day; last working day and first working day "
            "from A until B.");
  // Code 33 splits into 33 / 7 = 4, the last week, and 33 % 7 = 5, Friday.
  EXPECT_EQ(describe(kRepeatMonthlyByWeek, 0, {33}),
            "Repeats every month on the last Friday from A until B.");
  // Text that does not fit is cut and still counts as success: 15 characters and the terminator
  // fill the 16 bytes.
  EXPECT_EQ(describe(kRepeatYearly, 2, {}, 16), "Repeats every 3");
  EXPECT_EQ(describe(kRepeatCustom, 0, {}), "Repeats on chosen dates from A until B.");
  EXPECT_EQ(describe(6, 0, {}), "(failed)");
  // Weekdays end at 6, so there is no name for code 10 and the whole text fails.
  EXPECT_EQ(describe(kRepeatWeekly, 0, {10}), "(failed)");
  EXPECT_EQ(TakeError(), RV_StringNonExistant);
}

}  // namespace
}  // namespace brevon::testing
