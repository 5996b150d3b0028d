#include "foundation/isolat/datetime/reading.h"

#include "foundation/isolat/text/words.h"

namespace brevon::isolat {
namespace {

constexpr size_t kLongestText = 255;
constexpr size_t kLongestToken = 29;
constexpr size_t kMostTokens = 20;

constexpr int kLastCentury = 1900;
constexpr int kThisCentury = 2000;
/// A year of two digits lies at most this far from today.
constexpr int kYearWindow = 50;

bool IsOneOf(std::string_view text, std::span<const std::string> names) {
  return std::any_of(names.begin(), names.end(),
                     [text](const std::string& name) { return EqualIgnoringCase(text, name); });
}

/// "25" and "25," are plain numbers; "3:30" and "3PM" are not.
bool IsPlainNumber(std::string_view text) {
  return BeginsWithDigit(text) &&
         std::none_of(text.begin() + LeadingDigits(text).size(), text.end(), IsCharAlphaNumeric);
}

}  // namespace

std::optional<Reading> Reading::Of(std::string_view text, std::string_view separators) {
  if (text.size() > kLongestText) return std::nullopt;
  Reading reading;
  for (const std::string_view word : Split(text, " \t" + std::string(separators))) {
    if (word.size() > kLongestToken || reading.tokens_.size() == kMostTokens) return std::nullopt;
    reading.tokens_.push_back({word, LeadingNumber(word)});
  }
  return reading;
}

void Reading::SetYear(Token& token, int century) {
  year_ = token.number < kFirstYear ? token.number + century : token.number;
  token.used = true;
}

void Reading::FindYearNearToday() {
  // Where the year comes first, so does any number; but not once the month has gone before it.
  bool year_is_next = settings_.iDate == kYearMonthDay;
  for (Token& token : tokens_) {
    if (MonthNamed(token.text)) year_is_next = false;
    if (!BeginsWithDigit(token.text)) continue;
    if (kLastCentury + token.number > now_.year - kYearWindow && token.number < kLastYear) {
      return SetYear(token, kLastCentury);
    }
    if (token.number > kLongestMonth || (year_is_next && !HasDaySuffix(token.text))) {
      return SetYear(token, kThisCentury);
    }
  }
}

void Reading::FindYearInRange() {
  for (Token& token : tokens_) {
    if (token.number > kLongestMonth && token.number < kLastYear) {
      return SetYear(token, kLastCentury);
    }
  }
}

void Reading::FindYearByPosition() {
  if (year_ || month_ || day_) return;
  const std::string_view picture = settings_.short_date;
  const auto year_at = [&](size_t index) {
    return index < picture.size() && ToLower(picture[index]) == 'y';
  };
  size_t position = 2;
  if (tokens_.size() < 3 && year_at(0)) {
    position = 0;
  } else if (tokens_.size() == 2 && year_at(3)) {
    position = 1;
  }
  if (position >= tokens_.size() || !BeginsWithDigit(tokens_[position].text)) return;

  Token& token = tokens_[position];
  const bool too_far_ahead = kThisCentury + token.number > now_.year + kYearWindow;
  SetYear(token, too_far_ahead ? kLastCentury : kThisCentury);
}

std::optional<int> Reading::MonthNamed(std::string_view text) const {
  for (int index = 0; index < kMonthsPerYear; ++index) {
    for (const auto* names : {&words_.full_months, &words_.short_months, &words_.other_months}) {
      if (EqualIgnoringCase(text, (*names)[index])) return index + 1;
    }
  }
  return std::nullopt;
}

void Reading::FindMonthName() {
  for (Token& token : tokens_) {
    if (const std::optional<int> month = MonthNamed(token.text); month && !token.used) {
      month_ = *month;
      token.used = true;
    }
  }
}

bool Reading::HasDaySuffix(std::string_view text) const {
  return std::any_of(words_.suffixes.begin(), words_.suffixes.end(),
                     [text](const std::string& suffix) { return Contains(text, suffix); });
}

void Reading::FindDayWord() {
  const std::pair<std::string_view, int> relative_days[] = {
      {words_.today, 0}, {words_.tomorrow, 1}, {words_.yesterday, -1}};
  for (Token& token : tokens_) {
    if (token.used) continue;
    token.used = IsOneOf(token.text, words_.full_days) || IsOneOf(token.text, words_.short_days);
    if (HasDaySuffix(token.text)) {
      token.used = true;
      if (const uint16_t day = NumberOfDigits(token.text)) day_ = LOBYTE(day);
    }
    for (const auto& [word, days] : relative_days) {
      if (!EqualIgnoringCase(token.text, word)) continue;
      OSDATETIME date = now_;
      OSADJUSTDATETIMEBYDAYS(&date, days);
      std::tie(year_, month_, day_) = std::tie(date.year, date.month, date.day);
      token.used = true;
    }
  }
}

bool Reading::ReadTime(std::string_view text, BareNumbers bare_numbers) {
  if (EqualIgnoringCase(text, words_.now)) {
    std::tie(hour_, minute_, second_) = std::tie(now_.hour, now_.minute, now_.second);
  } else if (EqualIgnoringCase(text, words_.noon)) {
    std::tie(hour_, minute_, second_) = std::tuple(kNoon, 0, 0);
  } else if (bare_numbers == BareNumbers::kAreHours ||
             text.find_first_of(settings_.sTime) != std::string_view::npos) {
    const std::vector<std::string_view> parts = Split(text, settings_.sTime);
    std::optional<uint8_t>* const fields[] = {&hour_, &minute_, &second_};
    for (size_t index = 0; index < std::min(parts.size(), std::size(fields)); ++index) {
      *fields[index] = LOBYTE(LeadingNumber(parts[index]));
    }
  } else {
    return false;
  }
  return true;
}

void Reading::FindTime(BareNumbers bare_numbers) {
  const std::string morning = ToLower(settings_.s1159);
  const std::string afternoon = ToLower(settings_.s2359);
  std::optional<bool> is_afternoon;
  for (Token& token : tokens_) {
    const std::string lower = ToLower(token.text);
    const bool names_half = Contains(lower, morning) || Contains(lower, afternoon);
    if (names_half) is_afternoon = Contains(lower, afternoon);
    // "PM" behind an hour belongs to it, and is no further hour.
    const bool only_half = names_half && hour_ && !BeginsWithDigit(token.text);
    token.used = token.used || only_half || ReadTime(token.text, bare_numbers) || names_half;
  }
  if (!hour_ || !is_afternoon) return;
  if (*hour_ == kNoon) hour_ = 0;
  if (*is_afternoon) hour_ = *hour_ + kNoon;
}

void Reading::FindDayAndMonth(Order order) {
  if (day_) return;
  std::vector<uint16_t> numbers;
  for (const Token& token : tokens_) {
    if (token.used) continue;
    if (!month_) {
      numbers.push_back(token.number);
    } else if (IsPlainNumber(token.text) && token.number >= 1 && token.number <= kLongestMonth) {
      day_ = token.number;
      return;
    }
  }
  if (numbers.size() == 1 && numbers[0] <= kLongestMonth) day_ = numbers[0];
  if (numbers.size() < 2) return;

  const bool first_fits = numbers[0] <= kMonthsPerYear;
  const bool second_fits = numbers[1] <= kMonthsPerYear;
  const bool month_first = first_fits == second_fits ? order == Order::kMonthFirst : first_fits;
  month_ = LOBYTE(numbers[month_first ? 0 : 1]);
  day_ = LOBYTE(numbers[month_first ? 1 : 0]);
}

OSDATETIME Reading::Over(const OSDATETIME& base) const {
  return {year_.value_or(base.year),
          month_.value_or(base.month),
          day_.value_or(base.day),
          hour_.value_or(base.hour),
          minute_.value_or(base.minute),
          second_.value_or(base.second),
          base.hourBias};
}

}  // namespace brevon::isolat
