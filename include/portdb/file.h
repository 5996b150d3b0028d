// QWPORTDB: starting the library, and the life of a database file.
//
// Files are named by virtual file names (services/net.h). A shared file is committed at the end of
// every change. An unshared one keeps its changes in memory until `DBFILECOMMIT`.
#pragma once

#include "portdb/types.h"
#include "services/contexts.h"

// The tags of users' calendar files.
inline constexpr uint32_t DBFILETAG_USER = 0x66099620;
inline constexpr uint32_t DBFILETAG_USER_ALTERNATE = 0x66099622;
namespace brevon {
inline constexpr uint32_t kUserFileTags[] = {DBFILETAG_USER, DBFILETAG_USER_ALTERNATE, 0};

/// What an `RV_BadID` met while opening a user's file with `kUserFileTags` says of the file.
enum class UserFileTagFault {
  kBlank,    ///< It has no tag: it is cut short, or blank at its start. Only a backup mends it.
  kForeign,  ///< It is another kind of file. Only a backup mends it.
  kDamagedObject,  ///< An object within it has another tag: damage that a repair may mend.
};

/// Tells the fault from the error's details, the tag found and the tag expected. The file's own
/// tag is checked against the first of `kUserFileTags`; any other expected tag is an object's.
inline UserFileTagFault TagFaultOf(uint32_t found, uint32_t expected) {
  if (expected != 0 && expected != DBFILETAG_USER) return UserFileTagFault::kDamagedObject;
  return found == 0 ? UserFileTagFault::kBlank : UserFileTagFault::kForeign;
}
}  // namespace brevon

// The flags of `DBFILEOPENEX`.
inline constexpr uint16_t DBOPEN_REFERENCED = 1;  ///< Opened on behalf of another file; no effect.
inline constexpr uint16_t DBOPEN_NO_TABLES = 2;   ///< Without it every table is opened and held.
inline constexpr uint16_t DBOPEN_NO_PROMPT = 4;   ///< A stand-alone site asks for no password.

/// Counts a use of the library. The first one opens the conversion sessions, and can fail.
BRV_EXPORT BOOL PORTDBINIT();

/// Ends a use and force-closes the task's files; the last one closes all buffers too. Returns 1.
BRV_EXPORT BOOL PORTDBEXIT();

/// Makes an empty database in place of any file of that name, and leaves it closed. With a
/// `context` the current user becomes its owner; without one there is no access list, and
/// `default_level` must be at least `DBACCESS_CREATE`. With `tombstones` a deleted record leaves a
/// trace for merging.
BRV_EXPORT BOOL DBFILECREATE(HWND owner, const char* name, uint32_t tag,
                             DBACCESSLEVEL default_level, HXPORT transport, HDIRCONTEXT context,
                             BOOL tombstones);

/// Opens a file whose tag is among `tags`, which end with 0; null on failure. The level granted may
/// be below `wanted`, and is `DBACCESS_READ` for a file that the host does not let us write. With a
/// null `owner` the file never prompts. A task that has the file open gets the same handle again.
///
/// `RV_BadID`: another tag. `RV_IntegrityFailure`: a commit was interrupted; see portdb/repair.h.
BRV_EXPORT DBFILE DBFILEOPENEX(HWND owner, const char* name, const uint32_t* tags, HXPORT transport,
                               HDIRCONTEXT context, DBACCESSLEVEL wanted, uint16_t flags);
/// The same with `DBOPEN_NO_TABLES`.
BRV_EXPORT DBFILE DBFILEOPEN(HWND owner, const char* name, const uint32_t* tags, HXPORT transport,
                             HDIRCONTEXT context, DBACCESSLEVEL wanted);

/// Ends one open; each open table and record counts as one too. The last close drops whatever was
/// not committed.
BRV_EXPORT BOOL DBFILECLOSE(DBFILE file);

/// Closes the file with all its tables and records, whoever holds them.
BRV_EXPORT BOOL DBFILEFORCECLOSE(DBFILE file);

