// An open table.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "portdb/owners.h"
#include "portdb/storage/file.h"
#include "portdb/table/field_type.h"

namespace brevon::portdb {

namespace table_descriptor {
inline constexpr uint32_t kSize = 200;
inline constexpr Member<uint32_t> kNext{24};
inline constexpr Member<uint32_t> kCommits{28};
inline constexpr Member<uint32_t> kConfidentialCommits{32};
inline constexpr Member<uint32_t> kFirstIndex{36};
inline constexpr Member<uint32_t> kFirstField{40};
inline constexpr Member<Tag> kType{44};
inline constexpr Member<uint32_t> kFixedSize{48};
inline constexpr Member<uint32_t> kTombstones{52};
/// For an inclusion, the reference record of the file that holds the table.
inline constexpr Member<DBUNIQID> kFileReference{56};
inline constexpr Member<uint16_t> kFieldCount{66};
inline constexpr Member<uint16_t> kOwnerOnly{70};
inline constexpr Area kName{72, 128};

inline constexpr size_t kMaxName = kName.size / sizeof(char16_t) - 1;
}  // namespace table_descriptor

/// A file through which a table of another file is open. It holds that file open.
struct Inclusion {
  File* file;
  DBUNIQID descriptor;  ///< The including file's own descriptor for the table.
  uint32_t opens;       ///< Its share of the table's.
};

/// The leaf entry where the last walk by number ended, so that the next one can start there.
struct LeafCursor {
  const File* file = nullptr;  ///< Null when there is none.
  uint64_t generation = 0;
  uint32_t root = 0;
  bool hides_confidential = false;
  uint32_t leaf = 0;
  uint32_t entry = 0;
  uint32_t before = 0;  ///< The records in front of the entry.
};

/// It lives while it has opens or records, and holds its file open once.
struct Table {
  explicit Table(File& owner) : file(owner) {}

  DBUNIQID id() const { return descriptor.id(); }
  Tag type() const { return descriptor.Get(table_descriptor::kType); }
  uint32_t fixed_size() const { return descriptor.Get(table_descriptor::kFixedSize); }
  std::u16string name() const { return LoadText(descriptor.bytes(table_descriptor::kName)); }

  /// Null, with `RV_Warning`, when there is none. Taking an outermost lock may replace the fields.
  Field* field(uint16_t number) {
    if (number < fields.size()) return &fields[number];
    Fail(RV_Warning, "");
    return nullptr;
  }

  File& file;
  Object descriptor;
  std::vector<Field> fields;
  uint32_t opens = 1;
  std::vector<Inclusion> inclusions;  ///< The last one is the table's local file.

  bool deleted = false;
  bool changed = false;  ///< Between the two passes of a resynchronisation.
  bool locked = false;   ///< By `DBTABLELOCK`.
  ObjectLock range;

  uint16_t current_index = 0;
  uint32_t position = 0;
  LeafCursor cursor;

  /// A filter's file, and the first of the indexes in it that stand in for the table's own.
  File* filter_file = nullptr;
  uint32_t first_filter_index = 0;

  std::vector<Record*> records;
  /// The handles of stored records, by the sequence number of their id.
  std::unordered_multimap<uint32_t, Record*> stored_records;

  Callback<DBCHANGEPROC> on_change;
  DBACCESSLEVELPROC record_level = nullptr;
  HINSTANCE name_module;
  uint16_t first_name = 0;
};

/// One open of a table.
using TableRef = brevon::Table;

/// Whether the table still exists; `RV_TableDeleted` if not.
inline bool CheckExists(const Table& table) { return !table.deleted || Fail(RV_TableDeleted); }

/// Others notice a change to a table by its descriptor's stamp, so every change writes it.
inline bool WriteDescriptor(Table& table) {
  return CheckExists(table) && WriteObject(table.file, table.descriptor);
}

/// Makes `descriptor` the table's and reads its fields; a failure changes nothing.
bool LoadDefinition(Table& table, Object descriptor);

/// These give a handle, null when there is no such table, or `DBTABLE_ERROR`.
Table* OpenTableByName(File& file, const std::u16string& name);
Table* OpenTableById(File& file, DBUNIQID id);
Table* OpenTableOf(File& file, const Object& descriptor);

/// Adds one open.
Table* Retain(Table& table);
void Release(Table& table);
/// Frees the handle if its last open and its last record are gone.
void FreeIfUnused(Table& table);

/// Tells the handle and its records that the table is no longer in the file.
void MarkDeleted(Table& table);

}  // namespace brevon::portdb
