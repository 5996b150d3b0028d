/*
 * Turns scheduling items and calendar records into start and end times, and compares these to find
 * entries that clash or match. Both forms of Period::Of lead to the same pair of times, on which
 * the other functions build. The two searches hold a read lock while they walk the table in order
 * of start, and stop once the starts are past those they look for. They keep failure apart from a
 * negative answer, as an empty optional or an error handle.
 */
#include "sched/engine/calendar/period.h"

#include <compare>
#include <string>

#include "platform/text.h"
#include "portdb/damage.h"
#include "portdb/file.h"
#include "portdb/table.h"
#include "sched/brs_fields.h"
#include "sched/tables.h"
#include "services/net.h"

namespace brevon::sched {
namespace {

using enum CalendarField;

bool WarnsOfConflicts(RecordView record) { return record.Get<uint16_t>(kWarnOfConflicts) != 0; }

/// Records that the file keeps times for `record` that cannot be its own, naming the file. Returns
/// false.
bool FailDamaged(RecordView record) {
  char name[kVirtualNameSize] = "";
  DBMEMFILETOVIRTUALFILE(DBGETFILEFROMTABLE(DBRECTABLE(record.get())), name);
  const OSERRORFORMATPROC write = [](char* text, uint16_t capacity, ArgList sentence) {
    CopyText({text, capacity}, sentence[0].Text());
  };
  return Fail(RV_FormattedText, write,
              DescribeDamagedTimes(name, {}, std::to_string(record.id().sequence)));
}

}  // namespace

std::optional<Period> Period::Of(BRSDECOMPOSEDITEM item) {
  const OSDATETIME* start = FindField<BRS_EVENTDATETIME>(item);
  const uint16_t* minutes = FindField<BRS_EVENTDURATION>(item);
  if (!start || !minutes) return std::nullopt;
  OSDATETIME end = *start;
  if (!OSADJUSTDATETIME(&end, 0, 0, 0, *minutes / kMinutesPerHour, *minutes % kMinutesPerHour, 0,
                        0) ||
      !OSWHYISINVALIDDATETIME(&end)) {
    return std::nullopt;
  }
  return Period{*start, end};
}

std::optional<Period> Period::Of(RecordView record) {
  // A missing end returns quietly. Without this test such a record would go on to the check below
  // and could be reported as damaged.
  if (!DBFIELDGET(record.get(), WordOf(kEnd))) return std::nullopt;
  const Period stored{record.Get<OSDATETIME>(kStart), record.Get<OSDATETIME>(kEnd)};
  if (IsPossibleEntry(stored.start, stored.end)) return stored;
  FailDamaged(record);
  return std::nullopt;
}

std::optional<int32_t> Period::Minutes() const {
  int16_t days, hours, minutes, seconds;
  if (!OSDIFFDATETIME(&start, &end, &days, &hours, &minutes, &seconds)) return std::nullopt;
  // Seconds are dropped. 1 day, 2 hours and 30 minutes make 1440 + 120 + 30 = 1590.
  return days * kMinutesPerDay + hours * kMinutesPerHour + minutes;
}

bool Period::PutInto(RecordView record) const {
  return record.Put(kStart, start) && record.Put(kEnd, end);
}

std::optional<bool> FindConflict(DBTABLE table, DBRECORD record, const Period& period) {
  const TableReadLock lock(table);
  if (!lock) return std::nullopt;
  // A warning flag on either side is enough for a conflict. A null record has no flag, so then
  // only the other entry's counts.
  const bool warns = record && WarnsOfConflicts(record);
  const OSDATETIME day = DateOf(period.start);

  Record other = FindRecord(table, kStart, day, kFindAtOrAfter);
  for (; other; other = OpenRecord(table, kStart, DBREC_NEXT)) {
    const int16_t on_day = CALENG_CHECKRECORDONDATE(other.get(), &day);
    // The first entry on another day ends the search, as the rest start later still. Only entries
    // that start on the period's first day are compared.
    if (on_day == 0) break;
    const CALENGOVERLAP overlap =
        CALENG_DORECORDSOVERLAP(record, other.get(), &period.start, &period.end);
    if (on_day < 0 || overlap == kOverlapError) return std::nullopt;
    if (overlap == kOverlapping && (warns || WarnsOfConflicts(other))) return true;
  }
  // The loop also ends with an empty record when reading fails; only failed() tells that from the
  // end of the table.
  return other.failed() ? std::nullopt : std::optional(false);
}

DBRECORD FindUnlinkedEntry(DBTABLE table, const Period& period) {
  const TableReadLock lock(table);
  if (!lock) return DBRECORD_ERROR;
  Record other = FindRecord(table, kStart, period.start, kFindAtOrAfter);
  for (; other; other = OpenRecord(table, kStart, DBREC_NEXT)) {
    const auto stored = Period::Of(other);
    if (!stored) return DBRECORD_ERROR;
    if (stored->start != period.start) break;
    // Several entries may share a start, so a mismatch here moves on, while a different start ends
    // the search.
    if (stored->end != period.end || !other.Get<uint16_t>(kScheduled) ||
        other.Get<uint16_t>(kRepeats)) {
      continue;
    }
    const Record meeting = OpenLinkedRecord(other.get(), kLinkToMeeting);
    if (meeting.failed()) return DBRECORD_ERROR;
    if (!meeting) return other.release();
  }
  return other.failed() ? DBRECORD_ERROR : nullptr;
}

}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

