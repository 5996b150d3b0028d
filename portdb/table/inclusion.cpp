/*
 * Lets a file offer a table of another file under a local name. `Include` stores a descriptor that
 * holds this name and a file reference, and `OpenIncluded` follows both to the real table. While
 * that is open through a file, the table's `inclusions` and the file's `included` list mirror each
 * other and must change together. An inclusion also counts the opens made through its file, and
 * `EndInclusion` hands that count to its caller.
 */
#include "portdb/table/inclusion.h"

#include <algorithm>

#include "platform/text.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/table_hooks.h"
#include "portdb/table/catalog.h"
#include "portdb/table/references.h"

namespace brevon::portdb {
namespace {

using namespace table_descriptor;

/// A local name is the table's own and then the number of its file's reference.
constexpr char kLocalName[] = "%s%.08lx";
// Eight hexadecimal digits follow the name without a separator: `Orders` with sequence 26 becomes
// `Orders0000001a`.
constexpr size_t kSuffixLength = 8;

auto InclusionBy(Table& table, const File& file) {
  return std::ranges::find(table.inclusions, &file, &Inclusion::file);
}

Table* OpenTarget(File& file, const Object& descriptor) {
  for (Table* table : file.included) {
    // A table in `file.included` has an inclusion by that file, so the result is used without a
    // test for the end.
    if (!table->deleted && InclusionBy(*table, file)->descriptor == descriptor.id()) return table;
  }
  return nullptr;
}

/// The table in its own file, with an open that no inclusion counts yet.
Table* ResolveTarget(File& file, const Object& descriptor) {
  std::u16string name = LoadText(descriptor.bytes(kName));
  if (name.size() < kSuffixLength) return nullptr;
  name.resize(name.size() - kSuffixLength);
  const DatabaseFile other = OpenReferencedFile(file, descriptor.Get(kFileReference),
                                                std::max(DBACCESS_WRITE, file.level), false);
  Table* table = other ? OpenTableByName(*other.get(), name) : nullptr;
  // An error value becomes null here, the one failure that `OpenIncluded` tests for.
  if (!IsObject(table)) return nullptr;
  if (!table->inclusions.empty()) --table->inclusions.back().opens;
  return table;
}

bool Include(File& file, const char* other_name, char* name, std::string& local_name) {
  const DatabaseFile other = OpenAlongside(file, other_name, DBACCESS_READ, false);
  const TableRef table = other ? OpenTable(other.get(), name) : TableRef();
  if (!table || std::strlen(name) + kSuffixLength > kMaxName) return Fail(RV_Warning, "");
  const RecordRef reference = AddFileRef(file, other_name, false);
  if (!reference) return false;

  local_name = Format(kLocalName, name, reference.id().sequence);
  const auto stored_name = StoredTableName(local_name.c_str());
  const auto existing = stored_name ? FindDescriptor(file, *stored_name) : std::nullopt;
  // No result means that the search failed, an empty one that it found nothing. A descriptor that
  // exists is kept, and the call succeeds with the same local name.
  if (!existing || !existing->empty()) return existing.has_value();
  Object descriptor = NewDescriptor(file, *stored_name, table.get()->type());
  descriptor.Set(kFileReference, reference.id());
  return AppendDescriptor(file, descriptor);
}

}  // namespace

Table* OpenIncluded(File& file, const Object& descriptor) {
  Table* table = OpenTarget(file, descriptor);
  if (table) {
    ++table->opens;
  } else if (table = ResolveTarget(file, descriptor); !table) {
    Fail(RV_Warning, "");
    return DBTABLE_ERROR;
  }

  Inclusion inclusion{&file, descriptor.id(), 1};
  // Earlier opens carry over: 2 known and this one make 3.
  if (const auto known = InclusionBy(*table, file); known != table->inclusions.end()) {
    inclusion.opens += known->opens;
    table->inclusions.erase(known);
  } else {
    file.included.push_back(table);
    // The inclusion holds `file` open until `EndInclusion` closes it once.
    ++file.open_count;
  }
  table->inclusions.push_back(inclusion);
  return table;
}

uint32_t EndInclusion(Table& table, File& file) {
  const auto inclusion = InclusionBy(table, file);
  // Read before the erase invalidates the iterator. The close comes last, because `file` may not
  // outlive it.
  const uint32_t opens = inclusion->opens;
  table.inclusions.erase(inclusion);
  std::erase(file.included, &table);
  DBFILECLOSE(&file);
  return opens;
}

bool DeleteInclusion(File& file, Table& table) {
  const auto inclusion = InclusionBy(table, file);
  if (inclusion == table.inclusions.end()) return Fail(RV_Warning, "");
  const auto descriptor = FindDescriptor(file, inclusion->descriptor);
  // A descriptor that is already gone counts as success, a failed search does not.
  if (!descriptor || descriptor->empty()) return descriptor.has_value();
  return DeleteFileRef(file, descriptor->Get(kFileReference)) &&
         RemoveDescriptor(file, descriptor->id());
}

std::vector<File*> IncludedFiles(const File& file) {
  std::vector<File*> files;
  for (Table* table : file.included) {
    if (&table->file != &file && std::ranges::count(files, &table->file) == 0) {
      files.push_back(&table->file);
    }
  }
  return files;
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBTABLEINCLUDE(DBFILE file, const char* other_file, char* name) {
  if (!CheckHandle(file) || !RequireLevel(file->level, DBACCESS_WRITE)) return false;
  WriteLock lock(*file);
  std::string local_name;
  if (!lock || !lock.Finish(Include(*file, other_file, name, local_name))) return false;
  // The caller's buffer needs room for the digits and the terminator, so 15 characters for
  // `Orders`. It stays unchanged on failure.
  CopyText({name, local_name.size() + 1}, local_name);
  return true;
}
