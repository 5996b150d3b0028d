// Building a new database from what survives of a damaged one.
#pragma once

#include "portdb/repair/job.h"

namespace brevon::portdb {

inline constexpr Stage kRebuildStage{10, 80};

/// Makes the empty file `work` that database, committed and closed.
bool Rebuild(const RepairJob& job, const FileName& work);

}  // namespace brevon::portdb
