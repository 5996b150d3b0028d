#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "platform/memory.h"
#include "platform/message_box.h"
#include "tests/repeat/calendar.h"
#include "tests/support/client.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Dates = std::vector<OSDATETIME>;

/// 4 March 1996 is a Monday.
constexpr OSDATETIME March(uint8_t day, uint8_t hour = 9) { return At(1996, 3, day, hour); }
constexpr BRSREPEATALGORITHM kFiveDays{.start = March(1), .end = March(5), .kind = kRepeatDaily};

class Repeat : public SiteTest {
 protected:
  ~Repeat() override {
    EXPECT_EQ(TakeError(), RV_Success);
    EXPECT_EQ(DBTABLENOOFOPENRECS(calendar_.entries.get()), 0);
    EXPECT_EQ(DBTABLENOOFOPENRECS(calendar_.repeats.get()), 0);
  }

  /// Logs the operation (Commit, Delete, Make, checK), the sub-code and the day: "K1:4".
  static DBRECORD Callback(REPEATOPERATION operation, REPEATSUBCODE sub_code, HWND owner,
                           const OSDATETIME* start, const OSDATETIME* end, DBRECORD entry,
                           DBRECORD repeat, void* context, REPEATACTION action,
                           const OSDATETIME* date, const OSDATETIME* commit_time) {
    auto& test = *static_cast<Repeat*>(context);
    const uint8_t day = start ? start->day : StartOf(entry).day;
    const std::string call = Format("%c%u:%u", "CDMK"[operation], sub_code, day);
    test.calls_ += (test.calls_.empty() ? "" : " ") + call;
    if (const auto special = test.special_.find(call); special != test.special_.end()) {
      return special->second(entry);
    }
    return RepeatingCalendar::Obey(operation, sub_code, owner, start, end, entry, repeat, context,
                                   action, date, commit_time);
  }
  static DBRECORD Decline(DBRECORD) { return nullptr; }
  static DBRECORD Break(DBRECORD) { return Fail(RV_Abort), DBRECORD_ERROR; }
  static DBRECORD GiveUp(DBRECORD instance) {
    EXPECT_TRUE(RecordView(instance).Commit() && RecordView(instance).Delete());
    return instance;
  }

  static OSDATETIME StartOf(RecordView entry) {
    return entry.Get<OSDATETIME>(CalendarField::kStart);
  }
  static Dates DatesIn(RecordView repeat, RepeatField field) {
    const ByteView bytes = repeat.GetBytes(field);
    Dates dates(bytes.size() / sizeof(OSDATETIME));
    std::ranges::copy(bytes, reinterpret_cast<uint8_t*>(dates.data()));
    return dates;
  }

  std::string TakeCalls() { return std::exchange(calls_, {}); }

  Record NewRule(const BRSREPEATALGORITHM& rule, const BRSCUSTOMDATES* dates = nullptr) {
    return Record(REPEATENGINE_CREATEREPEATREC(calendar_.repeats.get(), &rule, dates));
  }
  Record StoredRule() { return OpenRecord(calendar_.repeats.get(), kUniqueIdField, DBREC_FIRST); }
  Record EntryOn(uint8_t day) {
    return FindRecord(calendar_.entries.get(), CalendarField::kStart, March(day, 0),
                      kFindAtOrAfter);
  }

  REPEATRESULT Commit(RecordView entry, DBRECORD repeat = nullptr,
                      REPEATACTION action = kRepeatThis, bool dates_given = false) {
    const DBRECORD given = repeat;
    const REPEATRESULT result =
        REPEATENGINE_COMMIT(nullptr, calendar_.repeats.get(), entry.get(), &repeat, ToParam(this),
                            Callback, Ask, this, action, &until_, dates_given);
    EXPECT_EQ(repeat, given);
    return result;
  }
  REPEATRESULT Delete(RecordView entry, REPEATACTION action) {
    DBRECORD repeat = nullptr;
    return REPEATENGINE_DELETE(nullptr, calendar_.repeats.get(), entry.get(), &repeat,
                               ToParam(this), Callback, Ask, this, action, &until_, false);
  }
  static REPEATACTION Ask(HWND, REPEATQUESTION question, OSDATETIME*, intptr_t data) {
    FromParam<Repeat>(data)->calls_ += Format("?%u", question);
    return FromParam<Repeat>(data)->answer_;
  }

