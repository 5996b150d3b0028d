// Time as the time controls count it: one number, so that it adds and compares.
#pragma once

#include <algorithm>
#include <optional>

#include "foundation/datetime.h"
#include "platform/message.h"

namespace brevon::gadget {

/// Minutes since the calendar began.
using Minute = int32_t;

/// From `start` up to, but without, `end`.
struct Span {
  constexpr int length() const { return end - start; }
  /// Spans that only touch do not overlap, and an empty one overlaps nothing.
  constexpr bool Overlaps(Span other) const {
    return std::max(start, other.start) < std::min(end, other.end);
  }
  static constexpr Span From(Minute start, int length) { return {start, start + length}; }

  Minute start;
  Minute end;
};

constexpr int TimeOfDay(Minute time) {
  return (time % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
}
constexpr Minute Midnight(Minute time) { return time - TimeOfDay(time); }

/// Makes the minute within the hour a multiple of `granularity`.
constexpr Minute Floor(Minute time, int granularity) {
  return time - TimeOfDay(time) % kMinutesPerHour % granularity;
}

constexpr Weekday WeekdayOf(Minute time) {
  constexpr int kFirstWeekday = kWednesday;
  return Weekday((Midnight(time) / kMinutesPerDay + kFirstWeekday) % kDaysPerWeek);
}

inline bool IsDate(const OSDATETIME& value) {
  return OSISVALIDDATETIME(&value) && !IsNoDate(value);
}

inline Minute ToMinute(const OSDATETIME& value) {
  return DayNumber(value) * kMinutesPerDay + (value.hour + value.hourBias) * kMinutesPerHour +
         value.minute;
}

/// A time beyond either end of the calendar gives that end.
inline OSDATETIME ToDateTime(Minute time) {
  time = std::clamp(time, 0, ToMinute({kLastYear, kMonthsPerYear, 31, 23, 59, 0, 0}));
  OSDATETIME value{kFirstYear, 1, 1, 0, 0, 0, 0};
  OSADJUSTDATETIMEBYDAYS(&value, time / kMinutesPerDay);
  value.hour = TimeOfDay(time) / kMinutesPerHour;
  value.minute = time % kMinutesPerHour;
  return value;
}

// What the time controls answer to a message.
inline constexpr LRESULT kDone = 1;
inline constexpr LRESULT kRefused = -1;

/// The time that a message points to; nothing unless it is a date.
inline std::optional<Minute> TimeIn(LPARAM lparam) {
  const auto* value = FromParam<const OSDATETIME>(lparam);
  return value && IsDate(*value) ? std::optional(ToMinute(*value)) : std::nullopt;
}

/// Answers a message that gives a time by handing it to `use`.
LRESULT WithTime(LPARAM lparam, auto use) {
  const auto time = TimeIn(lparam);
  if (time) use(*time);
  return time ? kDone : kRefused;
}

/// Answers a message that asks for a time.
inline LRESULT CopyTime(LPARAM lparam, Minute time) {
  if (lparam) *FromParam<OSDATETIME>(lparam) = ToDateTime(time);
  return lparam ? kDone : kRefused;
}

/// The minutes in MAKELONG(minutes, hours).
constexpr int DurationIn(LPARAM param) { return HIWORD(param) * kMinutesPerHour + LOWORD(param); }

}  // namespace brevon::gadget
