/*
 * Lets the user pick one time, `value_`, marked on a ruler by a clock face and a label. `Handle`
 * answers the TS_ messages and leaves the rest to `RulerControl`, which calls back into the
 * overrides here. The layout is computed afresh from the client area, `top_` and `value_` whenever
 * it is needed, so a change has to do no more than set these and repaint. Text, arrow keys and
 * drags then go through `UpdateText`, which renews the window text and can notify the parent.
 */
#include "controls/time_setter.h"

#include "controls/blit.h"
#include "controls/gadget/time/ruler_control.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

constexpr int kFirstHour = 8;
constexpr int kTextPadding = 8;
constexpr int kSideMargins = 20;
// Distances from the top and the bottom of the client area.
constexpr int kButtonInset = 6;
constexpr int kAreaTop = 26;
constexpr int kAreaBottom = 25;
constexpr int kLabelsTop = 44;
constexpr int kLabelsBottom = 27;

class TimeSetter final : public RulerControl {
 public:
  using RulerControl::RulerControl;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case TS_SETVIEWTOP:
        return WithTime(lparam, [&](Minute time) {
          top_ = time;
          Repaint();
        });
      case TS_GETVIEWTOP:
        return CopyTime(lparam, top_);
      case TS_SETHOURS:
        return SetHours(wparam);
      case TS_GETHOURS:
        return hours_;
      case TS_SETBACKGROUND:
        return SetBackground(lparam);
      case TS_GETBACKGROUND:
        return background_;
      case TS_SETTIME:
        return WithTime(lparam, [&](Minute time) { OnText(time); });
      case TS_GETTIME:
        return CopyTime(lparam, value_);
      case TS_SETGRANULARITY:
        return SetGranularity(granularity_, wparam);
      case TS_GETGRANULARITY:
        return granularity_;
      case TS_SETSHIFTGRANULARITY:
        return SetGranularity(shift_granularity_, wparam);
      case TS_GETSHIFTGRANULARITY:
        return shift_granularity_;
      case WM_SETFONT:
        // A new font brings new surfaces.
        if (wparam) DropSurfaces();
        return HandleStandard(message, wparam, lparam);
      default:
        return HandleStandard(message, wparam, lparam);
    }
  }

 private:
  bool OnCreate() override {
    const Minute now = ToMinute(Now());
    // The view starts at 8:00 today whatever the time is. With 8 hours in view it ends at 16:00,
    // so a control made at 18:00 has its value out of view.
    top_ = Midnight(now) + kFirstHour * kMinutesPerHour;
    value_ = Snap(now);
    return SharedBitmap(ids::kUpButtonBitmap) && SharedBitmap(ids::kDownButtonBitmap);
  }

  // ---- Layout and drawing ----

  void OnMeasure(HDC, int time_width) override { label_width_ = (time_width + kTextPadding) | 1; }

  int IdealWidth() const override { return label_width_ + kSideMargins; }

  Ruler ruler() const override {
    const RECT client = Client();
    const int width = label_width_ + kLabelMargin;
    const int left = std::max(client.right - width, 0) / 2;
    const int half = label_height_ / 2;
    // Half a label is kept free at both ends, so that a label on the first or last row still fits.
    // With a label 13 high, the scale starts at 44 + 6 = 50 and the topmost label at 44.
    return {.scale = {left, kLabelsTop + half, left + width, client.bottom - kLabelsBottom - half},
            .area = {left, kAreaTop, left + width, client.bottom - kAreaBottom},
            .top = top_,
            .hours = hours_};
  }

  RECT Button(Grip button) const override {
    // `LabelAt` wants the middle row: 6 + 13 / 2 = 12, so the upper button covers rows 6 to 18.
    // The lower one mirrors this from the last row, `bottom - 1`.
    const int inset = kButtonInset + kButtonSize.cy / 2;
    return ruler().LabelAt(button == kUpButton ? inset : Client().bottom - 1 - inset, kButtonSize);
  }

  RECT Label() const {
    const Ruler now = ruler();
    return now.LabelAt(now.PositionOf(value_), {label_width_, label_height_});
  }

  RECT Face() const { return ruler().FaceAbove(Label()); }

  bool DrawButton(HDC dc, Grip button, uint16_t picture_id) const {
    const RECT rect = Button(button);
    const HBITMAP picture = SharedBitmap(picture_id);
    if (!Holds(button)) return GADUTILMASKBLTNOFLICKER(dc, &rect, picture, nullptr, ids::kClockKey);

    // The inverting blit changes its bitmap, so it gets a copy.
    MemoryDC copy(dc, kButtonSize);
    const RECT whole = RECT::At({}, kButtonSize);
    if (!GADUTILBITBLT(copy.get(), &whole, picture)) return false;
    // A bitmap can be selected into just one DC at a time, so it is taken out of `copy` first;
    // `pressed` then owns it.
    const UniqueBitmap pressed(copy.ReleaseBitmap());
    return GADUTILMASKBLTINVERTNOFLICKER(dc, &rect, pressed.get(), nullptr, ids::kClockKey);
  }

  bool OnDraw(HDC dc) const override {
    if (!ruler().DrawFace(dc, Face(), value_)) return false;
    ruler().DrawLabel(dc, Label(), TimeText(value_));
    return DrawButton(dc, kUpButton, ids::kUpButtonBitmap) &&
           DrawButton(dc, kDownButton, ids::kDownButtonBitmap);
  }

  // ---- Text, keys and mouse ----

  Minute ShownTime() const override { return value_; }

  /// A time that the parent sets in answer to a change is not reported back to it.
  void Changed() {
    // Painted first, so the control already shows the new time when the parent hears of it.
    Repaint();
    UpdateText(!IsUpdatingText());
  }

  void OnText(Minute time) override {
    value_ = Snap(time);
    Changed();
  }

  void OnArrowKey(Direction direction) override {
    value_ += direction * granularity_;
    // The view follows just far enough to keep the value at its edge. With 8:00 to 16:00 in view,
    // a step down to 16:05 moves the top to 8:05.
    top_ = direction == kUp ? std::min(top_, value_) : std::max(top_, value_ - ViewLength());
    Changed();
  }

  void Scroll(Grip grip, Direction direction, int minutes) override {
    top_ = Snap(top_ + direction * minutes);
    // A dragged marker stays at the edge the view is moving towards. The scroll buttons move the
    // view and leave the value alone.
    if (grip == kWhole) value_ = Snap(ViewEdge(direction));
    Repaint();
  }

  void OnPress(POINT point) override {
    // `kNothing` is a hold as well: it captures the mouse and hides the cursor, but it is below
    // `kStart` and so drags nothing.
    Hold(Face().Contains(point) || Label().Contains(point) ? kWhole : kNothing, point);
  }

  void OnDrag(Grip grip, int minutes) override {
    // Taken before the value changes, so that the repaint below also covers the place the marker
    // leaves.
    const RECT old_marker = Face().Union(Label());
    const Minute before = std::exchange(value_, Snap(value_ + minutes));
    // An unchanged value counts as `kDown`, which does no harm: `Leaves` is false when both times
    // are the same.
    if (const Direction direction = value_ < before ? kUp : kDown;
        Leaves(direction, before, value_)) {
      Scroll(grip, direction, Grain());
      // Scrolling goes on while the mouse rests, until a later move no longer leaves the view.
      KeepScrolling(direction);
    } else {
      StopScrolling();
      Repaint(old_marker.Union(Face()).Union(Label()));
    }
    UpdateText();
  }

  void OnTick() override { UpdateText(); }

  void OnRelease(Grip grip, bool) override {
    if (grip == kWhole) UpdateText();
  }

  Minute value_ = 0;
  int label_width_ = 0;
};

const GadgetClass kClass({.name = kTimeSetterClass,
                          .style = kAligned,
                          .procedure = GADTSWNDPROC,
                          .background = kRulerBackground});

}  // namespace
}  // namespace brevon::gadget

LRESULT GADTSWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return brevon::ObjectWindowProc<brevon::gadget::TimeSetter>(window, message, wparam, lparam);
}
