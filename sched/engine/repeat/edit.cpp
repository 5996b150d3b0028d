// Spreading the edit of one instance over others.
#include "sched/engine/repeat/dates.h"
#include "sched/engine/repeat/operation.h"

namespace brevon::sched {
namespace {

void GiveUpEdit(DBRECORD record) {
  DBRECDISCARDCHANGES(record);
  if (DBRECISLOCKED(record)) DBRECUNLOCK(record);
}

class Edit {
 public:
  explicit Edit(RecordView edited) : edited_(edited) {}

  /// Finds how far the edit moves the start and the end.
  bool Measure() {
    const Record stored(DBRECGETORIGINAL(edited_.get()));
    const auto measure = [&](Shift& shift, CalendarField field) {
      return shift.Measure(stored.Get<OSDATETIME>(field), edited_.Get<OSDATETIME>(field));
    };
    return (stored || Fail(RV_Failure)) && measure(start_, CalendarField::kStart) &&
           measure(end_, CalendarField::kEnd);
  }

  bool CopyTo(RecordView instance) const {
    if (!instance.Lock()) return false;
    const DBTABLE table = DBRECTABLE(instance.get());
    for (uint16_t field = kConfidentialField; DBFIELDEXISTS(table, field); ++field) {
      if (!CopyField(instance, field)) {
        GiveUpEdit(instance.get());
        return false;
      }
    }
    return true;
  }

 private:
  bool CopyField(RecordView instance, uint16_t field) const {
    switch (CalendarField{field}) {
      case CalendarField::kAlarm:
        return instance.Put(field, uint16_t{0});
      case CalendarField::kStart:
        return Move(instance, field, start_);
      case CalendarField::kEnd:
        return Move(instance, field, end_);
      case CalendarField::kInstanceNumber:
        return true;
      default:
        return CopyValue(instance, field);
    }
  }

  static bool Move(RecordView instance, uint16_t field, const Shift& shift) {
    auto value = instance.Get<OSDATETIME>(field);
    return shift.Move(value) && instance.Put(field, value);
  }

  bool CopyValue(RecordView instance, uint16_t field) const {
    // A public record refuses even the value that it has.
    if (field == kConfidentialField && DBFIELDCOMPARE(edited_.get(), instance.get(), field) == 0) {
      return true;
    }
    const void* value = DBFIELDGET(edited_.get(), field);
    const auto size = static_cast<int32_t>(DBFIELDGETSIZE(edited_.get(), field));
    return value && (size > 0 ? DBFIELDPUT(instance.get(), field, value, size) != nullptr
                              : instance.Clear(field));
  }

  RecordView edited_;
  Shift start_;
  Shift end_;
};

REPEATRESULT Spread(const Operation& op) {
  Edit edit(op.entry);
  const auto range = edit.Measure() ? OpenRange(op.entry, op.action, op.date) : std::nullopt;
  if (!range) return kRepeatFailed;

  REPEATRESULT result = kRepeatDone;
  for (size_t i = 0; i < range->instances.size() && result == kRepeatDone; ++i) {
    const DBRECORD instance = range->instances[i].get();
    if (instance != op.entry && !edit.CopyTo(instance)) return kRepeatFailed;
    result = ResultOf(op.Call(kCheckAndCommitInstance, SubCodeAt(i), instance));
  }
  return result != kRepeatFailed && MendChain(*range, op.repeat) ? result : kRepeatFailed;
}

}  // namespace

REPEATRESULT CommitEdit(Operation op) {
  if (!DBRECISDIRTY(op.entry)) {
    op.action = kRepeatThis;
    return DoneIf(IsObject(op.Call(kCommitInstance, kFirstInstance, op.entry)));
  }
  op.Ask(kAskAboutChange);
  if (op.action == kRepeatCancel) {
    GiveUpEdit(op.entry);
    return kRepeatDeclined;
  }
  return op.Locked([&] { return Spread(op); });
}

}  // namespace brevon::sched
