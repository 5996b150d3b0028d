// Reading the file of a picture.
#pragma once

#include <optional>

#include "foundation/error.h"
#include "platform/file.h"
#include "platform/memory.h"

namespace brevon::common {

/// The whole file; nothing, with `RV_NoFile` or `RV_ReadFailure` recorded, when it cannot be had.
inline std::optional<Bytes> ReadPictureFile(const char* path) {
  std::optional<Bytes> bytes = ReadWholeFile(path, kMaxGlobalBlock);
  if (!bytes) Fail(UniqueFile(_lopen(path, OF_READ)) ? RV_ReadFailure : RV_NoFile, path);
  return bytes;
}

}  // namespace brevon::common
