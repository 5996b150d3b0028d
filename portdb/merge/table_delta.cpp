// Finding what differs between the two copies of a table.
#include "portdb/index/index.h"

#include <ranges>
#include "portdb/merge/delta.h"
#include "portdb/sharing/locks.h"

namespace brevon::portdb {
namespace {

struct DeltaRequest {
  bool updates;
  bool additions;
  bool deletions;
};

/// The ids in the table's tombstones, in their order.
std::optional<std::vector<DBUNIQID>> Tombstones(Table& table) {
  std::vector<DBUNIQID> ids;
  if (!table.descriptor.Get(table_descriptor::kTombstones)) return ids;
  Tree tree(table, Layer::kTombstones, kUniqueIdField);
  for (uint32_t number = 1; tree.ok() && number <= tree.count(); ++number) {
    const auto key = tree.KeyAt(number, false);
    if (!key) return std::nullopt;
    ids.push_back(Get(key->element, Member<DBUNIQID>{0}));
  }
  return tree.ok() ? std::optional(std::move(ids)) : std::nullopt;
}

/// Whether the target deleted a record with this id, as far as its tombstones tell.
std::optional<bool> WasDeleted(Table& table, DBUNIQID id) {
  if (!table.descriptor.Get(table_descriptor::kTombstones)) return false;
  Tree tree(table, Layer::kTombstones, kUniqueIdField);
  const bool found = tree.Find(BytesOf(id), kFindExact).record != 0;
  if (tree.ok()) return found;
  Fail(RV_Warning, "");
  return std::nullopt;
}

/// The record with this id in every layer of the table: null when there is none.
Record* OpenStored(Table& table, DBUNIQID id) {
  const auto offset = FindRecordOffset(table, id);
  if (!offset) return DBRECORD_ERROR;
  return *offset ? OpenRecordAt(table, *offset) : nullptr;
}

bool ListDeletions(Table& source, Table& target, const DeltaList& list) {
  const auto ids = Tombstones(source);
  if (!ids) return false;
  for (const DBUNIQID id : *ids) {
    const RecordRef kept(OpenStored(target, id));
    if (kept.failed()) return false;
    if (kept && !PushRecordEntry(list, DBMERGE_DELETE, source, nullptr, target, kept.get())) {
      return false;
    }
  }
  return true;
}

/// The entry that one record of the source calls for, if any.
bool ListRecord(Record& record, Table& target, const DeltaList& list, DeltaRequest request) {
  // A record that the target's counter has not reached was made after the copies parted.
  if (record.id.sequence >= target.file.header.Get(header::kNextId)) {
    return !request.additions ||
           PushRecordEntry(list, DBMERGE_ADD, record.table, &record, target, nullptr);
  }
  const RecordRef twin(OpenStored(target, record.id));
  if (twin.failed()) return false;
  if (twin) {
    const bool differs = record.image.Get(object::kStamp) != twin.get()->image.Get(object::kStamp);
    return !differs || !request.updates ||
           PushRecordEntry(list, DBMERGE_UPDATE, record.table, &record, target, twin.get());
  }
  const auto deleted = WasDeleted(target, record.id);
  if (!deleted) return false;
  return *deleted || !request.additions ||
         PushRecordEntry(list, DBMERGE_ADD, record.table, &record, target, nullptr);
}

/// Entries are put at the head, so the walk goes from the last id to the first.
bool ListChanges(Table& source, Table& target, const DeltaList& list, DeltaRequest request) {
  const auto offsets = ListRecords(source);
  if (!offsets) return false;
  for (const auto at : std::views::reverse(*offsets)) {
    const RecordRef record(OpenRecordAt(source, at));
    if (!record) return false;
    if (HidesConfidential(source) && IsConfidential(record.get()->image)) continue;
    if (!ListRecord(*record.get(), target, list, request)) return false;
  }
  return true;
}

bool MergeTable(File& source, File& target, const char* name, const DeltaList& list,
                DeltaRequest request) {
  const TableRef from(DBTABLEOPEN(&source, name));
  const TableRef to(from.failed() ? nullptr : DBTABLEOPEN(&target, name));
  if (from.failed() || to.failed()) return false;
  if (!from || !to) return true;
  Table& source_table = *from.get();
  Table& target_table = *to.get();
  if (source_table.descriptor.Get(object::kStamp) == target_table.descriptor.Get(object::kStamp)) {
    return true;
  }
  return (!request.deletions || ListDeletions(source_table, target_table, list)) &&
         ListChanges(source_table, target_table, list, request);
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBMERGETABLE(uint16_t, DBFILE source, DBFILE target, const char* name, DBMERGEDELTA** list,
                  OSFARHEAP heap, BOOL updates, BOOL additions, BOOL deletions, uint16_t,
                  uint16_t) {
  if (!CheckHandle(source) || !CheckHandle(target) || !CheckHandle(name) || !CheckHandle(list)) {
    return false;
  }
  if (!RequireLevel(target->level, DBACCESS_OWNER)) return false;
  const ReadLock read_source(*source);
  const ReadLock read_target(*target);
  const DeltaRequest request{updates != 0, additions != 0, deletions != 0};
  return read_source && read_target && MergeTable(*source, *target, name, {list, heap}, request);
}
