/*
 * Keeps the handles of records: makes, shares, refreshes and frees them, and answers the calls on
 * a single record. Every handle is in the table's `records`; those in the stored state are also
 * indexed by the sequence of their id, which lets a commit or deletion reach the other handles of
 * the same record. SetState keeps that index in step, so an id must be in place before a record
 * becomes stored. Edits stay in the handle's image until a commit. A handle lasts until its opens
 * are used up and no pending link holds it, or until a forced close.
 */
#include "portdb/record/record.h"

#include <algorithm>

#include "portdb/link/link.h"
#include "portdb/link/pending.h"
#include "portdb/sharing/locks.h"

namespace brevon::portdb {
namespace {

Record* AddHandle(Table& table, Object image) {
  auto* record = new Record(table, std::move(image));
  // The place is the handle's position in the list, so that Free can remove it without a search.
  record->place = table.records.size();
  table.records.push_back(record);
  return record;
}

Record* OpenHandleAt(const Table& table, const Object& stored) {
  auto [at, end] = table.stored_records.equal_range(stored.id().sequence);
  while (at != end && at->second->image.offset() != stored.offset()) ++at;
  return at == end ? nullptr : at->second;
}

// A new record has no stored version and gives null, as distinct from DBRECORD_ERROR. Asking again
// shares the version already open.
Record* OpenStoredVersion(Record& record) {
  if (!CheckExists(record)) return DBRECORD_ERROR;
  if (record.is_new()) return nullptr;
  if (record.version) return ShareRecord(record.version).release();
  auto stored = ReadStored(record);
  if (!stored) return DBRECORD_ERROR;
  Record* version = AddHandle(record.table, std::move(*stored));
  version->id = record.id;
  // Set directly and not through SetState, so the version stays out of the index and no Reload
  // overwrites it.
  version->state = Record::State::kStoredVersion;
  // Each points to the other, and PartFromVersion clears both pointers, so either can be freed
  // first.
  version->version = &record;
  return record.version = version;
}

bool DiscardChanges(Record& record) {
  // Read before anything is changed, so a failure leaves the edits in place. A new record goes
  // back to an empty image.
  auto image = record.stored() ? ReadStored(record) : EmptyImage(record.table);
  if (!image) return false;
  record.image = std::move(*image);
  record.id = record.image.id();
  // A new record stays dirty, as it still has to be stored.
  record.dirty = record.is_new();
  record.edits_lost = false;
  record.notes.clear();
  return true;
}

void PartFromVersion(Record& record) {
  if (record.version) std::exchange(record.version, nullptr)->version = nullptr;
}

}  // namespace

Record* NewRecord(Table& table, Object image) {
  Record* record = AddHandle(table, std::move(image));
  // Dirty makes the first commit store it. Locked is only a mark here, since there is no range in
  // the file to lock yet.
  record->dirty = record->locked = true;
  return record;
}

Record* OpenRecordAt(Table& table, uint32_t offset, Reuse reuse) {
  // The file is read even when a handle is open, since the id stored there is what finds that
  // handle. The handle keeps its own image, edits included.
  auto stored = ReadRecord(table, offset);
  if (!stored) return DBRECORD_ERROR;
  if (Record* open = reuse == Reuse::kOpenHandle ? OpenHandleAt(table, *stored) : nullptr) {
    ++open->opens;
    return open;
  }
  Record* record = AddHandle(table, std::move(*stored));
  record->id = record->image.id();
  record->stored_size = record->image.size();
  SetState(*record, Record::State::kStored);
  return record;
}

void Release(Record& record) {
  // With 0 opens the handle was closed before and is only waiting for its links. Going from 2 to 1
  // ends here as well.
  if (record.opens == 0 || --record.opens > 0) return;
  // Closing gives up the edits, so a dirty record loses all its pending links; a clean one loses
  // those to closed records. A link that remains keeps the closed handle in memory.
  DropPendingLinks(record, [&](const Record& other) { return record.dirty || other.opens == 0; });
  if (record.pending.empty()) Free(record);
}

void Free(Record& record) {
  Table& table = record.table;
  ++record.opens;  // So that nothing that is closed on the way frees it as well.
  DetachLinks(record);
  DropPendingLinks(record, [](const Record&) { return true; });
  PartFromVersion(record);
  // Takes the handle out of the index before it is deleted.
  SetState(record, Record::State::kNew);

  // The last handle fills the gap: with places 0 to 3, freeing 1 moves 3 to 1. Its place is set
  // first, and freeing the last one itself works too.
  table.records.back()->place = record.place;
  table.records[record.place] = table.records.back();
  table.records.pop_back();
  delete &record;
  // May free the table, so this must come last.
  FreeIfUnused(table);
}

// The old entry is found by the id's sequence, so the id must not change while the record is
// stored. The search relies on the entry being there.
void SetState(Record& record, Record::State state) {
  auto& handles = record.table.stored_records;
  if (record.stored()) {
    auto at = handles.find(record.id.sequence);
    while (at->second != &record) ++at;
    handles.erase(at);
  }
  record.state = state;
  if (record.stored()) handles.emplace(record.id.sequence, &record);
}

void BecomeStored(Record& record, const Object& stored) {
  record.image.Resize(stored.size());
  // Copied into the image that the handle has, header included, so that it need not move when the
  // size fits.
  std::ranges::copy(stored.bytes(), record.image.bytes().begin());
  record.stored_size = stored.size();
  record.dirty = record.keep_id = false;
  // Already indexed under its id. A new record gets its id first, then its entry.
  if (record.stored()) return;
  record.id = stored.id();
  SetState(record, Record::State::kStored);
}

// The id is kept, so Delete can put it back in the image. A record deleted here is dirty and
// locked like any new one; one deleted elsewhere is neither.
void BecomeNew(Record& record, Record::State state) {
  SetState(record, state);
  record.range.Release();
  record.image.Set(object::kOffset, 0);
  record.image.Set(record_header::kFirstLink, 0);
  record.link_cursor = {};
  record.edits_lost = false;
  record.dirty = record.locked = state != Record::State::kDeletedElsewhere;
}

void Reload(Record& record, const Object& stored) {
  // Must come before BecomeStored clears `dirty`. An earlier loss stays marked until a commit has
  // reported it.
  record.edits_lost |= record.dirty && record.stored();
  for (Record::FieldNote& note : record.notes) {
    // Moved aside and not freed, so that the buffers outlast the notes.
    if (!note.copy.empty()) record.kept_values.push_back(std::move(note.copy));
  }
  record.notes.clear();

  // Worked out now, because BecomeStored overwrites the offset and size compared here.
  const bool moved =
      stored.offset() != record.image.offset() || stored.size() != record.stored_size;
  if (stored.size() > record.image.size()) {
    // A larger image needs a new buffer; the old one is kept with the handle.
    record.kept_images.push_back(std::exchange(record.image, {}));
  }
  BecomeStored(record, stored);
  // The lock covers a range of the file and has to follow the record. If the new range cannot be
  // had, the handle ends up unlocked.
  if (moved && record.locked) {
    record.range.Release();
    record.locked = AcquireRange(record) == DBLOCK_LOCKED;
  }
}

std::vector<Record*> HandlesOf(const Table& table, DBUNIQID id) {
  std::vector<Record*> handles;
  for (auto [at, end] = table.stored_records.equal_range(id.sequence); at != end; ++at) {
    if (at->second->id == id) handles.push_back(at->second);
  }
  return handles;
}

std::optional<Object> ReadStored(const Record& record) {
  auto stored = ReadRecord(record.table, record.image.offset());
  // Another record may have taken over the space since the handle was read; the id shows it.
  if (!stored || stored->id() == record.id) return stored;
  Fail(RV_Warning, "");
  return std::nullopt;
}

bool CheckExists(const Record& record) {
  // A record deleted through its own handle passes, since it can be committed again.
  return record.state != Record::State::kDeletedElsewhere || Fail(RV_RemoteDelete, &record);
}

bool CheckWritable(const Record& record) {
  return record.state != Record::State::kStoredVersion || Fail(RV_Warning, "");
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

DBRECORD DBRECCREATE(DBTABLE table) {
  return CheckHandle(table) ? NewRecord(*table, EmptyImage(*table)) : nullptr;
}

DBRECORD DBRECCREATEPUBLIC(DBTABLE table) {
  const DBRECORD record = DBRECCREATE(table);
  if (record) DBRECSETPUBLIC(record, true);
  return record;
}

BOOL DBRECOPENAGAIN(DBRECORD record) { return CheckHandle(record) && ++record->opens; }

BOOL DBRECCLOSE(DBRECORD record, int32_t force) {
  if (!CheckHandle(record)) return true;
  // A forced close frees the handle whatever its count, so no other holder may use it afterwards.
  if (force == kForceClose) {
    Free(*record);
  } else {
    Release(*record);
  }
  return true;
}

DBLOCKRESULT DBRECLOCK(DBRECORD record) {
  if (!CheckHandle(record)) return DBLOCK_ERROR;
  const ReadLock lock(record->table);
  if (!lock || !CheckExists(*record) || !CheckWritable(*record)) return DBLOCK_ERROR;
  // A new record answers as locked without a range; AcquireRange needs a place in the file.
  if (record->is_new()) return DBLOCK_LOCKED;
  if (record->locked) return DBLOCK_ALREADY;
  const DBLOCKRESULT result = AcquireRange(*record);
  record->locked = result == DBLOCK_LOCKED;
  return result;
}

BOOL DBRECUNLOCK(DBRECORD record) {
  if (!CheckHandle(record)) return false;
  record->range.Release();
  record->locked = false;
  return true;
}

BOOL DBRECDISCARDCHANGES(DBRECORD record) {
  using enum portdb::Record::State;
  if (!CheckHandle(record)) return false;
  // A deleted record must keep its image, because the id in it leads StoreNew to the tombstone.
  if (record->state == kDeleted || record->state == kStoredVersion) return true;
  return ReadOptimistically(record->table, false, [&] { return DiscardChanges(*record); });
}

DBRECORD DBRECGETORIGINAL(DBRECORD record) {
  if (!CheckHandle(record) || !CheckExists(*record) || !CheckWritable(*record)) {
    return DBRECORD_ERROR;
  }
  return ReadOptimistically(record->table, DBRECORD_ERROR,
                            [&] { return OpenStoredVersion(*record); });
}

BOOL DBRECREVERTTOORIGINAL(DBRECORD record) {
  if (!CheckHandle(record) || !CheckWritable(*record) || !CheckExists(*record)) return false;
  // The version must have been opened with DBRECGETORIGINAL, and the record must have no edits.
  if (!record->version || record->dirty) return Fail(RV_Warning, "");
  Object& former = record->version->image;
  std::swap(record->image, former);
  // After the swap `former` holds the present image. Offset, stamp and first link describe the
  // record as it now is in the file, so they come from there and only the values go back.
  for (const auto member : {object::kOffset, object::kStamp, record_header::kFirstLink}) {
    record->image.Set(member, former.Get(member));
  }
  record->notes.clear();
  record->version->notes.clear();
  // The older values reach the file only with the next commit.
  record->dirty = true;
  PartFromVersion(*record);
  return true;
}

DBACCESSLEVEL DBRECGETACCESSLEVEL(DBRECORD record) {
  if (!CheckHandle(record)) return DBACCESS_NONE;
  const DBACCESSLEVELPROC limit = record->table.record_level;
  // The lower of the two levels counts; without a callback the file's level decides alone.
  return std::min(limit ? limit(record) : DBACCESS_OWNER, record->file().level);
}

BOOL DBRECSETPUBLIC(DBRECORD record, BOOL on) {
  using namespace record_header;
  if (!CheckHandle(record)) return false;
  if (IsConfidential(record->image)) return Fail(RV_Warning, "");
  // Touches the one bit: flags 1 become 5 when switched on, and 5 become 1 when switched off.
  record->image.Set(kFlags, (record->image.Get(kFlags) & ~kPublic) | (on ? kPublic : 0));
  return true;
}

// In these queries a handle that fails its check also answers false.
BOOL DBRECISPUBLIC(DBRECORD record) { return CheckHandle(record) && IsPublic(record->image); }
BOOL DBRECISLOCKED(DBRECORD record) { return CheckHandle(record) && record->locked; }
BOOL DBRECISCOMMITTED(DBRECORD record) { return CheckHandle(record) && !record->is_new(); }
BOOL DBRECISDIRTY(DBRECORD record) { return CheckHandle(record) && record->dirty; }

BOOL DBRECISREMOTEDELETED(DBRECORD record) {
  return CheckHandle(record) && record->state == portdb::Record::State::kDeletedElsewhere;
}

uint16_t DBRECINDEX(DBRECORD record) {
  return CheckHandle(record) ? record->table.current_index : 0;
}
uint32_t DBRECID(DBRECORD record) { return CheckHandle(record) ? record->image.tag() : 0; }
DBTABLE DBRECTABLE(DBRECORD record) { return CheckHandle(record) ? &record->table : nullptr; }
