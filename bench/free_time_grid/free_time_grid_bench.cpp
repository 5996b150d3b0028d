// Loading a FreeTime grid, period by period with drawing off, up to its first picture. No two
// periods overlap, so merging saves the time scale none of them.
#include "bench/support/measure.h"
#include "controls/free_time.h"
#include "controls/gadgets.h"
#include "foundation/instance.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

constexpr int kPeriodsEach = 50;
constexpr OSDATETIME kMondayMorning{2027, 3, 8, 8, 0, 0, 0};
constexpr SIZE kGridSize{400, 300};
// Each period is this short, a day after the one before, and each person's later than the last's.
constexpr uint16_t kPeriodMinutes = 2;
constexpr int kMinutesBetweenPeople = 3;

void Load(HWND grid, int people) {
  SendMessage(grid, WM_SETREDRAW, false);
  for (int person = 0; person < people; ++person) {
    SendMessage(grid, FT_ADDPERSON, person, ToParam(Format("Person %d", person).c_str()));
    for (int i = 0; i < kPeriodsEach; ++i) {
      BUSYPERIOD period{.start = kMondayMorning, .duration = kPeriodMinutes};
      OSADJUSTDATETIME(&period.start, 0, 0, i, 0, kMinutesBetweenPeople * person, 0, 0);
      SendMessage(grid, FT_ADDBUSY, person, ToParam(&period));
    }
  }
  SendMessage(grid, WM_SETREDRAW, true);
}

Side Loading(int people) {
  return [people](benchmark::State& state) {
    const testing::Site site;
    const ClientTask task;
    REGISTERGADGETS(0);
    while (state.KeepRunning()) {
      state.PauseTiming();
      const HWND grid = CreateWindow(kFreeTimeClass, "", WS_POPUP | WS_VISIBLE, 0, 0, kGridSize.cx,
                                     kGridSize.cy, nullptr);
      SendMessage(grid, FT_SETSTART, 0, ToParam(&kMondayMorning));
      SendMessage(grid, FT_SETFIRSTDAY, 0, ToParam(&kMondayMorning));
      UpdateWindow(grid);
      state.ResumeTiming();
      Load(grid, people);
      UpdateWindow(grid);
      state.PauseTiming();
      if (!SendMessage(grid, FT_HASCONFLICT)) state.SkipWithError("the periods were not loaded");
      DestroyWindow(grid);
      state.ResumeTiming();
    }
    UNREGISTERGADGETS();
    Items(state, people * kPeriodsEach);
  };
}

const Measure kGrowth({.name = "freetime-growth",
                       .limit = 3,
                       .ours = Loading(200),
                       .reference = Loading(20),
                       .iterations = 20});

}  // namespace
}  // namespace brevon::bench
