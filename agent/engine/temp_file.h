// A file in the site's tmp directory that lasts as long as its owner.
#pragma once

#include <string>

#include "foundation/error.h"
#include "platform/file.h"

namespace brevon::agent {

class TempFile {
 public:
  /// Makes an empty file; false, with the error recorded, when that fails.
  explicit TempFile(const char* prefix) {
    char path[kMaxPath] = {};
    if (GetTempFileName(0, prefix, 0, path)) {
      path_ = path;
    } else {
      Fail(RV_OSError, "C:\\tmp");
    }
  }
  TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile() {
    if (*this) DosDelete(path());
  }

  explicit operator bool() const { return !path_.empty(); }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// The prefixes of the names.
inline constexpr char kDataFile[] = "BRS";
inline constexpr char kAttachmentFile[] = "ATT";

}  // namespace brevon::agent
