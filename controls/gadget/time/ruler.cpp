/*
 * Converts between times and vertical positions on a scale of hours, and draws the scale with its
 * labels and clock faces. PositionOf and TimeAt share the row heights in Rows, and must change
 * together or a point would no longer give the time drawn there.
 */
#include "controls/gadget/time/ruler.h"

#include "common/drawing.h"
#include "controls/blit.h"
#include "controls/gadget/core/gadget.h"
#include "foundation/datetime_text.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

constexpr int kFaceSize = 17;
constexpr int kHourTick = 5;
constexpr int kHalfHourTick = 2;
constexpr uint16_t kCentered = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

/// The twelve places of a dial whose radius is 10.
constexpr POINT kDial[] = {{0, -10}, {5, -8}, {8, -5}, {10, 0},  {8, 5},   {5, 8},
                           {0, 10},  {-5, 8}, {-8, 5}, {-10, 0}, {-8, -5}, {-5, -8}};
// A hand reaches its place on the dial, times the size of the face, divided by this.
constexpr int kHourHand = 30;
constexpr int kMinuteHand = 22;

/// The heights of the hours.
struct Rows {
  // A height of 100 for 8 hours gives rows of 12 with 4 pixels over, so the first 4 rows have 13.
  // The number of hours must not be 0.
  explicit Rows(const Ruler& ruler)
      : height(std::max(ruler.scale.Height(), 0) / ruler.hours),
        taller(std::max(ruler.scale.Height(), 0) % ruler.hours) {}

  int HeightOf(int hour) const { return height + (hour >= 0 && hour < taller); }

  int height;
  int taller;  ///< How many have one pixel more.
};

// On a face of 17 pixels, a hand at place 3 reaches 5 pixels to the right as hour hand and 7 as
// minute hand.
void DrawHand(HDC dc, const RECT& face, int place, int divisor) {
  const POINT center = face.Origin() + POINT{kFaceSize / 2, kFaceSize / 2};
  const POINT tip = kDial[place % std::size(kDial)];
  MoveTo(dc, center.x, center.y);
  LineTo(dc, center.x + tip.x * kFaceSize / divisor, center.y + tip.y * kFaceSize / divisor);
}

}  // namespace

int Ruler::PositionOf(Minute time) const {
  const Rows rows(*this);
  const int hour = (time - top) / kMinutesPerHour;
  const int minute = (time - top) % kMinutesPerHour;
  // With those rows, a top of 8:00 at y 0 puts 13:30 at 5 * 12 + 4 + 6 = 70. The sum is 64 bits
  // wide so that distant times do not overflow before the clamp.
  const int64_t y = scale.top + int64_t{hour} * rows.height + std::clamp(hour, 0, rows.taller) +
                    minute * rows.HeightOf(hour) / kMinutesPerHour;
  return static_cast<int>(std::clamp<int64_t>(y, INT16_MIN, INT16_MAX));
}

Minute Ruler::TimeAt(int y) const {
  const Rows rows(*this);
  const int offset = y - scale.top;
  const int hour = offset / std::max(rows.height, 1);
  // The hour is a guess from the plain height and can be one too late, which makes this negative
  // and corrects it. In the same example y 60 guesses hour 5 with -4 pixels, so 20 minutes before
  // 13:00, or 12:40.
  const int within = offset - hour * rows.height - std::clamp(hour, 0, rows.taller);
  // The limit of 1 avoids a division by zero when the scale is too low for its hours.
  return top + hour * kMinutesPerHour + within * kMinutesPerHour / std::max(rows.HeightOf(hour), 1);
}

RECT Ruler::LabelAt(int y, SIZE size) const {
  return RECT::At({scale.left + scale.Width() / 2 - size.cx / 2, y - size.cy / 2}, size);
}

RECT Ruler::FaceAbove(const RECT& label) const {
  // The face below starts at the label's bottom. Going up by both heights makes this one end at
  // the label's top.
  return FaceBelow(label).Moved({0, -label.Height() - kFaceSize});
}

RECT Ruler::FaceBelow(const RECT& label) const {
  return LabelAt(label.bottom + kFaceSize / 2, {kFaceSize, kFaceSize});
}

void Ruler::DrawScale(HDC dc, int text_height) const {
  if (scale.Empty()) return;
  const auto draw_ticks = [&](int y, SIZE size) {
    FillSolid(dc, RECT::At({scale.left, y}, size), kBlack);
    FillSolid(dc, RECT::At({scale.right - size.cx, y}, size), kBlack);
  };
  draw_ticks(scale.top, {1, scale.Height() + 1});

  const Rows rows(*this);
  const int uneven = rows.taller != 0;
  // One more than the hours, for the tick that closes the scale.
  for (int hour = 0; hour <= hours; ++hour) {
    // Counting starts at a full hour. With a top of 8:30 that is 8:00, which lies above the scale
    // and is skipped.
    const Minute time = Floor(top, kMinutesPerHour) + hour * kMinutesPerHour;
    const int y = PositionOf(time);
    if (y < scale.top || y > scale.bottom) continue;
    DrawText(dc, TimeText(time), LabelAt(y - 1 + uneven, {scale.Width(), text_height}), kCentered);
    draw_ticks(y, {kHourTick, 1});
    if (hour < hours) draw_ticks(y + rows.height / 2 + uneven, {kHalfHourTick, 1});
  }
}

void Ruler::DrawLabel(HDC dc, const RECT& label, const std::string& text) const {
  if (label.bottom < scale.top || label.top > scale.bottom) return;
  FillSolid(dc, label, kLightGray);
  DRAW3DFRAME(dc, &label, kWhite, kBlack, kFrameAll);
  DrawText(dc, text, label, kCentered);
}

bool Ruler::DrawFace(HDC dc, const RECT& face, Minute time) const {
  // A face that does not fit whole is left out, and that is no error.
  if (face.top < area.top || face.bottom > area.bottom) return true;
  const HBITMAP picture = SharedBitmap(ids::kClockFaceBitmap);
  if (!GADUTILMASKBLTWITHFLICKER(dc, &face, picture, nullptr, ids::kClockKey)) return false;
  const int minute = TimeOfDay(time) % kMinutesPerHour;
  // Past the half hour the hand points to the next hour: 10:45 gives place 11, and 23:45 gives 24,
  // which DrawHand wraps to 0.
  DrawHand(dc, face, TimeOfDay(time) / kMinutesPerHour + (minute > kMinutesPerHour / 2), kHourHand);
  // Minutes round down to twelfths, so 59 gives place 11.
  DrawHand(dc, face, minute * std::ssize(kDial) / kMinutesPerHour, kMinuteHand);
  return true;
}

bool HitsFace(const RECT& face, POINT point) {
  if (!face.Contains(point)) return false;
  const MemoryDC picture(nullptr, SharedBitmap(ids::kClockFaceBitmap));
  // Pixels in the key colour are the transparent corners around the face and do not count as a
  // hit.
  return GetPixel(picture.get(), point.x - face.left, point.y - face.top) != ids::kClockKey;
}

std::string TimeText(Minute time) {
  // The date is dropped first, since the text shows the time alone.
  return DateTimeText(ToDateTime(TimeOfDay(time)), nullptr, kTimeWithMinutes);
}

}  // namespace brevon::gadget
