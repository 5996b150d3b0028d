// QWPORTDB: locks between the users of a file. docs/database-locking.md has the protocol.
//
// Every export of the database takes the locks it needs. A caller takes one to make several calls
// one step. Locks nest, and only the outermost finish commits or drops anything; a read lock within
// a write lock does nothing.
//
// Taking the outermost lock of a shared file brings its open tables and records up to date, which
// gives up the unwritten edits of records whose table another user wrote. A busy lock is waited
// for; after `Pauses Before Alert` pauses the user is asked, and a file without an owner window
// fails with `RV_Cancel`. A file whose last writer died fails with `RV_IntegrityFailure`.
#pragma once

#include "portdb/types.h"

/// Takes a write lock on the file. Returns 1, or 0 with the error recorded.
BRV_EXPORT BOOL DBLOCKPREPAREFORWRITING(DBFILE file);

/// Ends a write lock; the outermost one keeps the work or, without `keep`, drops it. Returns 0,
/// with the error pending, when work that was to be kept could not be committed and is dropped.
BRV_EXPORT BOOL DBLOCKFINISHEDWRITING(DBFILE file, BOOL keep);

/// Takes a read lock on the file. Returns 1, or 0 with the error recorded.
BRV_EXPORT BOOL DBLOCKPREPAREFORREADING(DBFILE file);
/// Ends a read lock. Always returns 0.
BRV_EXPORT BOOL DBLOCKFINISHEDREADING(DBFILE file);

/// An optimistic read takes no lock and sees only what is cached, which may be stale. When its
/// finish returns 1 something was not cached: the whole read must be repeated, prepare included,
/// and then runs under a real lock.
BRV_EXPORT BOOL DBFASTLOCKPREPAREFORREADING(DBFILE file);
BRV_EXPORT BOOL DBFASTLOCKFINISHEDREADING(DBFILE file);

// The same for a table's file and the file of its filter. A table that another user deleted gives
// 0 with `RV_TableDeleted`; a finish releases its lock all the same.
BRV_EXPORT BOOL DBTABLELOCKPREPAREFORWRITING(DBTABLE table);
/// Returns 1 even when the commit failed, whose error stays pending: see `FinishTableWrite`.
BRV_EXPORT BOOL DBTABLELOCKFINISHEDWRITING(DBTABLE table, BOOL keep);
BRV_EXPORT BOOL DBTABLELOCKPREPAREFORREADING(DBTABLE table);
BRV_EXPORT BOOL DBTABLELOCKFINISHEDREADING(DBTABLE table);
BRV_EXPORT BOOL DBTABLEFASTLOCKPREPAREFORREADING(DBTABLE table);
BRV_EXPORT BOOL DBTABLEFASTLOCKFINISHEDREADING(DBTABLE table);

enum DBLOCKRESULT : int16_t {
  DBLOCK_ERROR = 0,
  DBLOCK_LOCKED = 1,
  DBLOCK_BUSY = 2,     ///< Another user holds it; nothing is recorded.
  DBLOCK_ALREADY = 3,  ///< This handle holds it.
};

/// An advisory lock on a table, which only other calls of `DBTABLELOCK` notice. It does not wait.
BRV_EXPORT DBLOCKRESULT DBTABLELOCK(DBTABLE table);
/// Releases it; 0, with `RV_TableDeleted`, when another user deleted the table meanwhile.
BRV_EXPORT BOOL DBTABLEUNLOCK(DBTABLE table);

/// Brings a record up to date and keeps others from committing or deleting it. It does not wait. A
/// new record needs no lock and gives `DBLOCK_LOCKED`; one that another user deleted is
/// `RV_RemoteDelete`. Committing or closing the record unlocks it too.
BRV_EXPORT DBLOCKRESULT DBRECLOCK(DBRECORD record);
/// Releases it, and keeps the record's edits. Returns 1.
BRV_EXPORT BOOL DBRECUNLOCK(DBRECORD record);

namespace brevon {

/// `DBTABLELOCKFINISHEDWRITING` that tells the outcome: true when the work was to be kept, and is.
BRV_VISIBLE bool FinishTableWrite(DBTABLE table, bool keep);

}  // namespace brevon
