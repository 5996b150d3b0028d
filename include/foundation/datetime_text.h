// QWISOLAT: dates and times to text and back, by the settings of foundation/intl.h.
//
// `maximum` counts characters: a buffer must hold `maximum` PLUS ONE bytes.
#pragma once

#include <string>

#include "foundation/datetime.h"

/// What `OSDATETIMETOSTRING` shows when it has no picture: a date, a time or both.
enum OSDATETIMEFLAGS : uint16_t {
  kLongDate = 0x01,
  kShortDate = 0x02,
  kTimeWithSeconds = 0x10,
  kTimeWithMinutes = 0x20,
};

enum OSMONTHFORM : uint16_t {
  kMonthNumber = 1,
  kMonthTwoDigits = 2,
  kMonthShortName = 3,
  kMonthFullName = 4,
};

enum OSDAYFORM : uint16_t {
  kDayInitial = 1,
  kDayTwoLetters = 2,
  kDayShortName = 3,
  kDayFullName = 4,
};

enum OSSUFFIXFORM : uint16_t { kOrdinalNumber = 0, kOrdinalWord = 1 };

/// Formats by a picture or, without one, by `flags`. Returns `buffer`, or for a null one a text
/// that the next such call overwrites; null with the range error for an invalid value.
///
///     d dd ddd dddd   5, 05, Tue, Tuesday       h hh        hour of 24: 9, 09
///     M MM MMM MMMM   3, 03, Mar, March         hhh hhhh    hour of 12: 9, 09
///     yy yyyy         96 (within 50 years of    m mm  s     minute; second
///                     now, else 1896), 1996     a           AM or PM
///     o               the day's suffix          t T         the units of hours and minutes
///     / :             the user's separators     '..' ".."   literal text
BRV_EXPORT char* OSDATETIMETOSTRING(const OSDATETIME* value, char* buffer, const char* picture,
                                    uint16_t flags, int16_t maximum);

/// Write a month (1 to 12) in an `OSMONTHFORM`, a weekday in an `OSDAYFORM`. They return 1.
BRV_EXPORT BOOL OSMONTHTOSTRING(uint16_t month, uint16_t form, char* buffer, int16_t maximum);
BRV_EXPORT BOOL OSDAYTOSTRING(uint16_t weekday, uint16_t form, char* buffer, int16_t maximum);

/// Writes "3rd" or "third" for 1 to 31; else returns 0 with `RV_StringNonExistant`.
BRV_EXPORT BOOL OSSUFFIX(uint16_t number, uint16_t form, char* buffer, int16_t maximum);

// The parsers take the RESULT FIRST. They know month names, day suffixes and the words for today,
// tomorrow, yesterday, now and noon. What a text leaves open is today's date and midnight. They
// return whether the result is valid, and record nothing. A text of more than 255 characters or 20
// words, or with a word of more than 29 characters, gives all zeros.

/// Reads a date. An empty text is the current date and time.
BRV_EXPORT BOOL OSSTRINGTODATETIME(OSDATETIME* result, const char* text);
/// Reads a time of today; a bare number is an hour. An empty text is the current date and time.
BRV_EXPORT BOOL OSSTRINGTODATETIMETIMEBIAS(OSDATETIME* result, const char* text);
/// Reads a date and a time. A year is a number from 32 on.
BRV_EXPORT BOOL OSSTRINGTODATETIMECOMPLETE(OSDATETIME* result, const char* text);
/// The same for another program's text: "-" separates too, the month comes before the day, and what
/// is left open stays 0. Always returns 1; the caller validates.
BRV_EXPORT BOOL OSSTRINGTODATETIMEFORIMPORT(OSDATETIME* result, const char* text);

namespace brevon {

/// `OSDATETIMETOSTRING` into a string, which is empty for an invalid value.
inline std::string DateTimeText(const OSDATETIME& value, const char* picture, uint16_t flags = 0) {
  const char* text = OSDATETIMETOSTRING(&value, nullptr, picture, flags, 0);
  return text ? text : "";
}

}  // namespace brevon
