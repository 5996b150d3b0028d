// The buffer's cache and its transactions.

#include "portdb/storage/buffer.h"

#include "foundation/wait.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/scramble.h"

namespace brevon::portdb {
namespace {

// Cover refuses a file that needs more chunks than this. With 2,048-byte chunks the limit is
// 67,106,816 bytes, with 32,768-byte ones just under 1 GiB.
constexpr uint32_t kMaxChunks = 32767;
constexpr size_t kMaxCleanBytes = 64 << 20;

// Chunks double in size whenever a file would have more than 1,024 of them.
constexpr uint32_t kFineShift = 11;
constexpr uint32_t kCoarseShift = 12;
constexpr uint32_t kLargestShift = 15;
constexpr uint32_t kPreferredChunks = 1024;

}  // namespace

Buffer::Buffer(DiskFile disk, bool scrambled)
    : disk_(std::move(disk)), name_(disk_.name()), scrambled_(scrambled) {}

std::unique_ptr<Buffer> Buffer::Open(Opener opener, HDIRCONTEXT context, const FileName& name,
                                     uint16_t mode, bool scrambled) {
  OSREWAIT(false);
  DiskFile disk(opener, name, mode);
  return disk.Open(context) ? Open(std::move(disk), scrambled) : nullptr;
}

std::unique_ptr<Buffer> Buffer::Open(DiskFile disk, bool scrambled) {
  std::unique_ptr<Buffer> buffer(new Buffer(std::move(disk), scrambled));
  if (!buffer->Reload()) return nullptr;
  if (buffer->size() % kScrambleGroup == 0) return buffer;
  Fail(RV_BadID, 0, 0, 0);
  return nullptr;
}

std::optional<uint32_t> Buffer::MeasureDisk() const {
  const std::optional<uint32_t> size = disk_.Size();
  // Bytes after the last whole group are past the end of a database, which needs none of them:
  // only a plain file of such a length is refused.
  if (!size || !scrambled_) return size;
  return *size / kScrambleGroup * kScrambleGroup;
}

uint32_t Buffer::ChunkShiftFor(uint32_t size, Schema schema) {
  // A fine file of 5 MiB goes from shift 11 past 12 to 13, since 1,024 chunks of 4,096 bytes cover
  // only 4 MiB. Above 32 MiB the shift stays at 15 and the number of chunks grows instead.
  uint32_t shift = schema == Schema::kFine ? kFineShift : kCoarseShift;
  while (shift < kLargestShift && size > kPreferredChunks << shift) ++shift;
  return shift;
}

uint32_t Buffer::ChunksFor(uint64_t size) const {
  return (size + chunk_size() - 1) >> chunk_shift_;
}

uint32_t Buffer::BytesIn(uint32_t index, uint32_t file_size) const {
  // A file of 5,000 bytes in 2,048-byte chunks has 904 bytes in chunk 2 and none in chunk 3.
  const uint32_t start = index << chunk_shift_;
  return start < file_size ? std::min(chunk_size(), file_size - start) : 0;
}

bool Buffer::Cover(uint64_t size) {
  const uint32_t count = ChunksFor(size);
  if (count > kMaxChunks) return Fail(RV_CriticalFault, "");
  if (count > chunks_.size()) chunks_.resize(count);
  return true;
}

// Empties the cache, which has no changes, and cuts the file into the chunks that suit its size.
bool Buffer::Rechunk(uint32_t size) {
  ++generation_;
  chunks_.clear();
  changed_.clear();
  cached_count_ = eviction_hand_ = 0;
  size_ = disk_size_ = 0;
  // Chunk indexes mean other offsets under a new shift, so whatever holds them is emptied before
  // this, and Resize counts the chunks with the new shift after it.
  chunk_shift_ = ChunkShiftFor(size, schema_);
  return Resize(size);
}

bool Buffer::Resize(uint32_t size) {
  if (!Cover(size)) return false;
  size_ = disk_size_ = size;
  return true;
}

bool Buffer::Reload() {
  transaction_.reset();
  Discard();
  const std::optional<uint32_t> size = MeasureDisk();
  counters_.SetChanged();
  return Rechunk(size.value_or(disk_size_)) && size;
}

bool Buffer::SetSchema(Schema schema) {
  schema_ = schema;
  return Reload();
}

void Buffer::SetScrambled(bool scrambled) {
  if (scrambled == std::exchange(scrambled_, scrambled)) return;
  ++generation_;
  // A cached chunk must hold what Load would make of the same stored bytes. Turning scrambling on
  // therefore unscrambles the cache, and turning it off scrambles it back. The saved copies
  // follow, or a rollback would restore bytes in the old form.
  const auto convert = scrambled ? Unscramble : Scramble;
  for (uint32_t index = 0; index < chunks_.size(); ++index) {
    if (chunks_[index].bytes) convert({chunks_[index].bytes.get(), BytesIn(index, size_)});
  }
  if (!transaction_) return;
  for (auto& [index, bytes] : transaction_->saved) {
    convert(ByteSpan(bytes).first(BytesIn(index, transaction_->size)));
  }
}

void Buffer::Drop(uint32_t index) {
  if (chunks_[index].bytes) --cached_count_;
  chunks_[index] = {};
}

// The clock algorithm: a chunk goes when the hand finds it unused for a whole round.
void Buffer::Evict() {
  const size_t limit = changed_.size() + (kMaxCleanBytes >> chunk_shift_);
  // Two rounds are enough: the first clears the used marks, the second can drop. The limit on
  // steps ends the search when the chunks left are changed or pinned.
  for (size_t steps = 2 * chunks_.size(); cached_count_ > limit && steps > 0; --steps) {
    eviction_hand_ = (eviction_hand_ + 1) % chunks_.size();
    Chunk& chunk = chunks_[eviction_hand_];
    if (chunk.changed || chunk.bytes.use_count() != 1) continue;
    if (!std::exchange(chunk.used, false)) Drop(eviction_hand_);
  }
}

bool Buffer::Load(uint32_t index) {
  if (refusing_) {
    ++refused_loads_;
    return Fail(RV_BufferNotLocked);
  }
  OSREWAIT(false);
  Evict();
  // The block starts as zeros and only what the disk has is read into it, so a chunk past the
  // stored end, or the rest of the last one, reads as zeros.
  Block block = std::make_shared<uint8_t[]>(chunk_size());
  const ByteSpan stored(block.get(), BytesIn(index, disk_size_));
  const auto read = [&] { return disk_.Read(index << chunk_shift_, stored); };
  if (!TryTwice(read, [&] { return Reopen(); })) return false;
  if (scrambled_) Unscramble(stored);
  chunks_[index].bytes = std::move(block);
  ++cached_count_;
  return true;
}

uint8_t* Buffer::ForReading(uint32_t index) {
  if (!chunks_[index].bytes && !Load(index)) return nullptr;
  chunks_[index].used = true;
  return chunks_[index].bytes.get();
}

uint8_t* Buffer::ForWriting(uint32_t index) {
  uint8_t* const bytes = ForReading(index);
  if (!bytes) return nullptr;
  Chunk& chunk = chunks_[index];
  // A chunk that was clean needs no copy, as a rollback drops it and it can be loaded again. One
  // changed before the transaction is copied at its first write inside it, before the caller
  // touches it. The mark in saved_in keeps a second write from copying again, which would save the
  // transaction's own bytes.
  if (!std::exchange(chunk.changed, true)) {
    changed_.push_back(index);
  } else if (transaction_ && chunk.saved_in != transaction_count_) {
    transaction_->saved.emplace_back(index, Bytes(bytes, bytes + chunk_size()));
  }
  chunk.saved_in = transaction_count_;
  return bytes;
}

bool Buffer::Contains(uint32_t offset, uint32_t length) const {
  return Fits(offset, length, size_) ||
         Fail(RV_ReadPastEOF, name_.c_str(), offset > size_ ? offset : offset + length, size_);
}

bool Buffer::MakeRoom(uint32_t offset, uint32_t length) {
  // Fits also keeps offset + length from wrapping, which Fix relies on for its own sum.
  return Fits(offset, length, UINT32_MAX) ? Cover(offset + length) : Fail(RV_Failure);
}

bool Buffer::ReadChunks(uint32_t offset, ByteSpan bytes) {
  if (!Contains(offset, bytes.size())) return false;
  while (!bytes.empty()) {
    const uint8_t* const chunk = ForReading(offset >> chunk_shift_);
    if (!chunk) return false;
    const uint32_t within = offset & (chunk_size() - 1);
    const size_t count = std::min<size_t>(bytes.size(), chunk_size() - within);
    std::copy_n(chunk + within, count, bytes.data());
    bytes = bytes.subspan(count);
    offset += count;
  }
  return true;
}

std::optional<ByteView> Buffer::ViewChunks(uint32_t offset, uint32_t length, Bytes& scratch) {
  if (!Contains(offset, length)) return std::nullopt;
  scratch.resize(length);
  if (!ReadChunks(offset, scratch)) return std::nullopt;
  return scratch;
}

bool Buffer::Fix(uint32_t offset, uint32_t length) {
  if (!MakeRoom(offset, length)) return false;
  const uint32_t end = offset + length;
  // Length 0 at offset 0 ends here too, so the subtraction below never goes under zero.
  if (length == 0 && end <= size_) return true;
  // Growth always changes the new last chunk, so that a flush really extends the file.
  const uint32_t last = (end - 1) >> chunk_shift_;
  // The minimum matters for growth by a range of no length: offset 4,096 with 2,048-byte chunks
  // lies in chunk 2, but the file then ends in chunk 1, which is the one to change.
  for (uint32_t index = std::min(offset >> chunk_shift_, last); index <= last; ++index) {
    if (!ForWriting(index)) return false;
  }
  size_ = std::max(size_, end);
  ++generation_;
  return true;
}

bool Buffer::Write(uint32_t offset, ByteView bytes) {
  // After Fix every chunk of the range is cached and changed, and Evict passes over changed
  // chunks, so the loop can use them directly and cannot fail halfway.
  if (!Fix(offset, bytes.size())) return false;
  dirty_ = true;
  while (!bytes.empty()) {
    const uint32_t within = offset & (chunk_size() - 1);
    const size_t count = std::min<size_t>(bytes.size(), chunk_size() - within);
    // This is memmove because the bytes may be a view into this same chunk.
    std::memmove(&chunks_[offset >> chunk_shift_].bytes[within], bytes.data(), count);
    bytes = bytes.subspan(count);
    offset += count;
  }
  return true;
}

Buffer::Block Buffer::Pin(uint32_t offset, bool for_writing) {
  const uint32_t index = offset >> chunk_shift_;
  const bool loaded = for_writing ? ForWriting(index) : ForReading(index);
  return loaded ? chunks_[index].bytes : nullptr;
}

void Buffer::BeginTransaction() {
  if (transaction_) return;
  ++transaction_count_;
  transaction_ = {size_, dirty_, changed_.size()};
}

void Buffer::Discard() {
  ++generation_;
  // Inside a transaction the changes from before it survive, so a later flush can still complete a
  // mixed file.
  if (!transaction_ && disk_state_ == DiskState::kMixed) disk_state_ = DiskState::kTorn;
  // Without a transaction the undo has the disk's size, no copies and a changed count of 0, so
  // every changed chunk is dropped.
  const Transaction undo = std::exchange(transaction_, {}).value_or(Transaction{disk_size_});
  for (const auto& [index, bytes] : undo.saved) {
    std::copy(bytes.begin(), bytes.end(), chunks_[index].bytes.get());
  }
  for (; changed_.size() > undo.changed_count; changed_.pop_back()) Drop(changed_.back());
  size_ = undo.size;
  dirty_ = undo.dirty;
}

}  // namespace brevon::portdb
