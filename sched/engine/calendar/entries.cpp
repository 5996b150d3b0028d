// From items to calendar records, and back.
#include "platform/owner.h"
#include "sched/brs_fields.h"
#include "sched/engine/calendar/period.h"
#include "sched/engine/repeat/chain.h"
#include "sched/request.h"

namespace brevon::sched {
namespace {

using enum CalendarField;

// FindUnlinkedEntry passes over entries whose kScheduled is 0, and FindConflict reads
// kWarnOfConflicts, so both flags are set on a new record.
constexpr uint16_t kSet = 1;

// Turns a stored repeat record back into the fields that a repeating item carries.
// CALENG_COMMITITEM refuses a rule without its list of dates, so the call fails unless both are
// appended.
bool AppendRepeat(BRSDECOMPOSEDITEM item, RecordView record, RecordView repeat) {
  const auto days = GetList<uint16_t>(repeat, RepeatField::kDays);
  const auto starts = GetList<OSDATETIME>(repeat, RepeatField::kStarts);
  const auto ends = GetList<OSDATETIME>(repeat, RepeatField::kEnds);
  // Each start needs an end at the same index. Three starts with two ends fail; three starts with
  // four ends pass, and the count of 3 taken from the starts leaves the fourth end out.
  if (starts.empty() || ends.size() < starts.size()) return Fail(RV_Failure, "");
  // The rule holds a bare pointer into days, as dates does into starts and ends, so these lists
  // must live until the last AppendField has run.
  const BRSREPEATALGORITHM rule{.start = repeat.Get<OSDATETIME>(RepeatField::kStart),
                                .end = repeat.Get<OSDATETIME>(RepeatField::kEnd),
                                .kind = repeat.Get<uint16_t>(RepeatField::kKind),
                                .interval = repeat.Get<uint16_t>(RepeatField::kInterval),
                                .dayCount = static_cast<uint16_t>(days.size()),
                                .days = days.data(),
                                .forOrUntil = repeat.Get<uint16_t>(RepeatField::kForOrUntil),
                                .quantity = repeat.Get<uint16_t>(RepeatField::kQuantity),
                                .unit = repeat.Get<uint16_t>(RepeatField::kUnit),
                                .atWeekends = repeat.Get<uint16_t>(RepeatField::kAtWeekends)};
  const BRSCUSTOMDATES dates{static_cast<uint32_t>(starts.size()), starts.data(), ends.data()};
  return AppendField<BRS_REPEATENTITY>(item, record.Get<uint32_t>(kInstanceNumber)) &&
         AppendField<BRS_REPEATALGORITHM>(item, rule) && AppendField<BRS_REPEATCUSTOM>(item, dates);
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

// Makes an uncommitted record with the item's text and period. An item without a body, a start or
// a length gives null before a record is created. The caller owns the result and still has to
// commit it, for example through CALENG_COMMITITEM, which also sets kPencilled.
DBRECORD CALENG_GENERATEITEM(HWND, DBTABLE table, BRSDECOMPOSEDITEM item) {
  const char* text = FindField<BRS_BODY>(item);
  const auto period = text ? Period::Of(item) : std::nullopt;
  if (!period) return nullptr;
  Record record = CreateRecord(table);
  const bool filled = record && record.Put(kText, text) && period->PutInto(record) &&
                      record.Put(kScheduled, kSet) && record.Put(kWarnOfConflicts, kSet);
  return filled ? record.release() : nullptr;
}

// Commits the record, and with it the series if the item has a repeat rule. On success it returns
// the record it was given, which stays the caller's; on failure it returns null. The lock is
// committed last, and only when the engine and the file links have both succeeded.
DBRECORD CALENG_COMMITITEM(HWND owner, DBTABLE table, DBTABLE repeats, DBRECORD record,
                           BRSDECOMPOSEDITEM item, uint16_t pencilled, REPEATENGINEPROC callback,
                           const char* files, CALENGCONTEXT* context) {
  TableWriteLock lock(table);
  if (!lock || !RecordView(record).Put(kPencilled, pencilled)) return nullptr;

  DBRECORD repeat = nullptr;
  // Runs on each way out from here, and before the lock is destroyed, because it is declared after
  // the lock.
  const ScopeExit discard([&] { REPEATENGINE_DISCARD(&repeat); });
  if (const BRSREPEATALGORITHM* rule = FindField<BRS_REPEATALGORITHM>(item)) {
    const BRSCUSTOMDATES* dates = FindField<BRS_REPEATCUSTOM>(item);
    // A rule without dates is treated like a failed creation: both leave repeat null and end the
    // call.
    repeat = dates ? REPEATENGINE_CREATEREPEATREC(repeats, rule, dates) : nullptr;
    if (!repeat) {
      Fail(RV_Failure, "");
      return nullptr;
    }
  }
  const bool committed = REPEATENGINE_COMMIT(owner, repeats, record, &repeat, 0, callback, nullptr,
                                             context, kRepeatThis, nullptr, true) != kRepeatFailed;
  if (committed && SCHEDLINKFILESTOITEM(table, record, files) && lock.Commit()) return record;
  // An instance that waited to be given up has been closed with the others.
  if (context) *context = {.request = context->request, .conflict = context->conflict};
  return nullptr;
}

// Generates a record and keeps ownership of it until CALENG_COMMITITEM has succeeded. *result is
// written only on success and is then the same handle as the return value, not a second one to
// close.
DBRECORD CALENG_APPLYITEM(HWND owner, DBTABLE table, DBTABLE repeats, DBRECORD* result,
                          BRSDECOMPOSEDITEM item, uint16_t pencilled, REPEATENGINEPROC callback,
                          const char* files, CALENGCONTEXT* context) {
  SCHEDPREPROCESSINFO* const request = context ? context->request : nullptr;
  // Saved up front because the callback's Make puts the new record into request->entry for the
  // first instance, which a later failure has to undo.
  const DBRECORD known_entry = request ? request->entry : nullptr;
  Record record(CALENG_GENERATEITEM(owner, table, item));
  if (!record) return nullptr;
  if (CALENG_COMMITITEM(owner, table, repeats, record.get(), item, pencilled, callback, files,
                        context)) {
    if (result) *result = record.get();
    return record.release();
  }
  // Nothing may go on pointing at a record that is about to be closed.
  if (request) request->entry = known_entry;
  // The list may be gone by now: the callback's Commit destroys it after the first instance and
  // leaves null in its place.
  if (request && request->list) SCHEDSETATTENDEELISTHOSTREC(request->list, known_entry);
  return nullptr;
}

// Moves an existing entry to the item's period. It calls the callback itself, for this one record,
// and then mends the chain of the series around it.
BOOL CALENG_UPDATEITEM(HWND owner, DBTABLE table, DBTABLE, DBRECORD record, BRSDECOMPOSEDITEM item,
                       uint16_t pencilled, REPEATENGINEPROC callback, const char* files,
                       CALENGCONTEXT* context) {
  const auto period = Period::Of(item);
  if (!period) return false;
  TableWriteLock lock(table);
  if (!lock) return false;
  // While this is open, a callback can still see what the record was before its commit.
  const Record before(DBRECGETORIGINAL(record));
  // The callback may delete an instance, after which its neighbours could not be found.
  const Record repeat = OpenLinkedRecord(record, kLinkToRepeat);
  const auto place = OpenRange(record, kRepeatThis, nullptr);
  if (before.failed() || repeat.failed() || !place) return false;

  const RecordView entry(record);
  // The order matters: CALENG_REPEATCALLBACK reads the period back from the record to look for
  // conflicts, so the new times must be in it first. The chain and the file links follow only if
  // the callback reports no error.
  const bool updated =
      period->PutInto(entry) && entry.Put(kScheduled, kSet) && entry.Put(kPencilled, pencilled) &&
      IsObject(callback(kCheckAndCommitInstance, kFirstInstance, owner, &period->start,
                        &period->end, record, nullptr, context, kRepeatThis, nullptr, nullptr)) &&
      (!repeat || MendChain(*place, repeat)) && SCHEDLINKFILESTOITEM(table, record, files);
  if (lock.Finish(updated)) return true;
  // The record belongs to the caller and outlives this call, so the values put into it are taken
  // back.
  DBRECDISCARDCHANGES(record);
  return false;
}

BOOL CALENG_REMOVEITEM(HWND owner, DBTABLE table, DBTABLE repeats, DBRECORD record,
                       BRSDECOMPOSEDITEM, REPEATENGINEPROC callback, CALENGCONTEXT* context) {
  TableWriteLock lock(table);
  DBRECORD repeat = nullptr;
  return lock &&
         REPEATENGINE_DELETE(owner, repeats, record, &repeat, 0, callback, nullptr, context,
                             kRepeatThis, nullptr, true) != kRepeatFailed &&
         lock.Commit();
}

// Builds the item for a record, the reverse of CALENG_GENERATEITEM. The end goes out as a length:
// 9:00 to 10:30 becomes a start and 90. A record without a usable period gives null. A null repeat
// leaves the repeat fields out. The caller owns the item.
BRSDECOMPOSEDITEM CALENG_MAKEITEM(DBRECORD record, DBRECORD repeat, REPEATACTION action,
                                  const OSDATETIME* date) {
  const auto period = Period::Of(record);
  const auto minutes = period ? period->Minutes() : std::nullopt;
  if (!minutes) return nullptr;
  UniqueItem owner(BRSNEWDECOMPOSEDITEM(kCalendarItem));
  const BRSDECOMPOSEDITEM item = owner.get();
  // With kRepeatAsk no action field is added; with another action a null date is written as
  // kNoDateLow.
  const bool made =
      item && AppendField<BRS_BODY>(item, RecordView(record).GetText(kText)) &&
      AppendField<BRS_EVENTDATETIME>(item, period->start) &&
      AppendField<BRS_EVENTDURATION>(item, static_cast<uint16_t>(*minutes)) &&
      (!repeat || AppendRepeat(item, record, repeat)) &&
      (action == kRepeatAsk ||
       AppendField<BRS_REPEATACTION>(item, {WordOf(action), date ? *date : kNoDateLow}));
  return made ? owner.release() : nullptr;
}
