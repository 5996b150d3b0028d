/*
 * Keeps byte-range locks in a file beside the database and remembers in `held_` which ranges it
 * has. When a call fails, the file is opened again and each held range is locked anew; those that
 * cannot be go to `lost_`. From then on `Lock` is refused until `Unlock` has taken them off.
 * `ObjectLock` builds on this to keep at most one range for a handle.
 */
#include "portdb/sharing/lock_file.h"

#include "portdb/storage/error_aside.h"
#include "portdb/storage/file.h"

namespace brevon::portdb {

bool LockFile::Open(Opener opener, HDIRCONTEXT context, const FileName& database) {
  const std::optional<FileName> name = database.WithExtension(kLockExtension);
  if (!name) return false;
  file_ = DiskFile(opener, *name, kReadShared);
  return in_use_ = file_.OpenOrCreate(context);
}

bool LockFile::missing() const {
  const ErrorAside aside;
  // The error value tells a file that is absent from one that could not be looked up.
  return !OSDOESVIRTUALFILEEXIST(nullptr, nullptr, name().c_str()) &&
         OSERRORGETERRORVALUE() == RV_Success;
}

void LockFile::Remove(HDIRCONTEXT context) {
  if (in_use_) file_.Discard(context);
  *this = {};
}

OSLOCKRESULT LockFile::Call(Range range, OSLOCKMODE mode) const {
  return OSLOCKING(file_.handle(), range.offset, range.length, mode, name().c_str(),
                   kLockExtension);
}

bool LockFile::CheckHeld() const { return lost_.empty() || Fail(RV_FileLocked, name().c_str()); }

bool LockFile::Reopen() {
  const bool open = file_.Reopen();
  // Emptying `held_` first lets the loop refill it while it runs. If the file did not open, every
  // range goes to `lost_` without a call.
  for (const Range range : std::exchange(held_, {})) {
    (open && Call(range, kLockRange) == kLockingDone ? held_ : lost_).insert(range);
  }
  return open && CheckHeld();
}

OSLOCKRESULT LockFile::Lock(Range range) {
  OSLOCKRESULT result = kLockingFailed;
  // A violation counts as an answer, since another user has the range; only a failure is worth a
  // reopen.
  const auto attempt = [&] { return (result = Call(range, kLockRange)) != kLockingFailed; };
  if (CheckHeld()) TryTwice(attempt, [&] { return Reopen(); });
  if (result == kLockingDone) held_.insert(range);
  return result;
}

void LockFile::Unlock(Range range) {
  lost_.erase(range);
  if (held_.erase(range) == 0) return;
  const ErrorAside aside;
  if (Call(range, kUnlockRange) == kLockingDone) return;
  // The range has left `held_` by now, so the reopen does not take it again.
  Reopen();  // Closing releases the range. Whoever next needs the file learns of a failure.
  OSERRORCLEARERROR();
}

DBLOCKRESULT ObjectLock::Acquire(File& file, uint32_t offset, uint32_t size) {
  const Range range{offset, size};
  // The range is already ours, unless a reopen has lost it.
  if (lock_file_ && range == range_) return lock_file_->CheckHeld() ? DBLOCK_LOCKED : DBLOCK_ERROR;
  Release();
  if (!file.shared) return DBLOCK_LOCKED;
  const OSLOCKRESULT result = file.lock_file.Lock(range);
  if (result != kLockingDone) return result == kLockingViolation ? DBLOCK_BUSY : DBLOCK_ERROR;
  lock_file_ = &file.lock_file;
  range_ = range;
  return DBLOCK_LOCKED;
}

void ObjectLock::Release() {
  if (lock_file_) std::exchange(lock_file_, nullptr)->Unlock(range_);
}

}  // namespace brevon::portdb
