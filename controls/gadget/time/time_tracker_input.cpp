// How a TimeTracker answers the keys and the mouse.

#include "controls/gadget/time/time_tracker.h"
#include "platform/cursor.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {

// Turns presses, drags and arrow keys into changes of the range or the view. A press is resolved
// to a grip by MarkAt, and OnDrag then moves the ends that this grip holds. When a held end leaves
// the view, Scroll takes over and pins it to the edge. Arrow keys choose their end by Shift or
// Ctrl and scroll through ScrollView themselves.
TimeTracker::Grip TimeTracker::MarkAt(POINT point) const {
  if (!ruler().area.Contains(point)) return kNothing;
  const Marks at = marks();
  // Tested first, so the whole range wins where a short range makes the labels overlap.
  if (at.duration.Contains(point)) return kWhole;
  if (HitsFace(at.start_face, point) || at.start.Contains(point)) return kStart;
  if (HitsFace(at.end_face, point) || at.end.Contains(point)) return kEnd;
  return kNothing;
}

void TimeTracker::ChooseCursor(POINT point) const {
  const Grip grip = MarkAt(point);
  // A whole range meets the lower limit with its end and the upper limit with its start; a single
  // end is judged by its own time.
  const bool whole = grip == kWhole;
  if (grip == kNothing)
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  else if (IsAtDayLimit(kDown, grip == kStart ? range_.start : range_.end))
    SetCursor(SharedCursor(whole ? ids::kMoveRangeUpCursor : ids::kMoveTimeUpCursor));
  else if (IsAtDayLimit(kUp, grip == kEnd ? range_.end : range_.start))
    SetCursor(SharedCursor(whole ? ids::kMoveRangeDownCursor : ids::kMoveTimeDownCursor));
  else
    SetCursor(SharedCursor(whole ? ids::kMoveRangeCursor : ids::kMoveTimeCursor));
}

void TimeTracker::ScrollView(Direction direction, int minutes) {
  // Taken before top_ moves, so the limits are those of the day being left.
  const Span day = Span::From(Midnight(top_), kMinutesPerDay);
  top_ += direction * minutes;
  if (!HasStyle(TTS_DAYBOUND)) return;
  if (direction == kDown && ViewBottom() >= day.end) top_ = Snap(day.end - 1 - ViewLength());
  // Comes last, so a view longer than the day still begins at midnight.
  top_ = std::max(top_, day.start);
}

/// Scrolls, and keeps what is held of the range at the edge of the view.
void TimeTracker::Scroll(Grip grip, Direction direction, int minutes) {
  ScrollView(direction, minutes);
  // Measured before the ends are overwritten, so a range held as a whole keeps its length at the
  // edge.
  const int length = range_.length();
  if (grip == kStart) range_.start = top_;
  if (grip == kEnd) range_.end = ViewBottom();
  if (grip == kWhole) range_ = Span::From(direction == kUp ? top_ : ViewBottom() - length, length);
  Normalize(grip);
  Repaint();
}

void TimeTracker::OnArrowKey(Direction direction) {
  const Grip grip = IsKeyDown(VK_SHIFT) ? kStart : IsKeyDown(VK_CONTROL) ? kEnd : kWhole;
  // A whole range is led by the end that faces the direction of travel.
  const bool start_leads = grip == kWhole ? direction == kUp : grip == kStart;
  Minute& leading = start_leads ? range_.start : range_.end;
  Minute& trailing = start_leads ? range_.end : range_.start;
  const int step = direction * granularity_;
  const auto beyond_view = [&](Minute time) { return direction * (time - ViewEdge(direction)); };

  leading += step;
  const int excess = beyond_view(leading);
  if (excess > 0) {
    ScrollView(direction, HasStyle(TTS_DAYBOUND) ? granularity_ : excess);
    // The edge is read again here because ScrollView has moved top_.
    leading = ViewEdge(direction);
  }
  // After a scroll the trailing end follows only while it stays short of the edge where the
  // leading end was just put.
  if (grip == kWhole && (excess <= 0 || beyond_view(trailing + step) < 0)) trailing += step;
  Normalize(grip);
  Repaint();
  UpdateText();
}

void TimeTracker::OnPress(POINT point) {
  Hold(MarkAt(point), point);
  // Adding half an hour before rounding down gives the nearest hour: 9:20 becomes 9:00 and 9:40
  // becomes 10:00.
  if (Holds(kNothing) && ruler().scale.Contains(point))
    MoveRange(Floor(Snap(ruler().TimeAt(point.y)) + kMinutesPerHour / 2, kMinutesPerHour));
}

void TimeTracker::OnDrag(Grip grip, int minutes) {
  const Span before = range_;
  const auto stays_in_day = [&](Minute time) { return Midnight(time + minutes) == Midnight(time); };
  if (grip == kWhole && HasStyle(TTS_DAYBOUND) &&
      !(stays_in_day(before.start) && stays_in_day(before.end)))
    return;

  // Taken before the range moves, so the repaint covers both the old and the new place of the
  // marks.
  const RECT old_band = MarkedBand();
  if (grip != kEnd) range_.start = Snap(before.start + minutes);
  if (grip != kStart) range_.end = Snap(before.end + minutes);
  const bool above = grip != kEnd && Leaves(kUp, before.start, range_.start);
  const bool below = grip != kStart && Leaves(kDown, before.end, range_.end);
  if (above || below) {
    Scroll(grip, above ? kUp : kDown, Grain());
    KeepScrolling(above ? kUp : kDown);
    Notify(TTN_SCROLLED);
  } else {
    Normalize(grip);
    StopScrolling();
    Repaint(old_band.Union(MarkedBand()));
  }
  // Without this style the text waits for OnRelease.
  if (HasStyle(TTS_LIVETEXT)) UpdateText();
  if (HasStyle(TTS_NOTIFYDRAG)) Notify(TTN_RANGECHANGING);
}

void TimeTracker::OnTick() { Notify(TTN_SCROLLED); }

void TimeTracker::OnRelease(Grip grip, bool was_scrolling) {
  if (was_scrolling) Notify(TTN_SCROLLED);
  if (grip == kUpButton || grip == kDownButton)
    Notify(TTN_VIEWCHANGED);
  else if (grip != kNothing)
    UpdateText();
}

}  // namespace brevon::gadget
