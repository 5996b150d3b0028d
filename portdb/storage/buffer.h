// The paged buffer: a file behind a cache of equal chunks.
#pragma once

#include <memory>
#include <vector>

#include "portdb/storage/change_counters.h"
#include "portdb/storage/disk_file.h"

namespace brevon::portdb {

/// Whatever fails here records its error. Every range is checked against the file's size.
class Buffer {
 public:
  using Block = std::shared_ptr<uint8_t[]>;

  enum class Schema : uint16_t { kFine = 1, kCoarse = 2 };

  /// How the file on the disk stands to its last complete state.
  enum class DiskState {
    kWhole,  ///< Nothing of it was overwritten.
    kMixed,  ///< A flush overwrote some and failed; another one can still complete it.
    kTorn,   ///< Its changes were dropped, so none can.
  };

  /// Takes over an open file. Null on failure.
  static std::unique_ptr<Buffer> Open(DiskFile disk, bool scrambled);
  static std::unique_ptr<Buffer> Open(Opener opener, HDIRCONTEXT context, const FileName& name,
                                      uint16_t mode, bool scrambled);

  const FileName& name() const { return name_; }
  const DiskFile& disk() const { return disk_; }
  DiskState disk_state() const { return disk_state_; }
  /// For a commit that could not take back what it did to the file.
  void MarkMixed() { disk_state_ = std::max(disk_state_, DiskState::kMixed); }
  /// The size with all unflushed changes.
  uint32_t size() const { return size_; }
  uint32_t disk_size() const { return disk_size_; }
  uint32_t chunk_size() const { return 1u << chunk_shift_; }
  bool dirty() const { return dirty_; }
  void set_dirty(bool dirty) { dirty_ = dirty; }

  /// Changes with every write, rollback, reload and commit of another user. Whatever is derived
  /// from the content stays valid while this is the same.
  uint64_t generation() const { return generation_; }

  bool Read(uint32_t offset, ByteSpan bytes) {
    const uint8_t* cached = FindCached(offset, bytes.size());
    if (cached) std::copy_n(cached, bytes.size(), bytes.data());
    return cached || ReadChunks(offset, bytes);
  }

  /// The bytes of a range, valid until the buffer or `scratch` is next used. They are copied, into
  /// `scratch`, only when the range does not lie in one cached chunk.
  std::optional<ByteView> View(uint32_t offset, uint32_t length, Bytes& scratch) {
    if (const uint8_t* cached = FindCached(offset, length)) return ByteView(cached, length);
    return ViewChunks(offset, length, scratch);
  }

  /// Grows the file as needed, and sets the dirty flag.
  bool Write(uint32_t offset, ByteView bytes);

  /// Makes a range exist and has the next flush write it, without setting the dirty flag.
  bool Fix(uint32_t offset, uint32_t length);

  /// Whether the file has this range; `RV_ReadPastEOF` if not.
  bool Contains(uint32_t offset, uint32_t length) const;
  /// Whether the file can grow to have it.
  bool MakeRoom(uint32_t offset, uint32_t length);

  /// The chunk that holds `offset`, which is not evicted while the result is held; or null.
  Block Pin(uint32_t offset, bool for_writing);

  /// While loads are refused, whatever is not cached fails with `RV_BufferNotLocked`.
  void RefuseLoads(bool refuse) { refusing_ = refuse; }
  bool refusing_loads() const { return refusing_; }
  uint64_t refused_loads() const { return refused_loads_; }

  bool in_transaction() const { return transaction_.has_value(); }
  void BeginTransaction();
  void CommitTransaction() { transaction_.reset(); }
  /// Drops the transaction's changes; outside one, all that are not flushed.
  void Discard();

  /// Forgets the whole cache, changes included, and looks at the file anew.
  bool Reload();
  bool SetSchema(Schema schema);
  void SetScrambled(bool scrambled);