// Returns 1 on that day, 0 on another and -1 when the record has no usable period. Only the start
// counts, so an entry that runs past midnight belongs to its first day.
int16_t CALENG_CHECKRECORDONDATE(DBRECORD record, const OSDATETIME* day) {
  const auto period = Period::Of(record);
  return period ? DateOf(period->start) == DateOf(*day) : -1;
}

CALENGOVERLAP CALENG_DORECORDSOVERLAP(DBRECORD placed, DBRECORD other, const OSDATETIME* start,
                                      const OSDATETIME* end) {
  if (placed == other) return kOverlapNone;
  // Empty periods are sorted out before the starts are compared; otherwise a zero-length entry at
  // 9:00 would overlap another that starts at 9:00.
  if (*start == *end) return kOverlapEmptyPeriod;
  const auto taken = Period::Of(other);
  if (!taken) return kOverlapError;
  if (taken->start == taken->end) return kOverlapEmptyRecord;
  if (*start == taken->start) return kOverlapping;
  // The end of whichever starts first, against the start of the other.
  const auto gap = *start > taken->start ? taken->end <=> *start : *end <=> taken->start;
  // For 9:00 to 10:00 against 9:30 to 11:00, the end 10:00 is later than 9:30, so they overlap.
  // Against 10:00 to 11:00 the two are equal, so they only touch, which FindConflict does not
  // count.
  return std::is_lt(gap) ? kOverlapNone : std::is_eq(gap) ? kOverlapTouching : kOverlapping;
}

BOOL CALENG_CHECKCONFLICT(DBTABLE table, DBRECORD record, BRSDECOMPOSEDITEM item, BOOL* conflict) {
  const auto period = Period::Of(item);
  const auto found = period ? FindConflict(table, record, *period) : std::nullopt;
  // Left as it was when the check fails.
  if (found) *conflict = *found;
  return found.has_value();
}

// *differs stays true until start and length are both found equal, so it is true on failure too.
// The item's length is needed only when the starts agree.
BOOL CALENG_COMPAREITEM(DBTABLE, DBTABLE, DBRECORD record, BRSDECOMPOSEDITEM item, BOOL* differs) {
  *differs = true;
  const OSDATETIME* start = FindField<BRS_EVENTDATETIME>(item);
  const auto stored = start ? Period::Of(record) : std::nullopt;
  if (!stored) return false;
  if (stored->start != *start) return true;
  const uint16_t* minutes = FindField<BRS_EVENTDURATION>(item);
  const auto stored_minutes = minutes ? stored->Minutes() : std::nullopt;
  if (!stored_minutes) return false;
  *differs = static_cast<uint16_t>(*stored_minutes) != *minutes;
  return true;
}
