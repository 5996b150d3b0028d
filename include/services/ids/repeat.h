// The ids of the texts about repeating entries. A plural names the first of a series.
#pragma once

#include <cstdint>

namespace brevon::ids {

/// Takes a lead, the interval, the days (each list ends in a blank), the start and the end.
inline constexpr uint16_t kRepeatText = 3102;
inline constexpr uint16_t kCustomRepeatText = 3103;  ///< Takes the start and the end.
inline constexpr uint16_t kListConjunction = 3104;
inline constexpr uint16_t kNoRepeatDates = 3111;
inline constexpr uint16_t kTooManyDates = 3119;  ///< Takes the first date that is left out.

/// The intervals below this have a string each; the others go through a format.
inline constexpr uint16_t kNamedIntervals = 50;

struct IntervalTexts {
  uint16_t first;
  uint16_t format;  ///< Takes the interval plus one.
};
inline constexpr IntervalTexts kDailyIntervals{3200, 3105};
inline constexpr IntervalTexts kWeeklyIntervals{3250, 3106};
inline constexpr IntervalTexts kMonthlyIntervals{3300, 3107};
inline constexpr IntervalTexts kYearlyIntervals{3350, 3108};

/// The last day, the last working day, the first working day, the second, and so on.
inline constexpr uint16_t kSpecialDaysOfMonth = 3400;
inline constexpr uint16_t kSpecialDayCount = 25;  ///< A month has at most 23 working days.
/// Sunday to Saturday of the first to fourth week, and of the last.
inline constexpr uint16_t kWeekdaysOfMonth = 3450;

}  // namespace brevon::ids
