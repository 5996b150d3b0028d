// An open record.
#pragma once

#include <vector>

#include "portdb/record/image.h"

namespace brevon::portdb {

/// One record's half of a link that is not stored yet. The other record holds the mirror image.
struct PendingEnd {
  Record* other;
  int32_t type;
  int32_t other_type;

  friend bool operator==(const PendingEnd&, const PendingEnd&) = default;
};

/// It lives while it has opens, or pending links to a record that has.
struct Record {
  enum class State {
    kNew,
    kStored,
    kDeleted,           ///< Through this handle; a commit stores it anew.
    kDeletedElsewhere,  ///< Or hidden from this user since.
    kStoredVersion,     ///< From `DBRECGETORIGINAL`.
  };

  /// What the handle remembers about a field.
  struct FieldNote {
    uint16_t field;
    bool was_put = false;
    Bytes copy;  ///< In the caller's form, as `DBFIELDGET` gave it out; or empty.
  };

  /// Where `DBLINKOPENNEXT` goes on.
  struct LinkCursor {
    int32_t mask = 0;
    uint32_t next = 0;
    uint32_t steps = 0;
  };

  Record(Table& owner, Object content) : table(owner), image(std::move(content)) {}

  File& file() const { return table.file; }
  bool stored() const { return state == State::kStored; }
  bool is_new() const { return !stored() && state != State::kStoredVersion; }

  Table& table;
  Object image;
  DBUNIQID id{};              ///< Field 0 is read from here.
  uint32_t stored_size = 0;   ///< Edits change the size of the image only.
  State state = State::kNew;  ///< Changed by `SetState` only.
  uint32_t opens = 1;
  size_t place = 0;  ///< In the table's list.

  bool dirty = false;
  bool locked = false;
  bool keep_id = false;     ///< A new record is stored under the id in its image.
  bool edits_lost = false;  ///< The next commit is to report it.
  ObjectLock range;
  Record* version = nullptr;  ///< Joins a record and its stored version, both ways.

  std::vector<FieldNote> notes;
  /// Memory that the caller may still point into: key copies, and what a reload replaced.
  std::vector<Bytes> kept_values;
  std::vector<Object> kept_images;

  std::vector<Link*> links;  ///< The open ones that start here or hold this as their destination.
  std::vector<PendingEnd> pending;  ///< Oldest first.
  LinkCursor link_cursor;
};

/// One open of a record.
using RecordRef = brevon::Record;

/// A handle for a new record with these values.
Record* NewRecord(Table& table, Object image);

/// Opens the record that is stored at `offset`; `DBRECORD_ERROR` on failure.
enum class Reuse { kOpenHandle, kNever };
Record* OpenRecordAt(Table& table, uint32_t offset, Reuse reuse = Reuse::kOpenHandle);

void Release(Record& record);
/// Frees the handle and its open links, whoever holds them.
void Free(Record& record);

void SetState(Record& record, Record::State state);
/// Makes the handle stand, clean, for the record that is stored with this image.
void BecomeStored(Record& record, const Object& stored);
/// Parts the handle from its stored record. It keeps its values.
void BecomeNew(Record& record, Record::State state);
/// Takes another user's or handle's version of the record in place of the image and its edits.
void Reload(Record& record, const Object& stored);

/// The handles of stored records with this id.
std::vector<Record*> HandlesOf(const Table& table, DBUNIQID id);

/// The record as the file holds it.
std::optional<Object> ReadStored(const Record& record);

/// Whether nobody else has deleted the record; `RV_RemoteDelete` if so.
bool CheckExists(const Record& record);
/// Whether the handle is not that of a stored version; `RV_Warning` if it is.
bool CheckWritable(const Record& record);

/// Locks the place where the record is stored now.
inline DBLOCKRESULT AcquireRange(Record& record) {
  return record.range.Acquire(record.file(), record.image.offset(), record.stored_size);
}

/// Holds a record's lock until the end of the scope, unless its handle has the lock anyway.
class [[nodiscard]] RecordLock {
 public:
  explicit RecordLock(Record& record) : record_(&record), result_(DBRECLOCK(&record)) {}
  RecordLock(RecordLock&& other) noexcept
      : record_(std::exchange(other.record_, nullptr)), result_(other.result_) {}
  ~RecordLock() {
    if (record_ && result_ == DBLOCK_LOCKED) DBRECUNLOCK(record_);
  }

  bool busy() const { return result_ == DBLOCK_BUSY; }
  /// Whether the lock is held; another user's is `RV_RecordLocked`.
  bool Check() const { return busy() ? Fail(RV_RecordLocked) : result_ != DBLOCK_ERROR; }
  /// Leaves the lock to the handle.
  void Keep() { record_ = nullptr; }

 private:
  Record* record_;
  DBLOCKRESULT result_;
};

}  // namespace brevon::portdb
