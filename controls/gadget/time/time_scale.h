// The TimeTracker inside a FreeTime grid, which says where each time lies.
#pragma once

#include "controls/gadget/time/minutes.h"
#include "controls/time_tracker.h"

namespace brevon::gadget {

// Holds no times of its own: each answer is fetched from `window` by a message.
struct TimeScale {
  LRESULT Send(uint16_t message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendMessage(window, message, wparam, lparam);
  }
  LRESULT SendTime(uint16_t message, Minute time) const {
    // A local is enough here, since `SendMessage` returns after the message has been handled.
    const OSDATETIME value = ToDateTime(time);
    return Send(message, 0, ToParam(&value));
  }
  Minute AskTime(uint16_t message) const {
    // Filled in beforehand, so a message that writes nothing yields minute 0.
    OSDATETIME value = ToDateTime(0);
    Send(message, 0, ToParam(&value));
    return ToMinute(value);
  }

  Span View() const {
    return Span::From(AskTime(TT_GETVIEWTOP), Send(TT_GETHOURS) * kMinutesPerHour);
  }
  Span Range() const { return {AskTime(TT_GETSTART), AskTime(TT_GETEND)}; }
  int PositionOf(Minute time) const { return SendTime(TT_GETPOSITION, time); }

  HWND window;
};

}  // namespace brevon::gadget
