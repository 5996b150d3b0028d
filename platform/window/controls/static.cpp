// The class "Static": a text, an icon, a rectangle or a frame.

#include "platform/draw/icon.h"
#include "platform/window/controls/stock_control.h"

namespace brevon::window {
namespace {

// Handles the messages peculiar to this control and leaves the rest, including font and text
// changes, to StockControl::Default. The style is read afresh at each paint, so no copy of the
// type has to be kept in step.
class Static : public StockControl {
 public:
  using StockControl::StockControl;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        // For an icon control the window text is the name of an icon resource, looked up in the
        // module that owns the window.
        if (Type() == SS_ICON)
          SetIcon(LoadIcon(HINSTANCE(GetWindowWord(window_, GWW_HINSTANCE)),
                           WindowText(window_).c_str()));
        return 0;
      case STM_SETICON:
        return SetIcon(HICON(wparam)).value;
      case WM_NCHITTEST:
        // Disclaims the point, so that mouse input is not meant for this control.
        return HTTRANSPARENT;
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  uint32_t Type() const { return Style() & SS_TYPEMASK; }

  HICON SetIcon(HICON icon) {
    // The control takes the system icon size whatever size it was created with; position and
    // stacking order stay as they were.
    SetWindowPos(window_, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
    // Hands back the previous icon, which becomes the result of STM_SETICON.
    return std::exchange(icon_, icon);
  }

  void Paint(HDC dc) const {
    constexpr SystemColor kShades[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};
    const uint32_t type = Type();
    const RECT client = Client();
    // The rectangle types are consecutive and in the order of kShades: SS_GRAYRECT is 5 and
    // SS_BLACKRECT is 4, so index 1 picks COLOR_BTNSHADOW. The frame types below work alike.
    if (type >= SS_BLACKRECT && type <= SS_WHITERECT)
      return Fill(dc, client, kShades[type - SS_BLACKRECT]);
    if (type >= SS_BLACKFRAME && type <= SS_WHITEFRAME)
      return Outline(dc, client, kShades[type - SS_BLACKFRAME]);

    // Prepare also sets the font and text colours in dc, so it has to run before DrawText.
    FillRect(dc, &client, Prepare(dc, CTLCOLOR_STATIC));
    if (type == SS_ICON) {
      DrawIcon(dc, 0, 0, icon_);
      return;
    }
    // The three wrapping types have the numbers of their alignments.
    const uint16_t layout = type <= SS_RIGHT    ? type | DT_WORDBREAK
                            : type == SS_SIMPLE ? DT_SINGLELINE
                                                : DT_LEFT;
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, WindowText(window_), client,
             layout | DT_EXPANDTABS | (Has(SS_NOPREFIX) ? DT_NOPREFIX : 0));
  }

  HICON icon_;
};

}  // namespace

LRESULT StaticProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<Static>(window, message, wparam, lparam);
}

}  // namespace brevon::window
