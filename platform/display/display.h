// What the window layer needs of a real screen. The library DISPLAY supplies it, and is loaded only
// where there is one. The window layer draws frames and captions itself.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/icon.h"
#include "platform/draw/surface.h"
#include "platform/input.h"

namespace brevon::display {

struct Placement {
  RECT rect;
  std::string title;
  bool drop_down;  ///< Stays above the others and never takes the keyboard.

  friend bool operator==(const Placement&, const Placement&) = default;
};

struct Event {
  enum Kind { kInput, kClose, kExposed, kMoved, kFocusGained, kFocusLost };

  Kind kind;
  HWND window;
  InputEvent input{};  ///< For `kMoved`, its point is the window's new corner.
};

class Display {
 public:
  virtual ~Display() = default;

  virtual SIZE ScreenSize() = 0;

  /// Shows the window, or changes it.
  virtual void Place(HWND window, const Placement& placement) = 0;
  virtual void Remove(HWND window) = 0;
  virtual void Raise(HWND window) = 0;

  /// Shows that area of the window's pixels, with `inverted` in inverse colours.
  virtual void Present(HWND window, const Surface& pixels, const RECT& area,
                       const RECT& inverted) = 0;

  /// Null hides the pointer.
  virtual void SetPointer(const IconImage* image) = 0;
  virtual void MovePointer(POINT point) = 0;

  /// All that has happened, after waiting up to that long for something to.
  virtual std::vector<Event> Poll(uint32_t milliseconds) = 0;
};

}  // namespace brevon::display

/// Null when no screen answers; the caller owns the result.
BRV_EXPORT brevon::display::Display* OpenDisplay();
