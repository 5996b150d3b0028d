// The look of the window layer's own dialogs.
#pragma once

#include "platform/draw/context.h"
#include "platform/paint.h"

namespace brevon::window {

inline void CenterOnScreen(HWND dialog) {
  const SIZE size = WindowRect(dialog).Size();
  MoveWindow(dialog, RECT::At({(GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2,
                               (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2},
                              size));
}

/// The end of a dialog procedure that wants a gray background.
inline LRESULT GrayColors(uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_CTLCOLOR || HIWORD(lparam) == CTLCOLOR_EDIT ||
      HIWORD(lparam) == CTLCOLOR_LISTBOX)
    return false;
  SetBkColor(HDC(wparam), GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE).value;
}

}  // namespace brevon::window
