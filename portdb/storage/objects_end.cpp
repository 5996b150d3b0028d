// Where a file's objects end, which is where it ends unless something was added past them or the
// tail of its free space was lost.

#include "portdb/storage/buffer.h"
#include "portdb/storage/object.h"

namespace brevon::portdb {
namespace {

using Head = std::array<uint8_t, object::kHeaderSize>;

}  // namespace

FileBytes FileBytes::Of(Buffer& buffer) {
  return {buffer.size(),
          [&buffer](uint32_t offset, ByteSpan bytes) { return buffer.Read(offset, bytes); }};
}

FileBytes FileBytes::Of(ByteView stored) {
  return {static_cast<uint32_t>(std::min<size_t>(stored.size(), UINT32_MAX)),
          [stored](uint32_t offset, ByteSpan bytes) {
            if (!Fits(offset, bytes.size(), stored.size())) return false;
            std::copy_n(stored.begin() + offset, bytes.size(), bytes.begin());
            return true;
          }};
}

std::optional<uint32_t> NextObject(const FileBytes& file, uint32_t from, uint32_t to) {
  Head head;
  for (uint32_t at = from; at < to && Fits(at, head.size(), file.size); at += kObjectAlignment) {
    if (!file.read(at, head)) return std::nullopt;
    if (IsSoundHead(head, at)) return at;
  }
  return to;
}

std::optional<bool> HoldsObject(const FileBytes& file, uint32_t from, uint32_t to) {
  const std::optional<uint32_t> next = NextObject(file, from, to);
  return next ? std::optional(*next < to) : std::nullopt;
}

std::optional<uint64_t> ObjectsEndAt(const FileBytes& file, uint32_t offset) {
  const uint32_t end = file.size;
  // No file ends with its header, which the tables follow.
  if (offset <= header::kSize) return std::nullopt;
  Head head;
  if (Fits(offset, head.size(), end)) {
    if (!file.read(offset, head)) return std::nullopt;
    if (IsSoundHead(head, offset)) {
      // A free block that runs past the end: the file lost the tail of that space, and nothing
      // else, if the block ends where a file can and nothing else starts within it.
      const uint64_t block_end = uint64_t{offset} + Get(head, object::kSize);
      const bool free_tail =
          Get(head, object::kTag) == kFreeTag && block_end > end && CanBeEndOfFile(block_end);
      const std::optional<bool> more =
          free_tail ? HoldsObject(file, offset + kObjectAlignment) : std::nullopt;
      return more == false ? std::optional(block_end) : std::nullopt;
    }
  }
  // Bytes that start as no object where a file can end: if no object follows them either, they
  // were added past the end.
  if (!CanBeEndOfFile(offset)) return std::nullopt;
  const std::optional<bool> more = HoldsObject(file, offset + kObjectAlignment);
  return more == false ? std::optional<uint64_t>(offset) : std::nullopt;
}

std::optional<uint64_t> ObjectsEnd(const FileBytes& file, uint32_t from, uint32_t* last) {
  const uint32_t end = file.size;
  Head head;
  uint32_t offset = from;
  while (offset < end) {
    if (!Fits(offset, head.size(), end)) break;
    if (!file.read(offset, head)) return std::nullopt;
    const uint32_t size = Get(head, object::kSize);
    if (!IsSoundHead(head, offset) || !Fits(offset, size, end)) break;
    if (last) *last = offset;
    offset += size;
  }
  return offset == end ? std::optional<uint64_t>(end) : ObjectsEndAt(file, offset);
}

}  // namespace brevon::portdb
