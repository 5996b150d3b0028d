// The calls that work on file handles.

#include "platform/file.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include "platform/handle_table.h"
#include "platform/kernel/host_file.h"
#include "platform/module.h"
#include "platform/text.h"

namespace brevon::kernel {
namespace {

/// Handles 0 to 4 are the standard devices of DOS.
constexpr uint16_t kFirstFileHandle = 5;
// Stands for success without an open file, after OF_DELETE or OF_EXIST. It lies below
// kFirstFileHandle, so it does not collide with the handle of an open file.
constexpr HFILE kClosedHandle{1};

struct OpenFiles : HandleTable<HFILE, HostFile> {
  OpenFiles() : HandleTable(kFirstFileHandle) {}
};

HostFile* FindFile(HFILE handle) {
  HostFile* file = LibraryData<OpenFiles>().Find(handle);
  // The reason is recorded here, so the calls below merely return their own failure value.
  if (!file) FailWith(kDosInvalidHandle);
  return file;
}

bool StatusOf(HFILE handle, struct stat& status) {
  const HostFile* file = FindFile(handle);
  // `status` is filled in just when the result is true.
  return file && (fstat(file->descriptor(), &status) == 0 || FailWithErrno());
}

// Checked before the count becomes the length of a span, where a negative number would turn into a
// huge one.
bool IsCount(int32_t count) { return count >= 0 || FailWith(kDosInvalidFunction); }

}  // namespace
}  // namespace brevon::kernel

using namespace brevon;
using namespace brevon::kernel;

HFILE _lopen(const char* path, uint16_t mode) {
  // Deleting comes first because it needs no open handle and DosDelete does its own checks and
  // sets its own error.
  if (mode & OF_DELETE) return DosDelete(path) ? kClosedHandle : HFILE_ERROR;
  const auto host_path = ResolvePath(path);
  auto file = host_path ? HostFile::Open(*host_path, mode) : std::nullopt;
  if (!file) return HFILE_ERROR;
  // Being able to open the file is the whole test; it is not entered in the table.
  if (mode & OF_EXIST) return kClosedHandle;

  const HFILE handle = LibraryData<OpenFiles>().Add(std::make_unique<HostFile>(std::move(*file)));
  // A zero handle means that the table did not take the file, which is reported as too many open
  // files.
  if (handle != HFILE{}) return handle;
  FailWith(kDosTooManyFiles);
  return HFILE_ERROR;
}

HFILE OpenFile(const char* path, OFSTRUCT* info, uint16_t mode) {
  const HFILE file = _lopen(path, mode);
  if (info) {
    const std::string canonical = CanonicalPath(TextOrEmpty(path)).value_or("");
    // The last error outlives later successes, so it may be read just when this call failed.
    info->nErrCode = file == HFILE_ERROR ? DosExtendedError() : kDosOk;
    // A path that does not fit is left empty rather than cut short, and the result of the call
    // stays the same.
    if (!CopyWholeText(info->szPathName, canonical)) info->szPathName[0] = '\0';
  }
  return file;
}

// The second argument has no effect.
HFILE _lcreat(const char* path, int16_t) { return _lopen(path, OF_CREATE); }

HFILE _lclose(HFILE handle) {
  // Zero means success here. FindFile runs first so that an unknown handle leaves its error
  // behind.
  return FindFile(handle) && LibraryData<OpenFiles>().Remove(handle) ? HFILE{} : HFILE_ERROR;
}

int32_t _lread(HFILE handle, void* buffer, int32_t count) {
  HostFile* file = FindFile(handle);
  // The handle is checked before the count, so with both wrong the caller sees the invalid handle.
  return file && IsCount(count) ? file->Read(ByteSpan(static_cast<uint8_t*>(buffer), count)) : -1;
}

int32_t _lwrite(HFILE handle, const void* buffer, int32_t count) {
  HostFile* file = FindFile(handle);
  return file && IsCount(count) ? file->Write(ByteView(static_cast<const uint8_t*>(buffer), count))
                                : -1;
}

int32_t _llseek(HFILE handle, int32_t offset, int16_t origin) {
  HostFile* file = FindFile(handle);
  return file ? file->Seek(offset, origin) : -1;
}

BOOL DosCommit(HFILE handle) {
  HostFile* file = FindFile(handle);
  return file && file->Sync();
}

BOOL DosSetSize(HFILE handle, uint32_t size) {
  HostFile* file = FindFile(handle);
  return file && file->SetSize(size);
}

BOOL DosReserve(HFILE handle, uint32_t size) {
  HostFile* file = FindFile(handle);
  return file && file->Reserve(size);
}

BOOL DosLock(HFILE handle, uint32_t offset, uint32_t length) {
  HostFile* file = FindFile(handle);
  return file && file->Lock(offset, length);
}

BOOL DosUnlock(HFILE handle, uint32_t offset, uint32_t length) {
  HostFile* file = FindFile(handle);
  return file && file->Unlock(offset, length);
}

BOOL DosCopyFileTime(HFILE from, HFILE to) {
  struct stat source;
  const HostFile* target = FindFile(to);
  if (!target || !StatusOf(from, source)) return false;
  // futimens expects the access time first and the modification time second.
  const timespec times[] = {source.st_atim, source.st_mtim};
  return futimens(target->descriptor(), times) == 0 || FailWithErrno();
}

BOOL DosCopyPermissions(HFILE from, HFILE to) {
  struct stat source;
  HostFile* target = FindFile(to);
  return target && StatusOf(from, source) && target->CopyPermissionsFrom(source);
}

BOOL DosIsRemote(HFILE handle) {
  const HostFile* file = FindFile(handle);
  struct statfs system;
  // False also covers an unknown handle and a file system that cannot be queried, so it does not
  // prove that the file is local.
  if (!file || fstatfs(file->descriptor(), &system) != 0) return false;
  return system.f_type == NFS_SUPER_MAGIC || system.f_type == CIFS_SUPER_MAGIC ||
         system.f_type == SMB2_SUPER_MAGIC;
}

// Any count is granted as asked, and the table of open files is left as it is.
uint16_t SetHandleCount(uint16_t count) { return count; }

size_t brevon::OpenFileCount() { return LibraryData<OpenFiles>().size(); }
