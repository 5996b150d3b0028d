// The dates that each kind of rule gives, against a model that looks at one day at a time.
#include <chrono>
#include <random>
#include <set>

#include "platform/memory.h"
#include "platform/message_box.h"
#include "tests/repeat/repeat_test.h"

namespace brevon::testing {
namespace {

using ::testing::IsEmpty;

class RepeatDates : public Repeat {
 protected:
  /// The dates that the engine is about to make instances for; it is stopped at the first.
  Dates Generate(const BRSREPEATALGORITHM& rule) {
    const Record entry = calendar_.NewEntry(rule.start);
    repeat_ = NewRule(rule);
    DBRECORD repeat = repeat_.get();
    // Stays empty if the engine turns the rule down before it calls back, which is how the tests
    // recognise a refused rule.
    Dates dates;
    // The lambda captures nothing, so that it converts to a plain function pointer; the dates
    // travel through the context. Its error result ends the commit before an instance exists.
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

  // Kept after `Generate` so that a test can read what the engine wrote into the rule.
  Record repeat_;
};

// A model that asks of each day in turn whether the rule wants it.

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

unsigned WeekdayOf(sys_days day) { return std::chrono::weekday(day).c_encoding(); }
// Sunday is 0 and Saturday is 6, the two weekdays that 6 divides.
bool IsWorkingDay(sys_days day) { return WeekdayOf(day) % 6 != 0; }

/// The days before or after `day` in its month that `count`.
int DaysInMonth(sys_days day, int direction, bool (*count)(sys_days)) {
  int found = 0;
  // Starts beside `day`, so the day itself is not counted: on the 1st, going back gives 0.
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
  // Apart from the monthly rule by day, the weekday is the code modulo 7, so code 33 means a
  // Friday.
  if (kind != kRepeatMonthlyByDay && static_cast<int>(WeekdayOf(day)) != code % 7) return false;
  if (kind == kRepeatWeekly) return true;
  // Codes from 28 up mean the last such weekday, with fewer than 7 days after it. Lower ones count
  // weeks from 0: the 15th has 14 days before it, and 14 / 7 = 2 matches codes 14 to 20.
  if (kind == kRepeatMonthlyByWeek) return code >= 28 ? after < 7 : before / 7 == code / 7;
  // Codes 0 to 30 are days counted from 0, so 21 is the 22nd, and 31 is the last day of the month.
  if (code <= 31) return code == 31 ? after == 0 : before == code;
  // Code 32 is the last working day. From 33 on the code counts working days from the start of the
  // month: 33 is the first, 34 the second.
  return IsWorkingDay(day) && (code == 32 ? DaysInMonth(day, +1, IsWorkingDay) == 0
                                          : DaysInMonth(day, -1, IsWorkingDay) == code - 33);
}

bool RuleWants(const BRSREPEATALGORITHM& rule, sys_days first, sys_days day) {
  const year_month_day date(day);
  const int years = static_cast<int>(date.year()) - rule.start.year;
  const int months = 12 * years + static_cast<int>(unsigned{date.month()}) - rule.start.month;
  const int elapsed = (day - first).count();
  // Indexed by the kind, so the order must match the numbering of the kinds. Weeks run from the
  // first date and not from a fixed weekday.
  const int periods[] = {elapsed, elapsed / 7, months, months, years};
  // The interval is the number of periods left out: 0 takes each one, 1 every other one.
  if (periods[rule.kind] % (rule.interval + 1) != 0) return false;
  if (rule.kind == kRepeatDaily) return true;
  if (rule.kind == kRepeatYearly) {
    // A yearly rule from 29 February falls on the 28th in a year without a leap day: 28 is the
    // last of the month and less than 29.
    const bool last_of_month = year_month_day(day + days(1)).month() != date.month();
    return months % 12 == 0 && (unsigned{date.day()} == rule.start.day ||
                                (last_of_month && unsigned{date.day()} < rule.start.day));
  }
  // Without codes nothing matches, and the start alone is left in the model.
  return std::any_of(rule.days, rule.days + rule.dayCount,
                     [&](uint16_t code) { return CodeWants(rule.kind, code, day); });
}

OSDATETIME ToDateTime(sys_days day, uint8_t hour) {
  const year_month_day date(day);
  return At(static_cast<int>(date.year()), unsigned{date.month()}, unsigned{date.day()}, hour);
}

Dates Model(const BRSREPEATALGORITHM& rule, sys_days first) {
  // These two kinds name their weekdays themselves, so the weekend setting does not apply to them.
  const bool keeps_weekends = rule.kind == kRepeatWeekly || rule.kind == kRepeatMonthlyByWeek;
  const uint16_t weekends = keeps_weekends ? uint16_t{kWeekendKeep} : rule.atWeekends;
  // The set sorts the dates and merges equal ones, as when a Saturday and a Sunday both move to
  // Monday. The start is in it even if the rule does not want it or ends before it.
  std::set<OSDATETIME> dates{rule.start};
  // Compares the hour as well: an end at 8:00 leaves out a date at 9:00 on the same day. The test
  // is made before the date is moved, so a moved date may lie beyond the end.
  for (sys_days day = first; ToDateTime(day, rule.start.hour) <= rule.end; day += days(1)) {
    if (!RuleWants(rule, first, day) || (weekends == kWeekendDrop && !IsWorkingDay(day))) continue;
    // To the nearest means that a Saturday goes back to Friday and a Sunday on to Monday.
    const bool back = weekends == kWeekendToFriday ||
                      (weekends == kWeekendToNearest && WeekdayOf(day) == kSaturday);
    sys_days moved = day;
    while (weekends != kWeekendKeep && !IsWorkingDay(moved)) moved += days(back ? -1 : 1);
    dates.insert(ToDateTime(moved, rule.start.hour));
  }
  return {dates.begin(), dates.end()};
}

TEST_F(RepeatDates, AgreeWithADayByDayModel) {
  // How many codes each kind draws from, indexed by kind. For days of the month the highest is 55,
  // the 23rd working day, and no month has more.
  constexpr int kCodes[] = {1, 7, 56, 35, 1};
  // The fixed seed gives the same rules in each run, so a failing round can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 500; ++round) {
    // The kind changes with each round and the weekend setting with every fifth, so 25 rounds go
    // through all pairs of the two.
    const uint16_t kind = round % 5;
    const sys_days leap_day = std::chrono::year(2092) / 2 / 29;
    // Every seventh round starts on the leap day itself. Starts reach into 2103, so series also
    // cross 2100, which has no leap day.
    const sys_days first = leap_day + days(round % 7 == 0 ? 0 : random() % 4000);
    // From -10 up, so some rules end before they start. The subtraction may wrap as unsigned and
    // comes back negative in the `int`.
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
    // The calendar ends with 2200. A weekly rule still finds 31 December, which lies in the first
    // week whatever the interval; the other kinds are left with the start.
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
  // Counts the question and then returns whatever `answer` holds at that moment, so the test can
  // change its mind between calls.
  SetMessageBoxHandler([&](const MessageBoxRequest&) { return ++questions, answer; });
  const BRSREPEATALGORITHM forever{.start = March(1), .end = At(2100, 1, 1)};
  const Dates dates = Generate(forever);
  ASSERT_EQ(dates.size(), kMaxRepeatDates - 1) << "the start was gathered twice";
  // The end of the rule is moved back to the last date that was kept.
  EXPECT_EQ(repeat_.Get<OSDATETIME>(RepeatField::kEnd), dates.back());
  answer = IDCANCEL;
  EXPECT_THAT(Generate(forever), IsEmpty());
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(questions, 2);

  HGLOBAL block;
  uint32_t size = 0;
  const OSDATETIME saturday = March(2);
  // A Saturday that is dropped counts as done, but no block is allocated for it.
  EXPECT_EQ(REPEATENGINE_GENERATEDDATE(&saturday, kWeekendDrop, &block, &size), kRepeatDone);
  EXPECT_FALSE(block);
  answer = IDOK;
  // Adds the same date until the limit stops it. Equal dates are not merged at this level, so the
  // block fills up completely.
  while (REPEATENGINE_GENERATEDDATE(&saturday, kWeekendToMonday, &block, &size) == kRepeatDone) {
  }
  const UniqueGlobal owner(block);
  // Must hold before the last element is read below.
  ASSERT_EQ(size, kMaxRepeatDates * sizeof saturday);
  EXPECT_EQ(static_cast<OSDATETIME*>(GlobalLock(block))[kMaxRepeatDates - 1], March(4));
}

}  // namespace
}  // namespace brevon::testing
