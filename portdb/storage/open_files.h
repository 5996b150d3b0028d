// The files that are open in the library, of all tasks.
#pragma once

#include "portdb/storage/file.h"

namespace brevon::portdb {

/// The current task's open file of that name, or null.
File* FindOpenFile(const char* name);

File* AddOpenFile(std::unique_ptr<File> file);

/// Force-closes the files of a task; null: of all.
void CloseFilesOf(HTASK task);

}  // namespace brevon::portdb
