// A person at the keyboard and the mouse, for windows that live off-screen. Link USER.
#pragma once

#include <string_view>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/window.h"

/// Each of these only queues input. It is played by `Settle`, or by the modal loop that a call such
/// as `DialogBoxParam` runs, which ends as cancelled when the input runs out.
namespace brevon::testing::user {

/// Plays all queued input, and delivers all messages and paints that are due.
inline void Settle() { DispatchPendingMessages(); }

/// Runs `step` once the input before it has had its effect.
inline void Then(std::function<void()> step) { QueueInputStep(std::move(step)); }

/// Lets time pass on the frozen clock, so that timers fire.
inline void Wait(uint32_t milliseconds) {
  constexpr uint32_t kStride = 11;
  for (uint32_t left = milliseconds; left > 0; left -= std::min(left, kStride)) {
    Then([pause = std::min(left, kStride)] { Sleep(pause); });
  }
}

inline void KeyDown(uint16_t key) { QueueInput({InputEvent::kPress, key}); }
inline void KeyUp(uint16_t key) { QueueInput({InputEvent::kRelease, key}); }

/// Presses and releases a key, with a modifier held if one is given.
inline void Press(uint16_t key, uint16_t modifier = 0) {
  if (modifier) KeyDown(modifier);
  KeyDown(key);
  KeyUp(key);
  if (modifier) KeyUp(modifier);
}

inline void Type(std::string_view text) {
  for (const char c : text) {
    const char upper = ToUpper(c);
    const uint16_t key =
        IsDigit(c) || c == ' ' || (upper >= 'A' && upper <= 'Z') ? upper : VK_OTHER;
    QueueInput({.kind = InputEvent::kPress, .key = key, .character = c});
    KeyUp(key);
  }
}

/// Points are in the window's client coordinates, as they are at the time of the call.
inline void Mouse(InputEvent::Kind kind, HWND window, POINT point, uint16_t button = VK_LBUTTON) {
  QueueInput({kind, button, MapPoint(window, nullptr, point)});
}
inline void MouseMove(HWND window, POINT point) { Mouse(InputEvent::kMove, window, point); }
inline void MouseDown(HWND window, POINT point) { Mouse(InputEvent::kPress, window, point); }
inline void MouseUp(HWND window, POINT point) { Mouse(InputEvent::kRelease, window, point); }

inline void Click(HWND window, POINT point, uint16_t modifier = 0) {
  if (modifier) KeyDown(modifier);
  MouseDown(window, point);
  MouseUp(window, point);
  if (modifier) KeyUp(modifier);
}
inline void Click(HWND window) {
  Click(window, {ClientRect(window).right / 2, ClientRect(window).bottom / 2});
}

inline void DoubleClick(HWND window, POINT point) {
  Click(window, point);
  Mouse(InputEvent::kDoublePress, window, point);
  MouseUp(window, point);
}

inline void Drag(HWND window, POINT from, POINT to) {
  MouseDown(window, from);
  MouseMove(window, {(from.x + to.x) / 2, (from.y + to.y) / 2});
  MouseMove(window, to);
  MouseUp(window, to);
}

}  // namespace brevon::testing::user
