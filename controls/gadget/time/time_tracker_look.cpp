// Where the parts of a TimeTracker lie, and how they are drawn.

#include <ranges>

#include "common/drawing.h"
#include "controls/blit.h"
#include "controls/gadget/time/time_tracker.h"
#include "foundation/format.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

// Works out where the parts lie and paints them. OnMeasure has to run first, because the ruler,
// the marks and the ideal width build on the two widths it stores. ruler() ties times to pixels,
// marks() places the labels through it, and the strip, the bar and the repaint band follow from
// these. OnDraw paints the strip, the marks and the buttons in that order and gives false when the
// marks or the buttons fail.
constexpr int kTimePadding = 6;
constexpr int kDurationPadding = 4;
constexpr SIZE kIdealMargins{33, 60};
constexpr int kLabelsInset = 21;
constexpr int kAreaTop = 4;
constexpr int kButtonInset = 2;
constexpr int kBarWidth = 5;
constexpr int kColumnWidth = 8;
constexpr int kBoxWidth = 6;

void DrawRaisedBox(HDC dc, const RECT& box, COLORREF color) {
  // DrawStrip clips its boxes to the scale, which can leave nothing to paint.
  if (box.Empty()) return;
  FillSolid(dc, box, color);
  DRAW3DFRAME(dc, &box, kWhite, UICALCHALFINTENSITY(color), kFrameAll);
}

}  // namespace

void TimeTracker::OnMeasure(HDC dc, int time_width) {
  // Setting the lowest bit makes the width odd, so it has a middle pixel: a text of 40 gives 46,
  // stored as 47.
  time_width_ = (time_width + kTimePadding) | 1;
  // The text of a whole day sets the width, so duration_format_ has to be in place before this
  // runs.
  duration_width_ = (GetTextExtent(dc, DurationText(kMinutesPerDay)).cx + kDurationPadding) | 1;
}

int TimeTracker::IdealWidth() const {
  // Only the columns beyond column 0 are added; column 0 has to fit in the fixed margin.
  return std::max(time_width_, duration_width_) + busy_.highest_column() * kColumnWidth +
         kIdealMargins.cx;
}

int TimeTracker::IdealHeight() const { return (hours_ + 2) * label_height_ + kIdealMargins.cy; }

Ruler TimeTracker::ruler() const {
  const RECT client = Client();
  const int width = std::max(time_width_, duration_width_) + kLabelMargin;
  const int strip = (busy_.highest_column() + 1) * kColumnWidth;
  // Centres the ruler in the space right of the strip. With a client width of 200, a ruler of 80
  // and a strip of 16, left is 16 + 104 / 2 = 68. The lower bound of 0 keeps the ruler clear of
  // the strip in a narrow window.
  const int left = strip + std::max(client.right - width - strip, 0) / 2;
  const int inset = kLabelsInset + label_height_ / 2;
  return {.scale = {left, inset, left + width, client.bottom - inset},
          .area = {left, kAreaTop, left + width, client.bottom - 1},
          .top = top_,
          .hours = hours_};
}

TimeTracker::Marks TimeTracker::marks() const {
  const Ruler now = ruler();
  const int top = now.PositionOf(range_.start);
  const int bottom = now.PositionOf(range_.end);
  const RECT start = now.LabelAt(top, {time_width_, label_height_});
  const RECT end = now.LabelAt(bottom, {time_width_, label_height_});
  return {.start_face = now.FaceAbove(start),
          .start = start,
          .duration = now.LabelAt(top + (bottom - top) / 2, {duration_width_, label_height_}),
          .end = end,
          .end_face = now.FaceBelow(end)};
}

/// All that shows the range: the marks, and the indicator in the strip.
RECT TimeTracker::MarkedBand() const {
  const Marks at = marks();
  // Runs across the full width because the range's indicator lies in the strip, left of the ruler.
  return {0, at.start_face.top, Client().right, at.end_face.bottom};
}

RECT TimeTracker::Button(Grip button) const {
  const RECT client = Client();
  const int top =
      button == kUpButton ? kButtonInset : client.bottom - kButtonInset - kButtonSize.cy;
  return RECT::At({client.right - 1 - kButtonSize.cx, top}, kButtonSize);
}

std::string TimeTracker::DurationText(int minutes) const {
  // 90 minutes are passed to the format as 1 and 30.
  return FormatPositional(duration_format_,
                          PackArgs(minutes / kMinutesPerHour, minutes % kMinutesPerHour));
}

