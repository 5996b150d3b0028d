// Bringing the scheduling tables of older files up to date.
#pragma once

#include "portdb/types.h"

namespace brevon::sched {

/// Adds the fields that the tables lack. Tables that have them all are not locked.
bool UpgradeTables(DBTABLE originators, DBTABLE attendees);

}  // namespace brevon::sched
