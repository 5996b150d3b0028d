// A file of the host, held under a DOS share mode.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/descriptor.h"
#include "platform/file.h"
#include "platform/file_seam.h"

namespace brevon::kernel {

/// Leave a reason for `DosExtendedError` and return false; the second takes it from `errno`.
bool FailWith(DosError error);
bool FailWithErrno();

/// Whether the test hook lets the operation go ahead; if not, its error is left behind.
bool Permitted(const FileOperation& operation);

/// `HostPath`, leaving an error behind when there is none.
std::optional<std::string> ResolvePath(const char* path);

/// The permissions to create a file or directory with. In the site they are its owner's alone,
/// whatever the umask, for they are all that protects the calendars; elsewhere the umask decides,
/// as for any program.
mode_t CreationMode(const std::string& host_path, bool is_directory);

/// Sets those permissions in full on what was just made, which the umask may have cut: a file by
/// its descriptor, a directory (no descriptor) by its path.
bool KeepCreationMode(const std::string& host_path, int descriptor = -1);

class HostFile {
 public:
  /// Opens or creates by an `OpenFile` mode; nothing on failure.
  static std::optional<HostFile> Open(const std::string& path, uint16_t mode);

  int descriptor() const { return descriptor_.get(); }
  const std::string& path() const { return path_; }

  int32_t Read(ByteSpan buffer);
  int32_t Write(ByteView bytes);
  int32_t Seek(int32_t offset, int16_t origin);
  bool SetSize(uint32_t size);
  bool Reserve(uint32_t size);
  bool Sync();
  bool Lock(uint32_t offset, uint32_t length);
  bool Unlock(uint32_t offset, uint32_t length);
  bool CopyPermissionsFrom(const struct stat& model);

 private:
  struct Range {
    uint64_t begin;
    uint64_t end;

    friend bool operator==(const Range&, const Range&) = default;
  };

  HostFile(Descriptor descriptor, std::string path, uint16_t access, bool appends, bool is_new)
      : descriptor_(std::move(descriptor)),
        path_(std::move(path)),
        access_(access),
        appends_(appends),
        is_new_(is_new) {}

  bool MayChange(FileOperation::Kind kind, uint32_t offset, uint32_t size) const;
  bool SetLock(int16_t type, Range range);

  Descriptor descriptor_;
  std::string path_;
  uint16_t access_;
  bool appends_;  ///< Writes go at the end, wherever `position_` is.
  bool is_new_;   ///< Its name may not be on the disk yet.
  uint32_t position_ = 0;
  std::vector<Range> locks_;
};

}  // namespace brevon::kernel
