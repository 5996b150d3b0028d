// Applying an invitation must not grow with the calendar.
#include "bench/support/measure.h"
#include "tests/sched/office.h"

namespace brevon::bench {
namespace {

using namespace testing;

constexpr int kMeetingsPerDay = 8;
constexpr int kTimedInvitations = 40;

/// For an hour, some days after the start of 2027.
Letter InvitationFor(int32_t day, int hour) {
  OSDATETIME start{2027, 1, 1, static_cast<uint8_t>(hour), 0, 0, 0};
  OSADJUSTDATETIMEBYDAYS(&start, day);
  const UniqueItem item = CalendarItem(start, kMinutesPerHour);
  AddMeeting(item.get(), {"Ann", {2026, 12, 1, 8, 0, 0, 0}, start}, 1, {{.name = "Room"}});
  return {MessageWith(kMsgInvitation, "Ann", item.get())};
}

/// With meetings, so that the originator and attendee tables are as large as the calendar.
bool Fill(int entries) {
  const UserAtWork room("Room");
  TableWriteLock lock(room.calendar());
  for (int i = 0; i < entries; ++i) {
    const Letter letter = InvitationFor(i / kMeetingsPerDay, i % kMeetingsPerDay);
    const Record entry =
        room.AddEntry(*FindField<BRS_EVENTDATETIME>(letter.item()), kMinutesPerHour);
    const OwnedAttendeeList list(
        SCHEDBUILDBRSATTENDEELIST(room.session(), entry.get(), letter.item()));
    if (!list || !SCHEDCOMMITATTENDEECHANGES(list.get())) return false;
  }
  return lock.Commit();
}

Side ApplyTo(int entries) {
  return [entries](benchmark::State& state) {
    const Office office;
    AddUser("Ann", kAgent);
    Office::Hire("Room", kAutoEverything, kDirRoom);
    bool done = Fill(entries);
    const int days = entries / kMeetingsPerDay;
    int number = 0;
    for (auto _ : state) {
      // Evenings, spread over the whole calendar.
      const Letter letter = InvitationFor(number * days / kTimedInvitations, 12 + number % 10);
      done = done && Office::Serve(letter, "Room") == kClientServed;
      ++number;
    }
    if (!done || UserAtWork("Room").Starts().size() != size_t(entries + number)) {
      state.SkipWithError("an invitation was not applied");
    }
  };
}

const Measure kGrowth({.name = "apply-growth",
                       .limit = 1.5,
                       .ours = ApplyTo(10'000),
                       .reference = ApplyTo(100),
                       .iterations = kTimedInvitations});

}  // namespace
}  // namespace brevon::bench
