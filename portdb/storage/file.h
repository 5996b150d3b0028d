// An open database file.
#pragma once

#include <memory>
#include <vector>

#include "foundation/error.h"
#include "portdb/file.h"
#include "portdb/sharing/lock_file.h"
#include "portdb/storage/buffer.h"
#include "portdb/storage/object.h"

namespace brevon::portdb {

template <typename Procedure>
struct Callback {
  Procedure procedure = nullptr;
  uint16_t data = 0;

  /// Installs another one. Returns the old procedure, and its data through `old_data` if given.
  Procedure Replace(Procedure next, uint16_t next_data, uint16_t* old_data) {
    if (old_data) *old_data = data;
    data = next_data;
    return std::exchange(procedure, next);
  }
  void operator()(auto... arguments) const {
    if (procedure) procedure(data, arguments...);
  }
};

/// The locks that one open file holds. Only portdb/sharing changes this.
struct LockState {
  /// An outermost read that takes no lock and may use only the cache.
  struct OptimisticPass {
    uint64_t refused_before;
    bool error_before;
  };

  uint32_t reads = 0;
  uint32_t writes = 0;
  std::optional<uint32_t> reader_slot;
  std::optional<OptimisticPass> optimistic;
  bool repeating = false;  ///< The last optimistic pass failed, so the next takes a real lock.
  bool busy = false;       ///< A lock is being taken, or the user is asked about one.
};

struct File {
  const char* name() const { return buffer->name().c_str(); }
  bool locked() const { return locks.reads > 0 || locks.writes > 0; }

  std::unique_ptr<Buffer> buffer;
  /// Changes to the image reach the file with `WriteHeader`.
  Object header;

  /// Opens that are not closed yet. A table, record or link counts its holds here too: it takes one
  /// by incrementing, and gives it back with `DBFILECLOSE`.
  uint32_t open_count = 0;
  std::vector<Tag> accepted_tags;  ///< With the terminating 0.
  HWND owner;
  HXPORT transport;
  HTASK task;
  DBACCESSLEVEL level = DBACCESS_NONE;
  DBACCESSLEVEL wanted_level = DBACCESS_NONE;

  bool shared = false;
  bool save_after_each_change = false;
  bool keep_stamps = false;     ///< Objects are written with the stamps they have.
  bool recheck_tables = false;  ///< At the next change, even if the header is the same.
  LockFile lock_file;
  LockState locks;

  Callback<DBCHANGEPROC> on_change;
  Callback<DBVIEWUPDATEPROC> on_view_update;

  // These belong to the table layer.
  std::vector<Table*> tables;    ///< The open ones, oldest first.
  std::vector<Table*> included;  ///< Those of other files that are open through this one.

  File* filter_file = nullptr;  ///< Closed and deleted with this one.
};

// The exports check their handles with the check that the public header gives every library.
using brevon::CheckHandle;

/// Whether `held` reaches `needed`; `RV_AccessViolation` if not.
inline bool RequireLevel(DBACCESSLEVEL held, DBACCESSLEVEL needed) {
  return held >= needed || Fail(RV_AccessViolation, held, needed);
}

/// Records that what the file holds makes no sense, and returns false.
inline bool Damaged(const File& file) { return Fail(RV_IntegrityFailure, file.name()); }

/// Shows a string of the system in a message box with the library's caption.
int16_t ShowMessage(HWND owner, uint16_t string_id, uint16_t flags, ArgList args = {});

}  // namespace brevon::portdb
