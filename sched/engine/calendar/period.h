// When a calendar entry takes place, and whether something else does then.
#pragma once

#include <optional>

#include "portdb/owners.h"
#include "sched/calendar.h"

namespace brevon::sched {

struct Period {
  /// Nothing for an item that lacks its start or its length.
  static std::optional<Period> Of(BRSDECOMPOSEDITEM item);
  /// Nothing for a record that lacks its end, or, with the error recorded, whose stored times
  /// cannot be its own.
  static std::optional<Period> Of(RecordView record);

  /// The length; nothing, with the range error, when a date is invalid.
  std::optional<int32_t> Minutes() const;
  bool PutInto(RecordView record) const;

  OSDATETIME start;
  OSDATETIME end;
};

/// Whether `record` (null: a new one) would conflict during `period`; nothing on failure.
std::optional<bool> FindConflict(DBTABLE table, DBRECORD record, const Period& period);

/// An entry made from a scheduling item for exactly `period` that belongs to no meeting and to no
/// series: null when there is none, `DBRECORD_ERROR` on failure.
DBRECORD FindUnlinkedEntry(DBTABLE table, const Period& period);

}  // namespace brevon::sched
