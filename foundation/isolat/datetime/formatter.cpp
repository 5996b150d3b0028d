// Dates and times as text.
#include <cstdlib>

#include "foundation/datetime_text.h"
#include "foundation/error.h"
#include "foundation/format.h"
#include "foundation/isolat/datetime/gregorian.h"
#include "foundation/isolat/datetime/language.h"
#include "foundation/isolat/library.h"
#include "platform/module.h"
#include "services/ids/dates.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

/// A year further from now than this is never shortened to two digits.
constexpr int kNearYears = 50;

// Holds the result when a caller passes no buffer. The next such call overwrites it, so the text
// must be used or copied before then.
struct SharedText {
  char text[200];
};

// Pads but never cuts: 5 becomes "05", while 123 stays as it is.
std::string Number(int number, bool two_digits) {
  return (two_digits && number < 10 ? "0" : "") + std::to_string(number);
}

std::string DefaultPicture(uint16_t flags) {
  // Without a date flag the picture is empty, which leaves only the time to be written.
  if (!(flags & (kLongDate | kShortDate))) return "";
  // The long date wins when both flags are set.
  const bool is_long = flags & kLongDate;
  const DateSettings& settings = Settings();
  const ids::DatePictures pictures = settings.iDate == kMonthDayYear   ? ids::kMonthFirstPictures
                                     : settings.iDate == kDayMonthYear ? ids::kDayFirstPictures
                                                                       : ids::kYearFirstPictures;
  std::string picture;
  // A picture from the string resources comes first; the one in the settings serves only when that
  // can't be loaded.
  if (LoadText(is_long ? pictures.long_date : pictures.short_date, picture)) return picture;
  return is_long ? settings.long_date : settings.short_date;
}

/// Writes one valid value within a number of characters.
class Formatter {
 public:
  // `room` counts characters without the terminator. The value must be valid, as its month, day
  // and weekday index the word lists unchecked.
  Formatter(const OSDATETIME& value, size_t room) : value_(value), room_(room) {}

  const std::string& text() const { return text_; }

  /// False when a string is missing; what was written until then stays.
  bool Picture(std::string_view picture) {
    // Running out of room is no failure: the rest of the picture is dropped and the result is
    // still true.
    while (!picture.empty() && room_ > 0) {
      const char letter = picture.front();
      size_t length = 1;
      if (letter == '"' || letter == '\'') {
        // Without a closing quote the whole rest is literal. For 'of' in quotes, `close` is 3, so
        // two characters are written and four are consumed.
        const size_t close = std::min(picture.find(letter, 1), picture.size());
        for (const char c : picture.substr(1, close - 1)) Literal(c);
        length = std::min(close + 1, picture.size());
      } else if (std::string_view("dMyhmsa").find(letter) != std::string_view::npos) {
        // The whole run of equal letters is taken at once, because its length selects the form:
        // "dd" is one field, not two.
        length = std::min(picture.find_first_not_of(letter), picture.size());
        Item(Field(letter, length));
      } else if (!Single(letter)) {
        return false;
      }
      picture.remove_prefix(length);
    }
    return true;
  }

  /// The time on the user's clock.
  void Time(uint16_t flags) {
    const bool twelve_hours = settings_.iTime == kClock12Hour;
    // The space only parts the time from a date, so a time on its own starts at once.
    if (flags & (kLongDate | kShortDate)) Literal(' ');
    Item(Number(twelve_hours ? HourOfTwelve() : value_.hour, settings_.leading_zero));
    // Separator and number form one item, so when room is short they are cut rather than left out.
    Item(settings_.sTime + Number(value_.minute, true));
    if (flags & kTimeWithSeconds) Item(settings_.sTime + Number(value_.second, true));
    // When the text for this half of the day is empty, the space before it goes too.
    if (twelve_hours && !HalfOfDay().empty()) Item(' ' + HalfOfDay());
  }

 private:
  /// What a run of `length` equal letters stands for.
  std::string Field(char letter, size_t length) const {
    const DateWords& words = Words();
    switch (letter) {
      case 'd':
        if (length <= 2) return Number(value_.day, length == 2);
        // Three letters give the short name, four or more the full one.
        return (length == 3 ? words.short_days : words.full_days)[WeekdayOf(DayNumber(value_))];
      case 'M':
        if (length <= 2) return Number(value_.month, length == 2);
        return (length == 3 ? words.short_months : words.full_months)[value_.month - 1];
      case 'y': {
        // If it is now 1995, "yy" gives "07" for 2007 but "1940" for 1940, which is 55 years away
        // and could be misread.
        const bool shortened = length <= 2 && std::abs(value_.year - Now().year) <= kNearYears;
        return Number(shortened ? value_.year % 100 : value_.year, true);
      }
      case 'h':
        // One or two letters use the 24-hour clock, three or four the 12-hour one, and an even
        // count pads: 15 hours is "15" for "hh", "3" for "hhh" and "03" for "hhhh". Longer runs
        // write nothing.
        return length > 4 ? "" : Number(length > 2 ? HourOfTwelve() : value_.hour, length % 2 == 0);
      case 'm':
        return length > 2 ? "" : Number(value_.minute, length == 2);
      case 's':
        return Number(value_.second, true);
      default:
        return HalfOfDay();
    }
  }

