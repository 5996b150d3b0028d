/*
 * Keeps one record for a referenced file, with its name and a count of its uses, and opens files
 * through these records. `AddFileRef` finds a record by name or creates it, and raises the count;
 * `DeleteFileRef` finds it by id and lowers the count. The table itself is created when the first
 * reference needs it. Inclusions store the record's id, which `OpenReferencedFile` turns back into
 * a name.
 */
#include "portdb/table/references.h"

#include "platform/owner.h"
#include "portdb/file_reference.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/table_hooks.h"
#include "services/directory.h"

namespace brevon::portdb {
namespace {

// Fields are numbered by position when they are created, so the entries must stay in the order of
// their constants.
constexpr DBFIELDDEF kFields[] = {
    {kReferenceFileName, "__VirtFileName", kTypeFileName | kFieldIndexed, 1},
    {kReferenceIncluded, "__fIncluded", kTypeFlags, 1},
    {kReferenceCount, "__dwReferenced", kTypeLong, 1},
    {kReferenceDescription, "Alternate Link Description", kTypeText, 1},
};

TableRef OpenOrCreateTable(File& file) {
  TableRef table = OpenTable(&file, kFileReferenceTable);
  // A failed open is not a missing table: it is handed back as it is, and nothing is created.
  if (table || table.failed()) return table;
  // Creating the table runs at owner level, whatever level the file was opened with.
  const ScopedValue as_owner(file.level, DBACCESS_OWNER);
  if (!DBTABLECREATE(&file, kFileReferenceTable, kFileReferenceTag)) return {};
  table = OpenTable(&file, kFileReferenceTable);
  if (!table || DBFIELDCREATEINDIRECT(table.get(), kFields, std::size(kFields)) < 0) return {};
  return table;
}

RecordRef FindReference(File& file, DBUNIQID id) {
  const TableRef table = OpenTable(&file, kFileReferenceTable);
  return table ? FindRecord(table.get(), kUniqueIdField, id) : RecordRef();
}

}  // namespace

bool CreateFileRefTable(File& file) { return OpenOrCreateTable(file) || Fail(RV_Warning, ""); }

RecordRef AddFileRef(File& file, const char* name, bool keep_lock) {
  const TableRef table = OpenOrCreateTable(file);
  if (!table) return {};
  RecordRef reference(DBRECFIND(table.get(), kReferenceFileName, name, kFindExact));
  if (reference.failed()) return {};

  const bool existed = static_cast<bool>(reference);
  if (!existed) {
    reference = CreateRecord(table.get());
    if (!DBFIELDPUT(reference.get(), kReferenceFileName, name, kFixedLength) ||
        !reference.Put(kReferenceIncluded, uint16_t{1})) {
      return {};
    }
  }
  // A record created here is committed without keeping a lock, even if `keep_lock` is set.
  const auto commit = existed && keep_lock ? DBRECCOMMITWITHLOCK : DBRECCOMMIT;
  const uint32_t uses = reference.Get<uint32_t>(kReferenceCount) + 1;
  if (!reference.Lock() || !reference.Put(kReferenceCount, uses) || !commit(reference.get())) {
    return {};
  }
  return reference;
}

bool DeleteFileRef(File& file, DBUNIQID id) {
  const RecordRef reference = FindReference(file, id);
  if (!reference || !reference.Lock()) return false;
  // The lower bound of 1 keeps the unsigned count from wrapping: 3 becomes 2, and both 1 and 0
  // become 0.
  const uint32_t uses = std::max(reference.Get<uint32_t>(kReferenceCount), 1u) - 1;
  if (!reference.Put(kReferenceCount, uses)) return false;
  // A record that still has links stays, with a count of 0.
  const bool unused = uses == 0 && !DBRECISLINKED(reference.get(), kAnyLink);
  return unused ? reference.Delete() : reference.Commit();
}

DatabaseFile OpenAlongside(const File& file, const char* name, DBACCESSLEVEL level,
                           bool no_prompt) {
  const DirectoryContext context(DIROPENCONTEXT(file.transport));
  if (!context) return {};
  const uint16_t flags = DBOPEN_REFERENCED | DBOPEN_NO_TABLES | (no_prompt ? DBOPEN_NO_PROMPT : 0);
  return DatabaseFile(DBFILEOPENEX(file.owner, name, file.accepted_tags.data(), file.transport,
                                   context.get(), level, flags));
}

DatabaseFile OpenReferencedFile(File& file, DBUNIQID id, DBACCESSLEVEL level, bool no_prompt) {
  const RecordRef reference = FindReference(file, id);
  const ByteView stored = reference ? reference.GetBytes(kReferenceFileName) : ByteView();
  // A missing reference gives an empty view, so this one test covers it as well as a name of the
  // wrong size.
  if (stored.size() != kVirtualNameSize) {
    Fail(RV_Warning, "");
    return {};
  }
  // The copy supplies the terminator that the call needs. The view is into the record, so
  // `reference` must live until then.
  return OpenAlongside(file, std::string(AsText(stored)).c_str(), level, no_prompt);
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

DBRECORD DBFILEADDFILEREFERENCE(DBFILE file, const char* name) {
  if (!CheckHandle(file) || !RequireLevel(file->level, DBACCESS_WRITE)) return nullptr;
  WriteLock lock(*file);
  RecordRef reference = lock ? AddFileRef(*file, name, true) : RecordRef();
  // The caller takes over the record, but only once the commit has succeeded; otherwise the result
  // is null.
  return reference && lock.Commit() ? reference.release() : nullptr;
}

BOOL DBFILEDELETEFILEREFERENCE(DBFILE file, DBRECORD reference) {
  if (!CheckHandle(file) || !CheckHandle(reference)) return false;
  if (!RequireLevel(file->level, DBACCESS_WRITE)) return false;
  WriteLock lock(*file);
  // Just the id is taken from the caller's record; the reference is looked up again in `file`.
  return lock && lock.Finish(DeleteFileRef(*file, reference->id));
}

BOOL DBFILEISRECORDFILEREFERENCE(DBRECORD record) {
  // Goes by the tag that `OpenOrCreateTable` gives the table, not by the table's name.
  return CheckHandle(record) && record->image.tag() == kFileReferenceTag;
}
