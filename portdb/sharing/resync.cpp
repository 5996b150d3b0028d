#include "portdb/sharing/resync.h"

#include "foundation/wait.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/commit.h"
#include "portdb/storage/error_aside.h"

namespace brevon::portdb {
namespace {

enum class ObjectState {
  kUnreadable,  ///< The error is recorded.
  kUnchanged,
  kReloaded,  ///< It was rewritten in place, and the copy now holds the new content.
  kReplaced,  ///< Its place holds another object, or one of another size.
};

/// Compares a copy's header with the stored object's.
ObjectState CompareObject(File& file, Object& copy) {
  OSREWAIT(false);
  uint8_t stored[object::kHeaderSize];
  if (!file.buffer->Read(copy.offset(), stored)) return ObjectState::kUnreadable;
  const ByteView identity = copy.bytes({0, object::kStamp.offset});
  if (identity.empty() || !std::equal(identity.begin(), identity.end(), stored)) {
    return ObjectState::kReplaced;
  }
  if (Get(stored, object::kStamp) == copy.Get(object::kStamp)) return ObjectState::kUnchanged;

  Bytes bytes(copy.size());  // A failed read must not leave half a copy with the new stamp.
  if (!file.buffer->Read(copy.offset(), bytes)) return ObjectState::kUnreadable;
  std::copy(bytes.begin(), bytes.end(), copy.bytes().begin());
  return ObjectState::kReloaded;
}

/// Nothing on failure; else whether the header is another than before.
std::optional<bool> RefreshHeader(File& file, Resync reason) {
  const ObjectState state =
      reason == Resync::kRebuilt ? ObjectState::kReplaced : CompareObject(file, file.header);
  switch (state) {
    case ObjectState::kUnreadable:
      return std::nullopt;
    case ObjectState::kUnchanged:
      // Dropped work may have changed the image without writing it.
      if (reason == Resync::kForced && !file.buffer->Read(0, file.header.bytes())) break;
      return false;
    case ObjectState::kReloaded:
      return true;
    case ObjectState::kReplaced:
      uint8_t tag[sizeof(Tag)];
      if (!file.buffer->Read(0, tag) || !LoadHeader(file, Get(tag, object::kTag))) break;
      return true;
  }
  return std::nullopt;
}

/// One table's failure does not leave the others stale. False when there was one.
bool RefreshTables(File& file, Resync reason) {
  bool all = true;
  for (File* const included : IncludedFiles(file)) {
    if (reason == Resync::kChanged && !included->locked()) all = ReadLock(*included) && all;
  }
  for (const ResyncPass pass : {ResyncPass::kDescriptor, ResyncPass::kContent}) {
    // A change callback may open more tables.
    for (size_t index = 0; index < file.tables.size(); ++index) {  // NOLINT(modernize-loop-convert)
      const ErrorAside aside;
      all = ResyncTable(*file.tables[index], reason, pass) && all;
    }
  }
  return all;
}

}  // namespace

bool Resynchronise(File& file, Resync reason) {
  Buffer& buffer = *file.buffer;
  if (reason == Resync::kChanged && !buffer.HasChanged()) return true;
  const ErrorAside aside;
  const ExpectedError moved_away(RV_ReadPastEOF);
  // Whatever is not done now is taken up by the next lock.
  ScopeExit try_again([&] { buffer.SetChanged(); });
  if (reason == Resync::kChanged && !buffer.CatchUp()) return false;

  const std::optional<bool> changed = RefreshHeader(file, reason);
  if (!changed) return false;
  const bool recheck = std::exchange(file.recheck_tables, false);
  if (*changed || recheck) file.on_change(&file);
  if (*changed || recheck || reason != Resync::kChanged) {
    file.recheck_tables = !RefreshTables(file, reason);
  }
  if (!file.recheck_tables) try_again.Dismiss();
  return true;
}

}  // namespace brevon::portdb

BOOL DBFILEPERFORMCHANGECHECK(DBFILE file) {
  using namespace brevon::portdb;
  if (!CheckHandle(file)) return false;
  for (File* const included : IncludedFiles(*file)) {
    if (!included->buffer->HasChanged()) continue;
    file->buffer->SetChanged();
    file->recheck_tables = true;
    if (!ReadLock(*included)) return false;
  }
  return !file->buffer->HasChanged() || ReadLock(*file);
}
