// The item interface: each operation goes to the engine of the item's type.
#include "sched/calendar.h"
#include "sched/engine/items/conflict.h"
#include "sched/engine/session/session.h"
#include "sched/engine/tables/records.h"

namespace brevon::sched {
namespace {

// One row of functions for each item type. The types are taken from the calendar's own functions,
// so another engine has to offer exactly the same signatures.
struct ItemEngine {
  uint16_t item_type;
  decltype(&CALENG_APPLYITEM) apply;
  decltype(&CALENG_UPDATEITEM) update;
  decltype(&CALENG_REMOVEITEM) remove;
  decltype(&CALENG_COMPAREITEM) compare;
  decltype(&CALENG_CHECKCONFLICT) check_conflict;
  // Not called here: it is handed to `apply`, `update` and `remove` along with the session's
  // repeats.
  REPEATENGINEPROC repeat_callback;
  decltype(&CALENG_MAKEITEMTEXT) make_text;
  decltype(&CALENG_MAKEITEMSUBJECT) make_subject;
};

// The initialisers go by position, so a new row must keep the order of the fields. `EngineFor`
// takes the first row that matches, so a second row for the same type would never be reached.
constexpr ItemEngine kEngines[] = {
    {kCalendarItem, CALENG_APPLYITEM, CALENG_UPDATEITEM, CALENG_REMOVEITEM, CALENG_COMPAREITEM,
     CALENG_CHECKCONFLICT, CALENG_REPEATCALLBACK, CALENG_MAKEITEMTEXT, CALENG_MAKEITEMSUBJECT},
};

// Searches the table from the front. For an unknown type it records RV_BadParms itself, so callers
// only have to return their own false or null. The pointer leads into a constant table and stays
// valid.
const ItemEngine* EngineFor(uint16_t item_type) {
  for (const ItemEngine& engine : kEngines) {
    if (engine.item_type == item_type) return &engine;
  }
  Fail(RV_BadParms, "item type");
  return nullptr;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

// Applying and removing need no lock here: an engine holds the table's from start to end.
DBRECORD SCHEDAPPLYITEM(SCHEDSESSION session, DBTABLE table, uint16_t item_type,
                        BRSDECOMPOSEDITEM item, uint16_t pencilled, CALENGCONTEXT* context) {
  const ItemEngine* engine = EngineFor(item_type);
  if (!engine) return nullptr;
  return engine->apply(nullptr, table, session->repeats, nullptr, item, pencilled,
                       engine->repeat_callback, nullptr, context);
}

BOOL SCHEDREMOVEITEM(SCHEDSESSION session, DBTABLE table, DBRECORD record, uint16_t item_type,
                     BRSDECOMPOSEDITEM item, CALENGCONTEXT* context) {
  const ItemEngine* engine = EngineFor(item_type);
  return engine && engine->remove(nullptr, table, session->repeats, record, item,
                                  engine->repeat_callback, context);
}

BOOL SCHEDUPDATEITEM(SCHEDSESSION session, DBTABLE table, DBRECORD record, uint16_t item_type,
                     BRSDECOMPOSEDITEM item, uint16_t pencilled, CALENGCONTEXT* context) {
  const ItemEngine* engine = EngineFor(item_type);
  if (!engine) return false;
  // The table is locked before the record, and the record is let go before the table is finished.
  // Both returns above the update leave the record unlocked by this function.
  TableWriteLock lock(table);
  if (!lock || !LockAnew(record)) return false;
  const bool updated = engine->update(nullptr, table, session->repeats, record, item, pencilled,
                                      engine->repeat_callback, nullptr, context);
  // Runs whether or not the update worked; returning early on a failed update would leave the
  // record locked.
  DBRECUNLOCK(record);
  // The caller gets the answer of `Finish`, not `updated` itself, so an update that worked can
  // still be reported as failed here.
  return lock.Finish(updated);
}

// The result says only whether the comparison could be made; the finding itself goes into
// `differs`. With an unknown type `differs` is not written, so callers should set it beforehand,
// as `SCHEDPREPROCESSGROUPREQUESTEX` does.
BOOL SCHEDCOMPAREITEM(SCHEDSESSION session, DBTABLE table, DBRECORD record, uint16_t item_type,
                      BRSDECOMPOSEDITEM item, BOOL* differs) {
  const ItemEngine* engine = EngineFor(item_type);
  return engine && engine->compare(table, session->repeats, record, item, differs);
}

// The session is left unnamed because the check needs only the table, the record and the item. A
// null record goes through to the engine as it is.
BOOL SCHEDCHECKITEMCONFLICT(SCHEDSESSION, DBTABLE table, DBRECORD record, uint16_t item_type,
                            BRSDECOMPOSEDITEM item, BOOL* conflict) {
  const ItemEngine* engine = EngineFor(item_type);
  return engine && engine->check_conflict(table, record, item, conflict);
}

char* SCHEDMAKEITEMTEXT(OSFARHEAP heap, uint16_t item_type, uint16_t message_type,
                        BRSDECOMPOSEDITEM item, const char* sender, const char* original_sender,
                        const char* response, const char* second_response) {
  const ItemEngine* engine = EngineFor(item_type);
  if (!engine) return nullptr;
  return engine->make_text(heap, message_type, item, sender, original_sender, response,
                           second_response);
}

char* SCHEDMAKEITEMSUBJECT(OSFARHEAP heap, uint16_t item_type, uint16_t message_type,
                           const char* sender) {
  const ItemEngine* engine = EngineFor(item_type);
  return engine ? engine->make_subject(heap, message_type, sender) : nullptr;
}
