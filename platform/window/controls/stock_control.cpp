/*
 * Builds the table of stock window classes and supplies the message handling and drawing setup
 * that their controls can share. A control such as Static passes the messages it does not treat to
 * Default, which ends in DefWindowProc for those it does not answer itself. Painting code calls
 * Prepare, which gets its colours from the parent through ControlBrush.
 */
#include "platform/window/controls/stock_control.h"

#include "platform/dialog.h"
#include "platform/draw/icon.h"
#include "platform/window/chrome/menu_bar.h"

namespace brevon::window {

std::vector<WNDCLASS> StockClasses() {
  const auto stock = [](const char* name, WNDPROC procedure, int extra = 0,
                        StockCursor cursor = IDC_ARROW) {
    return WNDCLASS{.style = CS_DBLCLKS | CS_GLOBALCLASS,
                    .lpfnWndProc = procedure,
                    .cbWndExtra = extra,
                    .hCursor = LoadCursor(nullptr, cursor),
                    .lpszClassName = name};
  };
  return {stock("Button", ButtonProc, sizeof(uint16_t)),
          stock("Static", StaticProc),
          stock("Edit", EditProc, 0, IDC_IBEAM),
          stock("ListBox", ListBoxProc),
          stock("ComboBox", ComboBoxProc),
          stock("ScrollBar", ScrollBarProc),
          stock(kComboListClass, ListBoxProc),
          stock(kMenuClass, MenuWindowProc),
          stock(kDialogClass, DefDlgProc, DWL_USER + sizeof(uint32_t))};
}

LRESULT StockControl::Default(uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFONT:
      font_ = HFONT(wparam);
      // The low word of lparam is the sender's request to repaint at once.
      if (LOWORD(lparam)) Invalidate();
      return 0;
    case WM_GETFONT:
      return font_.value;
    case WM_ENABLE:
    case WM_SETTEXT:
      // This only marks the area; DefWindowProc stores the new text below, before a later paint
      // reads it.
      Invalidate();
      break;
    case WM_ERASEBKGND:
      return true;  // Painting covers everything that is the control's own.
  }
  return DefWindowProc(window_, message, wparam, lparam);
}

HBRUSH StockControl::Prepare(HDC dc, uint16_t color_kind) const {
  SelectObject(dc, font_);
  const HBRUSH brush = ControlBrush(window_, dc, color_kind);
  // Must follow ControlBrush, which sets the text colour itself and would otherwise undo the grey.
  if (!IsWindowEnabled(window_)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  return brush;
}

}  // namespace brevon::window
