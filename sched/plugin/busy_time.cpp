/*
 * Reports when a user is busy, by passing periods to the query's callback. EnumerateBusyTime holds
 * a read lock on the file while ReportCalendar goes through the calendar and then
 * ReportOtherSections through the tables of further sections that book time. Both step through an
 * index with IndexWalk and call back through Report. A false from the callback or a failed read
 * stops the work and leaves the query not served, though periods may have been reported by then.
 */
#include "sched/plugin/busy_time.h"

#include <algorithm>

#include "foundation/wait.h"
#include "portdb/owners.h"
#include "sched/brs.h"
#include "sched/calendar.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

/// Walks an index by record numbers, because the caller's callback may move the table's position.
class IndexWalk {
 public:
  IndexWalk(DBTABLE table, FieldNumber index)
      : table_(table), index_(index), record_(OpenRecord(table, index, position_)) {}
  /// From the first record at or after `key`.
  IndexWalk(DBTABLE table, FieldNumber index, const OSDATETIME& key)
      : table_(table),
        index_(index),
        record_(DBRECFINDEX(table, index.value, &key, kFindAtOrAfter, &position_)) {}

  const Record& record() const { return record_; }

  void Next() {
    OSREWAIT(false);
    record_ = OpenRecord(table_, index_, ++position_);
  }

 private:
  DBTABLE table_;
  FieldNumber index_;
  // Must stay above `record_`: members are initialised in this order, and the initialiser of
  // `record_` reads the 1 or has DBRECFINDEX write the found number here.
  int32_t position_ = 1;
  Record record_;
};

bool Report(const BusyQuery& query, OSDATETIME start, OSDATETIME end, uint16_t flags = 0) {
  const FBTBUSYTIME period{&start, &end, flags, 0};
  return query.callback(query.owner, query.data, &period);
}

/// The originator record of the meeting that the query names, if the file knows it.
Record FindMeeting(DBFILE file, const BusyQuery& query) {
  // No meeting named gives an empty record, which is no error. An originator table that does not
  // open gives a failed one, which ends the query.
  if (!query.meeting) return {};
  const Table originators(SCHEDORIGINATORFROMFILE(file, kCalendarItem, query.user));
  return Record(originators ? SCHEDORIGINATORFROMUNIQUEEX(originators.get(), query.meeting)
                            : DBRECORD_ERROR);
}

bool ReportCalendar(DBFILE file, const BusyQuery& query) {
  using enum CalendarField;
  const Table calendar(SCHEDITEMTABLEFROMFILE(file, kCalendarItem, query.user));
  if (!calendar) return Fail(RV_NotSchedulingFile, query.user);
  const Record meeting = FindMeeting(file, query);
  if (meeting.failed()) return false;

  IndexWalk walk(calendar.get(), kStart, query.from);
  for (; const Record& entry = walk.record(); walk.Next()) {
    const auto start = entry.Get<OSDATETIME>(kStart);
    const auto end = entry.Get<OSDATETIME>(kEnd);
    // A damaged entry tells nothing of when its owner is busy, nor whether the walk has passed
    // the range; its owner's listing names it.
    if (!IsPossibleEntry(start, end)) continue;
    // The index is ordered by start, so no later entry can be in the range.
    if (start > query.to) break;
    BOOL marked = entry.get() == query.marked;
    if (meeting && !SCHEDCHECKUNIQUEEXCLUDE(entry.get(), meeting.get(), &marked)) return false;
    if (!DBFIELDGET(entry.get(), WordOf(kWarnOfConflicts))) return false;
    const uint16_t flags = (entry.Get<uint16_t>(kWarnOfConflicts) ? kBusyWarnsOfConflicts : 0) |
                           (entry.Get<uint16_t>(kPencilled) ? kBusyPencilled : 0) |
                           (marked ? kBusyThisMeeting : 0);
    if (!Report(query, start, end, flags)) return false;
  }
  // The loop ends alike at the end of the index and on a failed read; only this tells them apart.
  return !walk.record().failed();
}

/// One period for each date.
bool ReportDayByDay(const BusyQuery& query, OSDATETIME start, const OSDATETIME& end) {
  // Monday 22:00 to Wednesday 10:00 becomes Monday 22:00 to 23:59, Tuesday 0:00 to 23:59 and,
  // after the loop, Wednesday 0:00 to 10:00.
  while (DateOf(start) < DateOf(end)) {
    OSDATETIME last_minute = DateOf(start);
    last_minute.hour = kHoursPerDay - 1;
    last_minute.minute = kMinutesPerHour - 1;
    if (!Report(query, start, last_minute)) return false;
    start = DateOf(start);
    if (!OSADJUSTDATETIMEBYDAYS(&start, 1)) return false;
  }
  return Report(query, start, end);
}

bool ReportBookings(DBTABLE table, const BusyQuery& query) {
  using enum BookingField;
  IndexWalk walk(table, kEnd, query.from);
  for (; const Record& entry = walk.record(); walk.Next()) {
    const auto start = entry.Get<OSDATETIME>(kStart);
    const auto end = entry.Get<OSDATETIME>(kEnd);
    // Walked by end, the entries come in no order of start, so one that starts past the range is
    // skipped and does not end the loop. Touching is not overlapping: with a range from 9:00, a
    // booking from 8:00 to 9:00 is left out.
    if (!entry.Get<uint16_t>(kBusy) || !IsPossiblePeriod(start, end) || end <= query.from ||
        start >= query.to) {
      continue;
    }
    // Cut to the range: 8:00 to 12:00 within 9:00 to 17:00 leaves 9:00 to 12:00.
    const OSDATETIME first = std::max(start, query.from);
    const OSDATETIME last = std::min(end, query.to);
    // A period without a bound has no days to count.
    if (!IsNoDate(first) && !IsNoDate(last) && !ReportDayByDay(query, first, last)) return false;
  }
  return !walk.record().failed();
}

bool ReportOtherSections(DBFILE file, const BusyQuery& query) {
  using enum SectionField;
  const Table sections = OpenTable(file, kSectionTable);
  if (!sections) return false;
  IndexWalk walk(sections.get(), kOrder);
  for (; const Record& section = walk.record(); walk.Next()) {
    const auto flags = section.Get<uint16_t>(kFlags);
    // ReportCalendar has dealt with the calendar already, so its section is passed over here.
    if (section.Get<uint32_t>(kKind) == kCalendarSection || (flags & kSectionIncluded) ||
        !(flags & kSectionBooksTime)) {
      continue;
    }
    const Table table = OpenTable(file, section.GetText(kTable).data());
    // A section whose table does not exist books nothing; a table that fails to open ends the
    // query.
    if (table.failed() || (table && !ReportBookings(table.get(), query))) return false;
  }
  return !walk.record().failed();
}

}  // namespace

FBTRESULT EnumerateBusyTime(DBFILE file, const BusyQuery& query) {
  OSREWAIT(false);
  const FileReadLock lock(file);
  const bool served = lock && ReportCalendar(file, query) && ReportOtherSections(file, query);
  OSREWAIT(false);
  return served ? kFbtServed : kFbtNotServed;
}

}  // namespace brevon::sched
