// QWPORTDB: indexes, record numbers and finding.
//
// An index is named by its field. It orders by that field, then by its secondary fields, then by
// unique id. A record stands in it once for each element of a list field; one whose text is empty
// is filed under the first secondary text that is not. Below level 5, confidential records are not
// counted, numbered or found.
#pragma once

#include "portdb/field.h"

namespace brevon {

inline constexpr size_t kMaxSecondaryFields = 5;

// Find modes.
inline constexpr uint16_t kFindAtOrAfter = 0;
inline constexpr uint16_t kFindExact = 1;
inline constexpr uint16_t kFindIgnoreCase = 2;
inline constexpr uint16_t kFindNewHandle = 4;  ///< Even when the record is open already.

}  // namespace brevon

/// Creates an EMPTY index; `order` is `kFieldIndexed` or `kFieldDescending`. For a table that has
/// records, `DBINDEXCHANGESECONDARY` fills it.
BRV_EXPORT BOOL DBINDEXCREATE(DBTABLE table, uint16_t field, DBTYPEWORD order);
/// Deletes the index on `field` with its keys; the unique-id index stays (`RV_Warning`).
BRV_EXPORT BOOL DBINDEXDELETE(DBTABLE table, uint16_t field);

/// Sets the secondary fields from a list that ends with 0; an empty list changes nothing. Groups of
/// equal keys that exist already keep their order.
BRV_EXPORT BOOL DBINDEXSETSECONDARY(DBTABLE table, uint16_t field, const uint16_t* secondary);

/// Sets the secondary fields and builds the index anew from all records.
BRV_EXPORT BOOL DBINDEXCHANGESECONDARY(DBTABLE table, uint16_t field, const uint16_t* secondary);

/// Writes six words: the secondary fields and then zeros.
BRV_EXPORT BOOL DBINDEXGETSECONDARY(DBTABLE table, uint16_t field, uint16_t* secondary);

/// In a file with index maintenance, a manual index takes in new records only when it is next read.
/// Below level 3 this returns 1 and changes nothing.
BRV_EXPORT BOOL DBINDEXSETMANUAL(DBTABLE table, uint16_t field, BOOL manual);

/// The number of positions in the index, or -1.
BRV_EXPORT int32_t DBINDEXGETRECCOUNT(DBTABLE table, uint16_t field);

/// The position of the record as it is stored. 0 on failure, and with no error for a new record.
BRV_EXPORT int32_t DBGETRECNOFROMINDEX(DBRECORD record, uint16_t field);
/// The same in the table's current index.
BRV_EXPORT int32_t DBRECORDNO(DBRECORD record);

/// Opens the first record whose key is `key`, or without `kFindExact` the first one after it. `key`
/// is one element, as `DBFIELDPUT` takes it. The index becomes current, and so does the position of
/// a record found. Null, with no error, when there is none; `DBRECORD_ERROR` on failure.
BRV_EXPORT DBRECORD DBRECFIND(DBTABLE table, uint16_t field, const void* key, uint16_t mode);

/// The same; `number`, if given, gets the position, or on a miss the count of records before `key`.
BRV_EXPORT DBRECORD DBRECFINDEX(DBTABLE table, uint16_t field, const void* key, uint16_t mode,
                                int32_t* number);

/// A copy of the key at `position` in an index of the record's table, valid until the record is
/// closed. Null on failure: `RV_EndOfTable` beyond the last position.
BRV_EXPORT const void* DBRECGETINDEXKEY(DBRECORD record, uint16_t field, int32_t position);

/// The same, but among equal keys the last secondary key that the index holds for that position.
/// `key_field` gets the field that the key belongs to.
BRV_EXPORT const void* DBRECGETUNIQUEINDEXKEY(DBRECORD record, uint16_t field, int32_t position,
                                              uint16_t* key_field);
