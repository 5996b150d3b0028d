// The records of "__Files", through which inclusions and links name other files.
#pragma once

#include "portdb/record/record.h"

namespace brevon::portdb {

// These two run under the write lock.
/// Counts one more use of a file. With `keep_lock`, a record that existed stays locked.
RecordRef AddFileRef(File& file, const char* name, bool keep_lock);
bool DeleteFileRef(File& file, DBUNIQID reference);

/// Opens another file for the user of `file`.
DatabaseFile OpenAlongside(const File& file, const char* name, DBACCESSLEVEL level, bool no_prompt);
DatabaseFile OpenReferencedFile(File& file, DBUNIQID reference, DBACCESSLEVEL level,
                                bool no_prompt);

}  // namespace brevon::portdb
