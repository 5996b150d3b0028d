/*
 * Answers the TimeTracker's messages, keeps its range of time in order, and searches for a free
 * place for that range. `SetEdge`, `SetDuration` and `MoveRange` round to the granularity,
 * invalidate the window and finish with `UpdateText`, which notifies the parent. `FindFreeTime`
 * lets `NextFreeStart` move the real range as it searches, so the user and the parent can see it
 * travel; the starting point is kept to go back to. Messages without an answer here go on to
 * `HandleStandard`.
 */
#include "controls/gadget/time/time_tracker.h"

#include "foundation/wait.h"
#include "services/ids/controls.h"
#include "services/ids/pictures.h"
#include "services/resources.h"

namespace brevon::gadget {
namespace {

constexpr int kHoursBeforeNow = 4;
constexpr Minute kNoLimit = INT32_MAX;

// The answers to TT_FINDFREETIME.
constexpr LRESULT kWithinLimit = 0;
constexpr LRESULT kLimitReached = 1;

const GadgetClass kClass({.name = kTimeTrackerClass,
                          .style = kAligned,
                          .procedure = GADTTWNDPROC,
                          .cursor = 0,
                          .background = kRulerBackground});

}  // namespace

LRESULT TimeTracker::Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case TT_SETVIEWTOP:
      return WithTime(lparam, [&](Minute time) {
        top_ = time;
        Invalidate();
        Notify(TTN_VIEWCHANGED);
      });
    case TT_GETVIEWTOP:
      return CopyTime(lparam, top_);
    case TT_SETHOURS:
      if (SetHours(wparam) == kRefused) return kRefused;
      Notify(TTN_VIEWCHANGED);
      return kDone;
    case TT_GETHOURS:
      return hours_;
    case TT_SETBACKGROUND:
      return SetBackground(lparam);
    case TT_GETBACKGROUND:
      return background_;
    case TT_SETSTART:
      return WithTime(lparam, [&](Minute time) { SetEdge(kStart, time); });
    case TT_GETSTART:
      return CopyTime(lparam, range_.start);
    case TT_SETEND:
      return WithTime(lparam, [&](Minute time) { SetEdge(kEnd, time); });
    case TT_GETEND:
      return CopyTime(lparam, range_.end);
    case TT_SETDURATION:
      SetDuration(DurationIn(lparam));
      return kDone;
    case TT_GETDURATION:
      // Minutes go in the low word and hours in the high one: 90 minutes give 30 and 1.
      return MAKELONG(range_.length() % kMinutesPerHour, range_.length() / kMinutesPerHour);
    case TT_MOVERANGE:
      return WithTime(lparam, [&](Minute time) { MoveRange(time); });
    case TT_SETGRANULARITY:
      return SetGranularity(granularity_, wparam);
    case TT_GETGRANULARITY:
      return granularity_;
    case TT_SETSHIFTGRANULARITY:
      return SetGranularity(shift_granularity_, wparam);
    case TT_GETSHIFTGRANULARITY:
      return shift_granularity_;
    case TT_ADDBUSY:
    case TT_REMOVEBUSY:
    case TT_SETBUSY:
    case TT_CLEARBUSY:
      return HandleBusy(message, wparam, lparam);
    case TT_GETIDEALSIZE:
      return MAKELONG(IdealWidth(), IdealHeight());
    case TT_GETPOSITION:
      return TimeIn(lparam) ? ruler().PositionOf(*TimeIn(lparam)) : kRefused;
    case TT_GETCONFLICTCOLOR:
      return ConflictColor();
    case TT_FINDFREETIME:
      return lparam ? FindFreeTime(*FromParam<FREETIMEREQUEST>(lparam)) : kRefused;

    case WM_SETFONT:
      if (!wparam) Notify(TTN_ERROR);
      break;
    case WM_SHOWWINDOW:
      // A hidden control keeps no surfaces; a shown one gets new ones.
      DropSurfaces();
      break;
    case WM_KILLFOCUS:
      // The hold ends before `HandleStandard` reports the lost focus, so the parent gets the
      // notifications in that order.
      LetGo();
      break;
    case WM_LBUTTONDOWN:
      if (!HasStyle(TTS_NOFOCUS)) SetFocus(window_);
      // Taking the focus notifies the parent, which may destroy the window in answer. The press
      // must then go no further.
      if (!IsWindow(window_)) return 0;
      break;
    case WM_MOUSEMOVE:
      if (!IsHeld()) ChooseCursor(MAKEPOINT(lparam));
      break;
  }
  return HandleStandard(message, wparam, lparam);
}

LRESULT TimeTracker::HandleBusy(uint16_t message, WPARAM wparam, LPARAM lparam) {
  // The second argument is the number of periods to read: `wparam` for TT_SETBUSY, one for
  // TT_ADDBUSY, and none otherwise. TT_CLEARBUSY thus ends up replacing the list with an empty
  // one.
  const auto given = PeriodsIn(lparam, message == TT_SETBUSY ? wparam : message == TT_ADDBUSY);
  if (!given) return kRefused;
  if (message == TT_ADDBUSY)
    busy_.Add(given->front(), wparam);
  else if (message == TT_REMOVEBUSY)
    busy_.Remove(wparam);
  else
    busy_.Replace(*given);
  FitWidth();
  Invalidate();
  return kDone;
}

