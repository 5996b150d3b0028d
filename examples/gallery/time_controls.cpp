/*
 * Shows the controls that deal with times and dates, all set to hours of the current day.
 * `TodayAt` makes the times and `SendTime` passes them on by address. One function builds both
 * views of the free-time grid, with made-up meetings for four people and a room.
 */
#include "controls/date_tracker.h"
#include "controls/free_time.h"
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

// A temporary may be passed: it lives until the call returns, and `SendMessage` does not return
// before the message is handled.
void SendTime(HWND window, uint16_t message, const OSDATETIME& time) {
  SendMessage(window, message, 0, ToParam(&time));
}

void CreateTimeTracker(Panel& panel) {
  const HWND tracker = panel.Add(kTimeTrackerClass, {0, 0, 60, kHeight}, WS_BORDER);
  // Not in order of time: the second period starts at 8:30, ahead of the first at 9:00.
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

void CreateFreeTime(Panel& panel, FREETIMEVIEW view) {
  const HWND grid = panel.Add(kFreeTimeClass, ClientRect(panel.window), WS_BORDER);
  SendMessage(grid, FT_SETVIEW, view);
  SendMessage(grid, FT_SETWEEKENDS, true);
  // The time scale is a window inside the grid and takes the same message as the time tracker
  // above.
  SendTime(HWND(SendMessage(grid, FT_GETTIMESCALE)), TT_SETVIEWTOP, TodayAt(8));
  SendTime(grid, FT_SETSTART, TodayAt(13));
  SendMessage(grid, FT_SETDURATION, 0, MAKELONG(30, 1));

  uint16_t id = 0;
  for (const char* name : {"Ann Lee", "Ben Okafor", "Cleo Marsh", "Dev Rao", "Board room"}) {
    SendMessage(grid, FT_ADDPERSON, ++id, ToParam(name));
    // The four people use their own number as class; the fifth entry is the room.
    SendMessage(grid, FT_SETCLASS, id, id < 5 ? id : kRoomClass);
    // A higher id gives a smaller step and so more meetings: id 1 has days -7, 0 and 7, id 2 has
    // -7, -4, -1, 2 and 5. Beyond seven names the division would give 0 and the loop would not
    // end.
    for (int day = -kDaysPerWeek; day <= kDaysPerWeek; day += kDaysPerWeek / id) {
      // Spreads the starts from 8:30 to 14:30. For id 2 and day -4, (2 + 16) % 7 is 4, so 12:30.
      // The square keeps the remainder from going negative.
      BUSYPERIOD busy{TodayAt(8 + (id + day * day) % 7, 30), 60};
      OSADJUSTDATETIMEBYDAYS(&busy.start, day);
      SendMessage(grid, FT_ADDBUSY, id, ToParam(&busy));
    }
  }
  SendMessage(grid, FT_SETUNAVAILABLE, 2, true);
}

// An exhibit takes a plain function with one parameter, so a lambda without captures supplies the
// view.
const Exhibit kWeek({"FreeTime: a week", {230, kHeight}, [](Panel& panel) {
                       CreateFreeTime(panel, FTV_WEEK);
                     }});
const Exhibit kPeople({"FreeTime: people", {180, kHeight}, [](Panel& panel) {
                         CreateFreeTime(panel, FTV_PEOPLE);
                       }});
const Exhibit kTimeTracker({"TimeTracker", {100, kHeight}, CreateTimeTracker});
const Exhibit kTimeSetter({"TimeSetter", {80, kHeight}, CreateTimeSetter});
const Exhibit kDateTracker({"DateTracker", {196, 148}, CreateDateTracker});

}  // namespace
}  // namespace brevon::gallery
