// What the engine's parts share in handling records.
#pragma once

#include "foundation/datetime.h"
#include "portdb/owners.h"

namespace brevon::sched {

/// Locks a record that the handle does not hold yet; one that it does is `RV_Warning`.
inline bool LockAnew(DBRECORD record) {
  switch (DBRECLOCK(record)) {
    case DBLOCK_LOCKED:
      return true;
    case DBLOCK_BUSY:
      return Fail(RV_RecordLocked);
    default:
      return Fail(RV_Warning, "");
  }
}

/// A start as it stands in a unique id, whose seconds do not travel.
constexpr OSDATETIME WithoutSeconds(OSDATETIME start) {
  if (!IsNoDate(start)) start.second = 0;
  return start;
}

}  // namespace brevon::sched
