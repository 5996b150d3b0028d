// The repeat table and its records.
#include "sched/engine/repeat/record.h"

namespace brevon::sched {
namespace {

using enum RepeatField;

constexpr DBFIELDDEF Define(RepeatField field, const char* name, DBTYPEWORD type) {
  return {static_cast<uint32_t>(field), name, type, 1};
}

constexpr DBFIELDDEF kFields[] = {
    Define(kKind, "Field 1", kTypeWord),
    Define(kInterval, "Field 2", kTypeWord),
    Define(kDays, "Field 3", kTypeWord | kFieldList),
    Define(kStart, "DateTime Start", kTypeDateTime),
    Define(kEnd, "DateTime End", kTypeDateTime),
    Define(kForOrUntil, "For Or Until", kTypeWord),
    Define(kQuantity, "Quantity", kTypeWord),
    Define(kUnit, "Unit", kTypeWord),
    Define(kAtWeekends, "At Weekends", kTypeWord),
    Define(kStarts, "Custom Dates", kTypeDateTime | kFieldList),
    Define(kEnds, "Custom End Dates", kTypeDateTime | kFieldList),
};

bool PutRule(RecordView repeat, const BRSREPEATALGORITHM& rule) {
  return repeat.Put(kKind, rule.kind) && repeat.Put(kInterval, rule.interval) &&
         PutList<uint16_t>(repeat, kDays, {rule.days, rule.dayCount}) &&
         repeat.Put(kStart, rule.start) && repeat.Put(kEnd, rule.end) &&
         repeat.Put(kForOrUntil, rule.forOrUntil) && repeat.Put(kQuantity, rule.quantity) &&
         repeat.Put(kUnit, rule.unit) && repeat.Put(kAtWeekends, rule.atWeekends);
}

DBRECORD CreateForOneWeek(DBTABLE repeats, const OSDATETIME& date) {
  uint16_t weekday = 0;
  BRSREPEATALGORITHM rule{.start = date,
                          .end = date,
                          .kind = kRepeatWeekly,
                          .dayCount = 1,
                          .days = &weekday,
                          .quantity = 1,
                          .unit = 1};
  if (!OSDAYOFWEEK(&date, &weekday) || !OSADJUSTDATETIMEBYDAYS(&rule.end, kDaysPerWeek - 1)) {
    return nullptr;
  }
  return REPEATENGINE_CREATEREPEATREC(repeats, &rule, nullptr);
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL REPEATENGINE_CREATETABLE(DBFILE file) {
  FileWriteLock lock(file);
  return lock && CreateTable(file, kRepeatTable, DBTABLETYPE_REPEAT, kFields) && lock.Commit();
}

DBTABLE REPEATENGINE_OPENTABLE(DBFILE file) {
  const DBTABLE table = DBTABLEOPEN(file, kRepeatTable);
  if (!table) Fail(RV_Failure);
  return table;
}

BOOL REPEATENGINE_CLOSETABLE(DBTABLE repeats) {
  CloseTable(repeats);
  return true;
}

DBRECORD REPEATENGINE_CREATEREPEATREC(DBTABLE repeats, const BRSREPEATALGORITHM* rule,
                                      const BRSCUSTOMDATES* dates) {
  Record repeat = CreateRecord(repeats);
  const bool filled =
      repeat && PutRule(repeat, *rule) &&
      (!dates || PutDates(repeat, {dates->starts, dates->count}, {dates->ends, dates->count}));
  return filled ? repeat.release() : nullptr;
}

BOOL REPEATENGINE_READREPEATRECORD(DBTABLE repeats, DBRECORD entry, DBRECORD* repeat, BOOL create,
                                   const OSDATETIME* date) {
  if (*repeat) return true;
  const Link link(entry ? DBLINKOPENFIRST(entry, kLinkToRepeat) : nullptr);
  if (link.failed()) return false;
  if (link) {
    Record stored(DBLINKOPENDESTREC(link.get()));
    if (stored) {
      *repeat = stored.release();
    } else {
      OSERRORCLEARERROR();
    }
    return true;
  }
  if (create) *repeat = CreateForOneWeek(repeats, *date);
  return !create || *repeat;
}

BOOL REPEATENGINE_DISCARD(DBRECORD* repeat) {
  const Record closed(std::exchange(*repeat, nullptr));
  return true;
}
