// Months laid out in weeks, and week numbers.
#include "foundation/calendar.h"

#include "foundation/error.h"
#include "foundation/isolat/datetime/gregorian.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

// A month of 31 days that starts in the last column fills 6 + 31 = 37 cells, which takes six rows
// of seven.
constexpr int kMostRows = 6;

/// A no-date is valid, but has no place in a calendar.
bool CheckCalendarDate(const OSDATETIME& value) {
  // This test comes first because OSWHYISINVALIDDATETIME accepts a no-date.
  if (IsNoDate(value)) return Fail(RV_YearRange, value.year, kFirstYear, kLastYear);
  return OSWHYISINVALIDDATETIME(&value);
}

// 1 January 1800 was a Wednesday, so in a week that begins on Sunday it stands in column 3.
int ColumnOfDayOne(const OSDATETIME& value, int week_start) {
  return ColumnOf(WeekdayOf(OSDAYSSINCE01011800(value.year, value.month, 1)), week_start);
}

// False means a bad date or a visitor that failed; a visitor that stops early still gives true.
BOOL WalkGrid(OSDATETIME first, int week_start, int rows, bool this_month_only, auto visit) {
  first.day = 1;
  if (!CheckCalendarDate(first)) return false;
  const int cells_before = ColumnOfDayOne(first, week_start);
  for (int index = 0; index < rows * kDaysPerWeek; ++index) {
    // Each cell is worked out afresh from day 1, so a visitor may change the cell it gets without
    // moving the next. With three cells before day 1, index 0 is three days earlier and index 3 is
    // day 1.
    OSDATETIME cell = first;
    OSADJUSTDATETIMEBYDAYS(&cell, index - cells_before);
    // Skipped cells still count in the index, so the days shown keep their true column and row.
    if (this_month_only && cell.month != first.month) continue;
    const int16_t step = visit(&cell, index % kDaysPerWeek, index / kDaysPerWeek);
    if (step == kGridFail || step == kGridStop) return step == kGridStop;
  }
  return true;
}

auto Visitor(OSMONTHGRIDPROC visit, intptr_t value1, intptr_t value2) {
  return [=](OSDATETIME* cell, int column, int row) {
    return visit(cell, static_cast<uint16_t>(column), static_cast<uint16_t>(row), value1, value2);
  };
}

/// The day on which week 1 begins: the week start nearest to 1 January.
int64_t StartOfWeekOne(int year, int week_start) {
  const int64_t new_year = NewYearsDay(year);
  const int column = ColumnOf(WeekdayOf(new_year), week_start);
  // Columns 0 to 3 go back and 4 to 6 go forward: from column 3 the week starts three days before
  // 1 January, from column 5 it starts 7 - 5 = 2 days after.
  return new_year - column + (column > kDaysPerWeek / 2 ? kDaysPerWeek : 0);
}

}  // namespace

uint16_t OSDATETIMEGETCOLUMNFORDAYOFWEEK(uint16_t weekday, uint16_t week_start) {
  return static_cast<uint16_t>(ColumnOf(weekday, week_start));
}

uint16_t OSDATETIMECALCNUMROWSFORMONTH(const OSDATETIME* value, uint16_t week_start) {
  // Rounds up to whole weeks: 28 days from column 0 need four rows, 31 days from column 6 need
  // six.
  const int cells = ColumnOfDayOne(*value, week_start) + DaysInMonth(value->year, value->month);
  return static_cast<uint16_t>((cells + kDaysPerWeek - 1) / kDaysPerWeek);
}

BOOL OSDATETIMEMONTHGRID(const OSDATETIME* value, uint16_t week_start, BOOL this_month_only,
                         OSMONTHGRIDPROC visit, intptr_t value1, intptr_t value2) {
  // The rows are counted before WalkGrid checks the date. That works because the helpers accept a
  // month that doesn't exist.
  return WalkGrid(*value, week_start, OSDATETIMECALCNUMROWSFORMONTH(value, week_start),
                  this_month_only, Visitor(visit, value1, value2));
}

BOOL OSDATETIMEMONTHGRIDEX(const OSDATETIME* value, uint16_t week_start, BOOL this_month_only,
                           OSMONTHGRIDPROC visit, intptr_t value1, intptr_t value2) {
  // Always six rows, so the grid has the same height for every month.
  return WalkGrid(*value, week_start, kMostRows, this_month_only, Visitor(visit, value1, value2));
}

BOOL OSWEEKNO(const OSDATETIME* value, uint16_t week_start, uint16_t* week) {
  if (!CheckCalendarDate(*value)) return false;
  const int32_t day = DayNumber(*value);
  // The search starts one year ahead because late December can belong to the next year's week 1.
  // If 1 January is in column 3, that week starts on 29 December, and 31 December gets number 1.
  int year = value->year + 1;
  while (StartOfWeekOne(year, week_start) > day) --year;
  int64_t start = StartOfWeekOne(year, week_start);
  // No week reaches back before the calendar: its first year counts from its first day.
  if (value->year == kFirstYear && year <= kFirstYear) start = 0;
  *week = static_cast<uint16_t>((day - start) / kDaysPerWeek + 1);
  return true;
}

BOOL OSISWEEKEND(uint16_t weekday) { return weekday == kSunday || weekday == kSaturday; }
