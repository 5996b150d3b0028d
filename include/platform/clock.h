// Ticks, the wall clock and sleeping. Tests can stop the clock and move it by hand.
#pragma once

#include "platform/types.h"

/// A local date and time.
struct DOSDATETIME {
  uint16_t year;
  uint8_t month;  ///< 1 to 12
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t hundredths;
};

/// Milliseconds since the machine started; wraps after 49 days.
BRV_EXPORT uint32_t GetTickCount();

BRV_EXPORT DOSDATETIME DosGetDateTime();

/// Sleeps. On a stopped clock it moves the clock on and returns at once.
BRV_EXPORT void Sleep(uint32_t milliseconds);

/// Stops the clock at `now` and `ticks`, until the modules are stopped.
BRV_EXPORT void FreezeClock(DOSDATETIME now, uint32_t ticks = 1'000'000);

BRV_EXPORT BOOL IsClockFrozen();
