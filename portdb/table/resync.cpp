// Bringing an open table and its records up to date with the file.
#include <algorithm>

#include "portdb/index/index.h"
#include "portdb/record/record.h"
#include "portdb/storage/table_hooks.h"
#include "portdb/table/catalog.h"

namespace brevon::portdb {
namespace {

using enum Record::State;

/// What is stored where `copy` was, if it is still the object with this id. Records nothing.
std::optional<Object> ReadInPlace(File& file, const Object& copy, DBUNIQID id, uint32_t min_size) {
  auto stored = ReadObject(file, copy.offset(), copy.tag(), min_size);
  if (stored && stored->id() == id) return stored;
  OSERRORCLEARERROR();
  return std::nullopt;
}

bool ResyncDescriptor(Table& table, Resync reason) {
  std::optional<Object> stored;
  if (reason != Resync::kRebuilt) {
    stored = ReadInPlace(table.file, table.descriptor, table.id(), table_descriptor::kSize);
  }
  if (!stored) stored = FindDescriptor(table.file, table.id());
  if (!stored) return false;
  if (stored->empty()) {
    MarkDeleted(table);
    return true;
  }
  const bool changed =
      reason == Resync::kRebuilt || !std::ranges::equal(stored->bytes(), table.descriptor.bytes());
  // Work that was dropped may have got to a field and not yet to the table's descriptor.
  if ((changed || reason == Resync::kForced) && !LoadDefinition(table, std::move(*stored))) {
    return false;
  }
  table.changed |= changed;
  return true;
}

/// The record as it is stored now; an empty object when it is gone.
std::optional<Object> ReadCurrent(const Record& record, Resync reason) {
  if (record.stored() && reason != Resync::kRebuilt) {
    auto stored = ReadInPlace(record.file(), record.image, record.id, record_header::kSize);
    if (stored) return stored;
  }
  const auto offset = FindRecordOffset(record.table, record.id);
  if (!offset) return std::nullopt;
  return *offset ? ReadRecord(record.table, *offset) : Object();
}

bool IsUpToDate(const Record& record, const Object& stored) {
  const auto header = [](const Object& image) { return image.bytes({0, object::kHeaderSize}); };
  return !record.dirty && std::ranges::equal(header(record.image), header(stored));
}

bool ResyncRecord(Record& record, Resync reason) {
  const bool own_work_dropped = reason == Resync::kForced;
  if (!record.stored() && !(record.state == kDeleted && own_work_dropped)) return true;
  const auto stored = ReadCurrent(record, reason);
  if (!stored) return false;
  if (stored->empty()) {
    if (record.stored()) BecomeNew(record, own_work_dropped ? kNew : kDeletedElsewhere);
  } else if (IsConfidential(*stored) && record.file().level < DBACCESS_OWNER) {
    BecomeNew(record, kDeletedElsewhere);
  } else if (reason == Resync::kRebuilt || !IsUpToDate(record, *stored)) {
    // A repair keeps the stamps, and moves the links even of a record that stays in its place.
    Reload(record, *stored);
  }
  return true;
}

bool ResyncContent(Table& table, Resync reason) {
  if (!std::exchange(table.changed, false)) return true;
  for (Record* record : table.records) {
    if (!ResyncRecord(*record, reason)) return false;
  }
  // The filter's indexes know nothing of what another user changed, of work that was given up, nor
  // of a repair that moved every record.
  if (table.filter_file) EndFilterOf(table, reason == Resync::kChanged);
  table.on_change(&table);
  return true;
}

}  // namespace

bool ResyncTable(Table& table, Resync reason, ResyncPass pass) {
  if (table.deleted) return true;
  if (pass == ResyncPass::kDescriptor ? ResyncDescriptor(table, reason)
                                      : ResyncContent(table, reason)) {
    return true;
  }
  table.descriptor.Set(object::kStamp, 0);  // So that the next check looks again.
  return false;
}

}  // namespace brevon::portdb
