// Drawing on windows: their contexts, and the regions that wait to be painted.
//
// Each top-level window keeps its own pixels, which its descendants share; so top-level windows
// never damage each other, and what is drawn on the screen's context lies behind them all.
#pragma once

#include "platform/draw/surface.h"
#include "platform/window.h"

/// A context on the client area (null: the screen), or on the whole window. The caller releases it.
BRV_EXPORT HDC GetDC(HWND window);
BRV_EXPORT HDC GetWindowDC(HWND window);
BRV_EXPORT BOOL ReleaseDC(HWND window, HDC dc);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  ///< WM_ERASEBKGND left the erasing to the painter.
  RECT rcPaint;
};

/// Validates the window, erases it where that was asked for, and gives a context clipped to what
/// was invalid.
BRV_EXPORT HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
/// Releases the context that `BeginPaint` gave.
BRV_EXPORT void EndPaint(HWND window, const PAINTSTRUCT* paint);

// A null area is the whole client area. Children are included unless there is WS_CLIPCHILDREN.
BRV_EXPORT void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BRV_EXPORT void InvalidateRgn(HWND window, HRGN region, BOOL erase);
BRV_EXPORT void ValidateRect(HWND window, const RECT* rect);
BRV_EXPORT void ValidateRgn(HWND window, HRGN region);

/// Whether anything is invalid; `rect` may be null.
BRV_EXPORT BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
/// Returns the kind of the region.
BRV_EXPORT int GetUpdateRgn(HWND window, HRGN region, BOOL erase);

/// Paints what is invalid in the window and its descendants now.
BRV_EXPORT void UpdateWindow(HWND window);

inline constexpr uint16_t RDW_INVALIDATE = 0x0001;
inline constexpr uint16_t RDW_ERASE = 0x0004;
inline constexpr uint16_t RDW_VALIDATE = 0x0008;
inline constexpr uint16_t RDW_NOCHILDREN = 0x0040;
inline constexpr uint16_t RDW_ALLCHILDREN = 0x0080;
inline constexpr uint16_t RDW_UPDATENOW = 0x0100;
inline constexpr uint16_t RDW_ERASENOW = 0x0200;
inline constexpr uint16_t RDW_FRAME = 0x0400;

/// All of the above in one call. `region` holds over `rect`; a null window is the desktop.
BRV_EXPORT BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, uint16_t flags);

/// Moves the pixels of `rect` within `clip` (null: the client area) and invalidates, with erasing,
/// what that uncovers. With a null `rect` the children move too.
BRV_EXPORT void ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip);

// WM_CTLCOLOR has a context in wParam and MAKELONG(window, one of these) in lParam, and is answered
// with a brush.
inline constexpr uint16_t CTLCOLOR_MSGBOX = 0;
inline constexpr uint16_t CTLCOLOR_EDIT = 1;
inline constexpr uint16_t CTLCOLOR_LISTBOX = 2;
inline constexpr uint16_t CTLCOLOR_BTN = 3;
inline constexpr uint16_t CTLCOLOR_DLG = 4;
inline constexpr uint16_t CTLCOLOR_SCROLLBAR = 5;
inline constexpr uint16_t CTLCOLOR_STATIC = 6;

namespace brevon {

/// A context of a window for the length of a scope.
class WindowDC {
 public:
  enum Area { kClient, kWholeWindow };

  explicit WindowDC(HWND window, Area area = kClient)
      : window_(window), dc_(area == kClient ? GetDC(window) : GetWindowDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() { ReleaseDC(window_, dc_); }

  explicit operator bool() const { return static_cast<bool>(dc_); }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

/// `BeginPaint` and `EndPaint` around a scope.
class Painting {
 public:
  explicit Painting(HWND window) : window_(window) { BeginPaint(window, &paint_); }
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;
  ~Painting() { EndPaint(window_, &paint_); }

  HDC dc() const { return paint_.hdc; }
  const RECT& rect() const { return paint_.rcPaint; }
  const PAINTSTRUCT& info() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

/// Lets the control's parent set the colours of `dc`, and returns the brush for the background.
BRV_VISIBLE HBRUSH ControlBrush(HWND control, HDC dc, uint16_t kind);

/// The pixels of the window with its frame, as they would be seen after all painting that is due;
/// for null, those of all windows on the screen.
BRV_VISIBLE Surface CaptureWindow(HWND window);

}  // namespace brevon
