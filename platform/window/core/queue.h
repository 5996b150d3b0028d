// What the rest of the window layer needs of the message queue and its timers.
#pragma once

#include <deque>
#include <optional>

#include "platform/message.h"

namespace brevon::window {

/// Which messages a caller of `PeekMessage` wants.
struct Filter {
  bool WantsAll() const { return !window && first == 0 && last == 0; }
  bool Wants(uint16_t message) const {
    return (first == 0 && last == 0) || (message >= first && message <= last);
  }
  bool Wants(const MSG& message) const;

  HWND window;
  uint16_t first = 0;
  uint16_t last = 0;
};

/// A message with the present time and cursor position.
MSG MakeMessage(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

/// The first of `messages` that the filter wants; `take` removes it.
std::optional<MSG> TakeWanted(std::deque<MSG>& messages, const Filter& filter, bool take);

/// Drops the posted messages and the timers of a window that is gone.
void ForgetQueued(HWND window);

/// The message of the current task's timer that has been due longest; `take` starts it over.
std::optional<MSG> DueTimer(const Filter& filter, bool take);
/// Nothing when the task has no timer that the filter wants.
std::optional<uint32_t> TimeToNextTimer(const Filter& filter);
/// The callback that a WM_TIMER names, if it really is that of a running timer.
TIMERPROC TimerCallback(const MSG& message);
void KillTimersOf(HWND window);

}  // namespace brevon::window
