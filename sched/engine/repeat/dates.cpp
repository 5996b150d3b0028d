/*
 * Works out when a series takes place. Generator counts periods on from the rule's start and
 * passes each matching date to Admit, which applies the limit and the weekend rule.
 * GenerateOccurrences then gives the dates the entry's time of day, sorts them, removes doubles
 * and derives the ends from the entry's length. If the user stops at the limit, the last date
 * found is stored as the rule's end. The exported function offers one date per call to Admit and
 * collects the results in a global memory block.
 */
#include "sched/engine/repeat/dates.h"

#include <algorithm>
#include <optional>

#include "foundation/calendar.h"
#include "foundation/datetime_text.h"
#include "foundation/error_display.h"
#include "foundation/memory.h"
#include "foundation/wait.h"
#include "platform/message_box.h"
#include "sched/engine/library.h"
#include "services/ids/repeat.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

/// The days by which each rule that keeps a date moves it.
struct WeekendMove {
  int saturday;
  int sunday;
};
// Indexed by weekend rule; kWeekendDrop itself has no row. The rows leave the date, go back to
// Friday, go on to Monday, or take the nearer of the two.
constexpr WeekendMove kWeekendMoves[kWeekendDrop] = {{0, 0}, {-1, -2}, {2, 1}, {-1, 1}};

// Cancel makes the whole generation fail with a warning; another answer keeps the dates found so
// far.
REPEATRESULT AskAtLimit(const OSDATETIME& date) {
  const int16_t answer = _OSMESSAGE(
      nullptr, RESOURCEGETHANDLE(), TheLibrary().caption.c_str(), ids::kTooManyDates,
      MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL, DateTimeText(date, nullptr, kShortDate));
  if (answer != IDCANCEL) return kRepeatDeclined;
  Fail(RV_Warning, "");
  return kRepeatFailed;
}

/// What is to follow `count` dates when `date` is offered; nothing when the weekend rule drops it.
REPEATRESULT Admit(OSDATETIME date, uint16_t weekend_rule, size_t count,
                   std::optional<OSDATETIME>& admitted) {
  if (count >= kMaxRepeatDates) return AskAtLimit(date);
  uint16_t weekday = 0;
  if (!OSDAYOFWEEK(&date, &weekday)) return kRepeatFailed;
  if (OSISWEEKEND(weekday)) {
    // Done with nothing admitted: the date is skipped and the caller goes on.
    if (weekend_rule == kWeekendDrop) return kRepeatDone;
    if (weekend_rule > kWeekendDrop) {
      Fail(RV_Failure);
      return kRepeatFailed;
    }
    const WeekendMove& move = kWeekendMoves[weekend_rule];
    OSADJUSTDATETIMEBYDAYS(&date, weekday == kSaturday ? move.saturday : move.sunday);
  }
  admitted = date;
  return kRepeatDone;
}

/// The weekdays and working days of the month that a valid date lies in.
class Month {
 public:
  explicit Month(OSDATETIME date) : length_(OSDATETIMEGETNUMDAYSINMONTH(&date)) {
    date.day = 1;
    OSDAYOFWEEK(&date, &first_weekday_);
    for (int day = 1; day <= length_; ++day) {
      if (!OSISWEEKEND(WeekdayOf(day))) working_days_.push_back(day);
    }
  }

  int length() const { return length_; }

  bool MatchesByDay(int day, uint16_t code) const {
    if (code < kLastDayCode) return day == code + 1;
    if (code == kLastDayCode) return day == length_;
    if (code == kLastWorkingDayCode) return day == working_days_.back();
    // Counts working days from one. In a month that begins on a Saturday, kLastWorkingDayCode + 3
    // gives nth 3 and day 5; a number beyond the month's working days matches nothing.
    const size_t nth = code - kLastWorkingDayCode;
    return nth <= working_days_.size() && day == working_days_[nth - 1];
  }

  bool MatchesByWeek(int day, uint16_t code) const {
    if (code >= kLastWeekCodes) {
      // The last seven days hold each weekday once, so in a month of 30 days only days 24 to 30
      // qualify.
      return code == kLastWeekCodes + WeekdayOf(day) && day > length_ - kDaysPerWeek;
    }
    // The code is week times seven plus weekday, both from zero: 9 is weekday 2 in days 8 to 14,
    // where (day - 1) / 7 is 1.
    return code % kDaysPerWeek == WeekdayOf(day) && code / kDaysPerWeek == (day - 1) / kDaysPerWeek;
  }

