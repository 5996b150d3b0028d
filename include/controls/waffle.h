// Waffle: a grid of texts that are edited in place, under headers that can drop a list or a month.
//
// Cells are numbered row by row from 0. The edit field's text is stored when the current cell
// changes or the focus leaves. A list of texts ends each in a NUL, and itself in one more.
#pragma once

#include "platform/message.h"

namespace brevon {
inline constexpr char kWaffleClass[] = "Waffle";
/// A cell's text with its NUL; a longer one is refused with `RV_Failure`.
inline constexpr size_t kWaffleTextSize = 128;
/// As a column's width: an equal share of what the other columns leave.
inline constexpr uint16_t kFlexibleWidth = 0xFFFF;
}  // namespace brevon

/// Without it, the control shrinks to whole rows.
inline constexpr uint32_t WFS_KEEPHEIGHT = 0x0001;

struct WAFFLECOLUMN {
  uint16_t id;     ///< Up to 255.
  uint16_t width;  ///< In characters.
  BOOL hasList;
  BOOL sorted;
  uint32_t listStyle;
};

/// Those that change something give 1, or -1 on failure.
enum WAFFLEMESSAGE : uint16_t {
  WFM_SETROWS = WM_USER + 1,     ///< wParam: their number.
  WFM_ADDCOLUMN = WM_USER + 2,   ///< lParam: a `WAFFLECOLUMN`.
  WFM_STORETEXT = WM_USER + 3,   ///< wParam: a cell; lParam: its text. Nothing is repainted.
  WFM_SETTITLE = WM_USER + 4,    ///< wParam: a column's id; lParam: a text.
  WFM_ADDCHOICE = WM_USER + 5,   ///< The same; gives the result of the list's LB_ADDSTRING.
  WFM_SETCELL = WM_USER + 6,     ///< wParam: a cell; one beyond the rows stays in its column.
  WFM_GETTEXT = WM_USER + 7,     ///< wParam: a cell; lParam: a buffer of `kWaffleTextSize`.
  WFM_GETLASTROW = WM_USER + 8,  ///< The last row in which anything was stored.
  // wParam: a row or a column's position. Its stored texts as a list, the oldest first, and the
  // size of that list.
  WFM_GETROWSIZE = WM_USER + 9,
  WFM_GETROWTEXTS = WM_USER + 10,
  WFM_GETCOLUMNSIZE = WM_USER + 11,
  WFM_GETCOLUMNTEXTS = WM_USER + 12,
  WFM_GETHEADER = WM_USER + 13,  ///< wParam: a column's id. Gives its QwCombo.
  WFM_GETROW = WM_USER + 14,
  WFM_GETCOLUMN = WM_USER + 15,
  WFM_GETCELL = WM_USER + 16,
  WFM_INSERTROW = WM_USER + 17,  ///< At the current one. Gives 0, like the next.
  WFM_DELETEROW = WM_USER + 18,
  WFM_STORECOLUMN = WM_USER + 19,  ///< wParam: the first cell; lParam: a list to store downwards.
  WFM_SETTEXT = WM_USER + 20,      ///< `WFM_STORETEXT` that the edit field follows.
  WFM_SETCOLUMN = WM_USER + 21,    ///< `WFM_STORECOLUMN` likewise.
  /// wParam: a position; lParam: a `QWCOMBOKIND`. Always gives -1.
  WFM_SETDROPDOWN = WM_USER + 22,
};

enum WAFFLENOTIFICATION : uint16_t { WFN_ERROR = 100, WFN_CELLCHANGE = 101 };

/// The window procedure of `kWaffleClass`, which `REGISTERGADGETS` registers.
BRV_EXPORT LRESULT GADWWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
/// The procedure that the control puts on its edit field.
BRV_EXPORT LRESULT GADWEDITSUBPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