  /// Allocates what the next flush adds to the file; `RV_OutOfDisk` leaves the file as it was.
  bool ReserveSpace();
  /// Writes the changes; the file's first sector goes last, when all the rest is on the disk.
  bool Flush();
  /// Runs `flush` with `other`, a copy of our file, in its place, and on success keeps it there.
  bool MoveTo(Buffer& other, const std::function<bool()>& flush);
  /// Puts a copy of `source` in the place of our file, in one step, and reloads.
  bool Replace(const DiskFile& source, const CopyProgress& progress = {});
  /// How often that step was taken; a `Replace` can still fail after it.
  uint64_t replacements() const { return replacements_; }

  /// Opens the file again if its handle no longer works.
  bool Reopen();
  /// 1: the file is ours alone. 0: it is not, but open as before. -1: it is lost.
  int16_t ReopenAlone();

  /// Reads the disk past the cache, as it is stored; zeros beyond its end.
  bool ReadStored(uint32_t offset, ByteSpan bytes);

  bool OpenCounters(HDIRCONTEXT context);
  /// Whether another buffer flushed since this one last caught up.
  bool HasChanged() { return counters_.in_use() && !dirty_ && counters_.Changed(); }
  void SetChanged() { counters_.SetChanged(); }
  /// Drops the chunks that other buffers rewrote.
  bool CatchUp();

  /// The position of the exported reads and writes.
  uint32_t position = 0;

 private:
  struct Chunk {
    Block bytes;            ///< Null while it is not cached.
    uint64_t saved_in = 0;  ///< The last transaction that can undo its changes to it.
    bool changed = false;
    bool used = false;  ///< Since eviction last looked.
  };

  /// Changes go straight into the chunks. A rollback drops those that were clean, and restores the
  /// others from the copies made at their first change.
  struct Transaction {
    uint32_t size;
    bool dirty;
    size_t changed_count;
    std::vector<std::pair<uint32_t, Bytes>> saved;
  };

  Buffer(DiskFile disk, bool scrambled);

  /// The size of the file on the disk, of which a scrambled buffer takes only the whole groups.
  std::optional<uint32_t> MeasureDisk() const;
  uint32_t ChunksFor(uint64_t size) const;
  uint32_t BytesIn(uint32_t index, uint32_t file_size) const;
  static uint32_t ChunkShiftFor(uint32_t size, Schema schema);
  bool Cover(uint64_t size);
  bool Resize(uint32_t size);
  bool Rechunk(uint32_t size);

  /// Null unless the range lies in one chunk, which is cached.
  const uint8_t* FindCached(uint32_t offset, size_t length) {
    const uint32_t within = offset & (chunk_size() - 1);
    if (offset >= size_ || length > std::min(size_ - offset, chunk_size() - within)) return nullptr;
    Chunk& chunk = chunks_[offset >> chunk_shift_];
    chunk.used = true;
    return chunk.bytes ? &chunk.bytes[within] : nullptr;
  }
  bool ReadChunks(uint32_t offset, ByteSpan bytes);
  std::optional<ByteView> ViewChunks(uint32_t offset, uint32_t length, Bytes& scratch);
  uint8_t* ForReading(uint32_t index);
  uint8_t* ForWriting(uint32_t index);
  bool Load(uint32_t index);
  void Evict();
  void Drop(uint32_t index);

  bool WriteChunk(uint32_t index, uint32_t from, uint32_t to, Bytes& scratch);
  bool AnnounceChanges(std::span<const uint32_t> chunks);
  bool Reconnect();

  DiskFile disk_;
  FileName name_;  ///< Stays when the buffer moves to another file.
  ChangeCounters counters_;
  DiskState disk_state_ = DiskState::kWhole;
  Schema schema_ = Schema::kFine;
  bool scrambled_;
  bool dirty_ = false;
  bool refusing_ = false;
  uint32_t size_ = 0;
  uint32_t disk_size_ = 0;
  uint32_t chunk_shift_ = 0;

  std::vector<Chunk> chunks_;
  std::vector<uint32_t> changed_;  ///< The chunks to flush, in the order of their first change.
  size_t cached_count_ = 0;
  uint32_t eviction_hand_ = 0;
  std::optional<Transaction> transaction_;
  uint64_t transaction_count_ = 0;
  uint64_t generation_ = 0;
  uint64_t refused_loads_ = 0;
  uint64_t replacements_ = 0;
};

}  // namespace brevon::portdb
