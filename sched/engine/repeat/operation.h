// One call of the engine that commits or deletes, and the steps that such calls share.
#pragma once

#include "foundation/wait.h"
#include "sched/engine/repeat/chain.h"

namespace brevon::sched {

constexpr REPEATRESULT DoneIf(bool done) { return done ? kRepeatDone : kRepeatFailed; }

/// What a callback's answer means where declining is allowed.
inline REPEATRESULT ResultOf(DBRECORD answer) {
  return answer ? DoneIf(IsObject(answer)) : kRepeatDeclined;
}

/// Turns the wait cursor at both ends of a scope.
struct [[nodiscard]] Progress {
  Progress() { OSREWAIT(false); }
  ~Progress() { OSREWAIT(false); }
};

struct Operation {
  HWND owner;
  DBTABLE repeats;
  DBRECORD entry;
  DBRECORD repeat;  ///< Null for an entry that does not repeat.
  intptr_t ask_data;
  REPEATENGINEPROC callback;
  REPEATASKPROC ask;
  void* context;
  REPEATACTION action;
  OSDATETIME* date;

  /// Lets the user choose the action, if it is left to them.
  void Ask(REPEATQUESTION question) {
    if (ask && action == kRepeatAsk) action = ask(owner, question, date, ask_data);
  }

  /// Hands an existing record to the callback.
  DBRECORD Call(REPEATOPERATION what, REPEATSUBCODE sub_code, DBRECORD instance) const {
    return callback(what, sub_code, owner, nullptr, nullptr, instance, repeat, context, action,
                    date, nullptr);
  }

  /// Runs `work` under the write lock of the entry's table, and keeps it unless it fails.
  REPEATRESULT Locked(auto work) const {
    TableWriteLock lock(DBRECTABLE(entry));
    const REPEATRESULT result = lock ? work() : kRepeatFailed;
    return lock.Finish(result != kRepeatFailed) ? result : kRepeatFailed;
  }
};

/// Gives the entry the series of its new repeat record, in place of any it has.
REPEATRESULT CommitNewSeries(Operation operation, bool dates_given);

/// Spreads the entry's edit over the range of the action.
REPEATRESULT CommitEdit(Operation operation);

}  // namespace brevon::sched
