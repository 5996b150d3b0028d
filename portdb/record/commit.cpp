// Storing and deleting records.
//
// A nested write lock that fails drops nothing, and its caller may still keep the outer one. So all
// that can be refused is tried before anything is written. A handle follows the buffer; after a
// rollback, resynchronisation sets it right again.
#include "portdb/index/index.h"
#include "portdb/link/link.h"
#include "portdb/link/pending.h"
#include "portdb/record/record.h"
#include "portdb/sharing/locks.h"

namespace brevon::portdb {
namespace {

using enum Record::State;

// The step is +1 for a commit and -1 for a deletion. The counters are unsigned, so adding -1 wraps
// round to one less: 5 becomes 4. A confidential record moves both counters.
bool CountCommit(Table& table, const Object& image, int step) {
  const auto count = [&](Member<uint32_t> counter) {
    table.descriptor.Set(counter, table.descriptor.Get(counter) + step);
  };
  count(table_descriptor::kCommits);
  if (IsConfidential(image)) count(table_descriptor::kConfidentialCommits);
  return WriteDescriptor(table);
}

bool CheckIdIsFree(Table& table, DBUNIQID id) {
  const auto offset = FindRecordOffset(table, id);
  // Offset 0 means that no record has the id. A search that failed gives false too, but without
  // the duplicate error.
  return offset && (*offset == 0 || Fail(RV_DuplicateValueInField, kUniqueIdField));
}

/// Gives the image space of its own.
bool Place(File& file, Object& image) {
  image.Set(object::kOffset, AllocateSpace(file, image.size()));
  return image.offset() != 0;
}

// A new record gets its id here, unless `keep_id` asks for the one in the image, which must then
// be free.
bool StoreNew(Record& record, Object& image) {
  Table& table = record.table;
  if (record.keep_id) {
    if (!CheckIdIsFree(table, image.id())) return false;
  } else {
    // The tombstone is looked up by the old id, which Delete left in the image, so this must come
    // before NewId overwrites it.
    if (record.state == kDeleted && !RemoveTombstone(table, image)) return false;
    image.Set(object::kId, NewId(table.file));
  }
  return Place(table.file, image) && WriteObject(table.file, image) && AddKeys(table, image);
}

bool StoreChanged(Record& record, Object& image) {
  File& file = record.file();
  const auto old = ReadStored(record);
  // The keys to remove are those of the image in the file; the edited one may hold other values.
  if (!old || !RemoveKeys(record.table, *old)) return false;
  image.Set(object::kId, old->id());
  // Both sizes are rounded to what the file allocates, so a small change of length is often
  // written in place. If the record does move, its old space is freed last, when the new copy and
  // its keys are in.
  const bool moves = image.size() != old->size();
  return (!moves || Place(file, image)) && WriteObject(file, image) &&
         AddKeys(record.table, image) && (!moves || FreeSpace(file, old->offset(), old->size()));
}

bool Store(Record& record) {
  // All steps work on a copy. The handle's own image changes only in BecomeStored, after the last
  // step that can fail, so a refused commit keeps the edits.
  Object image = record.image;
  image.Resize(AllocatedSize(image.size()));
  image.Set(record_header::kZero, 0);
  if (!CheckKeys(record.table, image)) return false;
  if (!(record.stored() ? StoreChanged(record, image) : StoreNew(record, image))) return false;
  BecomeStored(record, image);
  // BecomeStored has already listed a new record here, so a count of 1 is this handle alone. Ids
  // can share a sequence, which is why HandlesOf compares them whole.
  if (record.table.stored_records.count(record.id.sequence) > 1) {
    for (Record* twin : HandlesOf(record.table, record.id)) {
      if (twin != &record) Reload(*twin, image);
    }
  }
  return true;
}

/// Leaves the record locked, wherever it is now, or unlocked.
bool SettleLock(Record& record, bool keep) {
  // The store may have moved the record, so the old range is let go and the lock taken again at
  // the present place.
  record.range.Release();
  const DBLOCKRESULT result = keep ? AcquireRange(record) : DBLOCK_ERROR;
  record.locked = result == DBLOCK_LOCKED;
  return !keep || record.locked || Fail(result == DBLOCK_BUSY ? RV_RecordLocked : RV_Warning, "");
}

bool CommitLocked(Record& record, bool keep_lock) {
  WriteLock lock(record.table);
  if (!lock || !CheckExists(record)) return false;
  // The exchange clears the mark: one commit fails to report the lost edits, and the next one goes
  // ahead.
  if (std::exchange(record.edits_lost, false)) return Fail(RV_Warning, "");

  // Must be read now, because Store clears `dirty`.
  const bool had_edits = record.dirty;
  ReadyLinks links(record);
  // The links are locked before anything is written, but stored after the record, since a new one
  // gets its id and offset only in Store. A record without edits skips Store, yet its links are
  // still stored.
  const bool done = links.Lock() && (!had_edits || Store(record)) &&
                    CountCommit(record.table, record.image, +1) && links.Store() &&
                    SettleLock(record, keep_lock);
  if (lock.Finish(done)) {
    links.Forget();
    return true;
  }
  // If the rollback took the edits along, a second try must not claim to have stored them.
  record.edits_lost = had_edits && !record.dirty && record.file().locks.writes == 0;
  return Fail(RV_Warning, "");
}

bool CheckMayChange(Record* record) {
  return CheckHandle(record) && RequireLevel(DBRECGETACCESSLEVEL(record), DBACCESS_WRITE) &&
         CheckExists(record->table) && CheckExists(*record);
}

bool Commit(Record* record, bool keep_lock) {
  if (!CheckMayChange(record) || !CheckWritable(*record)) return false;
  // A new record has no place in the file that could be locked, so it goes the same way as one
  // already locked.
  if (record->locked || record->is_new()) return CommitLocked(*record, keep_lock);
  RecordLock lock(*record);
  if (!lock.Check() || !CommitLocked(*record, keep_lock)) return false;
  lock.Keep();
  return true;
}

bool Delete(Record& record) {
  Table& table = record.table;
  // Keys, space and tombstone are taken from the image in the file, since the handle may hold
  // edits that were never stored.
  const auto stored = ReadStored(record);
  const bool leaves_tombstone = table.file.header.Get(header::kTombstones);
  if (!stored || !RemoveKeys(table, *stored) || !RemoveAllLinks(record) ||
      (leaves_tombstone && !AddTombstone(table, *stored)) ||
      !FreeSpace(table.file, stored->offset(), stored->size()) ||
      !CountCommit(table, *stored, -1)) {
    return Fail(RV_Warning, "");
  }
  // HandlesOf returns a list of its own, which lets BecomeNew change the table's index during the
  // loop. This handle can be committed again as a new record; the others are refused by
  // CheckExists from now on.
  for (Record* handle : HandlesOf(table, record.id)) {
    BecomeNew(*handle, handle == &record ? kDeleted : kDeletedElsewhere);
  }
  // StoreNew finds the tombstone by this id if the record is committed again.
  record.image.Set(object::kId, record.id);
  return true;
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBRECCOMMIT(DBRECORD record) { return Commit(record, false); }

BOOL DBRECCOMMITWITHLOCK(DBRECORD record) { return Commit(record, true); }

BOOL DBRECDELETE(DBRECORD record) {
  if (!CheckMayChange(record)) return false;
  // Unlike a commit, a deletion takes no record lock itself; the caller must hold one.
  if (!record->locked) return Fail(RV_NotLocked);
  // New records count as locked, so the test above lets them through.
  if (!record->stored()) return Fail(RV_Warning, "");
  WriteLock lock(record->table);
  // Checked again, because the record may have been deleted elsewhere before the write lock was
  // held.
  return lock && lock.Finish(CheckExists(*record) && Delete(*record));
}
