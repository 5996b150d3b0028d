/*
 * Draws scroll bars, follows the mouse on them, and implements the calls that read and change
 * their state. The range, position and enabled flag live in the window's `scroll` array; the calls
 * that alter them go through Change, while ScrollBar is a short-lived view that only reads them.
 * Tracking therefore does not move the position: it sends scroll messages, and the thumb stays put
 * after the release unless their receiver sets a new position.
 */
#include "platform/window/chrome/scroll_bar.h"

#include "platform/paint.h"
#include "platform/window/chrome/frame.h"
#include "platform/window/chrome/look.h"
#include "platform/window/input/mouse_tracker.h"

namespace brevon::window {
namespace {

// The longer first wait lets a short press scroll just once.
constexpr uint16_t kFirstRepeat = 350;
constexpr uint16_t kNextRepeat = 55;

int Scale(int value, int numerator, int denominator) {
  // Rounds to the nearest, with a 64-bit product against overflow: 3 * 100 / 8 gives 38. An empty
  // range gives 0, which puts the thumb at the start.
  return denominator > 0 ? (int64_t{value} * numerator + denominator / 2) / denominator : 0;
}

// Guards the index into `scroll`; SB_BOTH lies outside.
bool IsBar(int bar) { return bar >= SB_HORZ && bar <= SB_CTL; }

/// Lets `change` alter the bar's state, and returns the position that it had.
int Change(HWND handle, int bar, bool redraw, auto change) {
  const WindowRef window = Find(handle);
  if (!window || !IsBar(bar)) return 0;
  ScrollState& state = window->scroll[bar];
  const int old = state.position;
  change(state);
  // A changed range can leave the position outside: 80 becomes 50 when the maximum drops to 50.
  // This needs minimum <= maximum, which SetScrollRange ensures.
  state.position = std::clamp(state.position, state.minimum, state.maximum);
  if (redraw) ScrollBar(*window, bar).Redraw();
  return old;
}

}  // namespace

bool ScrollBar::IsVertical() const {
  return bar_ == SB_CTL ? window_.Has(SBS_VERT) : bar_ == SB_VERT;
}
bool ScrollBar::IsUsable() const { return state_.enabled && !window_.Has(WS_DISABLED); }
RECT ScrollBar::Rect() const {
  return bar_ == SB_CTL ? window_.frame.client : window_.frame.scroll_bars[bar_];
}
int ScrollBar::Length() const { return IsVertical() ? Rect().Height() : Rect().Width(); }
// A bar shorter than two arrows is split between them: 10 pixels each for a length of 20.
int ScrollBar::ArrowLength() const { return std::min(kScrollBarWidth, Length() / 2); }

// Neighbouring parts share their outline.
int ScrollBar::Travel() const { return Length() - 2 * (ArrowLength() - kBorder) - kScrollBarWidth; }

RECT ScrollBar::RectOf(Span span) const {
  const RECT r = Rect();
  return IsVertical() ? RECT{r.left, r.top + span.begin, r.right, r.top + span.end}
                      : RECT{r.left + span.begin, r.top, r.left + span.end, r.bottom};
}

ScrollBar::Span ScrollBar::Thumb() const {
  // While dragging, the thumb follows the mouse rather than the stored position. For a length of
  // 100 the travel is 51, so position 50 of 0 to 100 gives offset 26 and a thumb from 42 to 59.
  const int offset = dragged_offset_.value_or(
      Scale(state_.position - state_.minimum, Travel(), state_.maximum - state_.minimum));
  const int begin = ArrowLength() - kBorder + offset;
  return {begin, begin + kScrollBarWidth};
}

int ScrollBar::Along(POINT screen_point) const {
  const POINT point = screen_point - WindowOrigin(window_) - Rect().Origin();
  return IsVertical() ? point.y : point.x;
}

std::optional<ScrollCode> ScrollBar::PartAt(POINT screen_point) const {
  if (!IsUsable() || !Rect().Contains(screen_point - WindowOrigin(window_))) return std::nullopt;
  const int along = Along(screen_point);
  // The arrows are tested first, because they work even on a bar too short for a thumb. At a
  // length of 40 the 6 pixels between them belong to no part.
  if (along < ArrowLength()) return SB_LINEUP;
  if (along >= Length() - ArrowLength()) return SB_LINEDOWN;
  if (Travel() < 0) return std::nullopt;
  return along < Thumb().begin ? SB_PAGEUP : along >= Thumb().end ? SB_PAGEDOWN : SB_THUMBTRACK;
}

void ScrollBar::Draw(HDC dc) const {
  if (Rect().Empty()) return;
  Fill(dc, Rect(), COLOR_SCROLLBAR);
  Outline(dc, Rect());
  DrawArrowButton(dc, RectOf({0, ArrowLength()}), IsVertical() ? Direction::kUp : Direction::kLeft,
                  pressed_ == SB_LINEUP, IsUsable());
  DrawArrowButton(dc, RectOf({Length() - ArrowLength(), Length()}),
                  IsVertical() ? Direction::kDown : Direction::kRight, pressed_ == SB_LINEDOWN,
                  IsUsable());
  if (Travel() < 0 || !IsUsable()) return;
  Outline(dc, RectOf(Thumb()));
  DrawFace(dc, RectOf(Thumb()).Inflated(-kBorder, -kBorder), false);
}

// Paints straight away, without waiting for a paint message, so that dragging and presses show at
// once.
void ScrollBar::Redraw() const { Draw(WindowDC(window_.handle, WindowDC::kWholeWindow).get()); }

void ScrollBar::Report(ScrollCode code, int position) const {
  const HWND control = bar_ == SB_CTL ? window_.handle : nullptr;
  // A control reports to its parent and names itself in the high word; a window's own bar reports
  // to the window with null there.
  SendMessage(control ? GetParent(control) : window_.handle, IsVertical() ? WM_VSCROLL : WM_HSCROLL,
              code, MAKELONG(position, control));
}

void ScrollBar::Track(POINT screen_point) {
  const auto part = PartAt(screen_point);
  if (!part) return;
  part == SB_THUMBTRACK ? TrackThumb(screen_point) : TrackButton(*part);
  // Both must be cleared before the redraw, which then shows the thumb at the stored position.
  pressed_.reset();
  dragged_offset_.reset();
  Redraw();
  Report(SB_ENDSCROLL);
}

void ScrollBar::TrackThumb(POINT start) {
  // Where the thumb was gripped, kept constant during the drag. With the thumb at offset 26, a
  // press at 50 gives 24, so moving to 60 makes the offset 36.
  const int grip = Along(start) - (Thumb().begin - (ArrowLength() - kBorder));
  int position = state_.position;
  for (MouseTracker mouse(window_.handle); mouse.Next();) {
    dragged_offset_ = std::clamp(Along(mouse.point()) - grip, 0, std::max(Travel(), 0));
    const int now =
        state_.minimum + Scale(*dragged_offset_, state_.maximum - state_.minimum, Travel());
    // Several pixels can stand for one position, so the report waits for a new value while the
    // thumb is redrawn at each step.
    if (std::exchange(position, now) != now) Report(SB_THUMBTRACK, position);
    Redraw();
  }
  Report(SB_THUMBPOSITION, position);
}

void ScrollBar::TrackButton(ScrollCode part) {
  MouseTracker mouse(window_.handle);
  mouse.TickEvery(kFirstRepeat);
  pressed_ = part;
  Report(part);
  for (Redraw(); mouse.Next(); Redraw()) {
    // Leaving the part pauses the repeats and coming back resumes them. Paging also stops once the
    // thumb has arrived under the mouse, as PartAt then names the thumb.
    pressed_ = PartAt(mouse.point()) == part ? std::optional(part) : std::nullopt;
    if (!mouse.ticked()) continue;
    mouse.TickEvery(kNextRepeat);
    if (pressed_) Report(part);
  }
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  Change(window, bar, redraw, [&](ScrollState& state) {
    state.minimum = minimum;
    // A maximum below the minimum collapses the range to one value.
    state.maximum = std::max(minimum, maximum);
  });
  // A window's own bar disappears when there is nothing to scroll; a control stays visible.
  if (bar != SB_CTL) ShowScrollBar(window, bar, maximum > minimum);
}

void GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  *minimum = *maximum = 0;
  // For a stale window or an unknown bar the callback does not run, and both results stay 0.
  Change(window, bar, false, [&](const ScrollState& state) {
    *minimum = state.minimum;
    *maximum = state.maximum;
  });
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  return Change(window, bar, redraw, [&](ScrollState& state) { state.position = position; });
}

int GetScrollPos(HWND window, int bar) {
  // An empty change makes this a read.
  return Change(window, bar, false, [](const ScrollState&) {});
}

void ShowScrollBar(HWND window, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
    return;
  }
  const uint32_t old = WindowStyle(window);
  // SB_BOTH differs from both constants and so selects both bits.
  SetStyleBits(window, (bar != SB_VERT ? WS_HSCROLL : 0) | (bar != SB_HORZ ? WS_VSCROLL : 0), show);
  // The frame is laid out again only if a bar really appeared or went.
  if (WindowStyle(window) != old) UpdateFrame(window);
}

BOOL EnableScrollBar(HWND window, int bar, uint16_t flags) {
  if (bar == SB_BOTH)
    return EnableScrollBar(window, SB_HORZ, flags) && EnableScrollBar(window, SB_VERT, flags);
  Change(window, bar, true, [&](ScrollState& state) { state.enabled = flags != ESB_DISABLE_BOTH; });
  return IsWindow(window);
}
