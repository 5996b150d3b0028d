#include "portdb/table/table.h"

#include <algorithm>

#include "portdb/record/record.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/table_hooks.h"
#include "portdb/table/catalog.h"
#include "portdb/table/fields.h"
#include "portdb/table/inclusion.h"

namespace brevon::portdb {
namespace {

bool IsInclusion(const Object& descriptor) {
  return descriptor.Get(table_descriptor::kFileReference) != DBUNIQID{};
}

bool CheckMayOpen(const File& file, const Object& descriptor) {
  return !descriptor.Get(table_descriptor::kOwnerOnly) || RequireLevel(file.level, DBACCESS_OWNER);
}

Table* ReopenIf(File& file, auto matches) {
  for (Table* table : file.tables) {
    if (!table->deleted && matches(*table)) return Retain(*table);
  }
  return nullptr;
}

Table* OpenTable(File& file, const auto& name_or_id, auto matches) {
  return ReadOptimistically(file, DBTABLE_ERROR, [&]() -> Table* {
    if (Table* open = ReopenIf(file, matches)) return open;
    const auto descriptor = FindDescriptor(file, name_or_id);
    if (!descriptor) return DBTABLE_ERROR;
    return descriptor->empty() ? nullptr : OpenTableOf(file, *descriptor);
  });
}

/// Frees the handle and its records, whoever holds them.
void Free(Table& table) {
  ++table.opens;  // So that its last record does not free it as well.
  while (!table.records.empty()) Free(*table.records.back());
  File& file = table.file;
  std::erase(file.tables, &table);
  while (!table.inclusions.empty()) EndInclusion(table, *table.inclusions.back().file);
  delete &table;
  DBFILECLOSE(&file);
}

File& LocalFile(const Table& table) {
  return table.inclusions.empty() ? table.file : *table.inclusions.back().file;
}

}  // namespace

bool LoadDefinition(Table& table, Object descriptor) {
  auto fields =
      CheckMayOpen(table.file, descriptor) ? ReadFields(table.file, descriptor) : std::nullopt;
  if (!fields) return false;
  table.descriptor = std::move(descriptor);
  table.fields = std::move(*fields);
  return true;
}

Table* OpenTableByName(File& file, const std::u16string& name) {
  return OpenTable(file, name, [&](const Table& table) { return SameName(table.name(), name); });
}

Table* OpenTableById(File& file, DBUNIQID id) {
  return OpenTable(file, id, [&](const Table& table) { return table.id() == id; });
}

Table* OpenTableOf(File& file, const Object& descriptor) {
  if (Table* open = ReopenIf(file, [&](const Table& t) { return t.id() == descriptor.id(); })) {
    return open;
  }
  if (IsInclusion(descriptor)) {
    return CheckMayOpen(file, descriptor) ? OpenIncluded(file, descriptor) : DBTABLE_ERROR;
  }
  auto table = std::make_unique<Table>(file);
  if (!LoadDefinition(*table, descriptor)) return DBTABLE_ERROR;
  ++file.open_count;
  return file.tables.emplace_back(table.release());
}

Table* Retain(Table& table) {
  ++table.opens;
  if (!table.inclusions.empty()) ++table.inclusions.back().opens;
  return &table;
}

void Release(Table& table) {
  if (table.opens == 0) return;  // Only its records hold it.
  --table.opens;
  if (!table.inclusions.empty()) {
    // The last opener's inclusion stays for as long as the table does.
    Inclusion& inclusion = table.inclusions.back();
    if (inclusion.opens > 0) --inclusion.opens;
    if (inclusion.opens == 0 && table.opens > 0) EndInclusion(table, *inclusion.file);
  }
  FreeIfUnused(table);
}

void FreeIfUnused(Table& table) {
  if (table.opens == 0 && table.records.empty()) Free(table);
}

void MarkDeleted(Table& table) {
  table.deleted = true;
  table.locked = false;
  table.range.Release();
  for (Record* record : table.records) {
    if (record->state != Record::State::kStoredVersion) {
      BecomeNew(*record, Record::State::kDeletedElsewhere);
    }
  }
}

bool OpenAllTables(File& file) {
  const ReadLock lock(file);
  const auto descriptors = lock ? ReadDescriptors(file) : std::nullopt;
  return descriptors && std::ranges::all_of(*descriptors, [&](const Object& descriptor) {
           return descriptor.Get(table_descriptor::kType) == kFileReferenceTag ||
                  IsObject(OpenTableOf(file, descriptor));
         });
}

void CloseAllTables(File& file) {
  while (!file.included.empty()) {
    Table& table = *file.included.back();
    table.opens -= std::min(table.opens, EndInclusion(table, file));
    if (table.opens == 0) Free(table);
  }
  while (!file.tables.empty()) Free(*file.tables.back());
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

DBTABLE DBTABLEOPEN(DBFILE file, const char* name) {
  const auto stored_name = CheckHandle(file) ? StoredTableName(name) : std::nullopt;
  return stored_name ? OpenTableByName(*file, *stored_name) : DBTABLE_ERROR;
}

BOOL DBTABLECLOSE(DBTABLE table, int32_t keep_file) {
  if (!CheckHandle(table)) return true;
  if (keep_file && table->opens == 1) ++table->file.open_count;
  Release(*table);
  return true;
}

BOOL DBTABLENAME(DBTABLE table, char* name, uint16_t size) {
  return CheckHandle(table) && CopyName(table->name(), name, size);
}

uint32_t DBTABLETYPE(DBTABLE table) { return CheckHandle(table) ? table->type() : 0; }

BOOL DBTABLEID(DBTABLE table, DBUNIQID* id) {
  if (!CheckHandle(table)) return false;
  *id = table->id();
  if (table->deleted) id->sequence = 0;
  return true;
}

DBFILE DBGETFILEFROMTABLE(DBTABLE table) { return CheckHandle(table) ? &table->file : nullptr; }

DBACCESSLEVEL DBGETTABLEPERMISSIONS(DBTABLE table) {
  return CheckHandle(table) ? table->file.level : DBACCESS_NONE;
}

DBFILE DBTABLELOCALFILE(DBTABLE table) { return CheckHandle(table) ? &LocalFile(*table) : nullptr; }

DBACCESSLEVEL DBTABLEGETACCESSLEVEL(DBTABLE table) {
  return CheckHandle(table) ? LocalFile(*table).level : DBACCESS_NONE;
}

DBCHANGEPROC DBTABLESETCHANGECALLBACK(DBTABLE table, DBCHANGEPROC callback, uint16_t data,
                                      uint16_t* previous_data) {
  if (!CheckHandle(table)) return DBCHANGEPROC_ERROR;
  return table->on_change.Replace(callback, data, previous_data);
}

BOOL DBTABLESETACCESSLEVELCALLBACK(DBTABLE table, DBACCESSLEVELPROC callback) {
  if (!CheckHandle(table)) return false;
  if (table->record_level) return Fail(RV_Warning, "");
  table->record_level = callback;
  return true;
}

BOOL DBTABLESETFIELDNAMES(DBTABLE table, HINSTANCE module, uint16_t base) {
  if (!CheckHandle(table)) return false;
  table->name_module = module;
  table->first_name = base;
  return true;
}

uint32_t DBTABLENOOFOPENRECS(DBTABLE table) {
  return CheckHandle(table) ? static_cast<uint32_t>(table->records.size()) : 0;
}

BOOL DBTABLECHANGEINDEX(DBTABLE table, uint16_t field) {
  if (!CheckHandle(table) || !CheckExists(*table)) return false;
  table->current_index = field;
  return true;
}
