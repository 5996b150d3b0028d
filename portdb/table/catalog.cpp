/*
 * Keeps the chain of table descriptors, which starts in the file header and runs through each
 * descriptor's `kNext`, and implements the exported calls that create, delete, count and list
 * tables. Lookups and changes read the whole chain from the file first, so they work on what is
 * stored and not on the copies that open tables hold. `SetNext` is the one place that changes a
 * link, and it also brings those copies up to date. The exported calls take the lock and hand the
 * outcome of a change to it; the functions below them expect it to be held.
 */
#include "portdb/table/catalog.h"

#include <algorithm>

#include "platform/text.h"
#include "portdb/index/index.h"
#include "portdb/link/link.h"
#include "portdb/record/record.h"
#include "portdb/sharing/locks.h"
#include "portdb/table/fields.h"
#include "portdb/table/inclusion.h"

namespace brevon::portdb {
namespace {

using namespace table_descriptor;

// Three outcomes must be kept apart: no value when the chain cannot be read, an empty object when
// nothing matches, and otherwise the descriptor.
std::optional<Object> FindDescriptorIf(File& file, auto matches) {
  auto descriptors = ReadDescriptors(file);
  if (!descriptors) return std::nullopt;
  const auto found = std::ranges::find_if(*descriptors, matches);
  return found == descriptors->end() ? Object() : std::move(*found);
}

/// Sets what follows `previous`, or with none what comes first.
bool SetNext(File& file, Object* previous, uint32_t next) {
  if (!previous) {
    file.header.Set(header::kFirstTable, next);
    return true;
  }
  previous->Set(kNext, next);
  if (!WriteObject(file, *previous)) return false;
  // Open tables hold their own copy of the descriptor. Left alone, it would still carry the old
  // link, and writing it later would undo this change.
  for (Table* table : file.tables) {
    if (!table->deleted && table->id() == previous->id()) table->descriptor = *previous;
  }
  return true;
}

bool CreateTable(File& file, const char* name, Tag type) {
  const auto stored_name = StoredTableName(name);
  const auto existing = stored_name ? FindDescriptor(file, *stored_name) : std::nullopt;
  // No value means that the name could not be translated or the chain could not be read. Only an
  // empty object tells that the name is free.
  if (!existing) return false;
  if (!existing->empty()) return Fail(RV_TableExists, name);
  Object descriptor = NewDescriptor(file, *stored_name, type);
  if (!AppendDescriptor(file, descriptor)) return false;
  // Reserved fields are added through an open table, so the descriptor must already be in the
  // chain by now.
  const TableRef table(OpenTableOf(file, descriptor));
  return table && AddReservedFields(*table.get());
}

/// Links go first, since removing one reads the record at its other end.
bool FreeRecords(Table& table) {
  const auto offsets = ListRecords(table);
  if (!offsets) return false;
  for (const uint32_t offset : *offsets) {
    const RecordRef record(OpenRecordAt(table, offset));
    if (!record || !RemoveAllLinks(*record.get())) return false;
  }
  // Space is freed in a second pass, after every record has lost its links. Freeing within the
  // first pass would destroy a record that a later one in this same table may still be linked to.
  return std::ranges::all_of(*offsets, [&](uint32_t offset) {
    const uint32_t size = CheckObject(table.file, offset, table.type());
    return size && FreeSpace(table.file, offset, size);
  });
}

bool FreeTable(Table& table) {
  const auto free_field = [&](const Field& field) {
    return FreeSpace(table.file, field.descriptor.offset(), field.descriptor.size());
  };
  // The descriptor goes last, after everything that is found through the table. The first step
  // that fails stops the rest.
  return FreeRecords(table) && FreeIndexes(table) &&
         std::ranges::all_of(table.fields, free_field) && RemoveDescriptor(table.file, table.id());
}

}  // namespace

std::optional<std::vector<Object>> ReadDescriptors(File& file) {
  std::vector<Object> descriptors;
  ChainGuard guard(file);
  // A file without tables has 0 in the header and gives an empty vector, which is not an error.
  // One unreadable descriptor fails the whole read, so no caller works on part of a chain.
  for (uint32_t at = file.header.Get(header::kFirstTable); at; at = descriptors.back().Get(kNext)) {
    auto descriptor = guard.Visit(at) ? ReadObject(file, at, kTableTag, kSize) : std::nullopt;
    if (!descriptor) return std::nullopt;
    descriptors.push_back(std::move(*descriptor));
  }
  return descriptors;
}

std::optional<Object> FindDescriptor(File& file, const std::u16string& name) {
  return FindDescriptorIf(
      file, [&](const Object& d) { return SameName(LoadText(d.bytes(kName)), name); });
}

std::optional<Object> FindDescriptor(File& file, DBUNIQID id) {
  return FindDescriptorIf(file, [&](const Object& descriptor) { return descriptor.id() == id; });
}

bool SameName(const std::u16string& a, const std::u16string& b) {
  // A comparison that fails has no value, which is not equal to 0, so such names count as
  // different.
  return CompareText(a.c_str(), b.c_str(), Case::kCounts) == 0;
}

std::optional<std::u16string> StoredTableName(const char* name) {
  return ToStoredText(TextOrEmpty(name), kMaxName);
}

Object NewDescriptor(File& file, const std::u16string& name, Tag type) {
  Object descriptor(kTableTag, kSize);
  descriptor.Set(object::kId, NewId(file));
  descriptor.Set(kType, type);
  // With no fields yet, a record consists of its header alone.
  descriptor.Set(kFixedSize, record_header::kSize);
  StoreText(descriptor.bytes(kName), name);
  return descriptor;
}

bool AppendDescriptor(File& file, Object& descriptor) {
  if (!RequireLevel(file.level, DBACCESS_CREATE)) return false;
  auto chain = ReadDescriptors(file);
  const uint32_t offset = chain ? AllocateSpace(file, descriptor.size()) : 0;
  // The offset is 0 both when the chain could not be read and when no space was found, so past
  // this line `chain` has a value.
  if (!offset) return false;
  descriptor.Set(object::kOffset, offset);
  descriptor.Set(kNext, 0);
  file.header.Set(header::kLastTable, offset);
  // The descriptor is written before the link that leads to it.
  return WriteObject(file, descriptor) &&
         SetNext(file, chain->empty() ? nullptr : &chain->back(), offset);
}

bool RemoveDescriptor(File& file, DBUNIQID id) {
  auto chain = ReadDescriptors(file);
  if (!chain) return false;
  const auto gone = std::ranges::find(*chain, id, &Object::id);
  if (gone == chain->end()) return Fail(RV_TableDeleted);
  if (gone->Get(kNext) == 0) file.header.Set(header::kLastTable, 0);
  // The link is moved before the space is freed. With tables A, B and C, removing B makes A lead
  // to C, and removing A makes the header lead to B.
  return SetNext(file, gone == chain->begin() ? nullptr : &gone[-1], gone->Get(kNext)) &&
         FreeSpace(file, gone->offset(), gone->size());
}

bool CopyName(const std::u16string& name, char* buffer, uint16_t size) {
  const auto text = FromStoredText(name);
  if (!text) return false;
  std::ranges::fill(TextBuffer(buffer, size), 0);
  CopyText(TextBuffer(buffer, size), *text);
  return true;
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBTABLECREATE(DBFILE file, const char* name, uint32_t type) {
  if (!CheckHandle(file) || !RequireLevel(file->level, DBACCESS_CREATE)) return false;
  WriteLock lock(*file);
  return lock && lock.Finish(CreateTable(*file, name, type));
}

BOOL DBTABLEDELETE(DBFILE file, DBTABLE table) {
  if (!CheckHandle(file) || !CheckHandle(table)) return false;
  if (!RequireLevel(file->level, DBACCESS_WRITE)) return false;
  WriteLock lock(*file);
  if (!lock) return false;
  // A table that is already gone counts as deleted, and the call succeeds.
  if (table->deleted) return lock.Commit();
  // A table that belongs to another file is only included in this one: the inclusion is removed,
  // and the table's own data is not freed here.
  if (&table->file != file) return lock.Finish(DeleteInclusion(*file, *table));
  if (!lock.Finish(FreeTable(*table))) return Fail(RV_Warning, "");
  // The open table is marked only after the lock has reported success, so a failed deletion does
  // not leave it marked.
  MarkDeleted(*table);
  return true;
}

uint16_t DBTABLECOUNT(DBFILE file) {
  if (!CheckHandle(file)) return 0;
  const auto chain =
      ReadOptimistically(*file, std::nullopt, [&] { return ReadDescriptors(*file); });
  // The result 0 stands for a file without tables and for an error alike.
  return chain ? static_cast<uint16_t>(chain->size()) : 0;
}

BOOL DBTABLEENUM(DBFILE file, uint16_t number, char* name, uint16_t size) {
  if (!CheckHandle(file)) return false;
  const ReadLock lock(*file);
  const auto chain = lock ? ReadDescriptors(*file) : std::nullopt;
  // Numbers start at 1, in chain order. For 0 or a number past the end the call returns false and
  // leaves the buffer as it was.
  return chain && number >= 1 && number <= chain->size() &&
         CopyName(LoadText((*chain)[number - 1].bytes(table_descriptor::kName)), name, size);
}
