// The buffer's dealings with its file and with the other buffers on it.

#include <algorithm>
#include <ranges>

#include "foundation/wait.h"
#include "portdb/storage/buffer.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/scramble.h"
#include "services/directory.h"

namespace brevon::portdb {
namespace {

/// What a disk writes whole or not at all.
constexpr uint32_t kSector = 512;

constexpr char kAsideExtension[] = "$$$";

bool PutInPlace(HDIRCONTEXT context, const FileName& source, const FileName& target) {
  char from[kMaxPath];
  char to[kMaxPath];
  if (!NETGETLOCALPATH(context, source.c_str(), from)) return false;
  if (!NETGETLOCALPATH(context, target.c_str(), to)) return false;
  return DosReplace(from, to) || Fail(RV_OSError, target.c_str());
}

}  // namespace

bool Buffer::ReserveSpace() {
  if (!dirty_ || size_ <= disk_size_ || DosReserve(disk_.handle(), size_)) return true;
  // In a mixed file the old chunks may already refer to what lies beyond them.
  if (disk_state_ == DiskState::kWhole) DosSetSize(disk_.handle(), disk_size_);
  return Fail(RV_OutOfDisk, name_.c_str());
}

bool Buffer::WriteChunk(uint32_t index, uint32_t from, uint32_t to, Bytes& scratch) {
  // The last chunk is written only up to the file's end. In a file of 300 bytes, the call that
  // starts at byte 512 has nothing to do, and the one for the first sector writes all 300.
  to = std::min(to, BytesIn(index, size_));
  if (from >= to) return true;
  OSREWAIT(false);
  const uint8_t* const bytes = chunks_[index].bytes.get();
  // Scrambling works on this copy, because the cached chunk must stay readable.
  scratch.assign(bytes + from, bytes + to);
  if (scrambled_) Scramble(scratch);
  const uint32_t offset = (index << chunk_shift_) + from;
  // The mark is set before the write, since a write that fails may already have overwritten
  // something. Bytes past the old end do not count, as the file's last complete state does not
  // have them.
  if (offset < disk_size_) MarkMixed();
  return disk_.Write(offset, scratch);
}

bool Buffer::AnnounceChanges(std::span<const uint32_t> chunks) {
  if (!counters_.in_use()) return true;
  const uint32_t shift = ChunkShiftFor(size_, schema_);
  if (shift == chunk_shift_) return counters_.Announce(chunks, chunk_size(), chunks_.size());
  return counters_.AnnounceChunkSize(1u << shift, ChunksFor(size_));
}

bool Buffer::Flush() {
  if (!dirty_) return true;
  // A rollback finds the transaction's chunks by their place in changed_, which the sort below
  // would mix up and the end of the flush would empty.
  if (transaction_) return Fail(RV_Warning, "");

  // From the highest down: whenever this stops, the objects still lead from one to the next.
  std::sort(changed_.begin(), changed_.end());
  Bytes scratch;
  for (const uint32_t index : std::views::reverse(changed_)) {
    if (!WriteChunk(index, index == 0 ? kSector : 0, chunk_size(), scratch)) return false;
  }
  if (!disk_.Sync() || !AnnounceChanges(changed_)) return false;
  // The first sector holds a database's commit marker, so writing it declares all the rest done.
  const bool start_changed = !changed_.empty() && changed_.front() == 0;
  if (start_changed && !(WriteChunk(0, 0, kSector, scratch) && disk_.Sync())) return false;

  // A torn file stays torn, because the changes it lacks were dropped and are not in this flush.
  if (disk_state_ == DiskState::kMixed) disk_state_ = DiskState::kWhole;
  for (const uint32_t index : std::exchange(changed_, {})) chunks_[index].changed = false;
  dirty_ = false;
  disk_size_ = size_;
  // Rechunk needs a cache without changes, so the list and the marks are cleared first. A fine
  // file that grew from 2 MiB to 3 MiB gets 4,096-byte chunks here.
  if (ChunkShiftFor(size_, schema_) != chunk_shift_) return Rechunk(size_);
  Evict();
  return true;
}

bool Buffer::MoveTo(Buffer& other, const std::function<bool()>& flush) {
  const DiskState state = disk_state_;
  std::swap(disk_, other.disk_);
  if (flush()) return true;
  std::swap(disk_, other.disk_);
  // Anything marked since the swap was about the other file, so our own gets back the state it
  // had.
  disk_state_ = state;
  return false;
}

bool Buffer::Replace(const DiskFile& source, const CopyProgress& progress) {
  const DirectoryContext context(DIROPENCONTEXT(disk_.opener().transport));
  const std::optional<FileName> name = disk_.name().WithExtension(kAsideExtension);
  if (!context || !name) return false;
  DiskFile copy(disk_.opener(), *name, kWriteAlone);
  if (!copy.CreateAsCopy(context.get(), source, disk_, progress)) return false;

  disk_.Close();
  const bool done = PutInPlace(context.get(), *name, disk_.name());
  const ErrorAside aside;
  // The step can fail after the name has changed hands, in making that durable.
  const bool replaced = done || !OSDOESVIRTUALFILEEXIST(nullptr, context.get(), name->c_str());
  if (!replaced) copy.Discard(context.get());
  // The file is opened by name after the step, so this is the copy if it took the place, and the
  // old file if not.
  const bool reopened = disk_.Open(context.get());
  if (!replaced) return false;
  ++replacements_;
  // This must precede Reload, whose Discard would turn a mixed state into a torn one.
  disk_state_ = DiskState::kWhole;
  return Reload() && reopened && done;
}

bool Buffer::Reconnect() {
  const std::optional<uint32_t> size = MeasureDisk();
  // Resize makes size_ the disk's size, so both callers turn back first when there are unflushed
  // changes.
  return size && Resize(*size) && counters_.Reopen();
}

bool Buffer::Reopen() {
  if (dirty_ || !changed_.empty()) return true;
  const ErrorAside aside;
  uint8_t probe[4];
  if (disk_.ReadPadded(0, probe) && counters_.IsAlive()) return true;
  OSERRORCLEARERROR();
  return disk_.Reopen() && Reconnect();
}

int16_t Buffer::ReopenAlone() {
  if (dirty_ || !changed_.empty()) return 0;
  const ErrorAside aside;
  const bool alone = disk_.Reopen(kWriteAlone);
  if (!alone) OSERRORCLEARERROR();
  // Failing to get the file alone is no error: it is opened as before and the result is 0. Only a
  // failed second opening or a failed Reconnect gives -1.
  return (alone || disk_.Reopen()) && Reconnect() ? alone : -1;
}

bool Buffer::ReadStored(uint32_t offset, ByteSpan bytes) {
  return TryTwice([&] { return disk_.ReadPadded(offset, bytes); }, [&] { return Reopen(); });
}

bool Buffer::OpenCounters(HDIRCONTEXT context) {
  return counters_.Open(disk_, context, chunk_size(), chunks_.size());
}

bool Buffer::CatchUp() {
  std::optional<uint32_t> size;
  const auto measure = [&] { return (size = MeasureDisk()).has_value(); };
  if (!TryTwice(measure, [&] { return Reopen(); })) return false;

  const bool rechunk = ChunkShiftFor(*size, schema_) != chunk_shift_;
  const bool restart = in_transaction();
  if (!(rechunk ? Rechunk(*size) : Resize(*size))) return false;
  // Rechunk emptied the cache, so the transaction's copies and count no longer fit, and it starts
  // afresh.
  if (restart && rechunk) transaction_ = {size_};
  // A rollback must return to the size the other users left, not to the one from before.
  if (restart) transaction_->size = size_;

  const std::optional<ChangeCounters::Changes> changes =
      counters_.CatchUp(chunk_size(), chunks_.size());
  if (!changes) return false;
  ++generation_;
  const auto drop = [&](uint32_t index) {
    // A changed chunk holds bytes that are not flushed yet, so it stays.
    if (index < chunks_.size() && !chunks_[index].changed) Drop(index);
  };
  std::for_each(changes->chunks.begin(), changes->chunks.end(), drop);
  for (uint32_t index = 0; changes->everything && index < chunks_.size(); ++index) drop(index);
  return true;
}

}  // namespace brevon::portdb