  REPEATRESULT MakeSeries(const BRSREPEATALGORITHM& rule = kFiveDays) {
    return Commit(calendar_.NewEntry(rule.start), NewRule(rule).get());
  }
  /// Five daily instances, and nothing else.
  void StartAgain() {
    const Record first = EntryOn(1);
    ASSERT_TRUE(!first || Delete(first, kRepeatAll) == kRepeatDone);
    ASSERT_EQ(MakeSeries(), kRepeatDone);
    TakeCalls();
  }

  /// All entries by date, having checked that they are one chain with one repeat record.
  std::vector<Record> Series() {
    std::vector<Record> series;
    const DBTABLE table = calendar_.entries.get();
    while (Record entry = OpenRecord(table, CalendarField::kStart, series.size() + 1)) {
      series.push_back(std::move(entry));
    }
    EXPECT_EQ(DBINDEXGETRECCOUNT(calendar_.repeats.get(), kUniqueIdField), !series.empty());
    for (size_t i = 0; i < series.size(); ++i) {
      const auto linked = [&](int32_t type) { return OpenLinkedRecord(series[i].get(), type); };
      EXPECT_EQ(linked(kLinkToRepeat).get(), StoredRule().get());
      EXPECT_EQ(linked(kLinkToPreviousInstance).get(), i > 0 ? series[i - 1].get() : nullptr);
      EXPECT_EQ(linked(kLinkToNextInstance).get(),
                i + 1 < series.size() ? series[i + 1].get() : nullptr);
      EXPECT_EQ(series[i].Get<uint16_t>(CalendarField::kRepeats), 1);
    }
    return series;
  }
  /// The days of the series, with a star on those whose text is "new".
  std::string Days() {
    std::string days;
    for (const Record& entry : Series()) {
      days += std::to_string(StartOf(entry).day);
      if (entry.GetText(CalendarField::kText) == "new") days += '*';
    }
    return days;
  }

  DatabaseClient client_;
  RepeatingCalendar calendar_{NewDatabase()};
  std::string calls_;
  std::map<std::string, std::function<DBRECORD(DBRECORD)>> special_;
  OSDATETIME until_ = March(4, 0);
  REPEATACTION answer_ = kRepeatCancel;
};

TEST_F(Repeat, HandlesAnEntryThatDoesNotRepeat) {
  const Record entry = calendar_.NewEntry(March(1));
  special_["M0:1"] = Decline;
  EXPECT_EQ(Commit(entry), kRepeatDeclined);
  special_.clear();
  EXPECT_EQ(Commit(entry), kRepeatDone);
  EXPECT_EQ(Commit(entry), kRepeatDone);
  EXPECT_EQ(Delete(entry, kRepeatAsk), kRepeatDone);
  EXPECT_EQ(TakeCalls(), "M0:1 M0:1 C0:1 K0:1 D0:1");
  EXPECT_EQ(Days(), "");
}

TEST_F(Repeat, MakesAllInstancesAndThenCommitsThem) {
  special_["M1:3"] = Decline;
  ASSERT_EQ(MakeSeries(), kRepeatDone);
  EXPECT_EQ(TakeCalls(), "M0:1 M1:2 M1:3 M1:4 M1:5 C0:1 C1:2 C1:4 C2:5");
  EXPECT_EQ(Days(), "1245");
  EXPECT_EQ(EntryOn(4).Get<uint32_t>(CalendarField::kInstanceNumber), 2);
  EXPECT_THAT(DatesIn(StoredRule(), RepeatField::kStarts),
              ElementsAre(March(1), March(2), March(4), March(5)));
  EXPECT_EQ(DatesIn(StoredRule(), RepeatField::kEnds).at(2), At(1996, 3, 4, 10, 30));
  EXPECT_EQ(StoredRule().Get<uint16_t>(RepeatField::kKind), kRepeatDaily);
}

