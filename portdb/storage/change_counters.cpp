/*
 * Lets buffers on one data file find out which chunks others have written, through a small shared
 * file of 16-bit words. A writer raises the counters of its chunks and then the flush count; a
 * reader compares the flush count in `Changed` and lets `CatchUp` compare the rest. Both work
 * against `words_`, which also takes in our own announcements, so that these do not look like
 * foreign changes.
 */
#include "portdb/storage/change_counters.h"

#include "portdb/storage/error_aside.h"
#include "services/directory.h"

// A counter that the file is too short to hold is 0, and so is the chunk size before any flush.

namespace brevon::portdb {
namespace {

constexpr size_t kFlushCount = 0;
constexpr size_t kChunkSize = 1;
// The counter of chunk 5 is therefore word 7, at byte 14 of the file.
constexpr size_t kFirstChunk = 2;
constexpr size_t kWordSize = sizeof(uint16_t);

}  // namespace

bool ChangeCounters::ReadWords(std::span<uint16_t> words) const {
  Bytes bytes(words.size_bytes());
  if (!file_.ReadPadded(0, bytes)) return false;
  ByteReader reader(bytes);
  for (uint16_t& word : words) word = reader.U16();
  return true;
}

bool ChangeCounters::WriteWords(size_t first, size_t count) const {
  ByteWriter writer;
  for (const uint16_t word : std::span(words_).subspan(first, count)) writer.U16(word);
  return file_.Write(first * kWordSize, writer.bytes());
}

bool ChangeCounters::Open(const DiskFile& data, HDIRCONTEXT context, uint32_t chunk_size,
                          uint32_t chunk_count) {
  const std::optional<FileName> name = data.name().WithExtension(kCounterExtension);
  if (!name) return false;
  // Stays false until the counters are open and read, since `IsAlive` and `Reopen` report success
  // without touching the file while it is false.
  in_use_ = false;
  file_ = DiskFile(data.opener(), *name, data.writable() ? kWriteShared : kReadShared);
  file_.Discard(context);  // Refused unless we are the first user.
  words_.assign(kFirstChunk + chunk_count, 0);
  if (!file_.OpenOrCreate(context) || !ReadWords(words_)) return false;

  // Failing to write the initial zeros does not fail the opening, because missing words read as 0
  // anyway.
  if (file_.writable() && file_.Size() < kFirstChunk * kWordSize) {
    const ErrorAside aside;
    if (!WriteWords(0, words_.size())) OSERRORCLEARERROR();
  }
  in_use_ = true;
  // A different chunk size means that the counters number other stretches of the file, so
  // comparing them one by one would say nothing.
  changed_ = lost_track_ = words_[kChunkSize] != 0 && words_[kChunkSize] != chunk_size;
  return true;
}

bool ChangeCounters::IsAlive() const {
  uint16_t head[kFirstChunk];
  return !in_use_ || ReadWords(head);
}

bool ChangeCounters::Reopen() {
  if (!in_use_) return true;
  // Set before the file is opened, so that a failed attempt also leaves everything marked as
  // changed.
  changed_ = lost_track_ = true;
  const DirectoryContext context(DIROPENCONTEXT(file_.opener().transport));
  return context && file_.OpenOrCreate(context.get());
}

bool ChangeCounters::Changed() {
  if (changed_) return true;
  const ErrorAside aside;
  uint16_t head[kFirstChunk];
  // Only inequality counts, so a flush count that wraps from 65535 to 0 still shows as a change.
  if (ReadWords(head)) return head[kFlushCount] != words_[kFlushCount];
  OSERRORCLEARERROR();
  return true;
}

std::optional<ChangeCounters::Changes> ChangeCounters::CatchUp(uint32_t chunk_size,
                                                               uint32_t chunk_count) {
  Cover(chunk_count);
  std::vector<uint16_t> now(words_.size());
  // `Reopen` may set `lost_track_` here, so the flag must be read after this step. If both
  // attempts fail, `words_` stays as it was and nothing is taken as seen.
  if (!TryTwice([&] { return ReadWords(now); }, [&] { return Reopen(); })) return std::nullopt;

  Changes changes{lost_track_ || (now[kChunkSize] != 0 && now[kChunkSize] != chunk_size)};
  for (size_t word = kFirstChunk; word < now.size(); ++word) {
    if (now[word] != words_[word]) changes.chunks.push_back(word - kFirstChunk);
  }
  words_ = std::move(now);
  changed_ = lost_track_ = false;
  return changes;
}

// Only ever grows the list, so counters of chunks beyond a shortened file are kept.
void ChangeCounters::Cover(uint32_t chunk_count) {
  words_.resize(std::max(words_.size(), kFirstChunk + chunk_count));
}

bool ChangeCounters::Announce(std::span<const uint32_t> chunks, uint32_t chunk_size,
                              uint32_t chunk_count) {
  Cover(chunk_count);
  for (const uint32_t chunk : chunks) ++words_[kFirstChunk + chunk];
  // Only the runs of counters that moved are written, so the cost does not follow the file's size.
  for (size_t first = 0, end = 0; first < chunks.size(); first = end) {
    while (end < chunks.size() && chunks[end] - chunks[first] == end - first) ++end;
    if (!WriteWords(kFirstChunk + chunks[first], end - first)) return false;
  }
  // The flush count goes last: whoever sees it move finds the chunk counters already written.
  return Publish(chunk_size);
}

bool ChangeCounters::AnnounceChunkSize(uint32_t chunk_size, uint32_t chunk_count) {
  Cover(chunk_count);
  // The old counts belong to chunks of the former size. Readers notice the new size in `CatchUp`
  // and take everything as rewritten.
  std::fill(words_.begin() + kFirstChunk, words_.end(), 0);
  return WriteWords(kFirstChunk, words_.size() - kFirstChunk) && Publish(chunk_size);
}

bool ChangeCounters::Publish(uint32_t chunk_size) {
  ++words_[kFlushCount];
  words_[kChunkSize] = chunk_size;
  // The counters matter only to users who have the file open. Those on this machine see a write at
  // once, and none of them outlives a power failure.
  return WriteWords(0, kFirstChunk) && (!OSISREDIRECTEDHANDLE(file_.handle()) || file_.Sync());
}

}  // namespace brevon::portdb
