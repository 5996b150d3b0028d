// How the users of a shared file take turns in its lock file. See docs/database-locking.md.
#pragma once

#include "portdb/storage/file.h"

namespace brevon::portdb {

/// These wait while others are in the way, and fail with `RV_Cancel` when the user, or a file
/// without an owner window, gives up.
bool AcquireWriterByte(File& file);
bool AcquireReaderSlot(File& file);

void ReleaseWriterByte(File& file);
/// Does nothing when no slot is held.
void ReleaseReaderSlot(File& file);

}  // namespace brevon::portdb
