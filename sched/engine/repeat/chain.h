// The chain of a series' instances.
#pragma once

#include <optional>
#include <vector>

#include "sched/engine/repeat/record.h"

namespace brevon::sched {

/// Consecutive instances. They are all opened before the first is touched, since a deleted instance
/// no longer leads to its neighbours.
struct Range {
  Record before;                  ///< Empty at the start of the series.
  std::vector<Record> instances;  ///< In the order in which they are handled.
  Record after;                   ///< Empty at its end.
  bool backwards = false;
};

/// The instances that `action` reaches from `entry`. Nothing, with `RV_Failure`, for an unknown
/// action or a broken chain.
std::optional<Range> OpenRange(DBRECORD entry, REPEATACTION action, const OSDATETIME* until);

/// Joins the chain across a range that has been deleted. When nothing is left on either side the
/// repeat record goes too.
bool CloseGap(const Range& range, RecordView repeat);

/// The same wherever the callback has deleted an instance instead of committing it.
bool MendChain(const Range& range, RecordView repeat);

inline REPEATSUBCODE SubCodeAt(size_t index) {
  return index == 0 ? kFirstInstance : kLaterInstance;
}

}  // namespace brevon::sched
