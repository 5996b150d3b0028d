// Bringing what a file holds in memory up to date with what is stored.
#pragma once

#include "portdb/storage/table_hooks.h"

namespace brevon::portdb {

/// Updates the header, the open tables and their records, and calls the change callbacks. It runs
/// under a lock. An error that was pending before is pending afterwards, whatever the tables clear.
bool Resynchronise(File& file, Resync reason);

}  // namespace brevon::portdb