bool TimeTracker::OnCreate() {
  const Minute now = Floor(ToMinute(Now()), granularity_);
  top_ = Floor(now, kMinutesPerHour) - kHoursBeforeNow * kMinutesPerHour;
  // The shown time is now in either style. At 10:37, with 5 minutes to a step, the range is 10:35
  // to 11:35, or 9:35 to 10:35 with TTS_ENDTEXT; the view starts at 6:00.
  range_ = Span::From(HasStyle(TTS_ENDTEXT) ? now - kMinutesPerHour : now, kMinutesPerHour);
  bar_brush_.reset(CreatePatternBrush(SharedBitmap(ids::kRangeBarPattern)));
  if (!bar_brush_) return Fail(RV_GDIError);
  return LoadSystemString(ids::kRangeDuration, duration_format_);
}

Minute TimeTracker::ShownTime() const { return HasStyle(TTS_ENDTEXT) ? range_.end : range_.start; }

// The time is meant for the shown edge, so the start moves by the same distance. With TTS_ENDTEXT
// and 9:00 to 10:00, a text of 11:00 moves the start to 10:00.
void TimeTracker::OnText(Minute time) { MoveRange(range_.start + time - ShownTime()); }

/// The edge that was moved stops at the other one, and pulls it along beyond a day.
void TimeTracker::Normalize(Grip moved) {
  auto& [start, end] = range_;
  // With a start of Monday 9:00, an end moved to Tuesday 12:00 brings the start to Monday 12:00,
  // and an end moved to Monday 8:00 stops at 9:00.
  if (moved == kEnd) {
    end = std::max(end, start);
    start = std::max(start, end - kMinutesPerDay);
  } else {
    start = std::min(start, end);
    end = std::min(end, start + kMinutesPerDay);
  }
}

void TimeTracker::SetEdge(Grip edge, Minute time) {
  const Minute floored = Floor(time, granularity_);
  // An edge set from outside may pass the other one and takes it along: with 9:00 to 10:00, a
  // start of 11:00 leaves an empty range at 11:00.
  range_ = edge == kStart ? Span{floored, std::max(range_.end, time)}
                          : Span{std::min(range_.start, time), floored};
  Normalize(edge);
  // A start above the view becomes its top. Otherwise the view moves down just enough to show the
  // end: with 8 hours from 8:00 and an end at 18:00, the top becomes 10:00.
  if (HasStyle(TTS_KEEPINVIEW))
    top_ = top_ > range_.start ? range_.start : std::max(top_, range_.end - ViewLength());
  Invalidate();
  UpdateText();
}

void TimeTracker::SetDuration(int minutes) {
  range_.end = Floor(range_.start + minutes, granularity_);
  // Naming the start as the moved edge makes a duration that is too long cut the end: 30 hours
  // become 24 from the same start.
  Normalize(kStart);
  Invalidate();
  UpdateText();
}

void TimeTracker::MoveRange(Minute start) {
  range_ = Span::From(Floor(start, granularity_), range_.length());
  Invalidate();
  if (HasStyle(TTS_NOTIFYDRAG)) Notify(TTN_RANGECHANGING);
  UpdateText();
}

LRESULT TimeTracker::FindFreeTime(FREETIMEREQUEST& request) {
  request.found = false;
  if (range_.length() == 0) return kWithinLimit;
  Minute limit = kNoLimit;
  if (request.limit != kNoDateHigh) {
    if (!IsDate(request.limit)) return kRefused;
    // One step before the midnight that begins the limit's day. Starts from this time on are too
    // late, and the caller gets the value back in the request.
    limit = Midnight(ToMinute(request.limit)) - granularity_;
    request.limit = ToDateTime(limit);
  }

  const WaitCursor wait;
  const WorkTime work(request);
  const Minute origin = range_.start;
  if (const auto start = NextFreeStart(work, limit)) {
    MoveRange(*start);
    top_ = Midnight(*start) + work.day_start;
    Notify(TTN_VIEWCHANGED);
    Notify(TTN_SCROLLED);
    request.found = true;
    Repaint();
    return kWithinLimit;
  }

  // With no place for the whole length, the longest gap may do instead. The answer is still
  // `kLimitReached`, so `found` is what tells whether a gap was taken.
  const Span gap = request.longestGap ? busy_.LongestGap({origin, limit}, work) : Span{};
  request.found = gap.length() > 0;
  // The search has moved the range, so without a gap it goes back to where it began.
  MoveRange(request.found ? gap.start : origin);
  if (request.found) SetDuration(gap.length());
  return kLimitReached;
}

/// The range follows the search from day to day. Nothing at the limit.
std::optional<Minute> TimeTracker::NextFreeStart(const WorkTime& work, Minute limit) {
  const int length = range_.length();
  // A range that is already free is searched from its end, so asking again finds the next place
  // and not the same one.
  Minute start = busy_.Overlap(range_) ? range_.start : range_.end;
  do {
    start = busy_.FirstFree(Span::From(start, length), granularity_);
    if (OSREWAIT(true)) break;
    if (!work.EndsInTime(Span::From(start, length))) {
      start += kMinutesPerDay;
      if (start >= limit) return std::nullopt;
      // The search goes on at the start of the next day's work: from Tuesday 16:30 with a
      // `day_start` of 540 it moves to Wednesday 9:00.
      start = Midnight(start) + work.day_start;
      MoveRange(start);
    }
    start = work.SkipDaysOff(start, 1);
    if (start >= limit) return std::nullopt;
    if (!work.weekends) MoveRange(start);
  } while (busy_.Overlap(Span::From(start, length)));
  return start;
}

}  // namespace brevon::gadget

LRESULT GADTTWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return brevon::ObjectWindowProc<brevon::gadget::TimeTracker>(window, message, wparam, lparam);
}
