/*
 * Draws a percentage bar that creeps to each new value instead of jumping. Messages change the
 * range, colours, font or frame; GG_SETVALUE turns its value into a percentage and repaints once
 * for every single step on the way there. Painting composes the bar in an off-screen picture and
 * then copies it to the target. That picture and the bar's rectangle come from WM_SIZE, so a size
 * must have arrived before painting can succeed.
 */
#include "controls/gas_gauge.h"

#include "common/drawing.h"
#include "controls/gadget/core/gadget.h"
#include "platform/text.h"

namespace brevon::gadget {
namespace {

constexpr int kFrameDepth = 2;
// Characters of label kept: the highest percentage SlideTo can aim for would read "32767%" and is
// cut to "32767".
constexpr size_t kLongestText = 5;
constexpr int16_t kWhole = 100;  ///< Percent.

class GasGauge : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_SIZE:
        LayOut();
        return 0;
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      case WM_SETFONT:
        font_ = HFONT(wparam);
        Invalidate(true);
        return 0;
      case WM_GETFONT:
        return font_.value;
      case GG_SETRANGE:
        // The whole structure is copied, percentShown included, so the next slide starts from the
        // caller's figure. Nothing is repainted here.
        if (lparam) range_ = *FromParam<GASGAUGERANGE>(lparam);
        return 0;
      case GG_SETVALUE:
        SlideTo(lparam);
        return 0;
      case GG_SETRESTCOLOR:
      case GG_SETDONECOLOR:
        (message == GG_SETRESTCOLOR ? rest_ : done_) = Part(lparam);
        Invalidate(true);
        return 0;
      case GG_SET3D:
        framed_ = wparam;
        Invalidate();
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  struct Part {
    explicit Part(COLORREF its_color) : color(its_color), text_color(ContrastColor(its_color)) {}

    COLORREF color;
    COLORREF text_color;
  };

  void LayOut() {
    bar_ = framed_ ? Client().Inflated(-kFrameDepth, -kFrameDepth) : Client();
    picture_ = MemoryDC(nullptr, Client().Size());
    SetBkMode(picture_.get(), TRANSPARENT);
  }

  // Takes the value as a distance along the range: with 0 to 200, a value of 50 aims for 25
  // percent. The product is formed in 64 bits and capped at INT16_MAX, and an empty or reversed
  // range is left alone, which also avoids dividing by zero.
  void SlideTo(uint32_t value) {
    if (range_.end <= range_.start) return;
    const auto target = static_cast<int16_t>(
        std::min<uint64_t>(uint64_t{value} * kWhole / (range_.end - range_.start), INT16_MAX));
    const WindowDC dc(window_);
    while (range_.percentShown != target) {
      range_.percentShown += range_.percentShown < target ? 1 : -1;
      Paint(dc.get());
    }
  }

  void Frame(const RECT& rect, StockBrush top_left, StockBrush bottom_right) const {
    if (framed_)
      UIFRAMEANDFILLRECT(picture_.get(), &rect, nullptr, GetStockObject(top_left),
                         GetStockObject(bottom_right));
  }

  void Paint(HDC target) const {
    if (!picture_) {
      Fail(RV_GDIError);
      return;
    }
    const HDC dc = picture_.get();
    const RECT client = Client();
    // Rounded to the nearest pixel: a framed bar 96 wide at 50 percent gives 4850 / 100 = 48, plus
    // 2 for the frame. Above 100 percent the boundary passes the bar's right edge and rest is
    // empty.
    const int boundary = (int64_t{bar_.Width()} * range_.percentShown + kWhole / 2) / kWhole +
                         (framed_ ? kFrameDepth : 0);
    const RECT done{bar_.left, bar_.top, boundary, bar_.bottom};
    const RECT rest{boundary, bar_.top, bar_.right, bar_.bottom};

    Frame(client, LTGRAY_BRUSH, LTGRAY_BRUSH);
    Frame(client.Inflated(-1, -1), GRAY_BRUSH, WHITE_BRUSH);
    if (!done.Empty()) {
      FillSolid(dc, done, done_.color);
      Frame(done, WHITE_BRUSH, GRAY_BRUSH);
    }
    if (!rest.Empty()) {
      FillSolid(dc, rest, rest_.color);
      Frame(rest, GRAY_BRUSH, WHITE_BRUSH);
    }

    const Selection font(dc, font_);
    const std::string text = Format("%i%%", range_.percentShown).substr(0, kLongestText);
    const SIZE size = GetTextExtent(dc, text);
    const POINT at = bar_.Origin() + POINT{(bar_.right - size.cx) / 2, (bar_.bottom - size.cy) / 2};
    // The same text is drawn twice at one place, clipped to either side of the boundary, so a
    // digit that straddles it changes colour partway.
    for (const auto& [clip, part] : {std::pair(done, done_), std::pair(rest, rest_)}) {
      SetTextColor(dc, part.text_color);
      if (!clip.Empty())
        ExtTextOut(dc, at.x, at.y, ETO_CLIPPED, &clip, text.data(), text.size(), nullptr);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  }

  GASGAUGERANGE range_{0, kWhole, 0};
  Part rest_{kWhite};
  Part done_{RGB(0, 0, 255)};
  HFONT font_;
  MemoryDC picture_;
  RECT bar_{};
  bool framed_ = false;
};

const GadgetClass kClass({.name = kGasGaugeClass,
                          .style = kAligned,
                          .procedure = ObjectWindowProc<GasGauge>,
                          .background = kWhite});

}  // namespace
}  // namespace brevon::gadget
