/*
 * Splits a value at its separators and turns the pieces into numbers, local strings and dates. A
 * caller takes sub-fields in order with `Next`, while `Rest` consumes what remains and closes the
 * reader. Failures gather in one flag that never recovers, so they need testing only once, at the
 * end.
 */
#include "sched/engine/brs/value_reader.h"

#include <algorithm>

#include "common/parse.h"
#include "platform/text.h"

namespace brevon::sched {
namespace {

// Where things stand in "DDMMYYYY99hhmm" and "DDMMYYYY99hhmmss".
enum DateOffset : size_t {
  kDay = 0,
  kMonth = 2,
  kYear = 4,
  kFiller = 8,
  kHour = 10,
  kMinute = 12,
  kSecond = 14,
  kEndOfSeconds = 16,
};

size_t DateLength(ValueReader::Precision precision) {
  return precision == ValueReader::kSeconds ? kEndOfSeconds : kSecond;
}

bool AllDigits(std::string_view text) { return std::ranges::all_of(text, IsDigit); }

}  // namespace

uint32_t LeadingNumber(std::string_view text) {
  uint32_t number = 0;
  // `ATODW` gets a copy because a view need not end in NUL.
  ATODW(std::string(text).c_str(), &number);
  return number;
}

std::string_view ValueReader::Next() {
  size_t end = 0;
  while (end < rest_.size() && rest_[end] != kSeparator) end += rest_[end] == kEscape ? 2 : 1;
  // An escape as the last byte moves `end` one past the size, hence `>=`. The last sub-field has
  // no separator and goes through `Rest`, which clears `more_`.
  if (end >= rest_.size()) return Rest();
  const std::string_view sub_field = rest_.substr(0, end);
  rest_.remove_prefix(end + 1);
  return sub_field;
}

std::string_view ValueReader::Rest() {
  // The first call passes and clears `more_`; a second one fails the reader. This is how reading
  // past the last sub-field is noticed.
  Require(std::exchange(more_, false));
  return std::exchange(rest_, {});
}

const char* ValueReader::String(std::string_view text) {
  // A list node does not move when others are added, so pointers returned earlier stay valid.
  std::string& string = strings_.emplace_front(text);
  std::erase(string, kEscape);
  Require(converter_.ToLocal(string));
  return string.c_str();
}

const char* ValueReader::NextStringOrNull() {
  const std::string_view text = Next();
  return text.empty() ? nullptr : String(text);
}

OSDATETIME ValueReader::UncheckedDateTime(std::string_view text, Precision precision) {
  Require(text.size() >= DateLength(precision));
  // Without this return, `substr` would throw on a text shorter than the offset.
  if (!ok_) return {};
  const auto pair = [&](size_t at) {
    return static_cast<uint8_t>(LeadingNumber(text.substr(at, 2)));
  };
  OSDATETIME value{
      .year = static_cast<uint16_t>(LeadingNumber(text.substr(kYear, kFiller - kYear))),
      .month = pair(kMonth),
      .day = pair(kDay),
      .hour = pair(kHour),
      .minute = pair(kMinute),
      .second = precision == kSeconds ? pair(kSecond) : uint8_t{0}};

  // The text leaves out bytes that a no-date needs.
  for (const OSDATETIME& no_date : {kNoDateLow, kNoDateHigh}) {
    OSDATETIME written = no_date;
    written.hourBias = 0;
    // With minute precision the text has no seconds, so those of the no-date are cleared before
    // comparing.
    if (precision == kMinutes) written.second = 0;
    if (value == written) return no_date;
  }
  return value;
}

OSDATETIME ValueReader::DateTime(std::string_view text, Precision precision) {
  const OSDATETIME value = UncheckedDateTime(text, precision);
  // `LeadingNumber` accepts blanks and stops at other characters, so digits are checked
  // separately. The two filler bytes are not checked. Testing `ok_` first keeps `substr(kHour)`
  // from throwing on a short text.
  Require(ok_ && AllDigits(text.substr(0, kFiller)) &&
          AllDigits(text.substr(kHour, DateLength(precision) - kHour)) &&
          OSISVALIDDATETIME(&value));
  return value;
}

}  // namespace brevon::sched
