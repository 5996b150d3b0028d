// The one place where tests get between the system and the disk.
#pragma once

#include <functional>
#include <string_view>

#include "platform/file.h"

namespace brevon {

struct FileOperation {
  enum Kind { kOpen, kRead, kWrite, kResize, kSync, kLock, kDelete, kRename };

  Kind kind;
  std::string_view path;  ///< A host path.
  uint32_t offset = 0;
  uint32_t size = 0;
};

/// Sees each operation before the host does. Anything but `kDosOk` fails it with that error.
using FileHook = std::function<DosError(const FileOperation&)>;

/// Installs `hook`, or none, until the modules are stopped.
BRV_VISIBLE void SetFileHook(FileHook hook);

/// Asks the hook. A service that calls the host itself passes its writes and syncs through here.
BRV_VISIBLE DosError ConsultFileHook(const FileOperation& operation);

}  // namespace brevon
