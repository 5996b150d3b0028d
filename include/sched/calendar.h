// QWSHDENG: calendar entries as the items of scheduling messages.
//
// `table` is the calendar and `repeats` the file's repeat table. `callback` is as a rule
// `CALENG_REPEATCALLBACK`; `files` is a double-NUL list of paths to link to the record, or null.
// An item that lacks its text, start or length fails a call with nothing recorded.
#pragma once

#include "sched/calendar_fields.h"
#include "sched/items.h"
#include "sched/repeat.h"

enum CALENGOVERLAP : int16_t {
  kOverlapError = -1,
  kOverlapNone = 0,  ///< Also for a record with itself.
  kOverlapping = 1,
  kOverlapTouching = 2,  ///< One ends where the other starts.
  kOverlapEmptyPeriod = 3,
  kOverlapEmptyRecord = 4,
};

/// A new, uncommitted record with the item's text and time; null on failure.
BRV_EXPORT DBRECORD CALENG_GENERATEITEM(HWND owner, DBTABLE table, BRSDECOMPOSEDITEM item);

/// Commits such a record, and the other instances if the item repeats. Returns `record`, or null.
BRV_EXPORT DBRECORD CALENG_COMMITITEM(HWND owner, DBTABLE table, DBTABLE repeats, DBRECORD record,
                                      BRSDECOMPOSEDITEM item, uint16_t pencilled,
                                      REPEATENGINEPROC callback, const char* files,
                                      CALENGCONTEXT* context);

/// Both in one. The record, which the caller closes, is also put into `result` if that is given.
BRV_EXPORT DBRECORD CALENG_APPLYITEM(HWND owner, DBTABLE table, DBTABLE repeats, DBRECORD* result,
                                     BRSDECOMPOSEDITEM item, uint16_t pencilled,
                                     REPEATENGINEPROC callback, const char* files,
                                     CALENGCONTEXT* context);

/// Moves a record to the item's time; its text stays. A failure drops its changes.
BRV_EXPORT BOOL CALENG_UPDATEITEM(HWND owner, DBTABLE table, DBTABLE repeats, DBRECORD record,
                                  BRSDECOMPOSEDITEM item, uint16_t pencilled,
                                  REPEATENGINEPROC callback, const char* files,
                                  CALENGCONTEXT* context);

/// Deletes a record, and no other instance of its series.
BRV_EXPORT BOOL CALENG_REMOVEITEM(HWND owner, DBTABLE table, DBTABLE repeats, DBRECORD record,
                                  BRSDECOMPOSEDITEM item, REPEATENGINEPROC callback,
                                  CALENGCONTEXT* context);

/// Says whether the record has another start or length than the item.
BRV_EXPORT BOOL CALENG_COMPAREITEM(DBTABLE table, DBTABLE repeats, DBRECORD record,
                                   BRSDECOMPOSEDITEM item, BOOL* differs);

/// Says whether `record` (null: a new one) would conflict at the item's time: overlap an entry that
/// STARTS on the same day, where one of the two warns of conflicts.
BRV_EXPORT BOOL CALENG_CHECKCONFLICT(DBTABLE table, DBRECORD record, BRSDECOMPOSEDITEM item,
                                     BOOL* conflict);

/// 1 when the record starts on that day, 0 when it does not, -1 on failure.
BRV_EXPORT int16_t CALENG_CHECKRECORDONDATE(DBRECORD record, const OSDATETIME* day);

/// How `placed` would lie against `other` if it ran from `start` to `end`.
BRV_EXPORT CALENGOVERLAP CALENG_DORECORDSOVERLAP(DBRECORD placed, DBRECORD other,
                                                 const OSDATETIME* start, const OSDATETIME* end);

/// The `REPEATENGINEPROC` for calendar entries; `context` is a `CALENGCONTEXT`, or null.
BRV_EXPORT DBRECORD CALENG_REPEATCALLBACK(REPEATOPERATION operation, REPEATSUBCODE sub_code,
                                          HWND owner, const OSDATETIME* start,
                                          const OSDATETIME* end, DBRECORD entry, DBRECORD repeat,
                                          void* context, REPEATACTION action,
                                          const OSDATETIME* date, const OSDATETIME* commit_time);

/// A new item for a record, which the caller frees; null on failure. With `repeat` it carries the
/// rule and the dates; with an `action` other than `kRepeatAsk`, that and its `date`.
BRV_EXPORT BRSDECOMPOSEDITEM CALENG_MAKEITEM(DBRECORD record, DBRECORD repeat, REPEATACTION action,
                                             const OSDATETIME* date);

/// See `SCHEDMAKEITEMTEXT` and `SCHEDMAKEITEMSUBJECT`. The item must name an attendee.
BRV_EXPORT char* CALENG_MAKEITEMTEXT(OSFARHEAP heap, uint16_t message_type, BRSDECOMPOSEDITEM item,
                                     const char* sender, const char* original_sender,
                                     const char* response, const char* second_response);
BRV_EXPORT char* CALENG_MAKEITEMSUBJECT(OSFARHEAP heap, uint16_t message_type, const char* sender);

namespace brevon {

/// Whether a stored period can be: both ends valid, where a no-date stands for no bound, and the
/// end not before the start. Nothing else is ever stored, so anything else is damage.
inline bool IsPossiblePeriod(const OSDATETIME& start, const OSDATETIME& end) {
  return OSISVALIDDATETIME(&start) && OSISVALIDDATETIME(&end) && start <= end;
}

/// The same for a calendar entry, which starts and ends at real dates and times.
inline bool IsPossibleEntry(const OSDATETIME& start, const OSDATETIME& end) {
  return !IsNoDate(start) && !IsNoDate(end) && IsPossiblePeriod(start, end);
}

}  // namespace brevon
