// Applying the entries of a delta to the target: first a record, then its links.
#include <algorithm>

#include "platform/owner.h"
#include "portdb/index/index.h"
#include "portdb/link/link.h"
#include "portdb/merge/delta.h"
#include "portdb/sharing/locks.h"
#include "portdb/table/catalog.h"

namespace brevon::portdb {
namespace {

using namespace link_end;
using LinkRef = brevon::Link;

/// One call's view of the delta.
struct Step {
  File& target;
  const DeltaList& list;
  DBMERGECALLBACK callback;
  uint16_t value;

  /// No callback applies every step.
  uint16_t Ask(DBMERGEDELTA& entry) const {
    return callback ? callback(value, &entry) : DBMERGE_APPLY;
  }
};

/// Entries whose records are in the target, and whose links are still to be made.
using LinkWork = std::vector<DBMERGEDELTA*>;

bool CheckRecords(const DBMERGEDELTA& entry, bool source, bool target) {
  const auto& records = entry.records;
  return (IsObject(records.sourceTable) && IsObject(records.targetTable) &&
          (!source || IsObject(records.sourceRecord)) &&
          (!target || IsObject(records.targetRecord))) ||
         Fail(RV_Warning, "");
}

/// Locks a record for this step alone: one that this handle has locked already counts as busy.
bool LockForStep(Record& record) {
  const DBLOCKRESULT result = DBRECLOCK(&record);
  if (result == DBLOCK_BUSY || result == DBLOCK_ALREADY) return Fail(RV_RecordLocked);
  return result != DBLOCK_ERROR;
}

/// Gives the target record the source's values, in memory. It keeps its place and its links.
bool TakeValues(Record& target, const Record& source) {
  auto copy = Conform(target.table, source.image);
  if (!copy) return false;
  copy->Set(object::kOffset, target.image.offset());
  copy->Set(object::kId, target.id);
  copy->Set(record_header::kFirstLink, target.image.Get(record_header::kFirstLink));
  // The caller may still point into the old values.
  for (Record::FieldNote& note : target.notes) {
    if (!note.copy.empty()) target.kept_values.push_back(std::move(note.copy));
  }
  target.notes.clear();
  target.kept_images.push_back(std::exchange(target.image, std::move(*copy)));
  target.dirty = true;
  return true;
}

bool UpdateRecord(const Step& step, DBMERGEDELTA& entry) {
  Record& target = *entry.records.targetRecord;
  if (!LockForStep(target)) return false;
  const bool was_dirty = target.dirty;
  Object before = target.image;
  if (!TakeValues(target, *entry.records.sourceRecord)) {
    DBRECUNLOCK(&target);
    return false;
  }
  // A step that fails leaves the record as it was.
  ScopeExit restore([&] {
    target.image = std::move(before);
    target.dirty = was_dirty;
    DBRECUNLOCK(&target);
  });
  const uint16_t answer = step.Ask(entry);
  if (answer == 0) return false;
  // A step that is not applied leaves the record locked, with the values still to be stored.
  const bool done = (entry.flags & DBMERGE_DONE) || answer != DBMERGE_APPLY || DBRECCOMMIT(&target);
  if (done) restore.Dismiss();
  return done;
}

/// A record that a link led to may have been copied before its own entry comes: that copy stands.
std::optional<bool> TakeEarlierCopy(const Step& step, DBMERGEDELTA& entry) {
  auto& records = entry.records;
  const auto copied = CopiedId(step.list, records.sourceRecord->id);
  if (!copied) return false;
  const auto offset = FindRecordOffset(*records.targetTable, *copied);
  if (!offset) return std::nullopt;
  if (!*offset) return false;  // The copy is gone again.
  Record* copy = OpenRecordAt(*records.targetTable, *offset);
  if (!IsObject(copy)) return std::nullopt;
  records.targetRecord = copy;
  return true;
}

bool CopyEntryRecord(const Step& step, DBMERGEDELTA& entry) {
  auto& records = entry.records;
  // An update's record, or a copy from an attempt whose lock was then given up, is let go.
  if (IsObject(records.targetRecord)) DBRECCLOSE(std::exchange(records.targetRecord, nullptr), 0);
  const auto earlier = TakeEarlierCopy(step, entry);
  if (!earlier || *earlier) return earlier.has_value();
  RecordRef copy(DBRECCOPY(records.targetTable, records.sourceRecord, 0));
  if (!copy) return false;
  records.targetRecord = copy.get();
  ScopeExit clear([&] { records.targetRecord = nullptr; });
  const uint16_t answer = step.Ask(entry);
  if (answer == 0) return false;
  if (!(entry.flags & DBMERGE_DONE) && answer == DBMERGE_APPLY && !DBRECCOMMIT(copy.get())) {
    return false;
  }
  const DBUNIQID original = records.sourceRecord->id;
  const DBUNIQID given = copy.get()->id;
  if (given != DBUNIQID{} && given != original) {
    DBMERGEDELTA* map = PushEntry(step.list, DBMERGE_ID_MAP, DBMERGE_DONE);
    if (!map) return false;
    map->ids.source = original;
    map->ids.target = given;
  }
  clear.Dismiss();
  static_cast<void>(copy.release());
  return true;
}

bool DeleteRecord(const Step& step, DBMERGEDELTA& entry) {
  const uint16_t answer = step.Ask(entry);
  if (answer == 0) return false;
  if ((entry.flags & DBMERGE_DONE) || answer != DBMERGE_APPLY) return true;
  Record& target = *entry.records.targetRecord;
  if (!LockForStep(target)) return false;
  const ScopeExit unlock([&] { DBRECUNLOCK(&target); });
  return DBRECDELETE(&target);
}

bool RecordStep(const Step& step, DBMERGEDELTA& entry) {
  switch (entry.kind) {
    case DBMERGE_UPDATE:
      if (!CheckRecords(entry, true, true)) return false;
      return entry.flags & DBMERGE_AS_COPY ? CopyEntryRecord(step, entry)
                                           : UpdateRecord(step, entry);
    case DBMERGE_ADD:
      return CheckRecords(entry, true, false) && CopyEntryRecord(step, entry);
    case DBMERGE_DELETE:
      return CheckRecords(entry, false, true) && DeleteRecord(step, entry);
    default:
      return Fail(RV_Warning, "");
  }
}

std::optional<std::vector<Object>> ReadEndsOf(Record& record) {
  return ReadOptimistically(record.file(), std::nullopt, [&] { return ReadEnds(record); });
}

/// Makes the target record's copy of one link of the source record. A record at the other end
/// that the target lacks is copied at once, and its own links join `work`.
bool RecreateLink(const Step& step, Link& link, Record& target, LinkWork& work) {
  const RecordRef far_end(DBLINKOPENDESTREC(&link));
  if (!far_end) return !far_end.failed();
  Record& other = *far_end.get();
  const auto ends = ReadEndsOf(other);
  if (!ends) return false;
  const auto partner = std::ranges::find(*ends, link.end.Get(kPartner), &Object::id);
  if (partner == ends->end()) return true;  // A link that only one side holds is not copied.

  const TableRef table(OpenTableByName(step.target, other.table.name()));
  if (!table) return table.failed() ? false : Fail(RV_Warning, "");
  DBUNIQID id = link.end.Get(kOtherRecord);
  if (link.end.Get(kFileReference) == DBUNIQID{}) id = MappedId(step.list, id);
  const auto offset = FindRecordOffset(*table.get(), id);
  if (!offset) return false;

  const int32_t type = link.end.Get(kType);
  if (*offset) {
    const RecordRef mate(OpenRecordAt(*table.get(), *offset));
    if (!mate) return false;
    const int16_t exists = DBLINKEXISTS(&target, mate.get(), type);
    return exists == 1 ||
           (exists == 0 && DBLINKCREATE(&target, mate.get(), type, partner->Get(kType)));
  }
  DBMERGEDELTA* added =
      PushRecordEntry(step.list, DBMERGE_ADD, other.table, &other, *table.get(), nullptr);
  if (!added) return false;
  added->flags |= DBMERGE_FOR_LINK;
  if (added->flags & DBMERGE_DONE) return true;
  const Step quiet{step.target, step.list, nullptr, 0};
  if (!RecordStep(quiet, *added)) return false;
  added->flags |= DBMERGE_RECORD_DONE;
  work.push_back(added);
  return true;
}

bool RecreateLinks(const Step& step, DBMERGEDELTA& entry, LinkWork& work) {
  if (entry.kind == DBMERGE_DELETE) return true;
  if (!CheckRecords(entry, true, true)) return false;
  Record& source = *entry.records.sourceRecord;
  LinkRef link(DBLINKOPENFIRST(&source, kAnyLink));
  for (; link; link.reset(DBLINKOPENNEXT(&source))) {
    if (!RecreateLink(step, *link.get(), *entry.records.targetRecord, work)) return false;
  }
  return !link.failed();
}

/// The records that links lead to can lead on to others: they are taken in turn, not nested.
bool LinkStep(const Step& step, DBMERGEDELTA& entry) {
  LinkWork work;
  if (!RecreateLinks(step, entry, work)) return false;
  while (!work.empty()) {
    DBMERGEDELTA* next = work.back();
    work.pop_back();
    if (!RecreateLinks(step, *next, work)) return false;
    next->flags |= DBMERGE_DONE;
  }
  return true;
}

bool ProcessEntry(File& source, File& target, const DeltaList& list, DBMERGEDELTA& entry,
                  DBMERGECALLBACK callback, uint16_t value) {
  if (entry.flags & DBMERGE_DONE) return true;
  const ReadLock read(source);
  WriteLock write(target);
  if (!read || !write) return false;
  const Step step{target, list, callback, value};
  const uint8_t before = entry.flags;
  const DBMERGEDELTA* const head = *list.head;
  const bool links = entry.flags & DBMERGE_RECORD_DONE;
  if (links ? LinkStep(step, entry) : RecordStep(step, entry)) {
    entry.flags |= links ? DBMERGE_DONE : DBMERGE_RECORD_DONE;
    if (write.Commit()) return true;
  }
  // The copies that the step made go with it, and so do the entries that tell of them.
  entry.flags = before;
  DropEntriesAbove(list, head);
  return false;
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBMERGEPROCESSDELTA(uint16_t value, DBFILE source, DBFILE target, DBMERGEDELTA** list,
                         OSFARHEAP heap, DBMERGEDELTA* entry, DBMERGECALLBACK callback) {
  if (!CheckHandle(source) || !CheckHandle(target) || !CheckHandle(list) || !CheckHandle(entry)) {
    return false;
  }
  return ProcessEntry(*source, *target, {list, heap}, *entry, callback, value);
}
