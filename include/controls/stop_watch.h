// StopWatch: an elapsed time as a clock and as text. A click starts it from zero, or stops it.
#pragma once

#include "platform/message.h"

namespace brevon {
inline constexpr char kStopWatchClass[] = "StopWatch";
}  // namespace brevon

struct STOPWATCHTIME {
  int16_t hours;  ///< Beyond 24 too, where the display starts over.
  int16_t minutes;
  int16_t seconds;
};

enum STOPWATCHMESSAGE : uint16_t {
  SWM_START = WM_USER,  ///< From zero. This and the next show the crown pressed for a moment.
  SWM_STOP = WM_USER + 1,
  SWM_GETTIME = WM_USER + 2,  ///< lParam: a `STOPWATCHTIME`, like the next.
  SWM_SETTIME = WM_USER + 3,
};

/// Sent every second while it runs.
inline constexpr uint16_t SWN_TICK = 1;
