// Page: a page with margins and a grid of panels, whose lines and handles the user drags. A click
// elsewhere switches to a close-up of the first panel, and back.
#pragma once

#include "platform/message.h"

namespace brevon {
inline constexpr char kPageClass[] = "Page";
}  // namespace brevon

/// A length for each of four sides.
struct PAGESIDES {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

/// All lengths are in one unit of the caller's choice.
struct PAGELAYOUT {
  int16_t leading[2];  ///< The caller's own, like `trailing`.
  int16_t columns;
  int16_t rows;
  PAGESIDES margins;
  PAGESIDES insets;  ///< Of the inner area of each panel.
  int16_t pageWidth;
  int16_t pageHeight;
  int16_t panelWidth;
  int16_t panelHeight;
  PAGESIDES smallestMargins;
  int16_t trailing[2];
};

enum PAGEHITGROUP : int16_t {
  PGH_NONE = -1,
  PGH_MARGIN,  ///< Index 0 to 3: left, top, right, bottom.
  PGH_PANEL,   ///< Index 0: the first column's edge; 1: the first row's.
  PGH_HANDLE,  ///< Index 0 to 7: clockwise from the top left of the first panel's inner area.
};

enum PAGEMESSAGE : uint16_t {
  PGM_SETLAYOUT = WM_USER + 1,  ///< lParam: a `PAGELAYOUT`, like the next.
  PGM_GETLAYOUT = WM_USER + 2,
  PGM_GETHIT = WM_USER + 3,  ///< Gives MAKELONG(group, index) of what the mouse is over.
};

enum PAGENOTIFICATION : uint16_t { PGN_CHANGE = 1, PGN_ERROR = 2 };

/// The window procedure of `kPageClass`, which `REGISTERGADGETS` registers.
BRV_EXPORT LRESULT GADPAGEWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
