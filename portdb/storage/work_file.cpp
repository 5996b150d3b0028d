/*
 * Has the system create an empty temporary file and returns its virtual name; if that name cannot
 * be made, the file is deleted again.
 */
#include "portdb/storage/work_file.h"

#include "services/net.h"

namespace brevon::portdb {

std::optional<FileName> CreateWorkFile(const char* prefix) {
  char path[kMaxPath];
  char name[kVirtualNameSize];
  if (!GetTempFileName(0, prefix, 0, path)) {
    Fail(RV_FileCreationError, prefix);
    return std::nullopt;
  }
  if (NETMAKENAME(nullptr, path, name)) return FileName(name);
  OSDELETEFILE(path);
  return std::nullopt;
}

}  // namespace brevon::portdb
