// A selection stack: the selected records in the order of their selection.
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "common/pump_selection.h"

namespace brevon::pump {

/// Keeps its records open until they are erased, and knows nothing of looks and events.
class Stack {
 public:
  bool empty() const { return entries_.empty(); }
  bool frozen() const { return frozen_; }

  PumpSelection* Find(DBRECORD record);
  /// A new entry at the head; null when the record cannot be kept open.
  PumpSelection* Push(DBRECORD record, intptr_t value);
  void Erase(DBRECORD record);
  /// A copy, the newest first, so that a walk may call handlers.
  std::vector<DBRECORD> Records() const;
  int32_t CountSelected() const;

  void SetFrozen(bool frozen);

  const PumpSelection* First(PUMPSELECTCURSOR& at) const;
  const PumpSelection* Next(PUMPSELECTCURSOR& at) const;
  const PumpSelection* Last(PUMPSELECTCURSOR& at) const;
  const PumpSelection* Previous(PUMPSELECTCURSOR& at) const;

  PUMPSELECTCURSOR cursor = 0;

 private:
  /// A cursor is the number of a push, so it means something when its entry is gone.
  using Entries = std::map<PUMPSELECTCURSOR, PumpSelection, std::greater<>>;

  const PumpSelection* MoveTo(Entries::const_iterator entry, PUMPSELECTCURSOR& at) const;

  Entries entries_;
  std::unordered_map<DBRECORD, Entries::iterator> by_record_;
  PUMPSELECTCURSOR pushes_ = 0;
  PUMPSELECTCURSOR pushes_at_freeze_ = 0;
  bool frozen_ = false;
};

}  // namespace brevon::pump
