// Bringing the scheduling tables of older files up to date.
#pragma once

#include "portdb/types.h"

namespace brevon::sched {

/// Adds the fields that the tables lack. Tables that have them all are not locked.
bool UpgradeTables(DBTABLE originators, DBTABLE attendees);

/// A program that wrote the options record before the originator table had the fields from
/// `first_added` on left those options without a value. Added fields read as zero, which is a
/// setting of its own, so the record is given what a record without them answers. Runs within the
/// table's write lock; a file without the record is left alone.
bool KeepOlderOptionsUnset(DBTABLE originators, uint16_t first_added);

}  // namespace brevon::sched
