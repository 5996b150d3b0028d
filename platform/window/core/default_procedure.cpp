// What a window does with the messages that its procedure leaves alone.

#include "platform/cursor.h"
#include "platform/draw/context.h"
#include "platform/draw/region.h"
#include "platform/draw/shapes.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "platform/window/chrome/frame.h"
#include "platform/window/chrome/menu_bar.h"
#include "platform/window/core/desktop.h"

namespace brevon::window {
namespace {

void SetText(Window& window, const char* text) {
  window.text = TextOrEmpty(text);
  // The caption shows the text, so a window without one needs no new frame.
  if (!window.frame.caption.Empty()) PaintFrame(window);
}

bool EraseBackground(const Window& window, HDC dc) {
  const HBRUSH brush = window.window_class->info.hbrBackground;
  RECT area;
  GetClipBox(dc, &area);
  // With no class brush the result is false, which tells the sender of WM_ERASEBKGND that the
  // background is still to be erased.
  return brush && FillRect(dc, &area, brush);
}

HBRUSH DefaultControlBrush(HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

/// A child's parent decides first.
LRESULT AskParent(const Window& window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  // Windows without WS_CHILD get 0, which callers treat as no decision.
  return window.Has(WS_CHILD) ? SendMessage(GetParent(window.handle), message, wparam, lparam) : 0;
}

bool ChooseCursor(const Window& window, HWND under_cursor, LPARAM lparam) {
  // Each child asks its parent before acting, so the request climbs to the outermost window first,
  // and a true answer there keeps the cursors of those below from being set.
  if (AskParent(window, WM_SETCURSOR, under_cursor.value, lparam)) return true;
  // Hit codes can be negative, so the word is sign-extended: 0xFFFF becomes -1, which is
  // HTTRANSPARENT.
  const auto part = static_cast<int16_t>(LOWORD(lparam));
  const HCURSOR cursor =
      part == HTCLIENT ? HCURSOR(GetClassWord(under_cursor, GCW_HCURSOR)) : FrameCursor(part);
  // A class without a cursor leaves the present one in place.
  if (cursor) SetCursor(cursor);
  return false;
}

void OnSystemKey(Window& window, uint16_t message, WPARAM key) {
  const HWND root = RootOf(window).handle;
  // This test has to come first, because key is a character here and a virtual key otherwise. The
  // character 'y' is 0x79, the same number as VK_F10, and 's' is 0x73, the same as VK_F4.
  if (message == WM_SYSCHAR) {
    SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, key);
  } else if (key == VK_F10) {
    SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
  } else if (key == VK_F4) {
    // Posted rather than sent, so that closing starts only after the handling of this key has
    // returned.
    PostMessage(root, WM_SYSCOMMAND, SC_CLOSE);
  }
}

}  // namespace
}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

LRESULT DefWindowProc(HWND handle, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const WindowRef window = Find(handle);
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE:
      // Stored directly, without SetText, so no frame is painted while the window is still being
      // created.
      if (lparam) window->text = TextOrEmpty(FromParam<CREATESTRUCT>(lparam)->lpszName);
      return true;
    case WM_SETTEXT:
      SetText(*window, FromParam<const char>(lparam));
      return true;
    case WM_GETTEXT:
      return CopyText(TextBuffer(FromParam<char>(lparam), wparam), window->text);
    case WM_GETTEXTLENGTH:
      return std::ssize(window->text);
    case WM_SETREDRAW:
      // IsDrawable reads this flag on a window and its ancestors, so one change affects the whole
      // subtree. The version is counted up although no rectangle has moved.
      window->redraw = wparam;
      ++TheDesktop().layout_version;
      return 0;
    case WM_PAINT: {
      const Painting painting(handle);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(*window, HDC(wparam));
    case WM_CTLCOLOR:
      return DefaultControlBrush(HDC(wparam)).value;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      PaintFrame(*window);
      return true;
    case WM_NCHITTEST:
      // The point arrives in screen coordinates and is made relative to the window's corner: (110,
      // 55) in a window at (100, 50) becomes (10, 5).
      return HitTestFrame(*window, MAKEPOINT(lparam) - WindowOrigin(*window));
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      TrackFrame(*window, wparam, MAKEPOINT(lparam));
      return 0;
    case WM_SETCURSOR:
      return ChooseCursor(*window, HWND(wparam), lparam);
    case WM_MOUSEACTIVATE:
      // Only a refusal by the parent is passed on; any other answer, including the 0 for a window
      // without WS_CHILD, means activation.
      return AskParent(*window, message, wparam, lparam) == MA_NOACTIVATE ? MA_NOACTIVATE
                                                                          : MA_ACTIVATE;
    case WM_ACTIVATE:
      // A zero wparam means deactivation. Focus stays where it is if it was chosen explicitly or
      // already lies in this window or a descendant.
      if (wparam && !TheDesktop().focus_is_chosen && !IsWithin(GetFocus(), handle))
        SetFocus(handle);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == handle) ReleaseCapture();
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
      OnSystemKey(*window, message, wparam);
      return 0;
    case WM_SYSCOMMAND:
      if (wparam == SC_CLOSE) SendMessage(handle, WM_CLOSE);
      if (wparam == SC_KEYMENU) TrackMenuByKey(*window, static_cast<char>(lparam));
      return 0;
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // Tells the list box to carry out its own action for the key.
      return -1;
    default:
      return 0;
  }
}

HBRUSH brevon::ControlBrush(HWND control, HDC dc, uint16_t kind) {
  const HWND asked = WindowStyle(control) & WS_CHILD ? GetParent(control) : control;
  // Sets the default colours before the message goes out, so that whatever the handler sets in dc
  // wins. A null answer replaces only the brush: text colours that the handler has set remain.
  const HBRUSH fallback = DefaultControlBrush(dc);
  const HBRUSH brush(SendMessage(asked, WM_CTLCOLOR, dc.value, MAKELONG(control, kind)));
  return brush ? brush : fallback;
}
