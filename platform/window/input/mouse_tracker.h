// The modal loop that follows the mouse while its left button is held.
#pragma once

#include "platform/cursor.h"
#include "platform/input.h"

namespace brevon::window {

/// Holds the capture, and dispatches all messages but the user's input:
///
///     for (MouseTracker mouse(window); mouse.Next();) Follow(mouse.point());
class MouseTracker {
 public:
  explicit MouseTracker(HWND window) : window_(window) {
    SetCapture(window);
    GetCursorPos(&point_);
  }
  MouseTracker(const MouseTracker&) = delete;
  MouseTracker& operator=(const MouseTracker&) = delete;
  ~MouseTracker() {
    KillTimer(nullptr, timer_);
    if (GetCapture() == window_) ReleaseCapture();
  }

  /// Makes `Next` also return at this interval.
  void TickEvery(uint16_t milliseconds) {
    KillTimer(nullptr, timer_);
    timer_ = SetTimer(nullptr, 0, milliseconds);
  }

  /// Waits for a move or a tick. False once the button is released or the capture is lost.
  bool Next() {
    for (MSG message; GetCapture() == window_ && GetModalMessage(&message);) {
      point_ = message.pt;
      released_ = message.message == WM_LBUTTONUP;
      ticked_ = message.message == WM_TIMER && !message.hwnd && message.wParam == timer_;
      if (released_) return false;
      if (ticked_ || message.message == WM_MOUSEMOVE) return true;
      if (!IsUserInput(message.message)) DispatchMessage(&message);
    }
    return false;
  }

  static bool IsUserInput(uint16_t message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
  }

  POINT point() const { return point_; }  ///< On the screen.
  bool ticked() const { return ticked_; }
  bool released() const { return released_; }

 private:
  HWND window_;
  POINT point_{};
  uint16_t timer_ = 0;
  bool ticked_ = false;
  bool released_ = false;
};

}  // namespace brevon::window
