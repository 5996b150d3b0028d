// The change-counter file, through which the buffers on one file learn what the others rewrote.
#pragma once

#include <span>
#include <vector>

#include "portdb/storage/disk_file.h"

namespace brevon::portdb {

class ChangeCounters {
 public:
  /// What other buffers have rewritten.
  struct Changes {
    bool everything = false;
    std::vector<uint32_t> chunks;
  };

  bool in_use() const { return in_use_; }

  /// Opens the counters of `data` and takes them as seen. Its first user starts them afresh.
  bool Open(const DiskFile& data, HDIRCONTEXT context, uint32_t chunk_size, uint32_t chunk_count);
  /// Whether the handle still works.
  bool IsAlive() const;
  /// The counters may have been started afresh meanwhile, so everything then counts as rewritten.
  bool Reopen();

  /// Whether there is anything for `CatchUp`. Counters that cannot be read count as changed.
  bool Changed();
  void SetChanged() { changed_ = true; }
  std::optional<Changes> CatchUp(uint32_t chunk_size, uint32_t chunk_count);

  /// Tells the others that these chunks, in ascending order, were written.
  bool Announce(std::span<const uint32_t> chunks, uint32_t chunk_size, uint32_t chunk_count);
  /// Tells them that the file is cut into chunks of another size from now on.
  bool AnnounceChunkSize(uint32_t chunk_size, uint32_t chunk_count);

 private:
  bool ReadWords(std::span<uint16_t> words) const;
  bool WriteWords(size_t first, size_t count) const;
  void Cover(uint32_t chunk_count);
  bool Publish(uint32_t chunk_size);

  DiskFile file_;
  std::vector<uint16_t> words_;  ///< The file as we last saw or wrote it.
  bool in_use_ = false;
  bool changed_ = false;
  bool lost_track_ = false;
};

}  // namespace brevon::portdb
