// The nesting of a file's locks, and what their ends do to the work.

#include "portdb/sharing/locks.h"

#include "foundation/error_display.h"
#include "platform/message_box.h"
#include "platform/paint.h"
#include "portdb/sharing/protocol.h"
#include "portdb/sharing/resync.h"
#include "portdb/storage/commit.h"
#include "portdb/storage/error_aside.h"

namespace brevon::portdb {
namespace {

/// What every real lock starts with. A marker now is that of a writer who died or gave up.
bool CatchUp(File& file) {
  return CheckCommitMarker(file) && Resynchronise(file, Resync::kChanged);
}

/// Shows the pending error. It stays pending unless the user wants to try again.
bool AskToRetry(File& file) {
  if (!file.owner) return false;
  const ScopedValue busy(file.locks.busy, true);
  const OSERRORINFO error = *OSERRORGETERRORINFO();
  if (UIHANDLEERRORRETRY(file.owner) == IDRETRY) return true;
  *OSERRORGETERRORINFO() = error;
  return false;
}

/// Returns the open objects to what the buffer holds after it dropped the work.
bool ReloadObjects(File& file) {
  const ScopedValue still_locked(file.locks.writes, 1);
  const ErrorAside aside;
  while (!Resynchronise(file, Resync::kForced)) {
    if (AskToRetry(file)) continue;
    OSERRORCLEARERROR();
    return Fail(RV_CriticalFault, "");
  }
  // A torn file had to be read for that, but optimistic reads must not go on believing it.
  if (file.shared && file.buffer->disk_state() == Buffer::DiskState::kTorn) file.buffer->Reload();
  return true;
}

bool RollBack(File& file) {
  // With another stamp the header counts as changed, and the file's callback is told.
  if (file.buffer->dirty()) {
    file.header.Set(object::kStamp, NextStamp(file, file.header.Get(object::kStamp)));
  }
  file.buffer->Discard();
  return ReloadObjects(file);
}

void Abandon(File& file) {
  if (file.owner) UpdateWindow(file.owner);
  file.buffer->Reload();
  ReloadObjects(file);
}

bool Keep(File& file) {
  if (file.buffer->dirty() && !WriteHeader(file)) {
    RollBack(file);
    return false;
  }
  file.buffer->CommitTransaction();
  if (!file.shared && !file.save_after_each_change) return true;

  const ErrorAside aside;
  while (!CommitFile(file) || !CommitIncludedFiles(file)) {
    if (AskToRetry(file)) continue;
    Abandon(file);
    return false;
  }
  return true;
}

void AfterWriting(File& file) {
  if (!file.shared) return;
  ReleaseWriterByte(file);
  file.buffer->RefuseLoads(file.locks.optimistic.has_value());
}

/// Counts a read that needs no lock of its own, if this is one.
bool NestRead(File& file) {
  LockState& locks = file.locks;
  if (locks.writes > 0) return true;
  if (locks.reads == 0 && file.shared) return false;
  ++locks.reads;
  return true;
}

bool BeginRealRead(File& file, bool checked) {
  if (NestRead(file)) return true;
  LockState& locks = file.locks;
  if (locks.busy) return false;
  const ScopedValue busy(locks.busy, true);
  if (!AcquireReaderSlot(file)) return false;
  locks.reads = 1;
  if (!checked || CatchUp(file)) return true;
  EndRead(file);
  return false;
}

/// Whether the pass that ends here came to grief for want of a chunk, whose error is then cleared.
bool WantedChunk(const File& file, const LockState::OptimisticPass& pass) {
  if (file.buffer->refused_loads() == pass.refused_before) return false;
  const RV error = OSERRORGETERRORVALUE();
  if (error == RV_BufferNotLocked) OSERRORCLEARERROR();
  return error == RV_BufferNotLocked || error == RV_Success || pass.error_before;
}

/// Ends a read of either kind. Returns whether it must be repeated.
bool LeaveRead(File& file) {
  LockState& locks = file.locks;
  if (locks.writes > 0 || locks.reads == 0 || --locks.reads > 0) return false;
  ReleaseReaderSlot(file);
  const auto pass = std::exchange(locks.optimistic, std::nullopt);
  file.buffer->RefuseLoads(false);
  return pass && WantedChunk(file, *pass);
}

}  // namespace

bool BeginWrite(File& file) {
  LockState& locks = file.locks;
  if (locks.writes > 0) {
    ++locks.writes;
    return true;
  }
  if (locks.busy) return false;
  const ScopedValue busy(locks.busy, true);
  if (file.shared && !AcquireWriterByte(file)) return false;
  locks.writes = 1;
  if (!file.shared) {
    file.buffer->BeginTransaction();
    return true;
  }
  file.buffer->RefuseLoads(false);
  if (CatchUp(file)) return true;
  locks.writes = 0;
  AfterWriting(file);
  return false;
}

bool EndWrite(File& file, bool keep) {
  LockState& locks = file.locks;
  if (locks.writes == 0 || --locks.writes > 0) return true;
  const bool done = locks.busy || (keep ? Keep(file) : RollBack(file));
  AfterWriting(file);
  return done;
}

bool BeginRead(File& file) { return BeginRealRead(file, true); }

bool BeginUncheckedRead(File& file) { return BeginRealRead(file, false); }

void EndRead(File& file) { LeaveRead(file); }

bool BeginOptimisticRead(File& file) {
  if (NestRead(file)) return true;
  LockState& locks = file.locks;
  if (std::exchange(locks.repeating, false)) return BeginRead(file);
  locks.optimistic = {file.buffer->refused_loads(), OSERRORGETERRORVALUE() != RV_Success};
  locks.reads = 1;
  file.buffer->RefuseLoads(true);
  return true;
}

bool EndOptimisticRead(File& file) {
  if (!LeaveRead(file)) return false;
  file.locks.repeating = true;
  return true;
}

}  // namespace brevon::portdb

using namespace brevon::portdb;

BOOL DBLOCKPREPAREFORWRITING(DBFILE file) { return CheckHandle(file) && BeginWrite(*file); }

BOOL DBLOCKFINISHEDWRITING(DBFILE file, BOOL keep) {
  return CheckHandle(file) && EndWrite(*file, keep);
}

BOOL DBLOCKPREPAREFORREADING(DBFILE file) { return CheckHandle(file) && BeginRead(*file); }

BOOL DBLOCKFINISHEDREADING(DBFILE file) {
  if (CheckHandle(file)) EndRead(*file);
  return false;
}

BOOL DBFASTLOCKPREPAREFORREADING(DBFILE file) {
  return CheckHandle(file) && BeginOptimisticRead(*file);
}

BOOL DBFASTLOCKFINISHEDREADING(DBFILE file) {
  return CheckHandle(file) && EndOptimisticRead(*file);
}
