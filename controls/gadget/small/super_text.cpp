/*
 * Provides a scrolling view whose content belongs to the parent. The parent is asked for the
 * content's size with WM_MEASUREITEM and draws it on WM_DRAWITEM; this window keeps the font, the
 * scroll bars and the offset. A new font or a reset measures afresh and returns to the top left,
 * as does a change of size while visible. Scroll positions are in pixels.
 */
#include "controls/gadget/core/gadget.h"
#include "controls/viewers.h"
#include "platform/controls.h"
#include "platform/scroll_bar.h"

namespace brevon::gadget {
namespace {

/// Each bar can call for the other, and a parent that wraps its text can go back and forth for
/// ever.
constexpr int kMeasuringRounds = 3;

class SuperText : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        // Sent without a font, this chooses the system font and does the first measuring; its
        // result of 0 lets creation go on.
        return SendMessage(window_, WM_SETFONT);
      case WM_SIZE:
        if (IsWindowVisible(window_)) Measure();
        return 0;
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      case WM_ERASEBKGND:
        // Without a brush from the parent nothing is filled, yet the message still counts as
        // handled.
        if (const RECT client = Client(); const HBRUSH brush = ParentBrush(HDC(wparam)))
          FillRect(HDC(wparam), &client, brush);
        return true;
      case WM_SETFONT:
        font_ = wparam ? HFONT(wparam) : GetStockObject(SYSTEM_FONT);
        [[fallthrough]];
      case STXM_RESET:
        Reset(LOWORD(lparam));
        return 0;
      case WM_GETFONT:
        return font_.value;
      case WM_HSCROLL:
      case WM_VSCROLL:
        Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wparam, LOWORD(lparam));
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  HBRUSH ParentBrush(HDC dc) const {
    return HBRUSH(
        SendMessage(GetParent(window_), WM_CTLCOLOR, dc.value, MAKELONG(window_, CTLCOLOR_STATIC)));
  }

  void Reset(bool redraw) {
    {
      // Hiding the bars resizes the client area and sends WM_SIZE, which must not start a
      // measurement halfway. The block has to end before Measure is called, or Measure would see
      // the flag and return at once.
      const ScopedValue hiding(measuring_, true);
      ShowScrollBar(window_, SB_BOTH, false);
    }
    Measure();
    if (redraw) Invalidate(true);
  }

  /// Goes on until the bars leave the client area as it was measured for.
  void Measure() {
    if (measuring_) return;
    const ScopedValue guard(measuring_, true);
    const WindowDC dc(window_);
    const Selection font(dc.get(), font_);
    // No real client area equals this, so the first round always runs.
    RECT client{-1, -1};
    for (int round = 0; round < kMeasuringRounds && std::exchange(client, Client()) != client;
         ++round) {
      MEASUREITEMSTRUCT item{ODT_BUTTON, GetWindowWord(window_, GWW_ID), dc.get().value};
      SendMessage(GetParent(window_), WM_MEASUREITEM, 0, ToParam(&item));
      content_ = {item.itemWidth, item.itemHeight};
      for (const auto& [bar, excess] : {std::pair(SB_VERT, content_.cy - client.bottom),
                                        {SB_HORZ, content_.cx - client.right}}) {
        // The range is what does not fit: content 300 high in a client area of 200 scrolls from 0
        // to 100. A range of 0 to 0 takes the bar away, which changes the client area and calls
        // for another round.
        SetScrollRange(window_, bar, 0, std::max(excess, 0), false);
        SetScrollPos(window_, bar, 0, true);
      }
    }
  }

  void Paint(HDC dc) const {
    const Selection font(dc, font_);
    // Scrolling moves the rectangle's origin up and left of the client area; its size stays that
    // of the whole content.
    const RECT content =
        RECT::At({-GetScrollPos(window_, SB_HORZ), -GetScrollPos(window_, SB_VERT)}, content_);
    DRAWITEMSTRUCT item{
        ODT_BUTTON, GetWindowWord(window_, GWW_ID), 0, ODA_DRAWENTIRE, ODS_SELECTED, window_, dc,
        content};
    SendMessage(GetParent(window_), WM_DRAWITEM, 0, ToParam(&item));
  }

  void Scroll(int bar, uint16_t code, int thumb) const {
    const TEXTMETRIC metrics = FontMetrics(font_);
    const int line = bar == SB_VERT ? metrics.tmHeight : metrics.tmAveCharWidth;
    const int page = bar == SB_VERT ? Client().bottom : Client().right;
    const int old = GetScrollPos(window_, bar);
    // In the order of the scroll codes, from SB_LINEUP at 0 to SB_THUMBPOSITION at 4, so the code
    // serves as the index. Higher codes, such as those sent while the thumb is being dragged, are
    // turned away before the lookup.
    const int targets[] = {old - line, old + line, old - page, old + page, thumb};
    if (code > SB_THUMBPOSITION) return;
    SetScrollPos(window_, bar, targets[code], true);
    // The position is read back because it is held within the range: from 95, a line of 16 asks
    // for 111 but stops at 100, and the window must scroll by 5, not 16.
    const int by = old - GetScrollPos(window_, bar);
    if (by != 0)
      ScrollWindow(window_, bar == SB_HORZ ? by : 0, bar == SB_VERT ? by : 0, nullptr, nullptr);
  }

  HFONT font_;
  SIZE content_{};
  bool measuring_ = false;
};

const GadgetClass kClass({.name = kSuperTextClass,
                          .style = kRedrawnOnSize,
                          .procedure = ObjectWindowProc<SuperText>,
                          .background = kWhite});

}  // namespace
}  // namespace brevon::gadget