/// Puts the changes of the file, and of the files of its open included tables, on the disk. After a
/// failure they are still in memory and can be committed again.
BRV_EXPORT BOOL DBFILECOMMIT(DBFILE file);

/// Whether `DBFILECOMMIT` has anything to do.
BRV_EXPORT BOOL DBFILEISDIRTY(DBFILE file);

/// Writes a copy with the unsaved changes to `target`, on which the handle then goes on under its
/// old name. A shared file without unsaved changes is only copied.
BRV_EXPORT BOOL DBFILECOMMITAS(HWND owner, DBFILE file, const char* target);

/// Copies what is committed to `target`, in place of any file of that name.
BRV_EXPORT BOOL DBFILECREATEBACKUP(HWND owner, DBFILE file, const char* target);

/// Deletes a database and its lock and counter files. Returns 0 only when the database stays.
BRV_EXPORT BOOL DBFILEDELETE(HWND owner, HDIRCONTEXT context, const char* name);

/// Drops the unsaved changes of the file and its included files, and reloads what is open.
BRV_EXPORT BOOL DBFILEDISCARDCHANGES(DBFILE file);

/// Brings the file up to date if another user changed it; otherwise it takes no lock.
BRV_EXPORT BOOL DBFILEPERFORMCHANGECHECK(DBFILE file);

/// `OSBUFFERREOPEN` and `OSBUFFERREOPENWITHEXCLUSIVEACCESS` (portdb/buffer.h) for the file.
BRV_EXPORT BOOL DBFILEREOPEN(DBFILE file);
BRV_EXPORT int16_t DBFILEREOPENWITHEXCLUSIVEACCESS(DBFILE file);

/// The level granted at open.
BRV_EXPORT DBACCESSLEVEL DBFILEGETACCESSLEVEL(DBFILE file);

/// Whether the file is shared.
BRV_EXPORT BOOL DBFILEISLOCKING(DBFILE file);

/// Makes an unshared file commit at the end of every change, as a shared one does.
BRV_EXPORT BOOL DBFILESAVEAFTEREACHCHANGE(DBFILE file, BOOL save);

/// Install a callback, or none. They return the previous one (`..._ERROR` for a bad handle) and put
/// its data into `previous_data`, which may be null.
BRV_EXPORT DBCHANGEPROC DBFILESETCHANGECALLBACK(DBFILE file, DBCHANGEPROC callback, uint16_t data,
                                                uint16_t* previous_data);
BRV_EXPORT DBVIEWUPDATEPROC DBFILESETVIEWUPDATECALLBACK(DBFILE file, DBVIEWUPDATEPROC callback,
                                                        uint16_t data, uint16_t* previous_data);

/// Copies the file's virtual name into `kVirtualNameSize` bytes.
BRV_EXPORT BOOL DBMEMFILETOVIRTUALFILE(DBFILE file, char* name);

/// Only checks the handle: the cache bounds itself.
BRV_EXPORT BOOL DBFILEPURGELRULIST(DBFILE file);

// Kept for callers; they do nothing. These return 0:
BRV_EXPORT uint32_t DBCALCFREESPACE(DBFILE file);
BRV_EXPORT BOOL DBINITIALIZETEST(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                                 uint16_t, uint16_t, uint16_t);
BRV_EXPORT BOOL DBFILETEST(DBFILE file);
// And these 1:
BRV_EXPORT BOOL DBUNINITIALIZETEST(DBFILE file);
BRV_EXPORT BOOL DBREORG(DBFILE file, uint16_t);
BRV_EXPORT BOOL DBDEBUGFILE(DBFILE file, uint16_t);
BRV_EXPORT BOOL DBDEBUGTABLE(DBTABLE table, uint16_t);
BRV_EXPORT BOOL DBDEBUGFIELD(DBTABLE table, uint16_t);
BRV_EXPORT BOOL DBDEBUGRECORD(DBRECORD record, uint16_t);
BRV_EXPORT BOOL DBDEBUGLINK(DBLINK link, uint16_t);
