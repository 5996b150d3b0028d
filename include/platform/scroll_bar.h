// The scroll bars of windows, and the control of class "ScrollBar".
#pragma once

#include "platform/window.h"

// Which bar: one of the window's own, or the control that the window is.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

inline constexpr uint32_t SBS_HORZ = 0;
inline constexpr uint32_t SBS_VERT = 1;

/// The wParam of WM_HSCROLL and WM_VSCROLL; lParam is MAKELONG(position, control or 0).
enum ScrollCode : uint16_t {
  SB_LINEUP,
  SB_LINEDOWN,
  SB_PAGEUP,
  SB_PAGEDOWN,
  SB_THUMBPOSITION,
  SB_THUMBTRACK,
  SB_TOP,
  SB_BOTTOM,
  SB_ENDSCROLL
};

/// An empty range hides a window's own bar, and any other shows it.
BRV_EXPORT void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
/// The range that `SetScrollRange` set.
BRV_EXPORT void GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
/// Keeps the position within the range, and returns the old one.
BRV_EXPORT int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
BRV_EXPORT int GetScrollPos(HWND window, int bar);
/// Shows or hides a window's own bars, or a scroll bar control for `SB_CTL`, whatever the range.
BRV_EXPORT void ShowScrollBar(HWND window, int bar, BOOL show);

inline constexpr uint16_t ESB_ENABLE_BOTH = 0;
inline constexpr uint16_t ESB_DISABLE_BOTH = 3;

/// Enables or disables both arrows of the bar; `SB_BOTH` works on both of a window's bars.
BRV_EXPORT BOOL EnableScrollBar(HWND window, int bar, uint16_t flags);
