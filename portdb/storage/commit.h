// Putting a file's changes on the disk so that an interruption is noticed.
#pragma once

#include "portdb/storage/file.h"

namespace brevon::portdb {

/// Commits this file alone. After a failure the changes are still in memory, and the disk holds the
/// old state, the new one or the commit marker.
bool CommitFile(File& file);

/// Commits the files of the included tables, but for those whose write lock will do so.
bool CommitIncludedFiles(File& file);

/// Whether the disk is free of a writer's marker; `RV_IntegrityFailure` if not.
bool CheckCommitMarker(File& file);

/// Reads the header's image, which must have this tag and no marker.
bool LoadHeader(File& file, Tag tag);

}  // namespace brevon::portdb
