/*
 * Turns window messages into the behaviour that both ruler controls share, and calls the private
 * virtuals for what differs between them. Painting goes through two off-screen surfaces: a black
 * and white scale, which is redrawn when the `Ruler` changes, and a canvas where the colours and
 * the marks are added before one copy to the window. A hold runs from `Hold` to `EndHold`; in
 * between, `held_` decides what mouse moves and timer ticks act on, and doubles as the timer's id.
 * The window text is the shown time, and `setting_text_` tells the control's own updates from
 * outside ones.
 */
#include "controls/gadget/time/ruler_control.h"

#include "controls/time_setter.h"
#include "controls/time_tracker.h"
#include "foundation/datetime_text.h"
#include "foundation/timer.h"
#include "platform/cursor.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

// This class sends the TTN_ codes for both controls, so the TSN_ codes must have the same values.
static_assert(+TTN_ERROR == TSN_ERROR && +TTN_CHANGED == TSN_CHANGED &&
              +TTN_SETFOCUS == TSN_SETFOCUS && +TTN_KILLFOCUS == TSN_KILLFOCUS);

constexpr LOGFONT kSmallFont{.lfHeight = 11,
                             .lfWeight = FW_NORMAL,
                             .lfPitchAndFamily = FF_ROMAN | FIXED_PITCH,
                             .lfFaceName = "Small Fonts"};

constexpr int kButtonStep = 30;  // Minutes.
constexpr uint16_t kButtonInterval = 100;
constexpr uint16_t kEveryTick = 1;
/// A drag that scrolls doubles its step after so many, up to an hour.
constexpr int kTicksPerSpeed = 6;

}  // namespace

LRESULT RulerControl::HandleStandard(uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      if (Create()) return 0;
      Notify(TTN_ERROR);
      return -1;
    case WM_DESTROY:
      EndHold();
      return 0;
    case WM_SIZE:
      if (LOWORD(lparam) && HIWORD(lparam)) FitWidth();
      return 0;
    case WM_ERASEBKGND:
      FillSolid(HDC(wparam), Client(), background_);
      return true;
    case WM_PAINT:
      if (!Paint()) Notify(TTN_ERROR);
      return 0;
    case WM_SETFONT:
      if (wparam) SetFont(HFONT(wparam));
      return 0;
    case WM_GETFONT:
      return font_.value;
    case WM_SETTEXT:
      SetText(lparam ? FromParam<const char>(lparam) : "");
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Notify(message == WM_SETFOCUS ? TTN_SETFOCUS : TTN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_UP || wparam == VK_DOWN) OnArrowKey(wparam == VK_UP ? kUp : kDown);
      return 0;
    case WM_LBUTTONDOWN:
      // A press during a hold is ignored. The buttons are tried first, so `OnPress` gets just the
      // points outside them.
      if (!held_ && !PressButton(MAKEPOINT(lparam))) OnPress(MAKEPOINT(lparam));
      return 0;
    case WM_MOUSEMOVE:
      // The grips that can be dragged come from `kStart` on. An empty `held_` compares less than
      // any grip, so this also fails when nothing is held.
      if (held_ >= kStart) Drag(MAKEPOINT(lparam));
      return 0;
    case WM_TIMER:
      // A tick may have been posted before its timer was killed.
      if (scrolling_ && held_ == wparam) Tick();
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      LetGo();
      return 0;
    default:
      return Default(message, wparam, lparam);
  }
}

bool RulerControl::Create() {
  own_font_.reset(CreateFontIndirect(&kSmallFont));
  if (!own_font_) return Fail(RV_GDIError);
  if (!SharedBitmap(ids::kClockFaceBitmap) || !OnCreate()) return false;
  SetFont(own_font_.get());
  Default(WM_SETTEXT, 0, ToParam(TimeText(ShownTime()).c_str()));
  return true;
}

LRESULT RulerControl::SetHours(WPARAM hours) {
  if (hours < 1 || hours > kHoursPerDay) return kRefused;
  hours_ = hours;
  Invalidate();
  return kDone;
}

