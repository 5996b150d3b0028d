// File calls that record why they failed.
#include "foundation/file.h"

#include "foundation/wait.h"
#include "platform/text.h"

using namespace brevon;

namespace {

constexpr int32_t kCopyBlock = 32 << 10;

/// A name that begins with this is no text: all its bytes count.
constexpr char kEncodedNameMark = '\xFF';

}  // namespace

BOOL OSCOMMITFILE(HFILE file, const char* name) {
  return DosCommit(file) || Fail(RV_OSError, name);
}

BOOL OSDELETEFILE(const char* path) { return DosDelete(path) || Fail(RV_OSError, path); }

BOOL OSISREDIRECTEDHANDLE(HFILE file) { return DosIsRemote(file); }

BOOL OSFILESETSTAMPSAME(HFILE source, HFILE target) {
  DosCopyFileTime(source, target);
  return false;
}

BOOL OSCOPYFILESIZE(HFILE target, const char* target_name, HFILE source, const char* source_name,
                    int32_t count) {
  // The end position is the size. A failed seek gives a negative number, which the next line turns
  // into a read failure.
  if (count == kWholeFile) count = _llseek(source, 0, kSeekEnd);
  if (count < 0 || _llseek(source, 0, kSeekSet) != 0) return Fail(RV_ReadFailure, source_name);
  if (_llseek(target, 0, kSeekSet) != 0) return Fail(RV_WriteFailure, target_name);

  // The block is never larger than the file needs. A count of 70000 is copied as 32768, 32768 and
  // 4464 bytes.
  Bytes block(std::min(count, kCopyBlock));
  while (count > 0) {
    // Keeps the wait cursor turning, without a check for Escape, so the user cannot stop a copy
    // halfway.
    OSREWAIT(false);
    const int32_t size = std::min(count, kCopyBlock);
    if (_lread(source, block.data(), size) != size) return Fail(RV_ReadFailure, source_name);
    if (_lwrite(target, block.data(), size) != size) return Fail(RV_WriteFailure, target_name);
    count -= size;
  }
  // The time is copied after the last write, because writing would change the target's time again.
  OSFILESETSTAMPSAME(source, target);
  OSREWAIT(false);
  return true;
}

OSLOCKRESULT OSLOCKING(HFILE file, uint32_t offset, uint32_t length, OSLOCKMODE mode,
                       const char* name, const char* extension) {
  if (length == 0) {
    Fail(RV_Failure);
    return kLockingFailed;
  }
  if ((mode == kLockRange ? DosLock : DosUnlock)(file, offset, length)) return kLockingDone;
  // Asked at once, before another system call can replace the reason.
  const DosError reason = DosExtendedError();
  // A range that someone else holds is a result of its own, with no error recorded.
  if (reason == kDosLockViolation) return kLockingViolation;

  char lock_file[kVirtualNameSize] = {};
  if (name && *name == kEncodedNameMark) {
    // An encoded name may contain zero bytes, so it is copied at full size. `name` must then point
    // to at least `kVirtualNameSize` readable bytes.
    std::memcpy(lock_file, name, sizeof lock_file);
  } else {
    CopyText(lock_file, TextOrEmpty(name));
  }
  NETSETNAMEPART(lock_file, kNetExtension, extension);
  Fail(RV_ForceOSError, reason, lock_file);
  return kLockingFailed;
}
