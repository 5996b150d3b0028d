// The class "ScrollBar".

#include "platform/window/chrome/scroll_bar.h"
#include "platform/window/controls/stock_control.h"

namespace brevon::window {
namespace {

// Vertical and horizontal keys share codes, so either kind of bar answers both pairs of arrows.
constexpr std::pair<uint16_t, ScrollCode> kKeys[] = {
    {VK_UP, SB_LINEUP},    {VK_LEFT, SB_LINEUP},   {VK_DOWN, SB_LINEDOWN}, {VK_RIGHT, SB_LINEDOWN},
    {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};

}  // namespace

LRESULT ScrollBarProc(HWND handle, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const WindowRef window = Find(handle);
  if (!window) return 0;
  ScrollBar bar(*window, SB_CTL);
  switch (message) {
    case WM_PAINT:
      // The temporary Painting lasts until the end of this statement, so its device context stays
      // valid throughout Draw.
      bar.Draw(Painting(handle).dc());
      return 0;
    case WM_ENABLE:
      bar.Redraw();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (window->Has(WS_TABSTOP)) SetFocus(handle);
      // The message carries client coordinates, and mapping to a null window turns them into
      // screen coordinates for Track.
      bar.Track(MapPoint(handle, nullptr, MAKEPOINT(lparam)));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      for (const auto& [key, code] : kKeys) {
        // Page Down reports SB_PAGEDOWN when pressed and SB_ENDSCROLL when released; keys outside
        // the table report nothing.
        if (key == wparam) bar.Report(message == WM_KEYDOWN ? code : SB_ENDSCROLL);
      }
      return 0;
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

}  // namespace brevon::window
