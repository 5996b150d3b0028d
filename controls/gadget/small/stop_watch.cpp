/*
 * Counts elapsed time and shows it both as hands on a dial and as digits. The count is kept as a
 * date and time that starts from a fixed zero, so whole days carry into the date. A one-second
 * timer prompts each update, but the amount added comes from the tick count. Starting and stopping
 * briefly show a pressed picture, and a click sends the same start or stop message that other code
 * can send.
 */
#include "controls/stop_watch.h"

#include <cmath>
#include <numbers>

#include "controls/blit.h"
#include "controls/gadget/core/gadget.h"
#include "foundation/datetime_text.h"
#include "foundation/timer.h"
#include "platform/clock.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

constexpr OSDATETIME kZero{1994, 1, 1};
constexpr uint16_t kTimer = 1;
constexpr uint32_t kSecond = 1000;
constexpr uint32_t kPressedTime = 150;

// What a hand's direction, in thousandths, is divided by: the greater, the shorter the hand.
constexpr int kSecondHand = 2600;
constexpr int kMinuteHand = 3400;
constexpr int kHourHand = 4200;

constexpr int kMarks = 60;
constexpr int kMarksPerHour = kMarks / 12;
/// What of the face the hands stay clear of, across and down.
constexpr SIZE kRim{5, 8};

/// Towards one of the marks, clockwise from the top, in thousandths rounded down.
POINT Direction(int mark) {
  constexpr double kNudge = 1e-6;  // So that an exact 500 is not taken for 499.99...
  constexpr double kThousandths = 1000;
  const double angle = mark * std::numbers::pi / (kMarks / 2.0);
  return {static_cast<int>(std::floor(kThousandths * std::sin(angle) + kNudge)),
          static_cast<int>(std::floor(-kThousandths * std::cos(angle) + kNudge))};
}

