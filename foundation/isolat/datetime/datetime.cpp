// Validity, order and arithmetic of date-time values.
#include "foundation/datetime.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/error.h"
#include "foundation/isolat/datetime/gregorian.h"
#include "platform/clock.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

constexpr int kSecondsPerHour = kMinutesPerHour * kSecondsPerMinute;
constexpr int kSecondsPerDay = kHoursPerDay * kSecondsPerHour;
// 400 years of 365 days are 146000, and 97 of them are leap years.
constexpr int kDaysPer400Years = 146097;

// A field with its allowed range, and the error to raise when it lies outside; the parts are
// handed to Fail as they are.
struct FieldRange {
  RV error;
  int value;
  int low;
  int high;
};

// The order of the table matters. The limit for the day depends on year and month, and DaysInMonth
// gives 0 for a bad month, but the month is then reported before the day is reached.
std::optional<FieldRange> FirstBadField(const OSDATETIME& value) {
  if (IsNoDate(value)) return std::nullopt;
  const FieldRange fields[] = {
      {RV_YearRange, value.year, kFirstYear, kLastYear},
      {RV_MonthRange, value.month, 1, kMonthsPerYear},
      {RV_DayRange, value.day, 1, DaysInMonth(value.year, value.month)},
      {RV_HourRange, value.hour, 0, kHoursPerDay - 1},
      {RV_MinuteRange, value.minute, 0, kMinutesPerHour - 1},
      {RV_SecondRange, value.second, 0, kSecondsPerMinute - 1},
  };
  for (const FieldRange& field : fields) {
    if (field.value < field.low || field.value > field.high) return field;
  }
  return std::nullopt;
}

bool CheckBoth(const OSDATETIME& a, const OSDATETIME& b) {
  // Stops at the first invalid value, so at most one error is raised.
  return OSWHYISINVALIDDATETIME(&a) && OSWHYISINVALIDDATETIME(&b);
}

/// Compares what `part` keeps of two values.
int16_t Compare(const OSDATETIME& a, const OSDATETIME& b, auto part) {
  // Equal values give 0 before any check, so two identical invalid values raise no error. A 0 can
  // therefore mean equal or invalid; the error state tells them apart.
  if (a == b || !CheckBoth(a, b)) return 0;
  // Once a no-date is involved, whole values are compared whatever `part` keeps. So a no-date
  // doesn't equal a real date merely because the years agree.
  const std::strong_ordering order = IsNoDate(a) || IsNoDate(b) ? a <=> b : part(a) <=> part(b);
  return static_cast<int16_t>(std::is_gt(order) - std::is_lt(order));
}

int64_t Seconds(int64_t hours, int64_t minutes, int64_t seconds) {
  return hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
}

// Moves the date and leaves the time alone. Day 59 shows the steps: the first guess is 1801, which
// begins on day 365, so the year drops to 1800; taking off 31 and 28 days leaves 0, which is 1
// March.
void AddDays(OSDATETIME& value, int64_t days) {
  const int64_t day_number = DayNumber(value) + days;
  // The mean length of a year finds the year or a neighbour.
  auto year = static_cast<int>(kFirstYear + FloorDiv(day_number * 400, kDaysPer400Years) + 1);
  while (NewYearsDay(year) > day_number) --year;

  int64_t rest = day_number - NewYearsDay(year);
  int month = 1;
  while (rest >= DaysInMonth(year, month)) rest -= DaysInMonth(year, month++);
  value.year = static_cast<uint16_t>(year);
  value.month = static_cast<uint8_t>(month);
  value.day = static_cast<uint8_t>(rest + 1);
}

// Works in seconds since midnight and rounds down, so going back works too. 00:10:00 less 1200
// seconds is -600, which becomes 85800 seconds of the day, 23:50:00, and -1 day.
void AddSeconds(OSDATETIME& value, int64_t seconds) {
  seconds += Seconds(value.hour, value.minute, value.second);
  const int of_day = FloorMod(seconds, kSecondsPerDay);
  value.hour = static_cast<uint8_t>(of_day / kSecondsPerHour);
  value.minute = static_cast<uint8_t>(of_day % kSecondsPerHour / kSecondsPerMinute);
  value.second = static_cast<uint8_t>(of_day % kSecondsPerMinute);
  if (const int64_t days = FloorDiv(seconds, kSecondsPerDay)) AddDays(value, days);
}

void AddMonths(OSDATETIME& value, int months) {
  // Counted from 0 so that division finds the year: January less one month is -1, which gives the
  // year before and month 12.
  months += value.month - 1;
  value.year = static_cast<uint16_t>(value.year + FloorDiv(months, kMonthsPerYear));
  value.month = static_cast<uint8_t>(FloorMod(months, kMonthsPerYear) + 1);
  // Must follow the new year and month, whose length it uses: 31 January plus one month ends on 28
  // or 29 February.
  value.day = static_cast<uint8_t>(std::min<int>(value.day, DaysInMonth(value.year, value.month)));
}

}  // namespace

// Raises no error; OSWHYISINVALIDDATETIME makes the same test and reports the failure.
BOOL OSISVALIDDATETIME(const OSDATETIME* value) { return !FirstBadField(*value); }

