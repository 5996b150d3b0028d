// Whether a file needs no repair at all.
#pragma once

#include "portdb/repair/job.h"

namespace brevon::portdb {

/// Whether the file is whole as it stands, so that a rebuild would only lay out anew what it holds:
/// its last commit finished, its objects lead from one to the next to its very end, and each of
/// them is reached as it should be: every chain is whole in both directions, every index's counts,
/// siblings and key order agree with each other and with its records, every record's values lie
/// within it, and each link end has the partner and the records that a rebuild keeps it for.
/// False also when the file cannot be read, or is too large to be checked in memory.
bool NeedsNoRepair(const RepairJob& job);

}  // namespace brevon::portdb
