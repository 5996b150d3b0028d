// One week's busy time in a large calendar, against the same week in a small one.
#include "bench/support/measure.h"
#include "sched/free_time.h"
#include "tests/support/scheduling.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

using namespace brevon::testing;

constexpr int kEntriesPerDay = 4;

// Day 0 is the first of January 2000, and day 7 is the eighth.
OSDATETIME Day(int number) {
  OSDATETIME day{2000, 1, 1};
  OSADJUSTDATETIMEBYDAYS(&day, number);
  return day;
}

// Fills the days in order under a single lock, with one commit at the end. Entry 6, for instance,
// falls on day 6 / 4 = 1 and starts at 9 + 2 * (6 % 4) = 13 hours.
void FillCalendar(int entries) {
  const UserAtWork ann("Ann");
  FileWriteLock lock(ann.file());
  for (int n = 0; n < entries; ++n) {
    OSDATETIME start = Day(n / kEntriesPerDay);
    start.hour = 9 + 2 * (n % kEntriesPerDay);
    ann.AddEntry(start, 60, "Review of the quarter's figures");
  }
  RequireDatabase(lock.Commit(), "fill a calendar");
}

/// Each query opens and closes the file, as it does for another user's calendar.
Side OneWeekOf(int entries) {
  return [entries](benchmark::State& state) {
    const Site site;
    const DatabaseClient client;
    AddUserWithFile("Ann");
    FillCalendar(entries);

    const DirectoryContext context(DIROPENCONTEXT(nullptr));
    const UniqueFreeTimeCache cache(FBTCACHEINIT(nullptr, context.get()));
    // The week starts in the middle of the filled days: 10,000 entries cover 2500 days and the
    // query starts at day 1250, while 100 entries cover 25 days and it starts at day 12.
    const OSDATETIME from = Day(entries / kEntriesPerDay / 2);
    const OSDATETIME to = Day(entries / kEntriesPerDay / 2 + kDaysPerWeek);
    const FBTBUSYTIMEPROC count = [](HWND, intptr_t data, const FBTBUSYTIME*) -> BOOL {
      // The new count is at least 1, so the callback's answer is true at every period.
      return ++*FromParam<int>(data);
    };
    for (auto _ : state) {
      int periods = 0;
      const FBTRESULT result = FBTENUMERATEBUSYTIME(nullptr, cache.get(), 0, "Ann", &from, &to,
                                                    nullptr, count, ToParam(&periods));
      // The entries last an hour and start two hours apart, so none touch and the week must give 7
      // * 4 = 28 separate periods.
      if (result != kFbtServed || periods != kDaysPerWeek * kEntriesPerDay) {
        state.SkipWithError("The week was not reported.");
        break;
      }
    }
  };
}

const Measure kGrowth({.name = "busy-growth",
                       .limit = 1.5,
                       .ours = OneWeekOf(10'000),
                       .reference = OneWeekOf(100),
                       .iterations = 1000});

}  // namespace
}  // namespace brevon::bench
