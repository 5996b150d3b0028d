// QWPORTDB: tables.
//
// All opens of a table in one open file share one handle, with one current index and position. An
// open table keeps its file open, and an open record its table.
#pragma once

#include "portdb/types.h"

namespace brevon {
/// The size of a buffer that holds any table's name. Longer names are cut.
inline constexpr size_t kTableNameSize = 128;
}  // namespace brevon

/// Creates a table whose records carry the tag `type`, with the two reserved fields, and does not
/// open it. Needs level 4. `RV_TableExists` when the name is taken.
BRV_EXPORT BOOL DBTABLECREATE(DBFILE file, const char* name, uint32_t type);

/// Opens the table of exactly this name. Null, with no error, when there is none; `DBTABLE_ERROR`
/// on failure. The local name of an included table gives the table in the other file.
BRV_EXPORT DBTABLE DBTABLEOPEN(DBFILE file, const char* name);

/// Ends one open; returns 1. With `keep_file` the table's hold on its file passes to the caller.
BRV_EXPORT BOOL DBTABLECLOSE(DBTABLE table, int32_t keep_file);

/// Deletes a table of `file` with its records and their links; of an included table, only the
/// inclusion. Needs level 3. The handle is then good for `DBTABLECLOSE` only.
BRV_EXPORT BOOL DBTABLEDELETE(DBFILE file, DBTABLE table);

/// Makes the table `name` of `other_file` visible in `file`. On success `name`, a buffer of
/// `kTableNameSize` bytes, holds the local name: eight hexadecimal digits longer. Needs level 3,
/// and 4 unless it is included already.
BRV_EXPORT BOOL DBTABLEINCLUDE(DBFILE file, const char* other_file, char* name);

/// The number of tables, "__Files" and inclusions among them; 0 on failure.
BRV_EXPORT uint16_t DBTABLECOUNT(DBFILE file);

/// The name of table `number`, counted from 1 in order of creation; 0 when there is none. Names
/// are cut to fit `size` bytes, terminated and padded with zeros.
BRV_EXPORT BOOL DBTABLEENUM(DBFILE file, uint16_t number, char* name, uint16_t size);
/// The same for an open table.
BRV_EXPORT BOOL DBTABLENAME(DBTABLE table, char* name, uint16_t size);

/// The table's type; 0 for a bad handle.
BRV_EXPORT uint32_t DBTABLETYPE(DBTABLE table);
/// Puts the table's id into `id`; a table that another user deleted has sequence 0.
BRV_EXPORT BOOL DBTABLEID(DBTABLE table, DBUNIQID* id);

/// The file that holds the table, and the user's level on it. The file gains no open.
BRV_EXPORT DBFILE DBGETFILEFROMTABLE(DBTABLE table);
BRV_EXPORT DBACCESSLEVEL DBGETTABLEPERMISSIONS(DBTABLE table);

/// The same for the file through which the table was opened: the including file, if there is one.
BRV_EXPORT DBFILE DBTABLELOCALFILE(DBTABLE table);
BRV_EXPORT DBACCESSLEVEL DBTABLEGETACCESSLEVEL(DBTABLE table);

/// Installs what is called with `data` and the table once another user's changes to it have been
/// taken in. Returns the previous callback, or `DBCHANGEPROC_ERROR`; `previous_data` may be null.
BRV_EXPORT DBCHANGEPROC DBTABLESETCHANGECALLBACK(DBTABLE table, DBCHANGEPROC callback,
                                                 uint16_t data, uint16_t* previous_data);

/// Installs what limits `DBRECGETACCESSLEVEL` record by record. Fails when there is one already.
BRV_EXPORT BOOL DBTABLESETACCESSLEVELCALLBACK(DBTABLE table, DBACCESSLEVELPROC callback);

/// From now on `DBFIELDENUM` shows field n as string `base` + n of `module`.
BRV_EXPORT BOOL DBTABLESETFIELDNAMES(DBTABLE table, HINSTANCE module, uint16_t base);

/// The number of record handles that are open on the table.
BRV_EXPORT uint32_t DBTABLENOOFOPENRECS(DBTABLE table);

/// Makes `field` the current index, without testing that it is indexed.
BRV_EXPORT BOOL DBTABLECHANGEINDEX(DBTABLE table, uint16_t field);
