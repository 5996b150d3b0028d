// Putting a filter in force on a file's tables, and removing it.
//
// A filtered table has a second set of index trees, its filter layer, in a temporary file that only
// this user has open. They hold the keys of the records that the conditions kept; the index code
// keeps them up to date as records are committed and deleted.
#include <algorithm>

#include "foundation/file.h"
#include "platform/message_box.h"
#include "portdb/access.h"
#include "portdb/filter/conditions.h"
#include "portdb/index/index.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/table_hooks.h"
#include "portdb/storage/work_file.h"
#include "portdb/table/catalog.h"
#include "services/ids/database.h"

namespace brevon::portdb {
namespace {

constexpr char kFilterPrefix[] = "IDX";

/// The tables that are open through the file, with the names that it knows them by.
std::vector<std::pair<Table*, std::u16string>> OpenTables(File& file) {
  std::vector<std::pair<Table*, std::u16string>> tables;
  for (Table* table : file.tables) {
    if (!table->deleted) tables.emplace_back(table, table->name());
  }
  for (Table* table : file.included) {
    const auto inclusion = std::ranges::find(table->inclusions, &file, &Inclusion::file);
    const auto local = table->deleted || inclusion == table->inclusions.end()
                           ? std::nullopt
                           : FindDescriptor(file, inclusion->descriptor);
    if (local && !local->empty()) {
      tables.emplace_back(table, LoadText(local->bytes(table_descriptor::kName)));
    }
  }
  return tables;
}

/// Takes the filter layer off every table that has it in `filter_file`.
void Detach(File& file, File& filter_file, bool notify) {
  for (auto* tables : {&file.tables, &file.included}) {
    for (Table* table : *tables) {
      if (table->filter_file != &filter_file) continue;
      table->filter_file = nullptr;
      table->first_filter_index = 0;
      if (notify) table->on_change(table);
    }
  }
}

void CloseAndDelete(File& filter_file) {
  const ErrorAside aside;
  const FileName name = filter_file.buffer->name();
  const HWND owner = filter_file.owner;
  DBFILECLOSE(&filter_file);
  DBFILEDELETE(owner, nullptr, name.c_str());
}

/// An empty database that this user alone has open, and that is never shared.
DatabaseFile CreateFilterFile(HWND owner, const File& file) {
  const auto name = CreateWorkFile(kFilterPrefix);
  if (!name) return {};
  const uint32_t* tags = file.accepted_tags.data();
  const auto open = [&] {
    return DatabaseFile(
        DBFILEOPEN(owner, name->c_str(), tags, file.transport, nullptr, DBACCESS_OWNER));
  };
  bool made =
      DBFILECREATE(owner, name->c_str(), tags[0], DBACCESS_OWNER, file.transport, nullptr, false);
  if (made) {
    const DatabaseFile first = open();
    made = first && DBACLSETSINGLEUSER(first.get(), true) && DBFILECOMMIT(first.get());
  }
  DatabaseFile filter_file = made ? open() : DatabaseFile();
  if (!filter_file) {
    const ErrorAside aside;
    DBFILEDELETE(owner, nullptr, name->c_str());
  }
  return filter_file;
}

/// Builds the table's filter layer from the records that the conditions keep.
bool BuildLayer(Table& table, const std::u16string& name, File& filter_file,
                const Conditions& conditions) {
  table.filter_file = &filter_file;
  WriteLock write(filter_file);
  const ReadLock read(table);
  if (!write || !read || !CreateFilterLayer(table)) return false;
  const auto offsets = ListRecords(table);
  if (!offsets) return false;
  for (const uint32_t offset : *offsets) {
    const auto record = ReadRecord(table, offset);
    if (!record) return false;
    if (HidesConfidential(table) && IsConfidential(*record)) continue;
    if (conditions.Keeps(name, table, *record) && !AddFilterKeys(table, *record)) return false;
  }
  return write.Commit() && DBFILECOMMIT(&filter_file);
}

bool Apply(HWND owner, File& file, const DBFILTER& filter) {
  const auto conditions = Conditions::From(filter);
  const ReadLock lock(file);
  if (!conditions || !lock) return false;
  const auto tables = OpenTables(file);
  for (const auto& [table, name] : tables) {
    if (conditions->Selects(name) && !conditions->CheckFields(name, *table)) return false;
  }
  DatabaseFile filter_file = CreateFilterFile(owner, file);
  if (!filter_file) return false;

  std::vector<Table*> filtered;
  for (const auto& [table, name] : tables) {
    if (!conditions->Selects(name) || table->filter_file) continue;
    filtered.push_back(table);
    if (!BuildLayer(*table, name, *filter_file.get(), *conditions)) {
      Detach(file, *filter_file.get(), false);
      CloseAndDelete(*filter_file.release());
      return false;
    }
  }
  for (Table* table : filtered) table->on_change(table);
  file.filter_file = filter_file.release();
  return true;
}

}  // namespace

void RemoveFilter(File& file, bool notify) {
  File* filter_file = std::exchange(file.filter_file, nullptr);
  if (!filter_file) return;
  Detach(file, *filter_file, notify);
  CloseAndDelete(*filter_file);
}

void EndFilterOf(Table& table, bool tell_user) {
  // The filter belongs to the file that the table was filtered through. While a filter is being
  // built, it belongs to none yet.
  File* file = table.file.filter_file == table.filter_file ? &table.file : nullptr;
  for (const Inclusion& inclusion : table.inclusions) {
    if (!file && inclusion.file->filter_file == table.filter_file) file = inclusion.file;
  }
  if (!file || !table.filter_file) return;
  if (tell_user) ShowMessage(file->owner, ids::kFilterRemoved, MB_ICONQUESTION);
  RemoveFilter(*file, true);
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBFILTERAPPLY(HWND owner, DBFILE file, const DBFILTER* filter) {
  if (!CheckHandle(file)) return false;
  RemoveFilter(*file, true);
  return !filter || Apply(owner, *file, *filter);
}

BOOL DBTABLEISFILTERED(DBTABLE table) { return CheckHandle(table) && table->filter_file; }
