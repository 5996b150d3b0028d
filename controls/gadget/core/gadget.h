// What all controls of this library share.
#pragma once

#include <functional>
#include <type_traits>

#include "foundation/error.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/window_state.h"

namespace brevon::gadget {

inline constexpr uint16_t kRedrawnOnSize = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
inline constexpr uint16_t kAligned = kRedrawnOnSize | CS_BYTEALIGNWINDOW;

struct ClassDefinition {
  const char* name;
  uint16_t style;
  WNDPROC procedure;
  int window_bytes = 2;               ///< The class's extra window bytes, as registered.
  uint16_t cursor = IDC_ARROW;        ///< 0 for a control that sets the cursor itself.
  COLORREF background = CLR_INVALID;  ///< `kWindowColor`, a colour, or none.
};

inline constexpr COLORREF kWindowColor = CLR_INVALID - 1;

/// Adds a class to those of `REGISTERGADGETS`. Each control's file has one, at namespace scope.
struct GadgetClass {
  explicit GadgetClass(const ClassDefinition& definition);
};

/// Black or white, whichever can be read on `background`.
COLORREF ContrastColor(COLORREF background);

/// The window procedure of a child that a control has subclassed. The control is the child's
/// parent, a window of `T`, and `handler` (a member of `T`, given the child first where it takes
/// it) gets every message; once the control has let go of its object, the child's are its own.
template <typename T, auto handler>
LRESULT ChildWindowProc(HWND child, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const auto control = StateOf<T>(GetParent(child));
  if (!control) return DefWindowProc(child, message, wparam, lparam);
  if constexpr (std::is_invocable_v<decltype(handler), T&, HWND, uint16_t, WPARAM, LPARAM>)
    return std::invoke(handler, *control, child, message, wparam, lparam);
  else
    return std::invoke(handler, *control, message, wparam, lparam);
}

/// `call` on the window's `T`, as a `Result`; `none` when the window has no `T`. The door of an
/// export that takes a control.
template <typename T, typename Result, typename Call>
Result WithState(HWND window, Result none, Call call) {
  const auto object = StateOf<T>(window);
  return object ? Result(call(*object)) : none;
}

/// A bitmap of QWRES, loaded once and never to be changed or deleted. Null with `RV_GDIError`.
HBITMAP SharedBitmap(uint16_t id);

/// A cursor of QWRES.
HCURSOR SharedCursor(uint16_t id);

/// The base of a control's object; see `ObjectWindowProc`.
class Gadget {
 public:
  explicit Gadget(HWND window) : window_(window) {}

 protected:
  LRESULT Default(uint16_t message, WPARAM wparam, LPARAM lparam) const {
    return DefWindowProc(window_, message, wparam, lparam);
  }
  LRESULT Notify(uint16_t code) const { return NotifyParent(window_, code); }
  bool HasStyle(uint32_t bits) const { return WindowStyle(window_) & bits; }
  bool HasFocus() const { return GetFocus() == window_; }
  RECT Client() const { return ClientRect(window_); }
  void Invalidate(bool erase = false) const { InvalidateRect(window_, nullptr, erase); }

  const HWND window_;
};

}  // namespace brevon::gadget
