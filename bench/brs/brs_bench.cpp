// The cost of a message for each attendee, and of a series for each date, must not grow with them.
#include "bench/support/measure.h"
#include "sched/brs_fields.h"
#include "tests/repeat/calendar.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

// The message is built once, before the loop, so an iteration times only composing it to text and
// parsing that text again. Items then divides by the attendee count, which makes the figure the
// cost of one attendee.
Side ComposeAndParse(int attendees) {
  return [attendees](benchmark::State& state) {
    const testing::Site site;
    const UniqueMessage message(BRSNEWDECOMPOSED(0));
    const UniqueItem item(BRSNEWDECOMPOSEDITEM(kCalendarItem));
    BRSDECOMPOSEDAPPENDJOINITEM(message.get(), item.get());
    AppendField<BRS_SENDER>(message.get(), {.name = "Ann"});
    for (int i = 0; i < attendees; ++i) {
      // Counting from 1000 keeps the names of one length, "Attendee 1000" to "Attendee 1999" for a
      // thousand attendees, so that each adds as much text on both sides of the measure.
      const std::string name = "Attendee " + std::to_string(1000 + i);
      AppendField<BRS_EVENTATTENDEE>(item.get(), {name.c_str(), 0, 0, 0, "C:\\users", "user.brv",
                                                  "Agent", "user@example.org", name.c_str()});
    }
    while (state.KeepRunning()) {
      uint32_t length = 0;
      const ComposedText text(BRSCOMPOSEBRS(message.get(), &length));
      if (!DecomposeBrs({text.get(), length})) state.SkipWithError("the text was refused");
    }
    Items(state, attendees);
  };
}

/// The file is unshared, so that no wait for the disk hides the work.
Side CommitSeries(int dates) {
  return [dates](benchmark::State& state) {
    const testing::Site site;
    const testing::DatabaseClient client;
    const testing::RepeatingCalendar calendar(testing::NewUnsharedDatabase());
    // Commits the set-up, so that the discard at the end of an iteration comes back to this state.
    DBFILECOMMIT(calendar.file.get());
    BRSREPEATALGORITHM rule{.start = {1996, 3, 1, 9}, .end = {1996, 3, 1, 9}};
    // The first and the last day both count, so 180 dates need an end 179 days after the start.
    OSADJUSTDATETIMEBYDAYS(&rule.end, dates - 1);
    while (state.KeepRunning()) {
      const Record entry = calendar.NewEntry(rule.start);
      DBRECORD repeat = REPEATENGINE_CREATEREPEATREC(calendar.repeats.get(), &rule, nullptr);
      if (REPEATENGINE_COMMIT(nullptr, calendar.repeats.get(), entry.get(), &repeat, 0,
                              calendar.Obey, nullptr, nullptr, kRepeatThis, nullptr,
                              false) != kRepeatDone) {
        state.SkipWithError("the series was not stored");
      }
      REPEATENGINE_DISCARD(&repeat);
      // Undoing the series is kept off the clock. Without it, later iterations would store into a
      // calendar that holds the earlier series.
      state.PauseTiming();
      DBFILEDISCARDCHANGES(calendar.file.get());
      state.ResumeTiming();
    }
    Items(state, dates);
  };
}

const Measure kBrs({.name = "brs-growth",
                    .limit = 1.5,
                    .ours = ComposeAndParse(1000),
                    .reference = ComposeAndParse(100)});

// A date in a series of 1800 may cost at most 1.5 times as much as one in a series of 180.
const Measure kRepeat({.name = "repeat-growth",
                       .limit = 1.5,
                       .ours = CommitSeries(1800),
                       .reference = CommitSeries(180)});

}  // namespace
}  // namespace brevon::bench
