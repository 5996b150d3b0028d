// Making the instances of a new series.
#include "foundation/error_display.h"
#include "platform/message_box.h"
#include "sched/engine/library.h"
#include "sched/engine/repeat/dates.h"
#include "sched/engine/repeat/operation.h"
#include "services/ids/repeat.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

/// Deletes the series that the entry belongs to, itself included. Returns a new record with the
/// entry's values; empty on failure.
Record ReplaceOldSeries(const Operation& op) {
  if (!DBRECCOMMIT(op.entry)) return {};
  Record copy(DBRECCOPY(nullptr, op.entry, 0));
  DBRECORD old_repeat = nullptr;
  const bool deleted =
      copy && REPEATENGINE_DELETE(op.owner, op.repeats, op.entry, &old_repeat, op.ask_data,
                                  op.callback, op.ask, op.context, kRepeatAll, op.date, false);
  return deleted ? std::move(copy) : Record();
}

class SeriesMaker {
 public:
  SeriesMaker(const Operation& operation, RecordView entry, bool dates_given)
      : op_(operation), entry_(entry), repeat_(operation.repeat), dates_given_(dates_given) {}

  bool Make(const Occurrences& planned) {
    if (!entry_.Put(CalendarField::kRepeats, uint16_t{1})) return false;
    for (size_t i = 0; i < planned.starts.size(); ++i) {
      OSREWAIT(false);
      if (!AddInstance(planned.starts[i], planned.ends[i])) return false;
    }
    return !instances().empty() && (dates_given_ || PutDates(repeat_, made_.starts, made_.ends)) &&
           repeat_.Commit() && CommitInstances() && MendChain(series_, repeat_);
  }

 private:
  std::vector<Record>& instances() { return series_.instances; }

  /// With given dates, the template carries the number of the instance that is being made.
  Record AskForInstance(const OSDATETIME& start, const OSDATETIME& end) {
    const auto own_number = entry_.Get<uint32_t>(CalendarField::kInstanceNumber);
    if (dates_given_ && !Number(entry_, instances().size())) return Record(DBRECORD_ERROR);
    Record instance(op_.callback(kMakeInstance, SubCodeAt(instances().size()), op_.owner, &start,
                                 &end, entry_.get(), op_.repeat, op_.context, kRepeatAsk, nullptr,
                                 nullptr));
    return !dates_given_ || Number(entry_, own_number) ? std::move(instance)
                                                       : Record(DBRECORD_ERROR);
  }

  bool AddInstance(const OSDATETIME& start, const OSDATETIME& end) {
    Record instance = AskForInstance(start, end);
    if (instance.failed()) return false;
    if (!instance) return dates_given_ || !instances().empty() || Fail(RV_Cancel);

    made_.starts.push_back(instance.Get<OSDATETIME>(CalendarField::kStart));
    made_.ends.push_back(instance.Get<OSDATETIME>(CalendarField::kEnd));
    const bool off_the_rule = made_.starts.back() != start || made_.ends.back() != end;
    if (!dates_given_ && off_the_rule && !repeat_.Put(RepeatField::kKind, kRepeatCustom)) {
      return false;
    }

    const DBRECORD previous = instances().empty() ? nullptr : instances().back().get();
    const DBRECORD added = instances().emplace_back(std::move(instance)).get();
    return DBLINKCREATE(added, op_.repeat, kLinkToRepeat, 0) &&
           (!previous ||
            DBLINKCREATE(added, previous, kLinkToPreviousInstance, kLinkToNextInstance));
  }

  bool CommitInstances() {
    const OSDATETIME now = Now();
    for (size_t i = 0; i < instances().size(); ++i) {
      const Record& instance = instances()[i];
      const auto sub_code = i > 0 && i + 1 == instances().size() ? kLastInstance : SubCodeAt(i);
      if (!Number(instance, i) ||
          !IsObject(op_.callback(kCommitInstance, sub_code, op_.owner, nullptr, nullptr,
                                 instance.get(), op_.repeat, op_.context, kRepeatAsk, nullptr,
                                 &now))) {
        return false;
      }
    }
    return true;
  }

  static bool Number(RecordView instance, size_t number) {
    return instance.Put(CalendarField::kInstanceNumber, static_cast<uint32_t>(number));
  }

  const Operation& op_;
  const RecordView entry_;
  const RecordView repeat_;
  const bool dates_given_;
  Range series_;
  Occurrences made_;
};

REPEATRESULT PlanOccurrences(const Operation& op, bool dates_given, Occurrences& planned) {
  if (dates_given) {
    planned = {GetList<OSDATETIME>(op.repeat, RepeatField::kStarts),
               GetList<OSDATETIME>(op.repeat, RepeatField::kEnds)};
    return DoneIf((!planned.starts.empty() && planned.starts.size() == planned.ends.size()) ||
                  Fail(RV_Failure));
  }
  if (!GenerateOccurrences(op.repeat, op.entry, planned)) return kRepeatFailed;
  if (!planned.starts.empty()) return DoneIf(PutDates(op.repeat, planned.starts, planned.ends));
  _OSMESSAGE(op.owner, RESOURCEGETHANDLE(), TheLibrary().caption.c_str(), ids::kNoRepeatDates,
             MB_ICONINFORMATION);
  return kRepeatDeclined;
}

}  // namespace

REPEATRESULT CommitNewSeries(Operation op, bool dates_given) {
  // The dates come first: a rule that gives none must leave the old series alone, and nobody should
  // wait for the file while the user is asked about the limit.
  Occurrences planned;
  const REPEATRESULT plan = PlanOccurrences(op, dates_given, planned);
  if (plan != kRepeatDone) return plan;

  return op.Locked([&] {
    const Record entry =
        DBRECISLINKED(op.entry, kLinkToRepeat) ? ReplaceOldSeries(op) : ShareRecord(op.entry);
    return DoneIf(entry && SeriesMaker(op, entry, dates_given).Make(planned));
  });
}

}  // namespace brevon::sched
