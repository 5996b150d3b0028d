// The lock file of a shared database, and the byte ranges that one user holds in it.
#pragma once

#include <set>

#include "portdb/lock.h"
#include "portdb/storage/disk_file.h"

namespace brevon::portdb {

struct Range {
  uint32_t offset;
  uint32_t length;

  friend constexpr auto operator<=>(Range, Range) = default;
};

/// A call that meets an error opens the file again, retakes what was held and tries once more.
class LockFile {
 public:
  /// Opens or creates the lock file of `database`.
  bool Open(Opener opener, HDIRCONTEXT context, const FileName& database);
  /// Closes it and, unless others have it open, deletes it.
  void Remove(HDIRCONTEXT context);
  bool in_use() const { return in_use_; }
  /// Whether there is no such file, as opposed to one that we may not open.
  bool missing() const;
  const FileName& name() const { return file_.name(); }

  OSLOCKRESULT Lock(Range range);
  /// Afterwards the range is not held, whatever went wrong.
  void Unlock(Range range);

  /// Whether all that was locked, and not unlocked since, is still held; `RV_FileLocked` if not.
  /// Nothing can be locked until the ranges that a reopen could not retake are unlocked.
  bool CheckHeld() const;

 private:
  OSLOCKRESULT Call(Range range, OSLOCKMODE mode) const;
  bool Reopen();

  DiskFile file_;
  bool in_use_ = false;
  std::set<Range> held_;
  std::set<Range> lost_;
};

/// The advisory lock that a handle holds on a stored object. It remembers its range, so it can be
/// released wherever the object went, and it is released at the latest when it is destroyed.
class ObjectLock {
 public:
  ObjectLock() = default;
  ObjectLock(const ObjectLock&) = delete;
  ObjectLock& operator=(const ObjectLock&) = delete;
  ~ObjectLock() { Release(); }

  /// Locks the object at this place instead of any other. Never gives `DBLOCK_ALREADY`, and in an
  /// unshared file always `DBLOCK_LOCKED`.
  DBLOCKRESULT Acquire(File& file, uint32_t offset, uint32_t size);
  void Release();

 private:
  LockFile* lock_file_ = nullptr;
  Range range_{};
};

}  // namespace brevon::portdb
