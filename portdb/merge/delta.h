// The entries of a merge's delta list, in the caller's heap.
#pragma once

#include <cstddef>
#include <optional>

#include "portdb/merge.h"
#include "portdb/record/record.h"

namespace brevon::portdb {

/// A list as the caller hands it over.
struct DeltaList {
  DBMERGEDELTA** head;
  OSFARHEAP heap;
};

/// A new entry at the head of the list; null with `RV_OutOfLocalMemory` and its size.
DBMERGEDELTA* PushEntry(const DeltaList& list, uint8_t kind, uint8_t flags);

/// A record entry at the head of the list, holding an open of each handle given.
DBMERGEDELTA* PushRecordEntry(const DeltaList& list, uint8_t kind, Table& source_table,
                              Record* source, Table& target_table, Record* target);

/// Closes the handles of the entries above `kept`, which stays the head, and frees them.
void DropEntriesAbove(const DeltaList& list, const DBMERGEDELTA* kept);

/// The id that the copy this merge made of the source's record `id` got in the target, if it made
/// one. A copy may get the source record's own id: ids are made from a counter and the tick count.
std::optional<DBUNIQID> CopiedId(const DeltaList& list, DBUNIQID id);

/// The id under which the target holds the source's record `id`: its copy's, or `id` itself. A zero
/// id, which finds nothing, when a copy of another record was given `id`.
DBUNIQID MappedId(const DeltaList& list, DBUNIQID id);

/// Whether either record is marked public; such entries are made done.
inline uint8_t PublicFlags(const Record* a, const Record* b = nullptr) {
  const bool is_public = (a && IsPublic(a->image)) || (b && IsPublic(b->image));
  return is_public ? DBMERGE_PUBLIC | DBMERGE_DONE : 0;
}

}  // namespace brevon::portdb
