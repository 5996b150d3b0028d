// QWPORTDB: records.
//
// A handle holds an image of its record, which `DBFIELDPUT` changes and `DBRECCOMMIT` stores.
// Opening a record that is open already gives the same handle, with one more open to close.
//
// When another user has written the table, or a write lock that wrote it ends in failure, the open
// records are reloaded and their uncommitted edits given up. So edit inside a write lock.
#pragma once

#include "portdb/types.h"

// Positions for `DBRECOPEN`, beside the record numbers from 1 on.
inline constexpr int32_t DBREC_FIRST = -1;
inline constexpr int32_t DBREC_NEXT = -2;
inline constexpr int32_t DBREC_CURRENT = -3;
inline constexpr int32_t DBREC_PREVIOUS = -4;
inline constexpr int32_t DBREC_LAST = -5;

namespace brevon {
/// Makes `DBRECCLOSE` free the handle however often it is open.
inline constexpr int32_t kForceClose = -1;
}  // namespace brevon

/// A new record in memory: locked, dirty and without a unique id until its commit. Null on failure.
BRV_EXPORT DBRECORD DBRECCREATE(DBTABLE table);
/// The same, marked public.
BRV_EXPORT DBRECORD DBRECCREATEPUBLIC(DBTABLE table);

/// Opens the record at `position` in the index on `field`, and makes both current. Null, with no
/// error and the position unchanged, when there is none; `DBRECORD_ERROR` on failure. The position
/// is a plain number, one for each table: every open and find sets it, and deleting a record moves
/// the next one to it. Confidential records count only at level 5.
BRV_EXPORT DBRECORD DBRECOPEN(DBTABLE table, uint16_t field, int32_t position);

/// Adds one open to the SAME handle; returns 1.
BRV_EXPORT BOOL DBRECOPENAGAIN(DBRECORD record);

/// Ends one open (`force` 0). The last one drops uncommitted edits and the lock. Returns 1.
BRV_EXPORT BOOL DBRECCLOSE(DBRECORD record, int32_t force);

/// Stores the record with its keys and pending links, locking it if need be, and UNLOCKS it. Needs
/// level 3. Fails with `RV_RecordLocked`, `RV_RemoteDelete`, `RV_DuplicateValueInField` for a value
/// that an indexed list holds twice, and once with `RV_Warning` after edits were given up.
BRV_EXPORT BOOL DBRECCOMMIT(DBRECORD record);

/// The same, but the record STAYS locked.
BRV_EXPORT BOOL DBRECCOMMITWITHLOCK(DBRECORD record);

/// Loads the stored values again; a new record becomes empty.
BRV_EXPORT BOOL DBRECDISCARDCHANGES(DBRECORD record);

/// Opens a read-only handle on the record as it is stored now; while that stays open, later calls
/// give it again. Null for a new record; `DBRECORD_ERROR` on failure.
BRV_EXPORT DBRECORD DBRECGETORIGINAL(DBRECORD record);

/// Exchanges the values of a clean record with those of its open `DBRECGETORIGINAL` handle, which
/// the caller still closes. The record becomes dirty and keeps its links.
BRV_EXPORT BOOL DBRECREVERTTOORIGINAL(DBRECORD record);

/// Deletes a LOCKED record (else `RV_NotLocked`) with its keys and links. Needs level 3. The handle
/// stays open as a new record with the same values.
BRV_EXPORT BOOL DBRECDELETE(DBRECORD record);

/// A new, UNCOMMITTED record in `target` (null: the source's table) with the source's values; for a
/// table of another type, those whose fields have the same name and type there. It gets pending
/// copies of the links whose type shares a bit with `link_mask`: none for 0. Null on failure.
BRV_EXPORT DBRECORD DBRECCOPY(DBTABLE target, DBRECORD source, int32_t link_mask);

/// Copies the record's image into a global block, which the caller frees.
BRV_EXPORT BOOL DBRECSTREAM(DBRECORD record, HGLOBAL* block, uint32_t* size);

/// A new record with the values of a streamed image, in the first open table of the image's type.
/// `image` holds as many bytes as its header says. Null on failure.
BRV_EXPORT DBRECORD DBRECCREATEFROMSTREAM(DBFILE file, const void* image);

/// The user's level on the file, lowered by the table's access-level callback; 0 on failure.
BRV_EXPORT DBACCESSLEVEL DBRECGETACCESSLEVEL(DBRECORD record);

/// Sets or clears the public mark without making the record dirty. Fails when it is confidential.
BRV_EXPORT BOOL DBRECSETPUBLIC(DBRECORD record, BOOL on);

// What the record is now; 0 for a bad handle.
BRV_EXPORT BOOL DBRECISPUBLIC(DBRECORD record);
BRV_EXPORT BOOL DBRECISLOCKED(DBRECORD record);
/// Whether the record is in the file: neither new nor deleted.
BRV_EXPORT BOOL DBRECISCOMMITTED(DBRECORD record);
/// Whether it has edits that are not stored.
BRV_EXPORT BOOL DBRECISDIRTY(DBRECORD record);
/// Whether another user deleted it since it was read.
BRV_EXPORT BOOL DBRECISREMOTEDELETED(DBRECORD record);

/// The current index of the record's table.
BRV_EXPORT uint16_t DBRECINDEX(DBRECORD record);
/// The record's tag, which is its table's type.
BRV_EXPORT uint32_t DBRECID(DBRECORD record);
/// The record's table, which gains no open.
BRV_EXPORT DBTABLE DBRECTABLE(DBRECORD record);
