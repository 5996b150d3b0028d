// Read and write locks on a file, or on a table's files. portdb/lock.h says how they behave.
#pragma once

#include <utility>

#include "portdb/lock.h"

namespace brevon::portdb {

bool BeginWrite(File& file);
/// False when work that was to be kept is dropped, or the file could not be reloaded. An error that
/// is pending stays so.
bool EndWrite(File& file, bool keep);

bool BeginRead(File& file);
void EndRead(File& file);
/// A read lock that a dead writer's marker does not refuse; it brings nothing up to date either.
bool BeginUncheckedRead(File& file);

bool BeginOptimisticRead(File& file);
/// Whether the read must be repeated.
bool EndOptimisticRead(File& file);

// A table that another user deleted, also just now, is refused with `RV_TableDeleted`.
bool BeginWrite(Table& table);
bool EndWrite(Table& table, bool keep);
bool BeginRead(Table& table);
void EndRead(Table& table);
bool BeginOptimisticRead(Table& table);
bool EndOptimisticRead(Table& table);

/// Drops its work unless told otherwise: `return lock && lock.Finish(Change());`
template <typename Subject>
class [[nodiscard]] WriteLock {
 public:
  explicit WriteLock(Subject& subject) : subject_(BeginWrite(subject) ? &subject : nullptr) {}
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  ~WriteLock() { Finish(false); }

  explicit operator bool() const { return subject_ != nullptr; }

  /// Ends the lock. True when the work was to be kept, and is.
  bool Finish(bool keep) {
    return subject_ && EndWrite(*std::exchange(subject_, nullptr), keep) && keep;
  }
  bool Commit() { return Finish(true); }

 private:
  Subject* subject_;
};

template <typename Subject>
class [[nodiscard]] ReadLock {
 public:
  explicit ReadLock(Subject& subject) : subject_(BeginRead(subject) ? &subject : nullptr) {}
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;
  ~ReadLock() {
    if (subject_) EndRead(*subject_);
  }

  explicit operator bool() const { return subject_ != nullptr; }

 private:
  Subject* subject_;
};

/// Runs `read` on what is cached and, if that was not enough, once more under a real lock. The
/// result of a pass that is repeated is dropped, so a failed pass must leave nothing behind.
template <typename Subject, typename Read, typename Result = std::invoke_result_t<Read>>
Result ReadOptimistically(Subject& subject, std::type_identity_t<Result> failure, Read read) {
  while (BeginOptimisticRead(subject)) {
    Result result = read();
    if (!EndOptimisticRead(subject)) return result;
  }
  return failure;
}

}  // namespace brevon::portdb
