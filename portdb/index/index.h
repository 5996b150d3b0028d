// A table's indexes as a whole. All of this runs under a lock, and changes under the write lock.
#pragma once

#include "portdb/index/tree.h"

namespace brevon::portdb {

/// The indexes that callers see: a filter's, while there is one.
inline Layer TopLayer(const Table& table) {
  return table.filter_file ? Layer::kFilter : Layer::kFile;
}
inline bool HidesConfidential(const Table& table) { return table.file.level < DBACCESS_OWNER; }

// These two see every record, also confidential and filtered ones.
/// The offset of the record with this id; 0 when there is none.
std::optional<uint32_t> FindRecordOffset(Table& table, DBUNIQID id);
/// The offsets of the records whose ids are `first` or greater, in that order.
std::optional<std::vector<uint32_t>> ListRecords(Table& table, DBUNIQID first = {});

/// The record with this id, if the user sees it. It leaves the current index and position alone.
Record* OpenRecordById(Table& table, DBUNIQID id);

/// Creates an empty index; `order` is added to the field's type word.
bool CreateIndex(Table& table, Field& field, DBTYPEWORD order, const Secondaries& secondaries = {});
/// Frees all indexes and the tombstones.
bool FreeIndexes(Table& table);

/// Whether the indexes would take the record.
bool CheckKeys(Table& table, const Object& record);
// The record is in the file as given.
bool AddKeys(Table& table, const Object& record);
/// When a key is missing, the others stay too.
bool RemoveKeys(Table& table, const Object& record);

/// Gives the table an empty filter layer in its filter file: a tree for each of its indexes.
bool CreateFilterLayer(Table& table);
/// Puts a stored record's keys into the filter layer only.
bool AddFilterKeys(Table& table, const Object& record);

bool AddTombstone(Table& table, const Object& record);
bool RemoveTombstone(Table& table, const Object& record);

/// Gives a manual index the records that it lacks, under a write lock that it takes if it must.
bool CatchUp(Table& table, uint16_t field);

}  // namespace brevon::portdb
