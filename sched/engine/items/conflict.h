// The one operation on items that only the engine itself uses.
#pragma once

#include "sched/items.h"

/// Says whether `record` (null: a new one) would conflict with another entry at the item's time.
BOOL SCHEDCHECKITEMCONFLICT(SCHEDSESSION session, DBTABLE table, DBRECORD record,
                            uint16_t item_type, BRSDECOMPOSEDITEM item, BOOL* conflict);