class StopWatch : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        // A missing bitmap makes creation fail here, so painting can count on both having been
        // found.
        return SharedBitmap(ids::kStopwatchBitmap) && SharedBitmap(ids::kStopwatchPressedBitmap)
                   ? 0
                   : -1;
      case WM_DESTROY:
        StopTimer();
        return 0;
      case WM_PAINT:
        Paint(Painting(window_).dc(), ids::kStopwatchBitmap);
        return 0;
      case WM_SETFONT:
        if (wparam && !IsGDIObject(HFONT(wparam))) return Fail(RV_GDIError);
        font_ = HFONT(wparam);
        Invalidate(true);
        return 0;
      case WM_GETFONT:
        return font_.value;
      case WM_TIMER:
        // A timer message may still be in the queue when the watch is stopped; it must not move
        // the count.
        if (running_) Advance();
        return 0;
      case WM_LBUTTONDOWN:
        return SendMessage(window_, running_ ? SWM_STOP : SWM_START);
      case SWM_START:
        Start();
        return 0;
      case SWM_STOP:
        StopTimer();
        ShowPressed();
        return 0;
      case SWM_GETTIME:
        GetTime(*FromParam<STOPWATCHTIME>(lparam));
        return 0;
      case SWM_SETTIME:
        SetTime(*FromParam<STOPWATCHTIME>(lparam));
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  // On a running watch this just sets the count back to zero and keeps the timer. The pressed
  // picture comes first, so its delay is not counted. If no timer can be had, running_ stays
  // false.
  void Start() {
    counter_ = kZero;
    ShowPressed();
    if (running_) return;
    running_ = OSSETTIMER(window_, kTimer, kSecond, nullptr);
    // Rounded down to a whole second, so a timer that comes slightly early still counts: started
    // at 5700, this holds 5000, and a tick at 6690 adds 1.
    counted_until_ = GetTickCount() / kSecond * kSecond;
  }

  void StopTimer() {
    // Clearing the flag in the same step makes a second call do nothing, as when a stopped watch
    // is destroyed.
    if (std::exchange(running_, false)) OSKILLTIMER(window_, kTimer);
  }

  // Draws straight to the window, because a WM_PAINT would not be handled during the sleep. The
  // thread is blocked for that time; the invalidation afterwards brings the normal picture back.
  void ShowPressed() const {
    Paint(WindowDC(window_).get(), ids::kStopwatchPressedBitmap);
    Sleep(kPressedTime);
    Invalidate();
  }

  /// By the clock, however late the timer is, and across the wrap of the tick count.
  void Advance() {
    const uint32_t seconds = (GetTickCount() - counted_until_) / kSecond;
    counted_until_ += seconds * kSecond;
    const uint32_t minutes = seconds / kSecondsPerMinute;
    // A long gap is split into days, minutes and seconds: 90061 seconds are 1 day, 61 minutes and
    // 1 second.
    OSADJUSTDATETIME(&counter_, 0, 0, minutes / kMinutesPerDay, 0, minutes % kMinutesPerDay,
                     seconds % kSecondsPerMinute, 0);
    Invalidate();
    Notify(SWN_TICK);
  }

  // Fills a local first, so the caller's structure is untouched if the difference cannot be taken.
  // Days are folded into the hours: 1 day and 1 hour is reported as 25 hours.
  void GetTime(STOPWATCHTIME& time) const {
    int16_t days;
    STOPWATCHTIME elapsed;
    if (!OSDIFFDATETIME(&kZero, &counter_, &days, &elapsed.hours, &elapsed.minutes,
                        &elapsed.seconds))
      return;
    elapsed.hours += days * kHoursPerDay;
    time = elapsed;
  }

  void SetTime(const STOPWATCHTIME& time) {
    counter_ = kZero;
    OSADJUSTDATETIME(&counter_, 0, 0, 0, time.hours, time.minutes, time.seconds, 0);
    Invalidate();
  }

  // Everything is composed off screen and copied in one go, which avoids flicker and lets
  // ShowPressed use it with a plain window DC.
  void Paint(HDC target, uint16_t bitmap_id) const {
    const RECT client = Client();
    const MemoryDC face(target, SharedBitmap(bitmap_id));
    const MemoryDC whole(nullptr, client.Size());
    const HDC dc = whole.get();
    FillRect(dc, &client, ControlBrush(window_, target, CTLCOLOR_STATIC));
    SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);

    const std::string text = DateTimeText(counter_, "hh:mm:ss", kTimeWithSeconds);
    const SIZE label = GetTextExtent(dc, text);
    const SIZE dial = face.size();
    const SIZE picture{std::max(label.cx, dial.cx), dial.cy + dial.cy / 3 + label.cy};
    const POINT corner{(client.right - picture.cx) / 2, (client.bottom - picture.cy) / 2};
    GADUTILMASKBLT(dc, corner.x + (picture.cx - dial.cx) / 2, corner.y, dial.cx, dial.cy,
                   face.get(), 0, 0, ids::kPictureKey);

    // The dial leaves room for the crown above it.
    const POINT centre = corner + POINT{(picture.cx - 1) / 2, (dial.cy + 3) / 2};
    for (const auto& [mark, divisor] : {std::pair<int, int>(counter_.second, kSecondHand),
                                        {counter_.minute, kMinuteHand},
                                        {counter_.hour % 12 * kMarksPerHour, kHourHand}}) {
      MoveTo(dc, centre.x, centre.y);
      // With a dial 65 wide, a second hand at mark 15 reaches 1000 * 60 / 2600 = 23 pixels to the
      // right; the minute hand would reach 17 and the hour hand 14.
      LineTo(dc, centre.x + Direction(mark).x * (dial.cx - kRim.cx) / divisor,
             centre.y + Direction(mark).y * (dial.cy - kRim.cy) / divisor);
    }
    TextOut(dc, corner.x, corner.y + picture.cy - label.cy, text);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  }

  OSDATETIME counter_ = kZero;
  uint32_t counted_until_ = 0;
  HFONT font_;
  bool running_ = false;
};

const GadgetClass kClass({.name = kStopWatchClass,
                          .style = kAligned,
                          .procedure = ObjectWindowProc<StopWatch>,
                          .background = kLightGray});

}  // namespace
}  // namespace brevon::gadget
