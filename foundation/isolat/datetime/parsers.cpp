// The four parsers, each a sequence of the passes of a `Reading`.
#include "foundation/datetime_text.h"
#include "foundation/isolat/datetime/reading.h"
#include "platform/text.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

using Order = Reading::Order;
using BareNumbers = Reading::BareNumbers;

/// Fills in what the text left open, and says whether that makes a valid value.
BOOL Complete(OSDATETIME* result, const std::optional<Reading>& reading) {
  *result = reading ? reading->Over(DateOf(Now())) : OSDATETIME{};
  return OSISVALIDDATETIME(result);
}

std::optional<Reading> ReadDateAndTime(const char* text, std::string_view separators, Order order) {
  std::optional<Reading> reading = Reading::Of(TextOrEmpty(text), separators);
  if (reading) {
    reading->FindYearInRange();
    reading->FindMonthName();
    reading->FindDayWord();
    reading->FindTime(BareNumbers::kAreLeft);
    reading->FindDayAndMonth(order);
  }
  return reading;
}

}  // namespace

BOOL OSSTRINGTODATETIME(OSDATETIME* result, const char* text) {
  const std::string_view trimmed = Trim(TextOrEmpty(text));
  if (trimmed.empty()) return OSGETDATETIME(result);
  std::optional<Reading> reading = Reading::Of(trimmed, Settings().sDate);
  if (reading) {
    reading->FindYearNearToday();
    reading->FindMonthName();
    reading->FindDayWord();
    reading->FindYearByPosition();
    reading->FindDayAndMonth(Settings().iDate == kDayMonthYear ? Order::kDayFirst
                                                               : Order::kMonthFirst);
  }
  return Complete(result, reading);
}

BOOL OSSTRINGTODATETIMETIMEBIAS(OSDATETIME* result, const char* text) {
  const std::string_view trimmed = Trim(TextOrEmpty(text));
  if (trimmed.empty()) return OSGETDATETIME(result);
  std::optional<Reading> reading = Reading::Of(trimmed, "");
  if (reading) reading->FindTime(BareNumbers::kAreHours);  // This leaves no word for a date.
  return Complete(result, reading);
}

BOOL OSSTRINGTODATETIMECOMPLETE(OSDATETIME* result, const char* text) {
  const DateSettings& settings = Settings();
  const Order order =
      ToLower(settings.short_date[0]) == 'm' ? Order::kMonthFirst : Order::kDayFirst;
  return Complete(result, ReadDateAndTime(text, settings.sDate, order));
}

BOOL OSSTRINGTODATETIMEFORIMPORT(OSDATETIME* result, const char* text) {
  const auto reading =
      ReadDateAndTime(text, std::string(Settings().sDate) + '-', Order::kMonthFirst);
  *result = reading ? reading->Over({}) : OSDATETIME{};
  return true;
}