 private:
  uint16_t WeekdayOf(int day) const { return (first_weekday_ + day - 1) % kDaysPerWeek; }

  int length_;
  uint16_t first_weekday_ = 0;
  std::vector<int> working_days_;
};

/// Every date is reckoned from the start, never from the one before, so a day that one month or
/// year lacks is not lost to the later ones.
class Generator {
 public:
  // The record holds the interval less one, so 0 means every period and step_ is at least 1, which
  // keeps Run moving.
  explicit Generator(RecordView repeat)
      : kind_(repeat.Get<uint16_t>(RepeatField::kKind)),
        step_(repeat.Get<uint16_t>(RepeatField::kInterval) + 1),
        weekend_rule_(repeat.Get<uint16_t>(RepeatField::kAtWeekends)),
        codes_(GetList<uint16_t>(repeat, RepeatField::kDays)),
        start_(repeat.Get<OSDATETIME>(RepeatField::kStart)),
        end_(repeat.Get<OSDATETIME>(RepeatField::kEnd)) {}

  /// `kRepeatDeclined` when the user stopped at the limit.
  REPEATRESULT Run() {
    const bool usable = (kind_ <= kRepeatYearly && !IsNoDate(start_)) || Fail(RV_Failure);
    // The start is added even on a weekend or after the end. The first period can yield it again;
    // GenerateOccurrences removes the double.
    if (!usable || !OSWHYISINVALIDDATETIME(&end_) || !Add(start_, kWeekendKeep)) {
      return kRepeatFailed;
    }
    for (int period = 0; AddPeriod(period); period += step_) OSREWAIT(false);
    return result_;
  }

  std::vector<OSDATETIME>& dates() { return dates_; }

 private:
  /// Adds the dates of the day, week, month or year so many after the start's. False at the end.
  bool AddPeriod(int period) {
    switch (kind_) {
      case kRepeatDaily:
        return AddInRange(DaysOn(period), weekend_rule_);
      case kRepeatWeekly:
        // Weeks run from the start's own weekday: with step 2, days 0 to 6 are looked at, then 14
        // to 20.
        return AddWeek(period * kDaysPerWeek);
      case kRepeatYearly:
        return AddInRange(MonthsOn(period * kMonthsPerYear), weekend_rule_);
      default:
        // In the first month the days before the start are left out.
        return AddMonth(MonthsOn(period), period == 0 ? start_.day : 1);
    }
  }

  bool AddWeek(int first_day) {
    for (int day = first_day; day < first_day + kDaysPerWeek; ++day) {
      const OSDATETIME date = DaysOn(day);
      uint16_t weekday = 0;
      if (!InRange(date) || !OSDAYOFWEEK(&date, &weekday)) return false;
      if (std::ranges::count(codes_, weekday) > 0 && !Add(date, kWeekendKeep)) return false;
    }
    return true;
  }

  bool AddMonth(OSDATETIME date, uint8_t first_day) {
    date.day = first_day;
    if (!InRange(date)) return false;
    const Month month(date);
    const bool by_day = kind_ == kRepeatMonthlyByDay;
    const auto matches = [&](uint16_t code) {
      return by_day ? month.MatchesByDay(date.day, code) : month.MatchesByWeek(date.day, code);
    };
    for (; date.day <= month.length(); ++date.day) {
      // A day is added once however many codes it matches. By week the codes name the weekday
      // outright, so the weekend rule is not applied.
      if (std::ranges::any_of(codes_, matches) &&
          !AddInRange(date, by_day ? weekend_rule_ : uint16_t{kWeekendKeep})) {
        return false;
      }
    }
    return true;
  }

  OSDATETIME DaysOn(int days) const {
    OSDATETIME date = start_;
    OSADJUSTDATETIMEBYDAYS(&date, days);
    return date;
  }

