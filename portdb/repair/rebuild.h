// Building a new database from what survives of a damaged one.
#pragma once

#include <span>

#include "portdb/repair/job.h"
#include "portdb/table/field_type.h"

namespace brevon::portdb {

inline constexpr Stage kRebuildStage{10, 80};

/// Whether every value of the record lies within it and clear of its header, which the commit
/// rewrites, and can be compared with others. A record that fails this is left out of the rebuild.
bool ValuesAreSound(std::span<const Field> fields, const Object& record);

/// Whether `partner` is the other end of the link that `end` is one end of. An end whose partner
/// does not is left out of the rebuild.
bool EndsMirror(const Object& end, const Object& partner);

/// Makes the empty file `work` that database, committed and closed.
bool Rebuild(const RepairJob& job, const FileName& work);

}  // namespace brevon::portdb
