// Reaching records through an index, as the user sees it: by position, by key, and back.
#include "portdb/index/index.h"
#include "portdb/record/record.h"
#include "portdb/sharing/locks.h"

namespace brevon::portdb {
namespace {

/// Runs `read` on the tree of an index that is up to date, in an optimistic read.
template <typename Result>
Result ReadIndex(Table& table, uint16_t field, Result failure, auto read) {
  // Catching up comes first, since an index that is behind lacks records. The tree is of the layer
  // that callers see, so a record that a filter does not keep cannot be found here.
  return ReadOptimistically(table, failure, [&]() -> Result {
    if (!CatchUp(table, field)) return failure;
    Tree tree(table, TopLayer(table), field, HidesConfidential(table));
    return tree.ok() ? read(tree) : failure;
  });
}

/// Opens what a walk of the tree has found.
Record* Open(Table& table, const Tree& tree, uint32_t offset, Reuse reuse = Reuse::kOpenHandle) {
  // After a failed walk the offset means nothing, so the tree is asked first. Offset 0 is a search
  // without a hit and gives null, not DBRECORD_ERROR.
  if (!tree.ok()) return DBRECORD_ERROR;
  return offset ? OpenRecordAt(table, offset, reuse) : nullptr;
}

// Turns a position into a record number, which counts from 1. Nothing is capped at the end: with 5
// records, DBREC_NEXT from 5 gives 6, and DBRECOPEN then keeps its position if no record comes
// back.
uint32_t NumberFor(int32_t position, uint32_t current, const Tree& tree) {
  switch (position) {
    case DBREC_FIRST:
      return 1;
    case DBREC_NEXT:
      return current + 1;
    case DBREC_CURRENT:
      return current;
    case DBREC_PREVIOUS:
      return current > 0 ? current - 1 : 0;
    case DBREC_LAST:
      return tree.count();
    default:
      return static_cast<uint32_t>(position);
  }
}

// The key is copied into the record's `kept_values`, so the pointer is to memory that the record
// owns, and each successful call adds a copy. `key_field` is written on success only.
const void* CopyKey(Record* record, uint16_t field, int32_t position, bool distinguishing,
                    uint16_t* key_field) {
  if (!IsObject(record) || position == 0) {
    Fail(RV_Warning, "");
    return nullptr;
  }
  return ReadIndex<const void*>(record->table, field, nullptr, [&](Tree& tree) -> const void* {
    const auto key = CheckExists(*record) ? tree.KeyAt(position, distinguishing) : std::nullopt;
    // The key names the field that its element is from. This may be a secondary field, so the
    // element is converted by that one and not by `field`.
    auto copy = key ? record->table.fields[key->field].FromStored(key->element) : std::nullopt;
    if (!copy) return nullptr;
    if (key_field) *key_field = key->field;
    return record->kept_values.emplace_back(std::move(*copy)).data();
  });
}

}  // namespace

Record* OpenRecordById(Table& table, DBUNIQID id) {
  return ReadIndex(table, kUniqueIdField, DBRECORD_ERROR, [&](Tree& tree) {
    return Open(table, tree, tree.Find(BytesOf(id), kFindExact).record);
  });
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

DBRECORD DBRECOPEN(DBTABLE table, uint16_t field, int32_t position) {
  if (!CheckHandle(table)) return DBRECORD_ERROR;
  return ReadIndex(*table, field, DBRECORD_ERROR, [&](Tree& tree) {
    // The step starts at the table's one position, whichever index set it: after number 3 in one
    // index, DBREC_NEXT in another asks for number 4 there.
    const uint32_t number = NumberFor(position, table->position, tree);
    const DBRECORD record = Open(*table, tree, tree.RecordAt(number));
    // The index becomes the current one even when no record is found, but the position moves only
    // to a record that was opened.
    table->current_index = field;
    if (IsObject(record)) table->position = number;
    return record;
  });
}

DBRECORD DBRECFINDEX(DBTABLE table, uint16_t field, const void* key, uint16_t mode,
                     int32_t* number) {
  if (!CheckHandle(table) || !CheckHandle(key)) return DBRECORD_ERROR;
  return ReadIndex(*table, field, DBRECORD_ERROR, [&](Tree& tree) {
    const auto element = table->fields[field].ElementToStored(key);
    if (!element) return DBRECORD_ERROR;
    const auto [offset, before] = tree.Find(*element, mode);
    const DBRECORD record =
        Open(*table, tree, offset, mode & kFindNewHandle ? Reuse::kNever : Reuse::kOpenHandle);
    if (record == DBRECORD_ERROR) return record;
    table->current_index = field;
    if (record) table->position = before + 1;
    // With 4 records in front, a hit gives 5 and a miss gives 4, so the number alone does not tell
    // them apart.
    if (number) *number = static_cast<int32_t>(record ? before + 1 : before);
    return record;
  });
}

DBRECORD DBRECFIND(DBTABLE table, uint16_t field, const void* key, uint16_t mode) {
  return DBRECFINDEX(table, field, key, mode, nullptr);
}

int32_t DBINDEXGETRECCOUNT(DBTABLE table, uint16_t field) {
  if (!CheckHandle(table)) return -1;
  return ReadIndex(*table, field, -1,
                   [](Tree& tree) { return static_cast<int32_t>(tree.count()); });
}

int32_t DBGETRECNOFROMINDEX(DBRECORD record, uint16_t field) {
  if (!CheckHandle(record) || !CheckExists(*record) || record->is_new()) return 0;
  return ReadIndex(record->table, field, 0, [&](Tree& tree) {
    if (!CheckExists(*record)) return 0;
    // A stored version stands for its record, which may have moved on.
    const auto offset = record->stored() ? record->image.offset()
                                         : FindRecordOffset(record->table, record->id).value_or(0);
    const auto stored = offset ? ReadRecord(record->table, offset) : std::nullopt;
    const uint32_t number = stored ? tree.NumberOf(*stored) : 0;
    // Finding the number can itself fail, so the tree is asked after `NumberOf`.
    return stored && tree.ok() ? static_cast<int32_t>(number) : Fail(RV_Warning, "");
  });
}

int32_t DBRECORDNO(DBRECORD record) { return DBGETRECNOFROMINDEX(record, DBRECINDEX(record)); }

const void* DBRECGETINDEXKEY(DBRECORD record, uint16_t field, int32_t position) {
  return CopyKey(record, field, position, false, nullptr);
}

const void* DBRECGETUNIQUEINDEXKEY(DBRECORD record, uint16_t field, int32_t position,
                                   uint16_t* key_field) {
  return CopyKey(record, field, position, true, key_field);
}
