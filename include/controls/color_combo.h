// KQPAL: a combo box that drops a grid of 256 colours. It is created with `kColorComboStyle`, and
// reports each change of colour as CBN_SELCHANGE.
#pragma once

#include "platform/controls.h"
#include "platform/draw/color.h"

namespace brevon {
inline constexpr char kColorComboClass[] = "kqpal_popup";
inline constexpr uint32_t kColorComboStyle = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
}  // namespace brevon

enum KQPALMESSAGE : uint16_t {
  KQPAL_SETENTRY = WM_USER + 25,  ///< wParam: 0; lParam: the number of an entry of the table.
  KQPAL_GETENTRY = WM_USER + 26,  ///< wParam: 0. Gives -1 unless the control holds just one item.
  KQPAL_SETRGB = WM_USER + 27,    ///< lParam: as for `KQPALSETRGB`.
  KQPAL_GETRGB = WM_USER + 28,    ///< lParam: as for `KQPALGETRGB`.
  KQPAL_CLOSEFOCUSED = WM_USER + 29,  ///< Closes the colour combo box that has the focus.
};

/// Returns 0, also when the class is registered already; -1 on failure.
BRV_EXPORT int32_t KQREGISTERCLASS(HINSTANCE module);
/// Unregisters it and lets go of the label text. Returns whether the class was unregistered, but 0
/// when a label text was kept.
BRV_EXPORT BOOL KQUNREGISTERCLASS(HINSTANCE module);

/// Sets the label of the status line, from code page 437; the first one drawn stays until the class
/// is unregistered. Returns 0, or -1 for a null text.
BRV_EXPORT int32_t KQSETCOLORSTRING(const char* text);

/// Selects the nearest entry. Returns 0, or -1 for a null control.
BRV_EXPORT int32_t KQPALSETRGB(HWND control, COLORREF color);

/// Gives the selected entry's colour, as by `PALETTERGB`. Returns 0, or -1 when there is none.
BRV_EXPORT int32_t KQPALGETRGB(HWND control, COLORREF* color);
