#include "controls/date_tracker.h"
#include "controls/time_setter.h"
#include "controls/time_tracker.h"
#include "examples/gallery/exhibit.h"

namespace brevon::gallery {
namespace {

constexpr int kHeight = 250;

OSDATETIME TodayAt(uint8_t hour, uint8_t minute = 0) {
  OSDATETIME time = DateOf(Now());
  time.hour = hour;
  time.minute = minute;
  return time;
}

void SendTime(HWND window, uint16_t message, const OSDATETIME& time) {
  SendMessage(window, message, 0, ToParam(&time));
}

void CreateTimeTracker(Panel& panel) {
  const HWND tracker = panel.Add(kTimeTrackerClass, {0, 0, 60, kHeight}, WS_BORDER);
  const BUSYPERIOD busy[] = {{TodayAt(9), 60}, {TodayAt(8, 30), 60}, {TodayAt(14), 90}};
  SendMessage(tracker, TT_SETBUSY, std::size(busy), ToParam(busy));
  SendTime(tracker, TT_SETVIEWTOP, TodayAt(8));
  SendTime(tracker, TT_MOVERANGE, TodayAt(10, 30));
  SendMessage(tracker, TT_SETDURATION, 0, MAKELONG(15, 2));
}

void CreateTimeSetter(Panel& panel) {
  SendTime(panel.Add(kTimeSetterClass, {0, 0, 60, kHeight}, WS_BORDER), TS_SETTIME,
           TodayAt(11, 20));
}

void CreateDateTracker(Panel& panel) { panel.Add(kDateTrackerClass, {0, 0, 1, 1}, WS_BORDER); }

const Exhibit kTimeTracker({"TimeTracker", {100, kHeight}, CreateTimeTracker});
const Exhibit kTimeSetter({"TimeSetter", {80, kHeight}, CreateTimeSetter});
const Exhibit kDateTracker({"DateTracker", {196, 148}, CreateDateTracker});

}  // namespace
}  // namespace brevon::gallery