COLORREF TimeTracker::ConflictColor() const {
  return busy_.Overlap(range_) ? kRangeConflicts : kRangeIsFree;
}

bool TimeTracker::IsAtDayLimit(Direction direction, Minute time) const {
  // Going up, only midnight itself is the limit; going down, it begins one granule before
  // midnight, at 23:45 for a granularity of 15.
  return HasStyle(TTS_DAYBOUND) &&
         (direction == kUp ? TimeOfDay(time) == 0
                           : TimeOfDay(time) >= kMinutesPerDay - granularity_);
}

bool TimeTracker::OnDraw(HDC dc) const {
  DrawStrip(dc);
  return DrawMarks(dc) && DrawButtons(dc);
}

/// Column 0 lies next to the ruler.
void TimeTracker::DrawStrip(HDC dc) const {
  const Ruler now = ruler();
  const int top = now.scale.top + 1;
  const int bottom = now.scale.bottom;
  const int highest = busy_.highest_column();
  for (int x = 0; x <= highest * kColumnWidth; x += kColumnWidth) {
    FillSolid(dc, {x, top - 1, x + kColumnWidth, bottom + 1}, kLightGray);
    FillSolid(dc, {x, top - 1, x + kColumnWidth - 1, bottom + 1}, kBlack);
    FillSolid(dc, {x, top, x + kBoxWidth, bottom}, kGray);
  }

  const auto draw_box = [&](Span span, int column, COLORREF color) {
    // Columns count from the right: with a highest column of 2, column 0 starts at x = 16 and
    // column 2 at x = 0.
    const int x = (highest - column) * kColumnWidth;
    DrawRaisedBox(dc,
                  {x, std::max(top, now.PositionOf(span.start)), x + kBoxWidth,
                   std::min(bottom, now.PositionOf(span.end) + 1)},
                  color);
  };
  // Painted from last to first, so an earlier period covers a later one where their boxes meet.
  for (const auto& period : std::views::reverse(busy_.periods())) {
    // A column above the highest would give a negative x.
    if (period.column <= highest && period.span.Overlaps({top_, ViewBottom()}))
      draw_box(period.span, period.column, kBusyColor);
  }
  // Painted last, so the range stays visible over a busy box in column 0.
  draw_box(range_, 0, ConflictColor());
}

bool TimeTracker::DrawMarks(HDC dc) const {
  const Ruler now = ruler();
  const Marks at = marks();
  const int left = now.scale.left + (now.scale.Width() - kBarWidth) / 2;
  // Fills the gap between the start and end labels; it is empty when they touch or overlap.
  const RECT bar{left, std::max(now.scale.top, at.start.bottom), left + kBarWidth,
                 std::min(now.scale.bottom, at.end.top)};
  // Ties the brush pattern to the bar's corner, so the pattern moves along with the bar.
  SetBrushOrg(dc, bar.left, bar.top);
  if (!bar.Empty()) FillRect(dc, &bar, bar_brush_.get());

  // The start is drawn last and stays on top where a short range makes the labels overlap.
  now.DrawLabel(dc, at.end, TimeText(range_.end));
  now.DrawLabel(dc, at.duration, DurationText(range_.length()));
  now.DrawLabel(dc, at.start, TimeText(range_.start));
  return now.DrawFace(dc, at.start_face, range_.start) && now.DrawFace(dc, at.end_face, range_.end);
}

bool TimeTracker::DrawButtons(HDC dc) const {
  const auto draw = [&](Grip button, uint16_t picture_id) {
    const RECT rect = Button(button);
    // A held button adds 1 to the id, so the held picture has to follow its normal one directly.
    const HBITMAP picture = SharedBitmap(picture_id + Holds(button));
    return GADUTILMASKBLTNOFLICKER(dc, &rect, picture, nullptr, ids::kScrollButtonKey);
  };
  // A range out of view takes precedence over the day limit.
  const uint16_t up = range_.end < top_         ? ids::kScrollUpToRangeBitmap
                      : IsAtDayLimit(kUp, top_) ? ids::kScrollUpAtLimitBitmap
                                                : ids::kScrollUpBitmap;
  const uint16_t down = range_.start > ViewBottom()         ? ids::kScrollDownToRangeBitmap
                        : IsAtDayLimit(kDown, ViewBottom()) ? ids::kScrollDownAtLimitBitmap
                                                            : ids::kScrollDownBitmap;
  return draw(kUpButton, up) && draw(kDownButton, down);
}

}  // namespace brevon::gadget
