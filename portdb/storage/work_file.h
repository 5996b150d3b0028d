// Files of the library's own in the site's tmp directory.
#pragma once

#include <optional>

#include "portdb/storage/disk_file.h"

namespace brevon::portdb {

/// Creates an empty file that only this user can read, and gives its virtual name. The name starts
/// with `prefix`. The caller deletes the file.
std::optional<FileName> CreateWorkFile(const char* prefix);

}  // namespace brevon::portdb
