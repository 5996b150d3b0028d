// Owners for the database's handles and locks: every way out closes, unlocks and rolls back.
//
//     TableWriteLock lock(attendees);
//     if (!lock) return false;
//     Record attendee = FindRecord(attendees, AttendeeField::kName, name);
//     if (!attendee || !attendee.Lock()) return false;
//     return attendee.Put(AttendeeField::kStatus, status) && attendee.Commit() && lock.Commit();
//
// Whatever fails here has recorded its error.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/error.h"
#include "platform/bytes.h"
#include "portdb/field.h"
#include "portdb/file.h"
#include "portdb/index.h"
#include "portdb/link.h"
#include "portdb/lock.h"
#include "portdb/record.h"
#include "portdb/table.h"

namespace brevon {

/// A field number, from a number or from a table's own enumeration.
struct FieldNumber {
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  constexpr FieldNumber(T number) : value(static_cast<uint16_t>(number)) {}

  uint16_t value;
};

/// What a fixed field holds. It must have the field's own size: `uint16_t`, not `int`, for a word.
template <typename T>
concept FixedValue =
    std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
    !std::is_convertible_v<T, std::string_view> && !std::is_convertible_v<T, ByteView>;

/// The result of a call that opens: a handle to close, "there is none", or a failure.
template <typename H, auto Close>
class Opened {
 public:
  Opened() = default;
  explicit Opened(H handle) : handle_(handle) {}
  Opened(Opened&& other) noexcept : handle_(other.release()) {}
  Opened& operator=(Opened&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Opened() { reset(); }

  explicit operator bool() const { return IsObject(handle_); }
  /// Tells a failure (-1) from "there is none". Calls that return null for failure never give it.
  bool failed() const { return ToParam(handle_) == -1; }

  H get() const { return handle_; }
  [[nodiscard]] H release() { return std::exchange(handle_, nullptr); }
  void reset(H handle = nullptr) {
    if (*this) Close(handle_);
    handle_ = handle;
  }

 private:
  H handle_ = nullptr;
};

inline void CloseTable(DBTABLE table) { DBTABLECLOSE(table, 0); }
inline void CloseRecord(DBRECORD record) { DBRECCLOSE(record, 0); }

using DatabaseFile = Opened<DBFILE, DBFILECLOSE>;
using Table = Opened<DBTABLE, CloseTable>;
using Link = Opened<DBLINK, DBLINKCLOSE>;

/// Typed access to the fields of `Self::get()`. A read that fails gives zero or nothing.
template <typename Self>
class RecordAccess {
 public:
  template <FixedValue T>
  T Get(FieldNumber field) const {
    T value{};
    const ByteView bytes = GetBytes(field);
    if (!bytes.empty()) std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
    return value;
  }
  /// NUL-terminated, and valid as long as the result of `DBFIELDGET`.
  std::string_view GetText(FieldNumber field) const {
    const void* text = DBFIELDGET(handle(), field.value);
    return text ? static_cast<const char*>(text) : "";
  }
  /// The bytes of a field that is not text; valid as long as the result of `DBFIELDGET`.
  ByteView GetBytes(FieldNumber field) const {
    const auto* bytes = static_cast<const uint8_t*>(DBFIELDGET(handle(), field.value));
    return {bytes, bytes ? DBFIELDGETSIZE(handle(), field.value) : 0};
  }
  DBUNIQID id() const { return Get<DBUNIQID>(kUniqueIdField); }

