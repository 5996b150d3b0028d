// Committing, deleting and selecting entries that may repeat.
#include "platform/owner.h"
#include "sched/engine/repeat/operation.h"

namespace brevon::sched {
namespace {

REPEATRESULT CommitSingleEntry(const Operation& op) {
  const Record entry = ShareRecord(op.entry);
  if (DBRECISCOMMITTED(op.entry)) {
    return ResultOf(op.Call(kCheckAndCommitInstance, kFirstInstance, op.entry));
  }
  const auto start = entry.Get<OSDATETIME>(CalendarField::kStart);
  const auto end = entry.Get<OSDATETIME>(CalendarField::kEnd);
  Record made(op.callback(kMakeInstance, kFirstInstance, op.owner, &start, &end, op.entry, nullptr,
                          op.context, kRepeatAsk, nullptr, nullptr));
  if (!made) return ResultOf(made.get());
  made.reset();
  const OSDATETIME now = Now();
  return ResultOf(op.callback(kCommitInstance, kFirstInstance, op.owner, nullptr, nullptr, op.entry,
                              nullptr, op.context, kRepeatAsk, nullptr, &now));
}

bool DeleteRange(const Operation& op) {
  const auto range = OpenRange(op.entry, op.action, op.date);
  if (!range) return false;
  for (size_t i = 0; i < range->instances.size(); ++i) {
    if (!IsObject(op.Call(kDeleteInstance, SubCodeAt(i), range->instances[i].get()))) return false;
  }
  return CloseGap(*range, op.repeat);
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

REPEATRESULT REPEATENGINE_COMMIT(HWND owner, DBTABLE repeats, DBRECORD entry, DBRECORD* repeat,
                                 intptr_t ask_data, REPEATENGINEPROC callback, REPEATASKPROC ask,
                                 void* context, REPEATACTION action, OSDATETIME* date,
                                 BOOL dates_given) {
  const Progress progress;
  ScopeExit discard([&] { REPEATENGINE_DISCARD(repeat); });
  if (*repeat) discard.Dismiss();
  if (!REPEATENGINE_READREPEATRECORD(repeats, entry, repeat, false, date)) return kRepeatFailed;

  const Operation op{owner,    repeats, entry,   *repeat, ask_data,
                     callback, ask,     context, action,  date};
  if (!op.repeat) return op.Locked([&] { return CommitSingleEntry(op); });
  return DBRECISCOMMITTED(op.repeat) ? CommitEdit(op) : CommitNewSeries(op, dates_given);
}

REPEATRESULT REPEATENGINE_DELETE(HWND owner, DBTABLE repeats, DBRECORD entry, DBRECORD* repeat,
                                 intptr_t ask_data, REPEATENGINEPROC callback, REPEATASKPROC ask,
                                 void* context, REPEATACTION action, OSDATETIME* date, BOOL) {
  const Progress progress;
  const ScopeExit discard([&] { REPEATENGINE_DISCARD(repeat); });
  if (!REPEATENGINE_READREPEATRECORD(repeats, entry, repeat, false, date)) return kRepeatFailed;

  Operation op{owner, repeats, entry, *repeat, ask_data, callback, ask, context, action, date};
  if (!op.repeat) return DoneIf(IsObject(op.Call(kDeleteInstance, kFirstInstance, entry)));
  op.Ask(kAskAboutDeletion);
  if (op.action == kRepeatCancel) return kRepeatDeclined;
  return op.Locked([&] { return DoneIf(DeleteRange(op)); });
}

REPEATRESULT REPEATENGINE_SELECT(HWND owner, DBTABLE repeats, DBRECORD entry, intptr_t visit_data,
                                 DBRECORD* repeat, intptr_t ask_data, intptr_t value1,
                                 intptr_t value2, uint16_t value3, REPEATVISITPROC visit,
                                 REPEATSELECTASKPROC ask) {
  const Progress progress;
  const ScopeExit discard([&] { REPEATENGINE_DISCARD(repeat); });
  if (!REPEATENGINE_READREPEATRECORD(repeats, entry, repeat, false, nullptr)) return kRepeatFailed;
  if (!*repeat || !ask) return kRepeatDone;

  OSDATETIME until = kNoDateLow;
  const REPEATACTION action = ask(owner, value1, value2, value3, &until, ask_data);
  if (action == kRepeatCancel) return kRepeatDeclined;
  const auto range = OpenRange(entry, action, &until);
  return DoneIf(range && std::ranges::all_of(range->instances, [&](const Record& instance) {
                  return instance.get() == entry || visit(owner, instance.get(), visit_data);
                }));
}
