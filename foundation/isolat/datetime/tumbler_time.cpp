// The time texts of the Tumbler control.
#include "foundation/tumbler_time.h"

#include <optional>

#include "foundation/datetime_text.h"
#include "foundation/isolat/datetime/language.h"
#include "foundation/isolat/library.h"
#include "foundation/isolat/text/words.h"
#include "services/ids/dates.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

enum class Source { kDuration, kTimeOfDay };

int HourOfDay(int hour, std::string_view text) {
  const std::string lower = ToLower(text);
  if (hour < kNoon && Contains(lower, ToLower(Settings().s2359))) return hour + kNoon;
  return hour == kNoon && Contains(lower, ToLower(Settings().s1159)) ? 0 : hour;
}

/// The minutes since midnight that a text means; nothing when it is blank.
std::optional<int> ReadMinutes(const char* source, Source kind) {
  const std::string_view text = Trim(TextOrEmpty(source));
  std::string hours_unit;
  std::string minutes_unit;
  if (text.empty() || !LoadText(ids::kHoursUnit, hours_unit) ||
      !LoadText(ids::kMinutesUnit, minutes_unit)) {
    return std::nullopt;
  }
  const auto words = Split(text, " \t" + hours_unit + minutes_unit + Settings().sTime);
  const auto number = [&](size_t index) -> int {
    return index < words.size() ? LeadingNumber(words[index]) : 0;
  };

  const bool is_hour_of_day = kind == Source::kTimeOfDay && number(0) < kHoursPerDay;
  int minutes = number(0);
  if (is_hour_of_day || words.size() > 1 || Contains(text, hours_unit)) {
    minutes =
        (is_hour_of_day ? HourOfDay(number(0), text) : number(0)) * kMinutesPerHour + number(1);
  }
  return std::min(minutes, kMinutesPerDay - 1);
}

BOOL Convert(const char* source, Source kind, std::span<char> destination, auto write) {
  const std::optional<int> minutes = ReadMinutes(source, kind);
  CopyText(destination, minutes ? write(*minutes) : "");
  return true;
}

std::string TumblerText(int minutes) { return std::to_string(minutes); }

std::string TimeText(int minutes, const char* twelve_hour_picture, size_t size) {
  OSDATETIME time = DateOf(Now());
  OSADJUSTDATETIME(&time, 0, 0, 0, 0, static_cast<int16_t>(minutes), 0, 0);
  char text[kTumblerTextSize] = "";
  OSDATETIMETOSTRING(&time, text, Settings().iTime == kClock12Hour ? twelve_hour_picture : "hh:mm",
                     0, static_cast<int16_t>(size - 1));
  return text;
}

std::string HourMinuteText(int minutes) { return TimeText(minutes, "hht mmT", kTumblerTextSize); }
std::string RealText(int minutes) { return TimeText(minutes, "hhhht mmT", kTumblerRealTextSize); }

}  // namespace

BOOL OSCONVERTHOURMINUTESTRINGTOTUMBLERTIMESTRING(const char* source, char* destination) {
  return Convert(source, Source::kDuration, {destination, kTumblerTextSize}, TumblerText);
}

BOOL OSCONVERTTUMBLERTIMESTRINGTOHOURMINUTESTRING(const char* source, char* destination) {
  return Convert(source, Source::kDuration, {destination, kTumblerTextSize}, HourMinuteText);
}

BOOL OSCONVERTREALSTRINGTOTUMBLERTIMESTRING(const char* source, char* destination) {
  return Convert(source, Source::kTimeOfDay, {destination, kTumblerTextSize}, TumblerText);
}

BOOL OSCONVERTTUMBLERTIMESTRINGTOREALSTRING(const char* source, char* destination) {
  return Convert(source, Source::kDuration, {destination, kTumblerRealTextSize}, RealText);
}
