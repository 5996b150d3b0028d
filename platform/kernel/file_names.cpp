// The file calls that work on names: deleting, replacing, temporary and whole files.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/host_file.h"
#include "platform/text.h"

namespace brevon::kernel {
namespace {

constexpr const char* kTempDirectory = "C:\\tmp";
constexpr size_t kTempPrefixLength = 3;

Descriptor OpenDirectory(const std::string& host_path) {
  // The added slash turns an empty path into the root directory.
  return Descriptor(open((host_path + '/').c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

/// Holding this proves that nobody else has the file open.
std::optional<HostFile> OpenAlone(const char* path) {
  const auto host_path = ResolvePath(path);
  return host_path ? HostFile::Open(*host_path, OF_READ | OF_SHARE_EXCLUSIVE) : std::nullopt;
}

/// Creates a private file named `stem`, six characters of its own and ".TMP"; empty on failure.
std::string CreateUnique(const std::string& stem) {
  constexpr std::string_view kSuffix = ".TMP";
  // mkostemps needs the six X's right before the suffix and writes the chosen characters over
  // them, so `path` holds the real name afterwards. The hook is consulted earlier and sees the
  // X's.
  std::string path = stem + std::string(6, 'X') + std::string(kSuffix);
  if (!Permitted({FileOperation::kOpen, path})) return {};
  const Descriptor file(mkostemps(path.data(), kSuffix.size(), O_CLOEXEC));
  if (!file) {
    FailWithErrno();
    return {};
  }
  if (KeepCreationMode(path, file.get())) return path;
  // The file exists by now, so it is removed to keep an empty result from leaving one behind.
  unlink(path.c_str());
  return {};
}

/// Makes `file` durable, then gives it the name `target`, then makes that durable.
bool MoveIntoPlace(const HostFile& file, const std::string& target) {
  if (!Permitted({FileOperation::kSync, file.path()})) return false;
  // The contents must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file. If just the last step, syncing the directory, fails, the result is
  // false although the target has already been replaced.
  if (fsync(file.descriptor()) != 0) return FailWithErrno();
  if (!Permitted({FileOperation::kRename, target})) return false;
  if (rename(file.path().c_str(), target.c_str()) != 0) return FailWithErrno();
  return SyncDirectory(std::string(DirectoryName(target)));
}

bool KeepPermissionsOf(const std::string& target, HostFile& file) {
  struct stat old;
  // Without an old file there are no permissions to keep, and that counts as success.
  return stat(target.c_str(), &old) != 0 || file.CopyPermissionsFrom(old);
}

}  // namespace
}  // namespace brevon::kernel

using namespace brevon;
using namespace brevon::kernel;

BOOL DosDelete(const char* path) {
  // The file stays open until the function returns, so the exclusive share still holds while the
  // name is removed. Linux allows unlinking an open file.
  const auto file = OpenAlone(path);
  if (!file || !Permitted({FileOperation::kDelete, file->path()})) return false;
  return unlink(file->path().c_str()) == 0 || FailWithErrno();
}

BOOL DosReplace(const char* source, const char* target) {
  const auto target_path = ResolvePath(target);
  auto fresh = OpenAlone(source);
  if (!target_path || !fresh) return false;
  const auto old = OpenAlone(target);
  // A missing target is fine, since the source then simply takes the name. The error must be read
  // right after OpenAlone, before another file call replaces it. `old` stays open through the
  // rename to keep its share.
  if (!old && DosExtendedError() != kDosFileNotFound) return false;
  return KeepPermissionsOf(*target_path, *fresh) && MoveIntoPlace(*fresh, *target_path);
}

BOOL DosMakeDirectory(const char* path) {
  const auto host_path = ResolvePath(path);
  if (!host_path) return false;
  if (mkdir(host_path->c_str(), CreationMode(*host_path, true)) == 0)
    return KeepCreationMode(*host_path);
  // A name that exists already counts as success, which lets GetTempFileName ask for its directory
  // on every call.
  return errno == EEXIST || FailWithErrno();
}

BOOL DosGetFileAttributes(const char* path, uint16_t* attributes) {
  const auto host_path = ResolvePath(path);
  struct stat status {};
  if (!host_path) return false;
  if (stat(host_path->c_str(), &status) != 0) return FailWithErrno();
  // access() answers for this process, taking in more than the mode bits, such as a read-only file
  // system. For a directory the answer is not used.
  const bool writable = access(host_path->c_str(), W_OK) == 0;
  *attributes = S_ISDIR(status.st_mode)
                    ? kDosAttributeDirectory
                    : kDosAttributeArchive | (writable ? 0 : kDosAttributeReadOnly);
  return true;
}

uint16_t GetTempFileName(uint8_t, const char* prefix, uint16_t, char* path) {
  if (!DosMakeDirectory(kTempDirectory)) return 0;
  // At most three characters of the prefix's base name are used: "report" gives "~rep", six unique
  // characters and ".TMP".
  const std::string_view stem = BaseName(TextOrEmpty(prefix)).substr(0, kTempPrefixLength);
  const std::string created = CreateUnique(*HostPath(kTempDirectory) + "/~" + std::string(stem));
  // The result is 1 or 0 and not a number that went into the name. `path` must have room for
  // kMaxPath characters.
  return !created.empty() && CopyWholeText({path, kMaxPath}, *CanonicalPath(created));
}

bool brevon::SyncDirectory(const std::string& host_path) {
  if (!Permitted({FileOperation::kSync, host_path})) return false;
  const Descriptor directory = OpenDirectory(host_path);
  return (directory && fsync(directory.get()) == 0) || FailWithErrno();
}

Descriptor brevon::LockDirectory(const std::string& host_path, IfLocked if_locked) {
  Descriptor directory = OpenDirectory(host_path);
  const int operation = if_locked == IfLocked::kWait ? LOCK_EX : LOCK_EX | LOCK_NB;
  // A signal can interrupt the wait, so flock is retried. The lock lasts as long as the returned
  // descriptor stays open; an empty one means that the directory could not be opened or locked.
  if (directory && TEMP_FAILURE_RETRY(flock(directory.get(), operation)) != 0) directory.reset();
  return directory;
}

std::optional<Bytes> brevon::ReadWholeFile(const char* path, uint32_t limit) {
  const auto host_path = ResolvePath(path);
  auto file = host_path ? HostFile::Open(*host_path, OF_READ | OF_SHARE_DENY_NONE) : std::nullopt;
  const int32_t size = file ? file->Seek(0, kSeekEnd) : -1;
  if (size < 0 || file->Seek(0, kSeekSet) != 0) return std::nullopt;
  // The limit is checked before the memory is allocated, so an oversized file costs nothing.
  if (static_cast<uint32_t>(size) > limit) {
    FailWith(kDosOutOfMemory);
    return std::nullopt;
  }
  Bytes bytes(size);
  const int32_t read = file->Read(bytes);
  if (read < 0) return std::nullopt;
  // The file may have shrunk since its size was taken, so the result keeps just what was read.
  bytes.resize(read);
  return bytes;
}

bool brevon::WriteWholeFile(const char* path, ByteView bytes, uint32_t new_permissions) {
  const auto target = ResolvePath(path);
  // The new contents are written next to the target because a rename works just within one file
  // system. Until then the old file stays whole.
  const std::string aside = target ? CreateUnique(*target + '~') : "";
  if (aside.empty()) return false;
  // Removes the temporary file on each early return; it is dismissed at the end, when that name
  // has become the target.
  ScopeExit discard([&] { unlink(aside.c_str()); });

  auto file = HostFile::Open(aside, OF_READWRITE | OF_SHARE_DENY_NONE);
  if (!file || file->Write(bytes) != std::ssize(bytes)) return false;
  // These permissions are for a new file. If the target exists, KeepPermissionsOf then replaces
  // them with the old ones, so this order matters.
  if (fchmod(file->descriptor(), new_permissions) != 0) return FailWithErrno();
  if (!KeepPermissionsOf(*target, *file) || !MoveIntoPlace(*file, *target)) return false;
  discard.Dismiss();
  return true;
}