BOOL OSDTISVALIDDATETIME(const OSDATETIME* value) {
  if (IsNoDate(*value)) return true;
  OSDATETIME to_the_minute = *value;
  to_the_minute.second = 0;
  // Stricter than OSISVALIDDATETIME about the year, as the first year itself is refused, but it
  // doesn't look at the seconds.
  return value->year > kFirstYear && OSISVALIDDATETIME(&to_the_minute);
}

BOOL OSWHYISINVALIDDATETIME(const OSDATETIME* value) {
  const std::optional<FieldRange> bad = FirstBadField(*value);
  return !bad || Fail(bad->error, bad->value, bad->low, bad->high);
}

BOOL OSGETDATETIME(OSDATETIME* value) {
  const DOSDATETIME now = DosGetDateTime();
  return OSSETDATETIME(value, now.year, now.month, now.day, now.hour, now.minute, now.second, 0);
}

// Stores without checking, and keeps only the low byte of all but the year: month 257 becomes 1.
// Validity has to be asked for separately.
BOOL OSSETDATETIME(OSDATETIME* value, uint16_t year, uint16_t month, uint16_t day, uint16_t hour,
                   uint16_t minute, uint16_t second, uint16_t hour_bias) {
  *value = {year,           LOBYTE(month),  LOBYTE(day),      LOBYTE(hour),
            LOBYTE(minute), LOBYTE(second), LOBYTE(hour_bias)};
  return true;
}

void OSSETNODATELOW(OSDATETIME* value) { *value = kNoDateLow; }
void OSSETNODATEHIGH(OSDATETIME* value) { *value = kNoDateHigh; }

int16_t OSDATETIMECOMPARE(const OSDATETIME* a, const OSDATETIME* b) {
  return Compare(*a, *b, [](const OSDATETIME& value) { return value; });
}

int16_t OSDATECOMPARE(const OSDATETIME* a, const OSDATETIME* b) { return Compare(*a, *b, DateOf); }

int16_t OSYEARCOMPARE(const OSDATETIME* a, const OSDATETIME* b) {
  return Compare(*a, *b, [](const OSDATETIME& value) { return value.year; });
}

BOOL OSDIFFDATETIME(const OSDATETIME* from, const OSDATETIME* to, int16_t* days, int16_t* hours,
                    int16_t* minutes, int16_t* seconds) {
  // As in Compare, equal values are not checked.
  if (*from != *to && !CheckBoth(*from, *to)) return false;
  const int64_t days_apart = DayNumber(*to) - DayNumber(*from);
  // The bias is added to the hours on both sides. With equal biases, 23:00 to 01:00 the next day
  // is 86400 - 79200 = 7200 seconds, told as 0 days and 2 hours.
  int64_t rest =
      days_apart * kSecondsPerDay + Seconds(to->hour + to->hourBias - from->hour - from->hourBias,
                                            to->minute - from->minute, to->second - from->second);
  // Returns the whole units and leaves the remainder for the next smaller one, so the calls must
  // run from large to small: 7325 seconds give 2 hours and leave 125. Division truncates, so no
  // part has a sign opposite to the total.
  const auto take = [&rest](int unit) {
    return static_cast<int16_t>(std::exchange(rest, rest % unit) / unit);
  };
  // Within one date, even a bias of a whole day is told in hours.
  *days = days_apart == 0 ? int16_t{0} : take(kSecondsPerDay);
  *hours = take(kSecondsPerHour);
  *minutes = take(kSecondsPerMinute);
  *seconds = take(1);
  return true;
}

BOOL OSADJUSTDATETIME(OSDATETIME* value, int16_t years, int16_t months, int16_t days, int16_t hours,
                      int16_t minutes, int16_t seconds, int16_t extra_hours) {
  if (!OSWHYISINVALIDDATETIME(value)) return false;
  if (IsNoDate(*value)) return true;
  // Days and time go before months, and the order shows at a month's end. In a common year, 30
  // January plus one day and one month is 31 January, then 28 February; the other way round it
  // would be 1 March.
  AddSeconds(*value, Seconds(days * kHoursPerDay + hours + extra_hours, minutes, seconds));
  AddMonths(*value, years * kMonthsPerYear + months);
  return true;
}

BOOL OSADJUSTDATETIMEBYDAYS(OSDATETIME* value, int32_t days) {
  if (!OSWHYISINVALIDDATETIME(value)) return false;
  // A no-date stays as it is, and the call still succeeds.
  if (!IsNoDate(*value)) AddDays(*value, days);
  return true;
}

int32_t OSDAYSSINCE01011800(uint16_t year, uint16_t month, uint16_t day) {
  constexpr int kDaysBefore[kMonthsPerYear] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
  // The leap day counts only from March on. A month that doesn't exist adds nothing, so the result
  // is then counted from January.
  const int before = IsMonth(month) ? kDaysBefore[month - 1] + (month > 2 && IsLeapYear(year)) : 0;
  return static_cast<int32_t>(NewYearsDay(year) + before + day - 1);
}

BOOL OSDAYOFWEEK(const OSDATETIME* value, uint16_t* weekday, uint16_t) {
  if (!OSWHYISINVALIDDATETIME(value)) return false;
  *weekday = static_cast<uint16_t>(WeekdayOf(DayNumber(*value)));
  return true;
}

uint16_t OSDATETIMEGETNUMDAYSINMONTH(const OSDATETIME* value) {
  // Gives 0 when the month doesn't exist.
  return static_cast<uint16_t>(DaysInMonth(value->year, value->month));
}
