// QwBitmap, whose only state is the bitmap's handle in its window word.

#include "common/dialogs.h"
#include "controls/blit.h"
#include "controls/gadget/auto_blit.h"
#include "controls/gadget/core/gadget.h"
#include "controls/viewers.h"

namespace brevon::gadget {
namespace {

constexpr int kBitmapWord = 0;

void Paint(HWND window, HDC dc) {
  const RECT client = ClientRect(window);
  const HBITMAP bitmap(GetWindowWord(window, kBitmapWord));
  FillSolid(dc, client, UIGETDLGCOLOR());
  if (bitmap)
    (WindowStyle(window) & QBS_TRANSPARENT ? GADUTILAUTOBLT : GADUTILBITBLT)(dc, &client, bitmap);
}

LRESULT Procedure(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      Paint(window, Painting(window).dc());
      return 0;
    case QBM_SETBITMAP:
      SetWindowWord(window, kBitmapWord, wparam);
      InvalidateRect(window, nullptr, true);
      return 0;
    case QBM_GETBITMAP:
      return GetWindowWord(window, kBitmapWord);
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

const GadgetClass kClass({kBitmapClass, kAligned, Procedure});

}  // namespace
}  // namespace brevon::gadget