  /// A character that makes no runs.
  bool Single(char letter) {
    if (letter == 't' || letter == 'T') {
      std::string unit;
      // A missing unit text ends the picture here, and OSDATETIMETOSTRING then adds no time to a
      // default picture.
      if (!LoadText(letter == 't' ? ids::kHoursUnit : ids::kMinutesUnit, unit)) return false;
      Item(unit);
    } else if (letter == 'o') {
      Item(Words().suffixes[value_.day - 1]);
    } else if (letter == '/' || letter == ':') {
      Separator(letter == '/' ? settings_.sDate : settings_.sTime);
    } else {
      Literal(letter);
    }
    return true;
  }

  // Shifting by one before the remainder makes both 0 and 12 come out as 12, and 13 as 1.
  int HourOfTwelve() const { return (value_.hour + kNoon - 1) % kNoon + 1; }
  std::string HalfOfDay() const { return value_.hour < kNoon ? settings_.s1159 : settings_.s2359; }

  /// An item is cut to the room left.
  void Item(std::string_view item) {
    item = item.substr(0, room_);
    text_ += item;
    room_ -= item.size();
  }

  /// What stands between items is left out unless it leaves room for more.
  void Separator(std::string_view separator) {
    // The comparison is strict: with one character left, a "/" is dropped, since nothing could
    // follow it.
    if (separator.size() < room_) Item(separator);
  }
  void Literal(char c) { Separator({&c, 1}); }

  const DateSettings& settings_ = Settings();
  OSDATETIME value_;
  size_t room_;
  std::string text_;
};

/// The form that a word of flags selects; 0 for none.
uint16_t FormOf(uint16_t flags) {
  // The full name wins. Otherwise kMonthShortName acts as a mask, which also lets the number forms
  // through.
  return flags & kMonthFullName ? uint16_t{kMonthFullName} : flags & kMonthShortName;
}

}  // namespace

char* OSDATETIMETOSTRING(const OSDATETIME* value, char* buffer, const char* picture, uint16_t flags,
                         int16_t maximum) {
  if (!OSWHYISINVALIDDATETIME(value)) return nullptr;
  // `maximum` leaves out the terminator, hence the 1 added here and taken off again for the
  // formatter. A negative maximum counts as 0.
  const std::span<char> output = buffer ? TextBuffer(buffer, std::max<int>(maximum, 0) + 1)
                                        : std::span<char>(LibraryData<SharedText>().text);
  Formatter formatter(*value, output.size() - 1);
  if (IsNoDate(*value)) {
    // It is shown as nothing.
  } else if (picture) {
    // A caller's own picture decides everything: the flags are not used, and text cut short by a
    // missing string is still returned.
    formatter.Picture(picture);
  } else if (formatter.Picture(DefaultPicture(flags)) &&
             flags & (kTimeWithMinutes | kTimeWithSeconds)) {
    formatter.Time(flags);
  }
  CopyText(output, formatter.text());
  return output.data();
}

// With no form selected the buffer is left untouched, and the result is still true.
BOOL OSMONTHTOSTRING(uint16_t month, uint16_t form, char* buffer, int16_t maximum) {
  form = FormOf(form);
  if (form == kMonthNumber || form == kMonthTwoDigits) {
    _OSCSPRINTF(buffer, maximum, "%s", Number(month, form == kMonthTwoDigits));
  } else if (form != 0) {
    const auto& names = form == kMonthFullName ? Words().full_months : Words().short_months;
    // A month that doesn't exist gives an empty name, while the number forms above write any
    // number.
    _OSCSPRINTF(buffer, maximum, "%s", IsMonth(month) ? names[month - 1].c_str() : "");
  }
  return true;
}

BOOL OSDAYTOSTRING(uint16_t weekday, uint16_t form, char* buffer, int16_t maximum) {
  // Indexed by the distance from kDayInitial, so the order here must match the order of the form
  // values.
  constexpr DateWords::DayNames DateWords::*kNames[] = {
      &DateWords::day_initials, &DateWords::two_letter_days, &DateWords::short_days,
      &DateWords::full_days};
  form = FormOf(form);
  if (form != 0) {
    // The remainder keeps the index within the list: weekday 7 gives the name of weekday 0.
    _OSCSPRINTF(buffer, maximum, "%s",
                (Words().*kNames[form - kDayInitial])[weekday % kDaysPerWeek]);
  }
  return true;
}

BOOL OSSUFFIX(uint16_t number, uint16_t form, char* buffer, int16_t maximum) {
  const bool as_word = form != kOrdinalNumber;
  // The texts have consecutive ids, so 3 selects the third. The id is worked out before the range
  // test because the error reports it.
  const auto id =
      static_cast<uint16_t>((as_word ? ids::kOrdinalWords : ids::kDaySuffixes) + number - 1);
  if (number < 1 || number > kLongestMonth) return Fail(RV_StringNonExistant, id);

  std::string text;
  std::string format;
  if (!LoadText(id, text) || (!as_word && !LoadText(ids::kOrdinalFormat, format))) return false;
  if (as_word) {
    _OSCSPRINTF(buffer, maximum, "%s", text);
  } else {
    // The number goes in first and its suffix second; the loaded format has to take them in that
    // order.
    _OSRSPRINTF(buffer, maximum, format.c_str(), number, text);
  }
  return true;
}
