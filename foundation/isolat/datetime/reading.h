// Reading a date and a time from what a person typed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/isolat/datetime/language.h"

namespace brevon::isolat {

/// The words of one text, and the fields found in them so far. Each parser is a sequence of the
/// passes below; a pass uses up the words that it understands.
class Reading {
 public:
  enum class BareNumbers { kAreHours, kAreLeft };
  enum class Order { kMonthFirst, kDayFirst };

  /// Cuts `text`, which must outlive the reading, at blanks, tabs and `separators`. Nothing when it
  /// is too long to be a date.
  static std::optional<Reading> Of(std::string_view text, std::string_view separators);

  /// The first number that cannot be a day; two digits lie within 50 years of today.
  void FindYearNearToday();
  /// The first number from 32 to 2199; two digits are a year of the 1900s.
  void FindYearInRange();
  /// When nothing else was found: a small number where the short date picture has its year.
  void FindYearByPosition();
  void FindMonthName();
  /// A number with its suffix, or today, tomorrow or yesterday. Names of weekdays are dropped.
  void FindDayWord();
  void FindTime(BareNumbers bare_numbers);
  /// What is still open of the day and the month, from the numbers left. `order` breaks a tie.
  void FindDayAndMonth(Order order);

  /// The fields found; the others are those of `base`.
  OSDATETIME Over(const OSDATETIME& base) const;

 private:
  struct Token {
    std::string_view text;
    uint16_t number;  ///< The one it begins with, or 0.
    bool used = false;
  };

  void SetYear(Token& token, int century);
  bool ReadTime(std::string_view text, BareNumbers bare_numbers);
  std::optional<int> MonthNamed(std::string_view text) const;
  bool HasDaySuffix(std::string_view text) const;

  const DateSettings& settings_ = Settings();
  const DateWords& words_ = Words();
  const OSDATETIME now_ = Now();
  std::vector<Token> tokens_;
  std::optional<uint16_t> year_;
  std::optional<uint8_t> month_, day_, hour_, minute_, second_;
};

}  // namespace brevon::isolat