LRESULT RulerControl::SetBackground(COLORREF color) {
  background_ = GetNearestColor(WindowDC(window_).get(), color);
  ink_ = ContrastColor(background_);
  Invalidate();
  return kDone;
}

LRESULT RulerControl::SetGranularity(int& granularity, WPARAM minutes) {
  if (minutes < 1 || minutes >= kMinutesPerHour) return kRefused;
  granularity = minutes;
  Invalidate();
  return kDone;
}

void RulerControl::SetFont(HFONT font) {
  font_ = font;
  const TEXTMETRIC metrics = FontMetrics(font);
  // The `| 1` makes the height odd, so that a label has a middle row to centre on: a height of 13
  // with a descent of 3 gives 12, which becomes 13.
  label_height_ = (metrics.tmHeight - metrics.tmDescent + 2) | 1;
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  SelectObject(dc.get(), font);
  OnMeasure(dc.get(), std::max(GetTextExtent(dc.get(), TimeText(0)).cx,
                               GetTextExtent(dc.get(), TimeText(kMinutesPerDay / 2)).cx));
  // A `Ruler` does not contain the font, so the comparison in `PrepareSurfaces` could miss this
  // change.
  drawn_.reset();
  Invalidate();
}

void RulerControl::FitWidth() {
  // `SetWindowPos` sends WM_SIZE before it returns, which leads back here.
  if (sizing_) return;
  const ScopedValue sizing(sizing_, true);
  SetWindowPos(window_, nullptr, 0, 0, IdealWidth(), WindowRect(window_).Height(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Text ----

void RulerControl::UpdateText(bool notify) {
  // The parent may answer with the same text, which must not move anything.
  const ScopedValue setting(setting_text_, true);
  // This comes back as WM_SETTEXT; with the flag set, `SetText` stores the text without reading a
  // time from it.
  SetWindowText(window_, TimeText(ShownTime()).c_str());
  if (notify) Notify(TTN_CHANGED);
}

void RulerControl::SetText(const char* text) {
  const std::string given = text;
  if (!setting_text_) {
    OSDATETIME time;
    if (!OSSTRINGTODATETIMETIMEBIAS(&time, text)) {
      Notify(TTN_ERROR);
      return;
    }
    // A text changes the time of day and keeps the day: with Tuesday 10:00 shown, "14:30" asks for
    // Tuesday 14:30.
    OnText(Midnight(ShownTime()) + TimeOfDay(ToMinute(time)));
  }
  Default(WM_SETTEXT, 0, ToParam(given.c_str()));
}

// ---- Painting ----

void RulerControl::Repaint(const RECT& rect) const {
  InvalidateRect(window_, &rect, false);
  // Paints before returning, so the members that the layout is computed from must already have
  // their new values.
  UpdateWindow(window_);
}

void RulerControl::DropSurfaces() {
  canvas_ = {};
  scale_image_ = {};
  drawn_.reset();
}

bool RulerControl::PrepareSurfaces(const Ruler& now) {
  const RECT client = Client();
  if (!canvas_ || canvas_.size() != client.Size()) {
    canvas_ = MemoryDC(nullptr, client.Size());
    scale_image_ = MemoryDC::Monochrome(nullptr, client.Size());
    drawn_.reset();
    // New surfaces derive the text colour again, under the contrast rule in force now.
    ink_ = ContrastColor(background_);
  }
  if (!canvas_ || !scale_image_) return Fail(RV_GDIError);
  if (drawn_ != now) {
    const HDC dc = scale_image_.get();
    const Selection font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    FillSolid(dc, client, kWhite);
    now.DrawScale(dc, label_height_);
    drawn_ = now;
  }
  return true;
}

bool RulerControl::Paint() {
  const Painting painting(window_);
  const RECT& due = painting.rect();
  if (due.Empty()) return true;
  if (!PrepareSurfaces(ruler())) return false;

  const HDC dc = canvas_.get();
  const auto copy = [&](HDC to, HDC from) {
    BitBlt(to, due.left, due.top, due.Width(), due.Height(), from, due.left, due.top, SRCCOPY);
  };
  const SavedDC saved(dc);
  IntersectClipRect(dc, due.left, due.top, due.right, due.bottom);
  {
    // A copy from a monochrome bitmap turns black into the target's text colour and white into its
    // background colour. A new colour therefore needs no new scale image.
    const ScopedColors colors(dc, ink_, background_);
    copy(dc, scale_image_.get());
  }
  SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  const bool drawn = OnDraw(dc);
  copy(painting.dc(), dc);
  return drawn;
}

// ---- The mouse ----

void RulerControl::Hold(Grip grip, POINT point) {
  held_ = grip;
  anchor_ = Snap(ruler().TimeAt(point.y));
  SetCapture(window_);
  ShowCursor(false);
}

bool RulerControl::PressButton(POINT point) {
  for (const auto& [button, direction] : {std::pair(kUpButton, kUp), {kDownButton, kDown}}) {
    if (!Button(button).Contains(point)) continue;
    // Must come first, because `KeepScrolling` does nothing without a hold. The first step is then
    // taken at once and the later ones by the timer.
    Hold(button, point);
    Scroll(button, direction, kButtonStep);
    KeepScrolling(direction);
    return true;
  }
  return false;
}

void RulerControl::Drag(POINT point) {
  const Minute time = Snap(ruler().TimeAt(point.y));
  // Both times are snapped, so moves within one step add up to nothing. With 5 minutes to a step
  // and the anchor at 10:00, a move to 10:07 gives 5, and one on to 10:09 gives 0.
  OnDrag(*held_, time - std::exchange(anchor_, time));
}

bool RulerControl::Leaves(Direction direction, Minute from, Minute to) const {
  const Ruler now = ruler();
  const auto is_beyond = [&](Minute time) {
    const int y = now.PositionOf(time);
    return direction == kUp ? y < now.scale.top : y > now.scale.bottom;
  };
  return is_beyond(to) && !is_beyond(from);
}

void RulerControl::KeepScrolling(Direction direction) {
  // A drag may ask again at each move; going on in the same direction must not reset the speed
  // reached so far.
  if (!held_ || (scrolling_ && scrolling_->direction == direction)) return;
  StopScrolling();
  if (OSSETTIMER(window_, *held_, held_ < kStart ? kButtonInterval : kEveryTick, nullptr)) {
    scrolling_ = {direction, Grain()};
  } else {
    EndHold();
    Notify(TTN_ERROR);
  }
}

void RulerControl::StopScrolling() {
  // The timer's id is the grip, so this has to run before `held_` is cleared.
  if (std::exchange(scrolling_, std::nullopt)) OSKILLTIMER(window_, *held_);
}

void RulerControl::Tick() {
  auto& [direction, step, ticks] = *scrolling_;
  // The first tick doubles the step too: from 5 minutes, ticks 1 to 6 scroll by 10, the next six
  // by 20, six more by 40, and the rest by 60.
  if (ticks++ % kTicksPerSpeed == 0) step = std::min(2 * step, kMinutesPerHour);
  Scroll(*held_, direction, held_ < kStart ? kButtonStep : step);
  OnTick();
}

void RulerControl::EndHold() {
  if (!held_) return;
  StopScrolling();
  held_.reset();
  if (GetCapture() == window_) ReleaseCapture();
  ShowCursor(true);
  Invalidate();
}

void RulerControl::LetGo() {
  if (!held_) return;
  // `EndHold` clears both values, and `OnRelease` runs when nothing is held any more. A hold that
  // ends through `EndHold` alone, as on WM_DESTROY, does not reach `OnRelease`.
  const Grip grip = *held_;
  const bool was_scrolling = scrolling_.has_value();
  EndHold();
  OnRelease(grip, was_scrolling);
}

}  // namespace brevon::gadget
