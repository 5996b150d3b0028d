#include "portdb/storage/commit.h"

#include "portdb/damage.h"
#include "portdb/repair.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/table_hooks.h"

namespace brevon::portdb {
namespace {

constexpr uint8_t kMarked = 0xFF;
constexpr uint8_t kClear = 0;

/// The marker goes past the cache and is not scrambled.
bool WriteMarker(const DiskFile& disk, uint8_t value) {
  return disk.Write(header::kCommitMarker.offset, {&value, 1});
}

std::optional<uint8_t> ReadMarker(Buffer& buffer) {
  uint8_t value = kClear;
  if (!buffer.ReadStored(header::kCommitMarker.offset, {&value, 1})) return std::nullopt;
  return value;
}

bool SetMarker(Buffer& buffer) {
  if (!WriteMarker(buffer.disk(), kMarked)) return false;
  if (ReadMarker(buffer) != kMarked) return Fail(RV_WriteProtect, buffer.name().c_str());
  return buffer.disk().Sync();
}

bool Attempt(Buffer& buffer) {
  // The cached header says "no marker", and the flush writes it last.
  return buffer.Write(header::kCommitMarker.offset, {&kClear, 1}) && SetMarker(buffer) &&
         buffer.ReserveSpace() && buffer.Flush();
}

/// Leaves the disk in its old state if nothing of that was overwritten, and else marked.
void CleanUp(Buffer& buffer) {
  const ErrorAside aside;
  const DiskFile& disk = buffer.disk();
  if (buffer.disk_state() != Buffer::DiskState::kWhole) {
    SetMarker(buffer);  // The flush may have cleared it without getting that on the disk.
    return;
  }
  if (ReadMarker(buffer) == kClear) return;  // It was never set, so nothing else happened either.
  const bool cut = buffer.size() <= buffer.disk_size() ||
                   (DosSetSize(disk.handle(), buffer.disk_size()) && disk.Sync());
  if (cut && WriteMarker(disk, kClear)) {
    disk.Sync();
  } else {
    buffer.MarkMixed();
  }
}

}  // namespace

bool CommitFile(File& file) {
  Buffer& buffer = *file.buffer;
  if (!buffer.dirty()) return true;
  if (buffer.disk_state() == Buffer::DiskState::kTorn) return Damaged(file);
  if (buffer.in_transaction()) return Fail(RV_Warning, "");
  if (!file.lock_file.CheckHeld()) return false;
  // Within a write lock the header is not written yet, and other users go by its stamp.
  if (file.locks.writes > 0 && !WriteHeader(file)) return false;

  // A repair that gave up on the file and left it in use marked the file as it was. What a commit
  // writes leaves the damage that the repair met, so the mark goes on to the file as the commit
  // leaves it; a file put back by other means is still another file, which it says nothing of.
  const char* name = buffer.name().c_str();
  const std::optional<GivenUp> given_up = RepairGaveUpOn(name);
  if (TryTwice([&] { return Attempt(buffer); }, [] { return true; })) {
    if (given_up && given_up->still_lists) {
      const ErrorAside aside;
      MarkRepairGaveUp(name, true, true);
    }
    return true;
  }
  CleanUp(buffer);
  return false;
}

bool CommitIncludedFiles(File& file) {
  for (File* const included : IncludedFiles(file)) {
    if (included->locks.writes == 0 && !CommitFile(*included)) return false;
  }
  return true;
}

bool CheckCommitMarker(File& file) {
  const std::optional<uint8_t> marker = ReadMarker(*file.buffer);
  return marker && (*marker == kClear || Damaged(file));
}

bool LoadHeader(File& file, Tag tag) {
  std::optional<Object> image = ReadObject(file, 0, tag, header::kSize);
  if (!image) return false;
  if (image->size() != header::kSize || image->Get(header::kCommitMarker) != kClear) {
    return Damaged(file);
  }
  file.header = std::move(*image);
  return true;
}

}  // namespace brevon::portdb
