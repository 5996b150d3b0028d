// QWISOLAT: the date-time value and its arithmetic, in the Gregorian calendar from 1800 to 2200.
//
// A call that "checks" a value returns 0 for an invalid one, with the range error of its first bad
// field recorded, and changes nothing.
#pragma once

#include <tuple>

#include "platform/types.h"

/// Stored as these 8 bytes, the year little-endian.
struct OSDATETIME {
  uint16_t year;
  uint8_t month;  ///< 1 to 12
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t hourBias;  ///< Hours on top of `hour`; 0 in every value that the library makes.

  friend constexpr bool operator==(const OSDATETIME&, const OSDATETIME&) = default;
};

namespace brevon {

inline constexpr uint16_t kFirstYear = 1800;
inline constexpr uint16_t kLastYear = 2200;

inline constexpr int kMonthsPerYear = 12;
inline constexpr int kDaysPerWeek = 7;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kMinutesPerHour = 60;
inline constexpr int kMinutesPerDay = kHoursPerDay * kMinutesPerHour;
inline constexpr int kSecondsPerMinute = 60;

enum Weekday : uint16_t { kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday };

/// "No date", sorting before and after every date. Both are valid and are shown as nothing.
inline constexpr OSDATETIME kNoDateLow{1, 1, 1, 1, 1, 1, 1};
inline constexpr OSDATETIME kNoDateHigh{2, 2, 2, 2, 2, 2, 2};

constexpr bool IsNoDate(const OSDATETIME& value) {
  return value == kNoDateLow || value == kNoDateHigh;
}

/// The start of the value's day.
constexpr OSDATETIME DateOf(const OSDATETIME& value) {
  return IsNoDate(value) ? value : OSDATETIME{value.year, value.month, value.day, 0, 0, 0, 0};
}

constexpr bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace brevon

/// The order of `OSDATETIMECOMPARE`, without its check.
constexpr std::strong_ordering operator<=>(const OSDATETIME& a, const OSDATETIME& b) {
  constexpr auto key = [](const OSDATETIME& v) {
    return std::tuple((v == brevon::kNoDateHigh) - (v == brevon::kNoDateLow), v.year, v.month,
                      v.day, v.hourBias, v.hour, v.minute, v.second);
  };
  return key(a) <=> key(b);
}

/// Whether all fields are in range, or the value is a no-date. Records nothing.
BRV_EXPORT BOOL OSISVALIDDATETIME(const OSDATETIME* value);
/// The same for the date controls: 1800 is too early, and any second passes.
BRV_EXPORT BOOL OSDTISVALIDDATETIME(const OSDATETIME* value);
/// Checks a value: 1 when it is VALID.
BRV_EXPORT BOOL OSWHYISINVALIDDATETIME(const OSDATETIME* value);

/// The local date and time. Returns 1.
BRV_EXPORT BOOL OSGETDATETIME(OSDATETIME* value);
/// Stores the fields unchecked. Returns 1.
BRV_EXPORT BOOL OSSETDATETIME(OSDATETIME* value, uint16_t year, uint16_t month, uint16_t day,
                              uint16_t hour, uint16_t minute, uint16_t second, uint16_t hour_bias);
/// Stores `brevon::kNoDateLow` in `value`.
BRV_EXPORT void OSSETNODATELOW(OSDATETIME* value);
/// Stores `brevon::kNoDateHigh` in `value`.
BRV_EXPORT void OSSETNODATEHIGH(OSDATETIME* value);

/// 1 when `a` is later, -1 when it is earlier, else 0: by all fields, by the date, by the year.
/// Values that differ are checked.
BRV_EXPORT int16_t OSDATETIMECOMPARE(const OSDATETIME* a, const OSDATETIME* b);
BRV_EXPORT int16_t OSDATECOMPARE(const OSDATETIME* a, const OSDATETIME* b);
BRV_EXPORT int16_t OSYEARCOMPARE(const OSDATETIME* a, const OSDATETIME* b);

/// `to` minus `from`; all four parts carry the sign. Values that differ are checked. `days` wraps
/// beyond 89 years.
BRV_EXPORT BOOL OSDIFFDATETIME(const OSDATETIME* from, const OSDATETIME* to, int16_t* days,
                               int16_t* hours, int16_t* minutes, int16_t* seconds);

/// Checks a value and moves it, the smallest unit first; a day that the month then lacks becomes
/// its last. `extra_hours` counts as hours. The result is not checked. A no-date stays as it is.
BRV_EXPORT BOOL OSADJUSTDATETIME(OSDATETIME* value, int16_t years, int16_t months, int16_t days,
                                 int16_t hours, int16_t minutes, int16_t seconds,
                                 int16_t extra_hours);
/// Checks a value and moves it by whole days; 0 with the range error for an invalid value. A
/// no-date stays as it is.
BRV_EXPORT BOOL OSADJUSTDATETIMEBYDAYS(OSDATETIME* value, int32_t days);

/// The day number of a date, which is not checked; 1 January 1800 is day 0.
BRV_EXPORT int32_t OSDAYSSINCE01011800(uint16_t year, uint16_t month, uint16_t day);

/// Checks a value and stores its `brevon::Weekday`. The last argument is ignored.
BRV_EXPORT BOOL OSDAYOFWEEK(const OSDATETIME* value, uint16_t* weekday, uint16_t = 0);

/// The length of the value's month; 0 when it has no such month.
BRV_EXPORT uint16_t OSDATETIMEGETNUMDAYSINMONTH(const OSDATETIME* value);

namespace brevon {

inline OSDATETIME Now() {
  OSDATETIME now;
  OSGETDATETIME(&now);
  return now;
}

inline int32_t DayNumber(const OSDATETIME& value) {
  return OSDAYSSINCE01011800(value.year, value.month, value.day);
}

}  // namespace brevon
