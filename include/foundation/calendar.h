// QWISOLAT: months laid out in weeks, week numbers and the zodiac. Weekdays and week starts are
// `brevon::Weekday` numbers. An invalid value records its range error.
#pragma once

#include "foundation/datetime.h"

enum OSMONTHGRIDSTEP : int16_t { kGridFail = -1, kGridStop = 0, kGridContinue = 1 };

/// Visits one cell, which is valid during the call only. Returns an `OSMONTHGRIDSTEP`.
using OSMONTHGRIDPROC = int16_t (*)(OSDATETIME* cell, uint16_t column, uint16_t row,
                                    intptr_t value1, intptr_t value2);

/// 0 to 6.
BRV_EXPORT uint16_t OSDATETIMEGETCOLUMNFORDAYOFWEEK(uint16_t weekday, uint16_t week_start);

/// The week rows that the value's month needs: 4 to 6.
BRV_EXPORT uint16_t OSDATETIMECALCNUMROWSFORMONTH(const OSDATETIME* value, uint16_t week_start);

/// Visits the cells of those rows in order; with `this_month_only`, not those of other months.
/// Returns 0 for an invalid value and after `kGridFail`.
BRV_EXPORT BOOL OSDATETIMEMONTHGRID(const OSDATETIME* value, uint16_t week_start,
                                    BOOL this_month_only, OSMONTHGRIDPROC visit, intptr_t value1,
                                    intptr_t value2);
/// The same over six rows.
BRV_EXPORT BOOL OSDATETIMEMONTHGRIDEX(const OSDATETIME* value, uint16_t week_start,
                                      BOOL this_month_only, OSMONTHGRIDPROC visit, intptr_t value1,
                                      intptr_t value2);

/// Stores the week's number; week 1 is the first with four days in its year. 0 for an invalid
/// value.
BRV_EXPORT BOOL OSWEEKNO(const OSDATETIME* value, uint16_t week_start, uint16_t* week);

/// Whether the weekday is a Saturday or a Sunday.
BRV_EXPORT BOOL OSISWEEKEND(uint16_t weekday);

namespace brevon {
/// Signs run from 0 (Aries) to 11.
inline constexpr uint16_t kNoZodiacSign = 12;
}  // namespace brevon

enum OSZODIACFORM : uint16_t { kZodiacDates = 0, kZodiacName = 1, kZodiacNameAndDates = 2 };

/// `kNoZodiacSign` for an invalid value.
BRV_EXPORT uint16_t OSGETZODIACSIGN(const OSDATETIME* value);

/// The sign's character in a symbol font.
BRV_EXPORT uint16_t OSGETZODIACSYMBOL(uint16_t sign);

/// Writes an `OSZODIACFORM` into `size` bytes. Returns `buffer`, or for a null one a text that the
/// next such call overwrites; null when there is no such sign or the text does not fit.
BRV_EXPORT char* OSZODIACTOSTRING(uint16_t sign, char* buffer, uint16_t form, int16_t size);

/// Stores the sign with this name, in any case; 0 when there is none.
BRV_EXPORT BOOL OSSTRINGTOZODIAC(const char* name, uint16_t* sign);
