#include "platform/kernel/host_file.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <tuple>

#include "platform/text.h"

namespace brevon::kernel {
namespace {

constexpr uint16_t kAccessMask = 0x0003;
constexpr uint16_t kShareMask = 0x0070;

/// A FIFO must not hold an open up; on a regular file O_NONBLOCK does nothing.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;

/// How often an open starts again because its file was deleted or replaced under it.
constexpr int kOpenAttempts = 100;

/// The lock file and the change-counter file of a database.
bool IsCompanion(const std::string& path) {
  const std::string_view extension = std::string_view(path).substr(path.rfind('.') + 1);
  return EqualIgnoringCase(extension, "LCK") || EqualIgnoringCase(extension, "GCF");
}

/// Whoever may write a directory may delete and create companions there, so no umask may keep them
/// from using one that somebody else made.
void OpenToDirectoryWriters(HostFile& file) {
  struct stat model;
  if (stat(std::string(DirectoryName(file.path())).c_str(), &model) != 0) return;
  const mode_t writers = (model.st_mode & (S_IWGRP | S_IWOTH)) | S_IWUSR;
  model.st_mode = writers | writers << 1;
  file.CopyPermissionsFrom(model);
}

/// Even a reader gets a writable descriptor where it can, since locking a range needs one.
Descriptor OpenDescriptor(const std::string& path, uint16_t mode, bool& created) {
  const int flags = kOpenFlags | (mode & OF_APPEND ? O_APPEND : 0);
  if (mode & OF_CREATE) {
    const mode_t permissions = CreationMode(path, false);
    // Only an open that makes the file may make it, so that whatever is made is known as made and
    // gets its mode, even when the file found a moment ago has just been deleted.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      Descriptor fresh(open(path.c_str(), flags | O_RDWR | O_CREAT | O_EXCL, permissions));
      created = static_cast<bool>(fresh);
      if (fresh || errno != EEXIST || (mode & OF_CREATE_NEW)) return fresh;
      Descriptor found(open(path.c_str(), flags | O_RDWR));
      if (found || errno != ENOENT) return found;
    }
    return {};
  }
  Descriptor writable(open(path.c_str(), flags | O_RDWR));
  if (writable || errno == ENOENT || (mode & kAccessMask) != OF_READ) return writable;
  return Descriptor(open(path.c_str(), flags | O_RDONLY));
}

bool FailToOpen(const std::string& path) {
  if (errno != ENOENT) return FailWithErrno();
  const bool has_directory = access((std::string(DirectoryName(path)) + '/').c_str(), F_OK) == 0;
  return FailWith(has_directory ? kDosFileNotFound : kDosPathNotFound);
}

bool Share(const Descriptor& descriptor, bool exclusive) {
  if (flock(descriptor.get(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
  return errno == EWOULDBLOCK ? FailWith(kDosSharingViolation) : FailWithErrno();
}

bool IsInSite(const std::string& host_path) {
  const std::string& site = SiteDirectory();
  return host_path.starts_with(site) &&
         (host_path.size() == site.size() || host_path[site.size()] == '/');
}

bool StillNamed(const std::string& path, const struct stat& opened) {
  struct stat named;
  return stat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
         named.st_dev == opened.st_dev;
}

}  // namespace

mode_t CreationMode(const std::string& host_path, bool is_directory) {
  if (IsInSite(host_path)) return is_directory ? S_IRWXU : S_IRUSR | S_IWUSR;
  return is_directory ? ACCESSPERMS : DEFFILEMODE;
}

bool KeepCreationMode(const std::string& host_path, int descriptor) {
  if (!IsInSite(host_path)) return true;
  const mode_t mode = CreationMode(host_path, descriptor < 0);
  return (descriptor < 0 ? chmod(host_path.c_str(), mode) : fchmod(descriptor, mode)) == 0 ||
         FailWithErrno();
}

std::optional<HostFile> HostFile::Open(const std::string& path, uint16_t mode) {
  if (!Permitted({FileOperation::kOpen, path})) return std::nullopt;
  const bool creates = mode & OF_CREATE;
  const uint16_t access = creates ? OF_READWRITE : mode & kAccessMask;
  const uint16_t share = mode & kShareMask;
  const bool exclusive =
      share == OF_SHARE_EXCLUSIVE || (share == OF_SHARE_DENY_WRITE && access != OF_READ);

  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    bool created = false;
    Descriptor descriptor = OpenDescriptor(path, mode, created);
    struct stat status;
    if (!descriptor || fstat(descriptor.get(), &status) != 0) {
      FailToOpen(path);
      return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
      FailWith(kDosAccessDenied);
      return std::nullopt;
    }

    const bool companion = IsCompanion(path);
    HostFile file(std::move(descriptor), path, access, (mode & OF_APPEND) != 0,
                  !companion && (creates || status.st_size == 0));
    if (created && companion) OpenToDirectoryWriters(file);
    if (created && !companion && !KeepCreationMode(path, file.descriptor())) return std::nullopt;
    if (!Share(file.descriptor_, exclusive || creates)) return std::nullopt;
    // Between the open and the share lock, somebody may have deleted or replaced the file.
    if (!StillNamed(path, status)) continue;
    if (creates && !created && !file.SetSize(0)) return std::nullopt;
    if (creates && !exclusive && !Share(file.descriptor_, false)) return std::nullopt;
    return file;
  }
  FailWith(kDosSharingViolation);
  return std::nullopt;
}

int32_t HostFile::Read(ByteSpan buffer) {
  const auto count = static_cast<uint32_t>(buffer.size());
  const bool readable = access_ != OF_WRITE || FailWith(kDosAccessDenied);
  if (!readable || !Permitted({FileOperation::kRead, path_, position_, count})) return -1;
  // A read of a regular file is short only at its end.
  const ssize_t moved = pread(descriptor(), buffer.data(), count, position_);
  if (moved < 0) {
    FailWithErrno();
    return -1;
  }
  position_ += moved;
  return moved;
}

int32_t HostFile::Write(ByteView bytes) {
  if (bytes.empty()) return SetSize(position_) ? 0 : -1;
  size_t done = 0;
  bool ok = MayChange(FileOperation::kWrite, position_, bytes.size());
  while (ok && done < bytes.size()) {
    const size_t rest = bytes.size() - done;
    // Only the appending write finds the end and writes there in one step.
    const ssize_t moved = appends_ ? write(descriptor(), &bytes[done], rest)
                                   : pwrite(descriptor(), &bytes[done], rest, position_);
    ok = moved > 0 || FailWithErrno();
    if (!ok) break;
    done += moved;
    position_ = appends_ ? lseek(descriptor(), 0, SEEK_CUR) : position_ + moved;
  }
  return ok || DosExtendedError() == kDosDiskFull ? done : -1;
}

int32_t HostFile::Seek(int32_t offset, int16_t origin) {
  const int64_t base = origin == kSeekSet       ? 0
                       : origin == kSeekCurrent ? position_
                                                : lseek(descriptor(), 0, SEEK_END);
  if (base < 0 || base + offset < 0 || base + offset > INT32_MAX) {
    FailWith(kDosSeekError);
    return -1;
  }
  return position_ = base + offset;
}

bool HostFile::SetSize(uint32_t size) {
  if (!MayChange(FileOperation::kResize, 0, size)) return false;
  return ftruncate(descriptor(), size) == 0 || FailWithErrno();
}

bool HostFile::Reserve(uint32_t size) {
  if (!MayChange(FileOperation::kResize, 0, size)) return false;
  // Only what is added: the cost must not grow with the file.
  const off_t end = lseek(descriptor(), 0, SEEK_END);
  if (end < 0) return FailWithErrno();
  if (end >= size) return true;
  const int error = posix_fallocate(descriptor(), end, size - end);
  return error == 0 || FailWith(DosErrorOf(error));
}

bool HostFile::Sync() {
  if (!Permitted({FileOperation::kSync, path_})) return false;
  if (fdatasync(descriptor()) != 0) return FailWithErrno();
  if (is_new_ && !SyncDirectory(std::string(DirectoryName(path_)))) return false;
  is_new_ = false;
  return true;
}

bool HostFile::Lock(uint32_t offset, uint32_t length) {
  if (length == 0) return FailWith(kDosInvalidFunction);
  if (!Permitted({FileOperation::kLock, path_, offset, length})) return false;
  // The host would merge overlapping ranges of one holder, and a later unlock would split them.
  const Range range{offset, uint64_t{offset} + length};
  const auto overlaps = [&](Range held) {
    return held.begin < range.end && range.begin < held.end;
  };
  if (std::ranges::any_of(locks_, overlaps)) return FailWith(kDosLockViolation);
  if (!SetLock(F_WRLCK, range)) return false;
  locks_.push_back(range);
  return true;
}

bool HostFile::Unlock(uint32_t offset, uint32_t length) {
  const auto held = std::ranges::find(locks_, Range{offset, uint64_t{offset} + length});
  if (held == locks_.end()) return FailWith(kDosLockViolation);
  if (!SetLock(F_UNLCK, *held)) return false;
  locks_.erase(held);
  return true;
}

bool HostFile::CopyPermissionsFrom(const struct stat& model) {
  // Only root may give a file away; anyone may hand it to a group of their own.
  if (fchown(descriptor(), model.st_uid, model.st_gid) != 0) {
    std::ignore = fchown(descriptor(), -1, model.st_gid);
  }
  return fchmod(descriptor(), model.st_mode & ACCESSPERMS) == 0 || FailWithErrno();
}

bool HostFile::MayChange(FileOperation::Kind kind, uint32_t offset, uint32_t size) const {
  if (access_ == OF_READ) return FailWith(kDosAccessDenied);
  if (!Fits(offset, size, INT32_MAX)) return FailWith(kDosDiskFull);
  return Permitted({kind, path_, offset, size});
}

bool HostFile::SetLock(int16_t type, Range range) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = range.begin;
  request.l_len = range.end - range.begin;
  if (fcntl(descriptor(), F_OFD_SETLK, &request) == 0) return true;
  if (errno == EBADF) return FailWith(kDosAccessDenied);  // We may not write the file.
  return errno == EAGAIN || errno == EACCES ? FailWith(kDosLockViolation) : FailWithErrno();
}

}  // namespace brevon::kernel
