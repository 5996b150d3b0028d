// The ids of the words and pictures of dates and times. A plural names the first of a series.
#pragma once

#include <cstdint>

namespace brevon::ids {

// Seven each, from Sunday.
inline constexpr uint16_t kFullDayNames = 100;
inline constexpr uint16_t kShortDayNames = 110;
inline constexpr uint16_t kTwoLetterDayNames = 120;
inline constexpr uint16_t kDayInitials = 130;

// Twelve each, from January and from Aries.
inline constexpr uint16_t kFullMonthNames = 200;
inline constexpr uint16_t kShortMonthNames = 220;
inline constexpr uint16_t kOtherMonthNames = 240;  ///< Only read, never written.
inline constexpr uint16_t kZodiacNames = 260;

inline constexpr uint16_t kNow = 400;
inline constexpr uint16_t kToday = 401;
inline constexpr uint16_t kTomorrow = 402;
inline constexpr uint16_t kYesterday = 403;
inline constexpr uint16_t kNoon = 404;

inline constexpr uint16_t kOrdinalFormat = 2600;  ///< Takes a number and its suffix.
// Thirty-one each, from 1.
inline constexpr uint16_t kDaySuffixes = 2601;
inline constexpr uint16_t kOrdinalWords = 3001;

inline constexpr uint16_t kHoursUnit = 40650;
inline constexpr uint16_t kMinutesUnit = 40651;

struct DatePictures {
  uint16_t short_date;
  uint16_t long_date;
};
inline constexpr DatePictures kDayFirstPictures{50450, 50451};
inline constexpr DatePictures kMonthFirstPictures{50452, 50453};
inline constexpr DatePictures kYearFirstPictures{50454, 50455};

}  // namespace brevon::ids
