// QWPORTDB: the handles and values that all of the database's interfaces share.
//
// Every export refuses a null or `..._ERROR` handle with `RV_Warning` and its failure value.
#pragma once

#include "foundation/error.h"
#include "platform/types.h"

namespace brevon::portdb {
struct File;
struct Table;
struct Record;
struct Link;
}  // namespace brevon::portdb

using DBFILE = brevon::portdb::File*;
using DBTABLE = brevon::portdb::Table*;
using DBRECORD = brevon::portdb::Record*;
using DBLINK = brevon::portdb::Link*;

// What a call that opens or finds returns on an error; null means that there is no such object.
inline const DBFILE DBFILE_ERROR = reinterpret_cast<DBFILE>(-1);
inline const DBTABLE DBTABLE_ERROR = reinterpret_cast<DBTABLE>(-1);
inline const DBRECORD DBRECORD_ERROR = reinterpret_cast<DBRECORD>(-1);
inline const DBLINK DBLINK_ERROR = reinterpret_cast<DBLINK>(-1);

/// Names a stored object for good. Ids order by `sequence`, then by `ticks`.
struct DBUNIQID {
  uint32_t sequence;  ///< From the file's counter; 0 in "no id".
  uint32_t ticks;     ///< The tick count when the id was made.

  friend constexpr auto operator<=>(const DBUNIQID&, const DBUNIQID&) = default;
};

/// -1, 0 or 1: `a` is less than, equal to or greater than `b`.
BRV_EXPORT int16_t DBUNIQIDCOMPARE(const DBUNIQID* a, const DBUNIQID* b);

/// What a user may do with a file; each level includes those below. A call that needs a higher one
/// fails with `RV_AccessViolation`.
using DBACCESSLEVEL = uint16_t;
inline constexpr DBACCESSLEVEL DBACCESS_NONE = 0;
inline constexpr DBACCESSLEVEL DBACCESS_LOWEST = 1;  ///< Admits only an open that asks for no more.
inline constexpr DBACCESSLEVEL DBACCESS_READ = 2;
inline constexpr DBACCESSLEVEL DBACCESS_WRITE = 3;   ///< Change records.
inline constexpr DBACCESSLEVEL DBACCESS_CREATE = 4;  ///< Create tables.
inline constexpr DBACCESSLEVEL DBACCESS_OWNER = 5;   ///< See confidential records; grant access.

/// Told that the `DBFILE` or `DBTABLE` it is installed on was brought up to date. It runs inside
/// the lock call that noticed; it may read, but neither write nor close anything.
using DBCHANGEPROC = void (*)(uint16_t data, void* handle);
inline const DBCHANGEPROC DBCHANGEPROC_ERROR = reinterpret_cast<DBCHANGEPROC>(-1);

/// Told how far a manual index has caught up: 0 first, 100 last.
using DBVIEWUPDATEPROC = void (*)(uint16_t data, DBTABLE table, uint16_t field, uint16_t percent);
inline const DBVIEWUPDATEPROC DBVIEWUPDATEPROC_ERROR = reinterpret_cast<DBVIEWUPDATEPROC>(-1);

/// The level that the user has on one record; 0 for a failure.
using DBACCESSLEVELPROC = DBACCESSLEVEL (*)(DBRECORD record);

namespace brevon {

/// Whether a handle names an object: it is neither null nor `..._ERROR`.
template <typename T>
bool IsObject(const T* handle) {
  return handle != nullptr && reinterpret_cast<intptr_t>(handle) != -1;
}

/// Whether a caller's handle names an object; records `RV_Warning` if not. The database's exports
/// check their handles with it, and so do those of the libraries above that hand out handles alike.
template <typename T>
bool CheckHandle(const T* handle) {
  return IsObject(handle) || Fail(RV_Warning, "");
}

}  // namespace brevon