  /// A value of another size than the field's is refused with `RV_BadParms`.
  template <FixedValue T>
  bool Put(FieldNumber field, const T& value) const {
    if (DBFIELDGETSIZE(handle(), field.value) != sizeof value) return Fail(RV_BadParms, "value");
    return DBFIELDPUT(handle(), field.value, &value, kFixedLength);
  }
  /// Puts a text; "" removes it.
  bool Put(FieldNumber field, std::string_view text) const {
    const std::string terminated = std::string(text) + '\0';  // Twice, in case it is a list.
    return DBFIELDPUT(handle(), field.value, terminated.c_str(), kMeasureText);
  }
  /// Puts the bytes of a variable field that is not text; none remove the value.
  bool PutBytes(FieldNumber field, ByteView bytes) const {
    if (bytes.empty()) return Clear(field);
    return DBFIELDPUT(handle(), field.value, bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  bool Clear(FieldNumber field) const {
    return DBFIELDPUT(handle(), field.value, nullptr, kFixedLength);
  }

  /// True also when this handle has the lock already; another user's is `RV_RecordLocked`.
  bool Lock() const {
    const DBLOCKRESULT result = DBRECLOCK(handle());
    return result == DBLOCK_BUSY ? Fail(RV_RecordLocked) : result != DBLOCK_ERROR;
  }
  bool Commit() const { return DBRECCOMMIT(handle()); }
  /// Locks the record and deletes it.
  bool Delete() const { return Lock() && DBRECDELETE(handle()); }

 private:
  DBRECORD handle() const { return static_cast<const Self*>(this)->get(); }
};

/// An open record.
class Record : public Opened<DBRECORD, CloseRecord>, public RecordAccess<Record> {
 public:
  using Opened::Opened;
};

/// A record that somebody else closes.
class RecordView : public RecordAccess<RecordView> {
 public:
  RecordView(DBRECORD record) : record_(record) {}
  RecordView(const Record& record) : record_(record.get()) {}

  DBRECORD get() const { return record_; }

 private:
  DBRECORD record_;
};

inline Table OpenTable(DBFILE file, const char* name) { return Table(DBTABLEOPEN(file, name)); }

/// Creates a table with its fields, and opens it. Within a write lock a failure can be undone.
inline Table CreateTable(DBFILE file, const char* name, uint32_t type,
                         std::span<const DBFIELDDEF> fields) {
  Table table = DBTABLECREATE(file, name, type) ? OpenTable(file, name) : Table();
  const auto count = static_cast<uint16_t>(fields.size());
  if (table && DBFIELDCREATEINDIRECT(table.get(), fields.data(), count) != count) table.reset();
  return table;
}

inline Record CreateRecord(DBTABLE table) { return Record(DBRECCREATE(table)); }

/// One more open of the same handle.
inline Record ShareRecord(DBRECORD record) {
  return Record(DBRECOPENAGAIN(record) ? record : nullptr);
}

inline Record OpenRecord(DBTABLE table, FieldNumber index, int32_t position) {
  return Record(DBRECOPEN(table, index.value, position));
}

template <FixedValue T>
Record FindRecord(DBTABLE table, FieldNumber index, const T& key, uint16_t mode = kFindExact) {
  return Record(DBRECFIND(table, index.value, &key, mode));
}
inline Record FindRecord(DBTABLE table, FieldNumber index, std::string_view key,
                         uint16_t mode = kFindExact) {
  return Record(DBRECFIND(table, index.value, std::string(key).c_str(), mode));
}

/// The record at the other end of the newest link of `record` that matches `mask`.
inline Record OpenLinkedRecord(DBRECORD record, int32_t mask) {
  const Link link(DBLINKOPENFIRST(record, mask));
  if (!link) return Record(link.failed() ? DBRECORD_ERROR : nullptr);
  return Record(DBLINKOPENDESTREC(link.get()));
}

/// A read lock until the end of the scope. Test it before use.
template <typename H, auto Prepare, auto Finish>
class [[nodiscard]] ScopedReadLock {
 public:
  explicit ScopedReadLock(H handle) : handle_(Prepare(handle) ? handle : nullptr) {}
  ScopedReadLock(const ScopedReadLock&) = delete;
  ScopedReadLock& operator=(const ScopedReadLock&) = delete;
  ~ScopedReadLock() {
    if (handle_) Finish(handle_);
  }

  explicit operator bool() const { return handle_; }

 private:
  H handle_;
};

/// A write lock whose work is dropped unless `Commit` is called. Test it before use. Locks nest,
/// and only the outermost one keeps or drops anything.
template <typename H, auto Prepare, auto End>
class [[nodiscard]] ScopedWriteLock {
 public:
  explicit ScopedWriteLock(H handle) : handle_(Prepare(handle) ? handle : nullptr) {}
  ScopedWriteLock(const ScopedWriteLock&) = delete;
  ScopedWriteLock& operator=(const ScopedWriteLock&) = delete;
  ~ScopedWriteLock() { Finish(false); }

  explicit operator bool() const { return handle_; }

  /// Ends the lock. True when the work was to be kept, and is.
  bool Finish(bool keep) { return handle_ && End(std::exchange(handle_, nullptr), keep) && keep; }
  bool Commit() { return Finish(true); }

 private:
  H handle_;
};

// The file or table must stay open for as long as its lock lives.
using FileReadLock = ScopedReadLock<DBFILE, DBLOCKPREPAREFORREADING, DBLOCKFINISHEDREADING>;
using FileWriteLock = ScopedWriteLock<DBFILE, DBLOCKPREPAREFORWRITING, DBLOCKFINISHEDWRITING>;
using TableReadLock =
    ScopedReadLock<DBTABLE, DBTABLELOCKPREPAREFORREADING, DBTABLELOCKFINISHEDREADING>;
using TableWriteLock = ScopedWriteLock<DBTABLE, DBTABLELOCKPREPAREFORWRITING, FinishTableWrite>;

}  // namespace brevon