TEST_F(Repeat, AnInstanceOffTheRuleMakesTheSeriesCustom) {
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
  EXPECT_THAT(DatesIn(StoredRule(), RepeatField::kStarts),
              ElementsAre(March(3), March(6), March(8)));
}

TEST_F(Repeat, ANewRuleReplacesTheWholeSeriesUnlessItHasNoDates) {
  StartAgain();
  std::string shown;
  SetMessageBoxHandler([&](const MessageBoxRequest& box) { return shown = box.text, IDOK; });
  EXPECT_EQ(Commit(EntryOn(3), NewRule({.kind = kRepeatCustom}).get()), kRepeatDeclined);
  EXPECT_THAT(shown, HasSubstr("No dates"));
  EXPECT_EQ(Days(), "12345");

  const Record entry = EntryOn(3);
  entry.Put(CalendarField::kText, "new");
  EXPECT_EQ(Commit(entry, NewRule({.start = March(3), .end = March(8), .interval = 1}).get()),
            kRepeatDone);
  EXPECT_EQ(TakeCalls(), "D0:1 D1:2 D1:3 D1:4 D1:5 M0:3 M1:5 M1:7 C0:3 C1:5 C2:7");
  EXPECT_EQ(Days(), "3*5*7*");
}

TEST_F(Repeat, EachActionReachesItsRange) {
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
    const REPEATSELECTASKPROC ask = [](HWND, intptr_t chosen, intptr_t, uint16_t day,
                                       OSDATETIME* until, intptr_t) {
      *until = March(day, 0);
      return static_cast<REPEATACTION>(chosen);
    };
    EXPECT_EQ(REPEATENGINE_SELECT(nullptr, calendar_.repeats.get(), entry.get(), ToParam(&visited),
                                  &repeat, 0, action, 0, 4, visit, ask),
              kRepeatDone);
    std::string others = order;
    std::erase(others, '3');
    EXPECT_EQ(visited, others);

    entry.Put(CalendarField::kText, "new");
    EXPECT_EQ(Commit(entry, nullptr, kRepeatAsk), kRepeatDone);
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
  entry.Put(CalendarField::kStart, March(3, 11));
  entry.Put(CalendarField::kEnd, March(3, 15));
  entry.Put(CalendarField::kAlarm, uint16_t{1});
  entry.Put(RepeatingCalendar::kNote, "a note");
  entry.Clear(CalendarField::kText);
  ASSERT_EQ(Commit(entry, nullptr, kRepeatAll), kRepeatDone);

  uint8_t number = 0;
  for (const Record& instance : Series()) {
    EXPECT_EQ(StartOf(instance), March(2 + number, 11));
    EXPECT_EQ(instance.Get<OSDATETIME>(CalendarField::kEnd), March(2 + number, 15));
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
  EXPECT_EQ(Delete(entry, REPEATACTION{106}), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Failure);

  special_["K1:4"] = special_["D1:4"] = Break;
  EXPECT_EQ(edit(kRepeatAll), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Abort);
  EXPECT_EQ(Days(), "12345");
  special_["K1:4"] = Decline;
  EXPECT_EQ(edit(kRepeatAll), kRepeatDeclined);
  EXPECT_EQ(Days(), "1*2*3*45");
  EXPECT_EQ(Delete(entry, kRepeatAll), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Abort);
  EXPECT_EQ(Days(), "1*2*3*45");
}

TEST_F(Repeat, TheChainSurvivesInstancesThatTheCallbackGivesUp) {
  // The third is deleted only when the fourth is committed, as a deferred conflict is.
  special_["C0:1"] = GiveUp;
  special_["C1:4"] = [&](DBRECORD instance) {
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
  special_["K0:6"] = special_["K1:5"] = GiveUp;
  EXPECT_EQ(edit(6, kRepeatThisAndEarlier), kRepeatDone);
  EXPECT_EQ(Days(), "2*4*7");
  special_["K0:2"] = special_["K1:4"] = special_["K1:7"] = GiveUp;
  EXPECT_EQ(edit(4, kRepeatAll), kRepeatDone);
  EXPECT_EQ(Days(), "");
}

TEST_F(Repeat, RefusesAChainThatRunsInACircle) {
  StartAgain();
  ASSERT_TRUE(DBLINKCREATE(EntryOn(5).get(), EntryOn(1).get(), kLinkToNextInstance, 0));
  EXPECT_EQ(Delete(EntryOn(2), kRepeatThisAndLater), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Failure);
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(Repeat, ANewSeriesIsStoredWholeOrReportedAsFailed) {
  special_["M0:1"] = Decline;
  EXPECT_EQ(MakeSeries(), kRepeatFailed);
  EXPECT_EQ(TakeError(), RV_Cancel);
  special_ = {{"C1:4", Decline}};
  EXPECT_EQ(MakeSeries(), kRepeatFailed);
  special_.clear();
  {
    const FileFault fault(1, FileFault::kFailForGood, kDosDiskFull);
    EXPECT_EQ(MakeSeries(), kRepeatFailed);
    EXPECT_NE(TakeError(), RV_Success);
  }
  EXPECT_EQ(Days(), "");
}

TEST_F(Repeat, OffersAWeeklyRuleToAnEntryWithoutOne) {
  const OSDATETIME thursday = March(28);
  DBRECORD repeat = nullptr;
  ASSERT_TRUE(
      REPEATENGINE_READREPEATRECORD(calendar_.repeats.get(), nullptr, &repeat, true, &thursday));
  const Record rule(repeat);
  EXPECT_EQ(rule.Get<uint16_t>(RepeatField::kKind), kRepeatWeekly);
  EXPECT_EQ(rule.Get<uint16_t>(RepeatField::kDays), kThursday);
  EXPECT_EQ(rule.Get<OSDATETIME>(RepeatField::kEnd), At(1996, 4, 3, 9));
  EXPECT_FALSE(DBRECISCOMMITTED(repeat));

  EXPECT_EQ(REPEATENGINE_OPENTABLE(NewDatabase(kLocalFile).get()), nullptr);
  EXPECT_EQ(TakeError(), RV_Failure);
}

TEST_F(Repeat, DescribesRules) {
  const auto describe = [](uint16_t kind, uint16_t interval, std::vector<uint16_t> days,
                           uint16_t size = 200) -> std::string {
    std::vector<char> text(size);
    return REPEATENGINE_GENERATETEXTFORREPEAT(text.data(), size, "Repeats", kind, interval,
                                              days.data(), days.size(), "A", "B")
               ? text.data()
               : "(failed)";
  };
  EXPECT_EQ(describe(kRepeatDaily, 0, {1}), "Repeats every day from A until B.");
  EXPECT_EQ(describe(kRepeatDaily, 50, {}), "Repeats every 51 days from A until B.");
  EXPECT_EQ(describe(kRepeatWeekly, 1, {1, 3, 5}),
            "Repeats every other week on Monday; Wednesday and Friday from A until B.");
  EXPECT_EQ(describe(kRepeatMonthlyByDay, 49, {21, 31, 32, 33}),
            "Repeats every 50 months on the 22nd; last day; last working day and first working day "
            "from A until B.");
  EXPECT_EQ(describe(kRepeatMonthlyByWeek, 0, {33}),
            "Repeats every month on the last Friday from A until B.");
  EXPECT_EQ(describe(kRepeatYearly, 2, {}, 16), "Repeats every 3");
  EXPECT_EQ(describe(kRepeatCustom, 0, {}), "Repeats on chosen dates from A until B.");
  EXPECT_EQ(describe(6, 0, {}), "(failed)");
  EXPECT_EQ(describe(kRepeatWeekly, 0, {10}), "(failed)");
  EXPECT_EQ(TakeError(), RV_StringNonExistant);
}

class RepeatDates : public Repeat {
 protected:
  /// The dates that the engine is about to make instances for; it is stopped at the first.
  Dates Generate(const BRSREPEATALGORITHM& rule) {
    const Record entry = calendar_.NewEntry(rule.start);
    repeat_ = NewRule(rule);
    DBRECORD repeat = repeat_.get();
    Dates dates;
    const REPEATENGINEPROC peek = [](REPEATOPERATION, REPEATSUBCODE, HWND, const OSDATETIME*,
                                     const OSDATETIME*, DBRECORD, DBRECORD record, void* context,
                                     REPEATACTION, const OSDATETIME*, const OSDATETIME*) {
      *static_cast<Dates*>(context) = DatesIn(record, RepeatField::kStarts);
      return DBRECORD_ERROR;
    };
    REPEATENGINE_COMMIT(nullptr, calendar_.repeats.get(), entry.get(), &repeat, 0, peek, nullptr,
                        &dates, kRepeatThis, nullptr, false);
    return dates;
  }

  Record repeat_;
};

// A model that asks of each day in turn whether the rule wants it.

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

unsigned WeekdayOf(sys_days day) { return std::chrono::weekday(day).c_encoding(); }
bool IsWorkingDay(sys_days day) { return WeekdayOf(day) % 6 != 0; }

/// The days before or after `day` in its month that `count`.
int DaysInMonth(sys_days day, int direction, bool (*count)(sys_days)) {
  int found = 0;
  for (sys_days other = day + days(direction);
       year_month_day(other).month() == year_month_day(day).month(); other += days(direction)) {
    found += count(other);
  }
  return found;
}

bool CodeWants(uint16_t kind, int code, sys_days day) {
  const auto any = [](sys_days) { return true; };
  const int before = DaysInMonth(day, -1, any);
  const int after = DaysInMonth(day, +1, any);
  if (kind != kRepeatMonthlyByDay && static_cast<int>(WeekdayOf(day)) != code % 7) return false;
  if (kind == kRepeatWeekly) return true;
  if (kind == kRepeatMonthlyByWeek) return code >= 28 ? after < 7 : before / 7 == code / 7;
  if (code <= 31) return code == 31 ? after == 0 : before == code;
  return IsWorkingDay(day) && (code == 32 ? DaysInMonth(day, +1, IsWorkingDay) == 0
                                          : DaysInMonth(day, -1, IsWorkingDay) == code - 33);
}

bool RuleWants(const BRSREPEATALGORITHM& rule, sys_days first, sys_days day) {
  const year_month_day date(day);
  const int years = static_cast<int>(date.year()) - rule.start.year;
  const int months = 12 * years + static_cast<int>(unsigned{date.month()}) - rule.start.month;
  const int elapsed = (day - first).count();
  const int periods[] = {elapsed, elapsed / 7, months, months, years};
  if (periods[rule.kind] % (rule.interval + 1) != 0) return false;
  if (rule.kind == kRepeatDaily) return true;
  if (rule.kind == kRepeatYearly) {
    const bool last_of_month = year_month_day(day + days(1)).month() != date.month();
    return months % 12 == 0 && (unsigned{date.day()} == rule.start.day ||
                                (last_of_month && unsigned{date.day()} < rule.start.day));
  }
  return std::any_of(rule.days, rule.days + rule.dayCount,
                     [&](uint16_t code) { return CodeWants(rule.kind, code, day); });
}

OSDATETIME ToDateTime(sys_days day, uint8_t hour) {
  const year_month_day date(day);
  return At(static_cast<int>(date.year()), unsigned{date.month()}, unsigned{date.day()}, hour);
}

Dates Model(const BRSREPEATALGORITHM& rule, sys_days first) {
  const bool keeps_weekends = rule.kind == kRepeatWeekly || rule.kind == kRepeatMonthlyByWeek;
  const uint16_t weekends = keeps_weekends ? uint16_t{kWeekendKeep} : rule.atWeekends;
  std::set<OSDATETIME> dates{rule.start};
  for (sys_days day = first; ToDateTime(day, rule.start.hour) <= rule.end; day += days(1)) {
    if (!RuleWants(rule, first, day) || (weekends == kWeekendDrop && !IsWorkingDay(day))) continue;
    const bool back = weekends == kWeekendToFriday ||
                      (weekends == kWeekendToNearest && WeekdayOf(day) == kSaturday);
    sys_days moved = day;
    while (weekends != kWeekendKeep && !IsWorkingDay(moved)) moved += days(back ? -1 : 1);
    dates.insert(ToDateTime(moved, rule.start.hour));
  }
  return {dates.begin(), dates.end()};
}

TEST_F(RepeatDates, AgreeWithADayByDayModel) {
  constexpr int kCodes[] = {1, 7, 56, 35, 1};
  std::mt19937 random(1);
  for (int round = 0; round < 500; ++round) {
    const uint16_t kind = round % 5;
    const sys_days leap_day = std::chrono::year(2092) / 2 / 29;
    const sys_days first = leap_day + days(round % 7 == 0 ? 0 : random() % 4000);
    const int length = random() % (kind == kRepeatYearly ? 5000 : 400) - 10;
    std::vector<uint16_t> codes(random() % 5);
    for (uint16_t& code : codes) code = random() % kCodes[kind];
    const BRSREPEATALGORITHM rule{.start = ToDateTime(first, 9),
                                  .end = ToDateTime(first + days(length), 8 + random() % 2),
                                  .kind = kind,
                                  .interval = static_cast<uint16_t>(random() % 4),
                                  .dayCount = static_cast<uint16_t>(codes.size()),
                                  .days = codes.data(),
                                  .atWeekends = static_cast<uint16_t>(round / 5 % 5)};
    ASSERT_EQ(Generate(rule), Model(rule, first)) << "round " << round;
  }
}

TEST_F(RepeatDates, EndWithTheCalendarAndRefuseUnknownRules) {
  const uint16_t every_day[] = {0, 1, 2, 3, 4, 5, 6};
  for (uint16_t kind = kRepeatDaily; kind <= kRepeatYearly; ++kind) {
    const OSDATETIME start = At(2200, 12, 30, 9);
    const Dates dates = Generate({start, kNoDateHigh, kind, UINT16_MAX, 7, every_day});
    EXPECT_EQ(dates.size(), kind == kRepeatWeekly ? 2 : 1);
    EXPECT_EQ(TakeError(), RV_Success);
  }
  EXPECT_THAT(Generate({.start = March(1), .end = March(5), .kind = 6}), IsEmpty());
  EXPECT_EQ(TakeError(), RV_Failure);
  EXPECT_THAT(Generate({.start = March(1), .end = March(5), .atWeekends = 5}), IsEmpty());
  EXPECT_EQ(TakeError(), RV_Failure);
}

TEST_F(RepeatDates, StopAtTheLimitIfTheUserAgrees) {
  int16_t answer = IDOK;
  int questions = 0;
  SetMessageBoxHandler([&](const MessageBoxRequest&) { return ++questions, answer; });
  const BRSREPEATALGORITHM forever{.start = March(1), .end = At(2100, 1, 1)};
  const Dates dates = Generate(forever);
  ASSERT_EQ(dates.size(), kMaxRepeatDates - 1) << "the start was gathered twice";
  EXPECT_EQ(repeat_.Get<OSDATETIME>(RepeatField::kEnd), dates.back());
  answer = IDCANCEL;
  EXPECT_THAT(Generate(forever), IsEmpty());
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(questions, 2);

  HGLOBAL block;
  uint32_t size = 0;
  const OSDATETIME saturday = March(2);
  EXPECT_EQ(REPEATENGINE_GENERATEDDATE(&saturday, kWeekendDrop, &block, &size), kRepeatDone);
  EXPECT_FALSE(block);
  answer = IDOK;
  while (REPEATENGINE_GENERATEDDATE(&saturday, kWeekendToMonday, &block, &size) == kRepeatDone) {
  }
  const UniqueGlobal owner(block);
  ASSERT_EQ(size, kMaxRepeatDates * sizeof saturday);
  EXPECT_EQ(static_cast<OSDATETIME*>(GlobalLock(block))[kMaxRepeatDates - 1], March(4));
}

}  // namespace
}  // namespace brevon::testing
