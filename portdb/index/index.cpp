/*
 * Creates, fills, rebuilds and frees the index trees of a table, and adds or removes the keys of
 * one record at a time. A stamped index carries in its field's descriptor the highest id that it
 * covers, and the stamp of the unique id index is the mark for the others. A manual index may fall
 * behind that mark until CatchUp fills the gap. AddKeys and RemoveKeys also serve a filter's trees
 * while there is one. The exported calls that change an index go through ChangeIndex, which takes
 * the write lock.
 */
#include "portdb/index/index.h"

#include <algorithm>

#include "foundation/wait.h"
#include "portdb/sharing/locks.h"

namespace brevon::portdb {
namespace {

using namespace field_descriptor;

DBUNIQID StampOf(const Field& field) { return field.descriptor.Get(kIndexStamp); }

/// Whether the field's stamp tells which records its index has.
bool IsStamped(const Table& table, const Field& field) {
  return table.file.header.Get(header::kIndexMaintenance) &&
         (field.descriptor.Get(kIndexFlags) & kHasIndexStamp);
}

bool IsBeyondStamp(const Table& table, const Field& field, const Object& record) {
  return IsStamped(table, field) && record.id() > StampOf(field);
}

// The unique id index cannot be switched to manual, so its stamp moves with each new highest id. A
// different stamp here means that this index has not kept up.
bool IsBehind(const Table& table, const Field& field) {
  return IsStamped(table, field) && StampOf(field) != StampOf(table.fields[kUniqueIdField]);
}

bool WriteField(Table& table, Field& field) {
  return WriteObject(table.file, field.descriptor) && WriteDescriptor(table);
}

bool SetStamp(Table& table, Field& field, DBUNIQID stamp) {
  field.descriptor.Set(kIndexStamp, stamp);
  return WriteObject(table.file, field.descriptor);
}

// The stamp moves last, so a failed insert does not leave a record marked as filed. Here it only
// goes up: with a stamp at 10, adding record 8 leaves it there, and adding 11 makes it 11.
bool AddToIndex(Table& table, Field& field, const Object& record) {
  return Tree(table, Layer::kFile, field.number()).Insert(record) &&
         (!table.filter_file || Tree(table, Layer::kFilter, field.number()).Insert(record)) &&
         (!IsBeyondStamp(table, field, record) || SetStamp(table, field, record.id()));
}

/// Whether the record is in the field's index, as far as the descriptor tells.
bool IsFiled(const Table& table, const Field& field, const Object& record) {
  return field.is(kAnyIndex) && !IsBeyondStamp(table, field, record);
}

/// Undoes the removal of a record from the indexes of the first `fields` fields.
void PutKeysBack(Table& table, size_t fields, const Object& record) {
  for (const Field& field : std::span(table.fields).first(fields)) {
    if (IsFiled(table, field, record)) Tree(table, Layer::kFile, field.number()).Insert(record);
  }
}

/// Calls `visit(image, number, count)` for each record from the id `first` on.
bool ForEachRecord(Table& table, DBUNIQID first, auto visit) {
  // The offsets are gathered before the first visit, so `visit` may change trees on the way, but
  // it must leave the records where they are.
  const auto offsets = ListRecords(table, first);
  if (!offsets) return false;
  for (size_t done = 0; done < offsets->size();) {
    OSREWAIT(false);
    const auto record = ReadRecord(table, (*offsets)[done]);
    if (!record || !visit(*record, ++done, offsets->size())) return false;
  }
  return true;
}

bool FillSinceStamp(Table& table, Field& field) {
  constexpr size_t kAll = 100;
  if (!IsBehind(table, field)) return true;
  const auto report = [&](size_t percent) {
    table.file.on_view_update(&table, field.number(), static_cast<uint16_t>(percent));
  };
  report(0);
  const auto add = [&](const Object& record, size_t done, size_t count) {
    if (!AddToIndex(table, field, record)) return false;
    // Gives 1 to 100, as 0 is for the start. With 4 records, the first gives 200 / 4 = 50, then 50
    // * 99 / 100 + 1 = 50; the last gives 125, capped to 100, then 99 + 1 = 100.
    report(std::min((done + 1) * kAll / count, kAll) * (kAll - 1) / kAll + 1);
    return true;
  };
  // The last record found may have a lower id than the table's stamp, if newer ones were deleted.
  // With the table at 15 and that record at 14, the index would still count as behind unless its
  // stamp were set to 15.
  const bool filled = ForEachRecord(table, {StampOf(field).sequence + 1, 0}, add) &&
                      SetStamp(table, field, StampOf(table.fields[kUniqueIdField])) &&
                      WriteDescriptor(table);
  report(kAll);
  return filled;
}

/// A caller's list. It may not name the index's own field, nor one that the table lacks.
std::optional<Secondaries> SecondariesFrom(const Table& table, const Field& field,
                                           const uint16_t* list) {
  Secondaries secondaries{};
  for (size_t i = 0; list && i < kMaxSecondaryFields && list[i]; ++i) {
    if (list[i] >= table.fields.size() || list[i] == field.number()) {
      Fail(RV_Warning, "");
      return std::nullopt;
    }
    secondaries[i] = list[i];
  }
  return secondaries;
}

/// Records without a text are filed under a secondary one, so they must move with the list.
bool SetSecondaries(Table& table, Field& field, const Secondaries& secondaries) {
  Tree tree(table, Layer::kFile, field.number());
  std::vector<Object> refiled;
  // Has to run under the old list, since the tree looks for a key where that list files the
  // record. A record that the index lacks is not collected, so it is not added later either.
  const auto take_out = [&](const Object& record, size_t, size_t) {
    const auto value = FindValue(record, field);
    if (value && IsEmptyText(value->bytes) && tree.Remove(record) == Tree::Removal::kDone) {
      refiled.push_back(record);
    }
    return value && tree.ok();
  };
  const bool moves = field.text() && tree.count() > 0 && tree.secondaries() != secondaries;
  return (!moves || ForEachRecord(table, {}, take_out)) && tree.SetSecondaries(secondaries) &&
         std::ranges::all_of(refiled, [&](const Object& record) { return tree.Insert(record); }) &&
         WriteDescriptor(table);
}

bool Rebuild(Table& table, Field& field, const Secondaries& secondaries) {
  // The index on the unique id is what lists the records, and it has no equal keys to reorder.
  if (field.number() == kUniqueIdField) return SetSecondaries(table, field, secondaries);
  // CreateIndex also sets the stamp to zero, so the new tree counts as holding no record. The
  // manual flag stays, since the order is only added to the type word.
  if (!Tree(table, Layer::kFile, field.number()).Free() ||
      !CreateIndex(table, field, kFieldIndexed, secondaries)) {
    return false;
  }
  // A stamped manual index may stay empty here: its zero stamp makes CatchUp fill it before the
  // next read.
  if (IsStamped(table, field) && field.is(kFieldManualIndex)) return true;
  Tree tree(table, Layer::kFile, field.number());
  const auto add = [&](const Object& record, size_t, size_t) { return tree.Insert(record); };
  return ForEachRecord(table, {}, add) &&
         (!IsStamped(table, field) ||
          SetStamp(table, field, StampOf(table.fields[kUniqueIdField])));
}

bool DeleteIndex(Table& table, Field& field) {
  if (field.number() == kUniqueIdField) return Fail(RV_Warning, "");  // It holds the records.
  if (!Tree(table, Layer::kFile, field.number()).Free()) return false;
  field.descriptor.Set(kTypeAndFlags, field.type_word() & ~kAnyIndex);
  field.descriptor.Set(kIndexWord, 0);
  return WriteField(table, field);
}

/// Runs `change` on a field under the table's write lock.
bool ChangeIndex(Table* table, uint16_t number, auto change) {
  if (!CheckHandle(table)) return false;
  WriteLock lock(*table);
  // Looked up once the lock is held, so `change` gets the field as the table has it then.
  // CatchUp's own pointer is from before the lock.
  Field* field = lock ? table->field(number) : nullptr;
  return field && lock.Finish(change(*field));
}

}  // namespace

std::optional<uint32_t> FindRecordOffset(Table& table, DBUNIQID id) {
  Tree tree(table, Layer::kFile, kUniqueIdField);
  const uint32_t offset = tree.Find(BytesOf(id), kFindExact).record;
  return tree.ok() ? std::optional(offset) : std::nullopt;
}

std::optional<std::vector<uint32_t>> ListRecords(Table& table, DBUNIQID first) {
  Tree tree(table, Layer::kFile, kUniqueIdField);
  std::vector<uint32_t> offsets;
  // `before` serves even if no record has the id `first`. With ids 3, 5 and 8, both 4 and 5 give
  // 1, so the list starts at number 2, the record 5.
  uint32_t number = tree.Find(BytesOf(first), kFindExact).before;
  while (tree.ok() && number < tree.count()) offsets.push_back(tree.RecordAt(++number));
  return tree.ok() ? std::optional(std::move(offsets)) : std::nullopt;
}

bool CreateIndex(Table& table, Field& field, DBTYPEWORD order, const Secondaries& secondaries) {
  if (!Tree::Create(table, Layer::kFile, field, secondaries)) return false;
  field.descriptor.Set(kTypeAndFlags, field.type_word() | order);
  field.descriptor.Set(kIndexWord, field.number());
  field.descriptor.Set(kIndexStamp, {});
  return WriteObject(table.file, field.descriptor);
}

bool FreeIndexes(Table& table) {
  const auto free = [&](const Field& field) {
    return !field.is(kAnyIndex) || Tree(table, Layer::kFile, field.number()).Free();
  };
  return std::ranges::all_of(table.fields, free) &&
         (!table.descriptor.Get(table_descriptor::kTombstones) ||
          Tree(table, Layer::kTombstones, kUniqueIdField).Free());
}

bool CheckKeys(Table& table, const Object& record) {
  return std::ranges::all_of(table.fields, [&](const Field& field) {
    // A list such as 4, 7, 4 is refused for its double. A text field is asked too, since a
    // secondary field that it files under may be a list.
    return !field.is(kAnyIndex) || !(field.is(kFieldList) || field.text()) ||
           Tree(table, Layer::kFile, field.number()).CheckKeys(record);
  });
}

/// A manual index takes in a record beyond its stamp only when it catches up.
bool Waits(const Table& table, const Field& field, const Object& record) {
  return field.is(kFieldManualIndex) && IsBeyondStamp(table, field, record);
}

// A failure stops at that field and takes back nothing, so keys added to earlier fields are still
// there when this returns false.
bool AddKeys(Table& table, const Object& record) {
  return std::ranges::all_of(table.fields, [&](Field& field) {
    return !field.is(kAnyIndex) || Waits(table, field, record) || AddToIndex(table, field, record);
  });
}

bool CreateFilterLayer(Table& table) {
  table.first_filter_index = 0;
  return std::ranges::all_of(table.fields, [&](const Field& field) {
    if (!field.is(kAnyIndex)) return true;
    const Tree own(table, Layer::kFile, field.number());
    // The filter's tree gets the list of the file's own tree, so both file a record without a text
    // under the same field.
    return own.ok() && Tree::Create(table, Layer::kFilter, field, own.secondaries());
  });
}

bool AddFilterKeys(Table& table, const Object& record) {
  return std::ranges::all_of(table.fields, [&](const Field& field) {
    // A record that still waits must stay out here too: AddToIndex puts it into both layers at the
    // catch-up, which would insert it a second time.
    return !field.is(kAnyIndex) || Waits(table, field, record) ||
           Tree(table, Layer::kFilter, field.number()).Insert(record);
  });
}

bool RemoveKeys(Table& table, const Object& record) {
  using enum Tree::Removal;
  for (const Field& field : table.fields) {
    if (!IsFiled(table, field, record)) continue;
    const Tree::Removal removal = Tree(table, Layer::kFile, field.number()).Remove(record);
    // The fields are in the order of their numbers, so a key missing from field 3 puts back those
    // of fields 0, 1 and 2. After kFailed nothing is put back.
    if (removal == kMissing) PutKeysBack(table, field.number(), record);
    if (removal != kDone) return Fail(RV_Warning, "");
  }
  // A filter's indexes lack the records that it does not keep.
  return !table.filter_file || std::ranges::all_of(table.fields, [&](const Field& field) {
    return !field.is(kAnyIndex) ||
           Tree(table, Layer::kFilter, field.number()).Remove(record) != kFailed;
  });
}

bool AddTombstone(Table& table, const Object& record) {
  return (table.descriptor.Get(table_descriptor::kTombstones) ||
          Tree::Create(table, Layer::kTombstones, table.fields[kUniqueIdField], {})) &&
         Tree(table, Layer::kTombstones, kUniqueIdField).Insert(record);
}

bool RemoveTombstone(Table& table, const Object& record) {
  return !table.descriptor.Get(table_descriptor::kTombstones) ||
         Tree(table, Layer::kTombstones, kUniqueIdField).Remove(record) != Tree::Removal::kFailed;
}

bool CatchUp(Table& table, uint16_t number) {
  const Field* field = table.field(number);
  if (!field) return false;
  if (!field->is(kFieldManualIndex) || !field->is(kAnyIndex) || !IsBehind(table, *field))
    return true;
  // Without write access an index that is behind cannot be read, and ReadIndex gives its failure
  // value. FillSinceStamp asks again under the lock, as the index may have been filled meanwhile.
  return RequireLevel(table.file.level, DBACCESS_WRITE) &&
         ChangeIndex(&table, number, [&](Field& fresh) { return FillSinceStamp(table, fresh); });
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBINDEXCREATE(DBTABLE table, uint16_t number, DBTYPEWORD order) {
  return ChangeIndex(table, number, [&](Field& field) {
    if (field.is(kAnyIndex) || !(order & kAnyIndex)) return Fail(RV_Warning, "");
    return CreateIndex(*table, field, order & (kAnyIndex | kFieldManualIndex));
  });
}

BOOL DBINDEXDELETE(DBTABLE table, uint16_t number) {
  return ChangeIndex(table, number, [&](Field& field) { return DeleteIndex(*table, field); });
}

BOOL DBINDEXSETSECONDARY(DBTABLE table, uint16_t number, const uint16_t* list) {
  return ChangeIndex(table, number, [&](Field& field) {
    if (!field.is(kAnyIndex)) return Fail(RV_Warning, "");
    const auto secondaries = SecondariesFrom(*table, field, list);
    // An empty list changes nothing here and still succeeds. To clear the list, pass an empty one
    // to DBINDEXCHANGESECONDARY.
    return secondaries &&
           (secondaries->front() == 0 || SetSecondaries(*table, field, *secondaries));
  });
}

BOOL DBINDEXCHANGESECONDARY(DBTABLE table, uint16_t number, const uint16_t* list) {
  return ChangeIndex(table, number, [&](Field& field) {
    const auto secondaries = SecondariesFrom(*table, field, list);
    return secondaries && Rebuild(*table, field, *secondaries);
  });
}

BOOL DBINDEXGETSECONDARY(DBTABLE table, uint16_t field, uint16_t* list) {
  if (!CheckHandle(table)) return false;
  const ReadLock lock(*table);
  if (!lock) return false;
  const Tree tree(*table, Layer::kFile, field);
  // The caller's list needs room for kMaxSecondaryFields numbers. It is left alone on failure.
  if (tree.ok()) std::ranges::copy(tree.secondaries(), list);
  return tree.ok();
}

BOOL DBINDEXSETMANUAL(DBTABLE table, uint16_t number, BOOL manual) {
  // Without write access this succeeds and changes nothing. A bad handle goes on to ChangeIndex,
  // which turns it down.
  if (CheckHandle(table) && table->file.level < DBACCESS_WRITE) return true;
  return ChangeIndex(table, number, [&](Field& field) {
    if (number == kUniqueIdField || !field.is(kAnyIndex)) return Fail(RV_Warning, "");
    const bool has_stamp = field.descriptor.Get(kIndexFlags) & kHasIndexStamp;
    // Without a stamp nothing tells what a manual index lacks, so such an index stays as it is and
    // the call succeeds.
    if (!has_stamp || field.is(kFieldManualIndex) == (manual != 0)) return true;
    field.descriptor.Set(kTypeAndFlags, field.type_word() ^ kFieldManualIndex);
    // CatchUp passes over an index that is not manual, so what this one lacks has to be added as
    // it stops being manual.
    return WriteField(*table, field) && (manual || FillSinceStamp(*table, field));
  });
}
