// QWISOLAT: how the user writes dates and times. The settings come from WIN.INI, overridden by the
// private profile, and all tasks share them.
#pragma once

#include "foundation/datetime.h"

enum OSCLOCK : uint16_t { kClock12Hour = 0, kClock24Hour = 1 };
enum OSDATEORDER : uint16_t { kMonthDayYear = 0, kDayMonthYear = 1, kYearMonthDay = 2 };

struct OSINTLSETTINGS {
  uint16_t iTime;                  ///< An `OSCLOCK`.
  char sTime[4];                   ///< The time separator.
  char s1159[9];                   ///< Follows a morning time.
  char s2359[9];                   ///< Follows an afternoon time.
  char sDate[2];                   ///< The date separator.
  uint16_t iDate;                  ///< An `OSDATEORDER`.
  uint16_t iWeekStartsOn;          ///< A `brevon::Weekday`.
  char sCodePageTranslation[128];  ///< Kept for the client.
};

/// Reads all settings anew. Returns 1.
BRV_EXPORT BOOL OSDATETIMEGETWININISETTINGS();

/// Copies the settings out. Returns 1.
BRV_EXPORT BOOL OSDATETIMEGETINTLSETTINGS(OSINTLSETTINGS* settings);

/// Takes the settings over and writes those that changed to the private profile. Returns 0 with the
/// error recorded when one could not be written.
BRV_EXPORT BOOL OSDATETIMESETINTLSETTINGS(const OSINTLSETTINGS* settings);

/// Sets the first day of the week, in memory only, and returns it.
BRV_EXPORT uint16_t OSDATETIMESETWEEKSTART(uint16_t weekday);
/// The first day of the week in force.
BRV_EXPORT uint16_t OSDATETIMEGETWEEKSTART();

/// Nonzero when hours get a leading zero.
BRV_EXPORT uint16_t OSDATETIMEGETLEADZERO();

/// Whether it is noon or later, on any clock but `kClock24Hour`.
BRV_EXPORT BOOL OSISDATETIMEPM(const OSDATETIME* value);