  /// The start's day of the month, or else the last. A year past the calendar's end stands for all.
  OSDATETIME MonthsOn(int months) const {
    // Months from zero carry into the year: November plus 3 is 10 + 3 = 13, which gives February
    // of the next year.
    const int month = start_.month - 1 + months;
    OSDATETIME date = start_;
    // Held just past kLastYear, which InRange refuses; a larger year could wrap in 16 bits and
    // look valid.
    date.year =
        static_cast<uint16_t>(std::min(start_.year + month / kMonthsPerYear, kLastYear + 1));
    date.month = static_cast<uint8_t>(month % kMonthsPerYear + 1);
    // Needs the new year and month first: a start on the 31st becomes 30 in April, and 28 or 29 in
    // February.
    date.day = static_cast<uint8_t>(std::min<int>(date.day, OSDATETIMEGETNUMDAYSINMONTH(&date)));
    return date;
  }

  bool InRange(const OSDATETIME& date) const { return date.year <= kLastYear && date <= end_; }

  bool AddInRange(const OSDATETIME& date, uint16_t weekend_rule) {
    return InRange(date) && Add(date, weekend_rule);
  }

  bool Add(const OSDATETIME& date, uint16_t weekend_rule) {
    std::optional<OSDATETIME> admitted;
    result_ = Admit(date, weekend_rule, dates_.size(), admitted);
    if (admitted) dates_.push_back(*admitted);
    return result_ == kRepeatDone;
  }

  const uint16_t kind_;
  const int step_;
  const uint16_t weekend_rule_;
  const std::vector<uint16_t> codes_;
  const OSDATETIME start_;
  const OSDATETIME end_;
  std::vector<OSDATETIME> dates_;
  // Stays kRepeatDone when the dates merely run past the end, so Run's caller can tell that from a
  // stop at the limit.
  REPEATRESULT result_ = kRepeatDone;
};

bool GenerateStarts(RecordView repeat, std::vector<OSDATETIME>& starts) {
  if (repeat.Get<uint16_t>(RepeatField::kKind) == kRepeatCustom) {
    starts = GetList<OSDATETIME>(repeat, RepeatField::kStarts);
    return true;
  }
  Generator generator(repeat);
  const REPEATRESULT result = generator.Run();
  starts = std::move(generator.dates());
  return result == kRepeatDeclined ? repeat.Put(RepeatField::kEnd, starts.back())
                                   : result == kRepeatDone;
}

}  // namespace

bool GenerateOccurrences(RecordView repeat, RecordView entry, Occurrences& occurrences) {
  auto& [starts, ends] = occurrences;
  const auto first = entry.Get<OSDATETIME>(CalendarField::kStart);
  Shift length;
  if (!length.Measure(first, entry.Get<OSDATETIME>(CalendarField::kEnd)) ||
      !GenerateStarts(repeat, starts)) {
    return false;
  }
  length.DropSeconds();

  // Must precede the sort, since doubles are recognised only when their times agree. Saturday,
  // Sunday and Monday may all have become the same Monday.
  for (OSDATETIME& start : starts) {
    start.hour = first.hour;
    start.minute = first.minute;
    start.second = first.second;
  }
  std::ranges::sort(starts);
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  ends = starts;
  return std::ranges::all_of(ends, [&](OSDATETIME& end) { return length.Move(end); });
}

}  // namespace brevon::sched

using namespace brevon;

// Takes the count of dates so far from *size, which is in bytes. A dropped date returns
// kRepeatDone with block and size unchanged.
REPEATRESULT REPEATENGINE_GENERATEDDATE(const OSDATETIME* date, uint16_t weekend_rule,
                                        HGLOBAL* block, uint32_t* size) {
  std::optional<OSDATETIME> admitted;
  const REPEATRESULT result = sched::Admit(*date, weekend_rule, *size / sizeof *date, admitted);
  if (!admitted) return result;
  const uint32_t new_size = *size + sizeof *date;
  const HGLOBAL grown =
      *block ? OSGLOBALREALLOC(*block, new_size, GHND) : OSGLOBALALLOC(GHND, new_size);
  if (!grown) return kRepeatFailed;
  std::memcpy(&GlobalBytes(grown)[*size], &*admitted, sizeof *date);
  *block = grown;
  *size = new_size;
  return kRepeatDone;
}
