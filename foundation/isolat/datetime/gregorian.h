// The Gregorian calendar, for any year. Day 0 is 1 January 1800.
#pragma once

#include "foundation/datetime.h"

namespace brevon::isolat {

/// Division that rounds down, and its remainder, which is never negative.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0); }
constexpr int FloorMod(int64_t a, int b) { return static_cast<int>(a - FloorDiv(a, b) * b); }

constexpr bool IsMonth(int month) { return month >= 1 && month <= kMonthsPerYear; }

/// 0 when there is no such month.
constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return IsMonth(month) ? kDays[month - 1] + (month == 2 && IsLeapYear(year)) : 0;
}

/// The day number of 1 January.
constexpr int64_t NewYearsDay(int64_t year) {
  constexpr auto days_before = [](int64_t y) {
    return 365 * y + FloorDiv(y - 1, 4) - FloorDiv(y - 1, 100) + FloorDiv(y - 1, 400);
  };
  return days_before(year) - days_before(kFirstYear);
}

constexpr int WeekdayOf(int64_t day_number) {
  return FloorMod(day_number + kWednesday, kDaysPerWeek);
}

/// The column of a weekday in a week that begins on `week_start`.
constexpr int ColumnOf(int weekday, int week_start) {
  return FloorMod(weekday - week_start, kDaysPerWeek);
}

}  // namespace brevon::isolat
