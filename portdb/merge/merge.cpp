// Comparing two copies of a file, giving the target the tables it lacks, and the delta list.
#include <algorithm>
#include <cstring>

#include "foundation/datetime.h"
#include "platform/text.h"
#include "portdb/index.h"
#include "portdb/index/tree.h"
#include "portdb/merge/delta.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/error_aside.h"
#include "portdb/table/catalog.h"
#include "portdb/table/fields.h"

namespace brevon::portdb {
namespace {

/// What kinds 1 to 4 take: all but the room for a table's name.
constexpr size_t kRecordEntrySize = offsetof(DBMERGEDELTA, records) + sizeof(DBMERGEDELTA::records);

// Both neighbours are written through, so the entry must be properly linked; without a previous
// entry it is the head that moves on.
void Unlink(DBMERGEDELTA** head, DBMERGEDELTA& entry) {
  (entry.previous ? entry.previous->next : *head) = entry.next;
  if (entry.next) entry.next->previous = entry.previous;
  entry.previous = entry.next = nullptr;
}

/// Whether the entry's neighbours, or the head, lead back to it.
bool IsLinked(DBMERGEDELTA* const* head, const DBMERGEDELTA& entry) {
  const bool from_front = entry.previous ? entry.previous->next == &entry : *head == &entry;
  return from_front && (!entry.next || entry.next->previous == &entry);
}

/// Gives back the opens that a record entry holds.
void CloseHandles(DBMERGEDELTA& entry) {
  // Other kinds hold ids or a table name where these hold handles.
  if (entry.kind < DBMERGE_UPDATE || entry.kind > DBMERGE_DELETE) return;
  auto& records = entry.records;
  for (const DBRECORD record : {records.sourceRecord, records.targetRecord}) {
    if (IsObject(record)) DBRECCLOSE(record, 0);
  }
  for (const DBTABLE table : {records.sourceTable, records.targetTable}) {
    if (IsObject(table)) DBTABLECLOSE(table, 0);
  }
  // Cleared, so that a second call finds nothing to close.
  records = {};
}

bool WasAdded(DBMERGEDELTA* entry, const char* name) {
  for (; entry; entry = entry->next) {
    // The kind is tested first, since only entries of this kind are allocated with room for a
    // name. lstrcmp minds case, so "Notes" does not match "NOTES".
    if (entry->kind == DBMERGE_TABLE_ADDED && lstrcmp(entry->tableName, name) == 0) return true;
  }
  return false;
}

/// Creates the target's fields from number 2 on with the source's layout.
bool CopyFields(Table& source, Table& target) {
  for (const Field& field : std::span(source.fields).subspan(kFirstOwnField)) {
    const auto name = FromStoredText(field.name());
    // A variable field's size is its element count already; only a fixed one is in bytes.
    const uint16_t count =
        field.variable() ? field.size() : static_cast<uint16_t>(field.size() / field.type().size);
    if (!name || !AddField(target, {0, name->c_str(), field.type_word(), count}, field.slot())) {
      return Fail(RV_Warning, "");
    }
    if (!field.is(kAnyIndex)) continue;
    const Tree index(source, Layer::kFile, field.number());
    if (!index.ok()) return false;
    const Secondaries secondaries = index.secondaries();
    // A first secondary of 0 means there are none to set. The target's field is addressed by the
    // source's number, which relies on the fields being added in the source's order.
    if (secondaries.front() != 0 &&
        !DBINDEXSETSECONDARY(&target, field.number(), secondaries.data())) {
      return false;
    }
  }
  return target.fields.size() == source.fields.size() || Fail(RV_Warning, "");
}

// Once the table is created, a later failure falls through to its deletion. The entry comes last,
// after the fields and the descriptor, so a failed attempt leaves none on the list. It is pushed
// as done because nothing remains for DBMERGEPROCESSDELTA to apply.
bool AddTable(File& source, File& target, const char* name, const DeltaList& list) {
  const TableRef from(DBTABLEOPEN(&source, name));
  if (!from) return from.failed() ? false : Fail(RV_Warning, "");
  if (!DBTABLECREATE(&target, name, from.get()->type())) return false;
  TableRef to(DBTABLEOPEN(&target, name));
  if (!to) return to.failed() ? false : Fail(RV_Warning, "");

  if (CopyFields(*from.get(), *to.get()) && WriteDescriptor(*to.get())) {
    if (DBMERGEDELTA* entry = PushEntry(list, DBMERGE_TABLE_ADDED, DBMERGE_DONE)) {
      CopyText({entry->tableName, sizeof entry->tableName}, name);
      return true;
    }
  }
  {
    // Deleting can fail too; the error that stopped the work is put aside meanwhile.
    const ErrorAside aside;
    DBTABLEDELETE(&target, to.get());
  }
  return false;
}

}  // namespace

DBMERGEDELTA* PushEntry(const DeltaList& list, uint8_t kind, uint8_t flags) {
  const size_t size = kind == DBMERGE_TABLE_ADDED ? sizeof(DBMERGEDELTA) : kRecordEntrySize;
  auto* entry = static_cast<DBMERGEDELTA*>(OSFARLOCALALLOC(list.heap, static_cast<uint16_t>(size)));
  if (!entry) {
    Fail(RV_OutOfLocalMemory, static_cast<uint32_t>(size));
    return nullptr;
  }
  // CloseHandles depends on this: a handle that was not given stays null and is skipped.
  std::memset(entry, 0, size);
  entry->kind = kind;
  entry->flags = flags;
  entry->next = *list.head;
  if (entry->next) entry->next->previous = entry;
  *list.head = entry;
  return entry;
}

DBMERGEDELTA* PushRecordEntry(const DeltaList& list, uint8_t kind, Table& source_table,
                              Record* source, Table& target_table, Record* target) {
  DBMERGEDELTA* entry = PushEntry(list, kind, PublicFlags(source, target));
  if (!entry) return nullptr;
  auto& records = entry->records;
  // The opens are taken only after the allocation, so running out of memory leaves none behind.
  // CloseHandles gives them back.
  records.sourceTable = Retain(source_table);
  records.targetTable = Retain(target_table);
  if (source) records.sourceRecord = ShareRecord(source).release();
  if (target) records.targetRecord = ShareRecord(target).release();
  return entry;
}

void DropEntriesAbove(const DeltaList& list, const DBMERGEDELTA* kept) {
  // New entries go to the head, so those above `kept` are the ones pushed after it: with C, B, A
  // and A kept, C goes first, then B. A null `kept` empties the list.
  while (*list.head && *list.head != kept) {
    DBMERGEDELTA* entry = *list.head;
    CloseHandles(*entry);
    Unlink(list.head, *entry);
    OSFARLOCALFREE(entry);
  }
}

namespace {

/// The ids of one copy that the merge made: of the source's record, and of the copy. An id map
/// tells of a copy that got an id of its own, an applied addition of every copy.
struct CopyIds {
  DBUNIQID source;
  DBUNIQID target;
};
// Gives nullopt for an entry that tells of no copy. An addition counts only when both of its
// records are there; without a target record it has not been carried out.
std::optional<CopyIds> CopyOf(const DBMERGEDELTA& entry) {
  if (entry.kind == DBMERGE_ID_MAP) return CopyIds{entry.ids.source, entry.ids.target};
  if (entry.kind != DBMERGE_ADD) return std::nullopt;
  const auto& records = entry.records;
  if (!IsObject(records.sourceRecord) || !IsObject(records.targetRecord)) return std::nullopt;
  // A copy that is not committed has no id yet.
  const DBUNIQID given = records.targetRecord->id;
  if (given == DBUNIQID{}) return std::nullopt;
  return CopyIds{records.sourceRecord->id, given};
}

}  // namespace

std::optional<DBUNIQID> CopiedId(const DeltaList& list, DBUNIQID id) {
  for (const DBMERGEDELTA* entry = *list.head; entry; entry = entry->next) {
    const auto copy = CopyOf(*entry);
    if (copy && copy->source == id) return copy->target;
  }
  return std::nullopt;
}

DBUNIQID MappedId(const DeltaList& list, DBUNIQID id) {
  bool taken = false;
  for (const DBMERGEDELTA* entry = *list.head; entry; entry = entry->next) {
    const auto copy = CopyOf(*entry);
    if (!copy) continue;
    // A copy of the record itself wins over a taken id, so the search goes on after `taken` is
    // set. With copies 7 to 5 and 5 to 9, id 5 gives 9; with only the first, it gives zero. Id 3
    // gives 3 either way.
    if (copy->source == id) return copy->target;
    taken |= copy->target == id;
  }
  return taken ? DBUNIQID{} : id;
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

uint16_t DBMERGECHECKANCESTRY(DBFILE a, DBFILE b) {
  constexpr uint16_t kSameLineage = 1;
  constexpr uint16_t kUnrelated = 2;
  if (!CheckHandle(a) || !CheckHandle(b)) return 0;
  const OSDATETIME created_a = a->header.Get(header::kCreated);
  const OSDATETIME created_b = b->header.Get(header::kCreated);
  // Creation time and tick count must both match, as files made close together could share the
  // time alone.
  const bool same = a->header.Get(header::kCreatedTicks) == b->header.Get(header::kCreatedTicks) &&
                    OSDATETIMECOMPARE(&created_a, &created_b) == 0;
  return same ? kSameLineage : kUnrelated;
}

BOOL DBMERGEHAVEFILESCHANGED(DBFILE a, DBFILE b) {
  if (!CheckHandle(a) || !CheckHandle(b)) return false;
  const ReadLock lock_a(*a);
  const ReadLock lock_b(*b);
  // False also stands for a bad handle or a failed lock, so it does not prove that the files are
  // equal.
  return lock_a && lock_b && a->header.Get(object::kStamp) != b->header.Get(object::kStamp);
}

uint8_t DBMERGEDOTABLESDIFFER(DBFILE a, DBFILE b, const char* name) {
  if (!CheckHandle(a) || !CheckHandle(b) || !CheckHandle(name)) return DBMERGE_ERROR;
  const ReadLock lock_a(*a);
  const ReadLock lock_b(*b);
  if (!lock_a || !lock_b) return DBMERGE_ERROR;
  const TableRef table_a(DBTABLEOPEN(a, name));
  if (table_a.failed()) return DBMERGE_ERROR;
  const TableRef table_b(DBTABLEOPEN(b, name));
  if (table_b.failed()) return DBMERGE_ERROR;
  // Both opens are tried first, so an error in either outranks a missing table. If both files lack
  // it, the answer is DBMERGE_MISSING_IN_A.
  if (!table_a) return DBMERGE_MISSING_IN_A;
  if (!table_b) return DBMERGE_MISSING_IN_B;
  const auto stamp = [](const TableRef& table) {
    return table.get()->descriptor.Get(object::kStamp);
  };
  return stamp(table_a) == stamp(table_b) ? DBMERGE_SAME : DBMERGE_DIFFERENT;
}

BOOL DBMERGEADDTABLE(DBFILE source, DBFILE target, const char* name, DBMERGEDELTA** list,
                     OSFARHEAP heap) {
  if (!CheckHandle(source) || !CheckHandle(target) || !CheckHandle(name) || !CheckHandle(list)) {
    return false;
  }
  // Tested before the locks: asking again for a table already on the list succeeds without
  // writing.
  if (WasAdded(*list, name)) return true;
  WriteLock lock(*target);
  const ReadLock read(*source);
  return lock && read && lock.Finish(AddTable(*source, *target, name, {list, heap}));
}

BOOL DBMERGEPURGEDELTA(DBMERGEDELTA** list) {
  if (!CheckHandle(list)) return false;
  while (DBMERGEDELTA* entry = *list) {
    // The handles are closed before the neighbours are checked, so an entry in a broken list still
    // gives back its opens.
    CloseHandles(*entry);
    if (!IsLinked(list, *entry)) {
      // What follows cannot be reached safely; it stays with the caller's heap.
      Fail(RV_ListBroken);
      *list = nullptr;
      OSFARLOCALFREE(entry);
      break;
    }
    Unlink(list, *entry);
    OSFARLOCALFREE(entry);
  }
  // A broken list ends here too, and returns true; only RV_ListBroken sets it apart.
  return true;
}

BOOL DBMERGEUPDATEREVISION(DBFILE file) {
  if (!CheckHandle(file)) return false;
  WriteLock lock(*file);
  if (!lock) return false;
  // Read and raised under one write lock, so that two users starting from revision 7 get 8 and 9,
  // not 8 twice.
  file->header.Set(header::kRevision, file->header.Get(header::kRevision) + 1);
  return lock.Finish(WriteHeader(*file));
}
