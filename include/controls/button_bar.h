// The button bar: a strip of bitmap buttons from left to right. The client registers a class with
// its procedure.
//
// A click sends the parent WM_COMMAND with the BUTTON's id and MAKELONG(bar, 0). The notifications
// of windows inside the bar are passed on unchanged.
#pragma once

#include "common/pump_stock.h"

// Styles: the two stock buttons, whose ids are those of their bitmaps; and fitting the contents.
inline constexpr uint32_t BBS_FIRSTBUTTON = 0x0001;
inline constexpr uint32_t BBS_SECONDBUTTON = 0x0002;
inline constexpr uint32_t BBS_FIT = 0x0004;

enum BUTTONBARMESSAGE : uint16_t {
  /// wParam: the id of the bitmap and of the button. lParam: MAKELONG(class, module or 0 for
  /// QWRES), with `PUMPCLASS_BUTTON`, `PUMPCLASS_CHECKBUTTON` or `PUMPCLASS_RADIOBUTTON`.
  BB_ADDBUTTON = WM_USER,
  BB_SETON = WM_USER + 1,     ///< wParam: a button's id; lParam: whether it is on.
  BB_ISON = WM_USER + 2,      ///< wParam: a button's id.
  BB_MAKEROOM = WM_USER + 3,  ///< wParam: a window inside the bar, which the bar is to include.
};

/// The window procedure to register the bar's class with.
BRV_EXPORT LRESULT GADBBARWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
