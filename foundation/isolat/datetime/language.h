// The settings and the words with which dates and times are written and read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/intl.h"

namespace brevon::isolat {

inline constexpr int kLongestMonth = 31;
inline constexpr int kNoon = 12;

/// The user's settings, from WIN.INI and the private profile, and what we keep beside them.
struct DateSettings : OSINTLSETTINGS {
  uint16_t leading_zero;
  char short_date[30];  ///< Pictures: the formatter's last resort, and hints for the parsers.
  char long_date[50];
  std::vector<std::string> unsaved_keys;  ///< Taken over, but not yet in the profile.
};

/// The names and words of dates in the system's language, from its strings.
struct DateWords {
  using DayNames = std::array<std::string, kDaysPerWeek>;
  using MonthNames = std::array<std::string, kMonthsPerYear>;

  DayNames full_days, short_days, two_letter_days, day_initials;
  MonthNames full_months, short_months, other_months;
  std::array<std::string, kLongestMonth> suffixes;
  std::string now, today, tomorrow, yesterday, noon;
};

/// The settings and the words that all tasks share; the words once `LoadDateWords` succeeded.
const DateSettings& Settings();
const DateWords& Words();

/// False with the error recorded when one is missing.
bool LoadDateWords();

}  // namespace brevon::isolat
