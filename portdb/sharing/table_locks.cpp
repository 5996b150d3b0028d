// The locks of a table: those of its file and of its filter's file, and the advisory one.

#include "portdb/sharing/locks.h"
#include "portdb/table/table.h"

namespace brevon::portdb {
namespace {

/// Taking the first lock can reveal that the table is deleted, and can remove its filter.
bool BeginBoth(Table& table, bool (*begin)(File&), void (*undo)(File&)) {
  if (!CheckExists(table) || !begin(table.file)) return false;
  // The filter is looked at only now, with the first lock held. If either test fails, undo gives
  // the table's file back, so the caller ends up with both locks or neither.
  if (CheckExists(table) && (!table.filter_file || begin(*table.filter_file))) return true;
  undo(table.file);
  return false;
}

}  // namespace

bool BeginWrite(Table& table) {
  return BeginBoth(table, BeginWrite, [](File& file) { EndWrite(file, false); });
}

bool EndWrite(Table& table, bool keep) {
  const bool filter_done = !table.filter_file || EndWrite(*table.filter_file, keep);
  // EndWrite stands left of the &&, so the lock on the table's file ends even when the filter's
  // file failed. With keep true and a failure there, this call gets false, and the table's file is
  // told not to keep its changes either.
  return EndWrite(table.file, keep && filter_done) && filter_done;
}

bool BeginRead(Table& table) { return BeginBoth(table, BeginRead, EndRead); }

void EndRead(Table& table) {
  if (table.filter_file) EndRead(*table.filter_file);
  EndRead(table.file);
}

bool BeginOptimisticRead(Table& table) { return BeginBoth(table, BeginOptimisticRead, EndRead); }

bool EndOptimisticRead(Table& table) {
  const bool repeat = table.filter_file && EndOptimisticRead(*table.filter_file);
  // Both files are asked, whatever the first one answers, because each call also ends a read. One
  // request to repeat is enough for the whole table.
  return EndOptimisticRead(table.file) || repeat;
}

}  // namespace brevon::portdb

using namespace brevon::portdb;

bool brevon::FinishTableWrite(DBTABLE table, bool keep) {
  // True only for a write that was kept: with keep false the locks still end, but the result is
  // false.
  return CheckHandle(table) && EndWrite(*table, keep) && keep;
}

BOOL DBTABLELOCKPREPAREFORWRITING(DBTABLE table) {
  return CheckHandle(table) && BeginWrite(*table);
}

BOOL DBTABLELOCKFINISHEDWRITING(DBTABLE table, BOOL keep) {
  if (!CheckHandle(table)) return false;
  EndWrite(*table, keep);
  return CheckExists(*table);
}

BOOL DBTABLELOCKPREPAREFORREADING(DBTABLE table) { return CheckHandle(table) && BeginRead(*table); }

BOOL DBTABLELOCKFINISHEDREADING(DBTABLE table) {
  if (!CheckHandle(table)) return false;
  EndRead(*table);
  return CheckExists(*table);
}

BOOL DBTABLEFASTLOCKPREPAREFORREADING(DBTABLE table) {
  return CheckHandle(table) && BeginOptimisticRead(*table);
}

BOOL DBTABLEFASTLOCKFINISHEDREADING(DBTABLE table) {
  if (!CheckHandle(table)) return false;
  const bool repeat = EndOptimisticRead(*table);
  return CheckExists(*table) && repeat;
}

DBLOCKRESULT DBTABLELOCK(DBTABLE table) {
  if (!CheckHandle(table)) return DBLOCK_ERROR;
  const ReadLock lock(*table);
  if (!lock) return DBLOCK_ERROR;
  if (table->locked) return DBLOCK_ALREADY;
  const Object& descriptor = table->descriptor;
  const DBLOCKRESULT result =
      table->range.Acquire(table->file, descriptor.offset(), descriptor.size());
  // Any other result leaves the flag false, so a later call tries again rather than answering
  // DBLOCK_ALREADY.
  table->locked = result == DBLOCK_LOCKED;
  return result;
}

BOOL DBTABLEUNLOCK(DBTABLE table) {
  if (!CheckHandle(table)) return false;
  table->range.Release();
  table->locked = false;
  return CheckExists(*table);
}
