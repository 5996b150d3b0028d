// Where a file's objects end, which is where it ends unless something was added past them or the
// tail of its free space was lost.

#include "portdb/storage/buffer.h"
#include "portdb/storage/object.h"

namespace brevon::portdb {
namespace {

using Head = std::array<uint8_t, object::kHeaderSize>;

/// Objects start at multiples of this.
constexpr uint32_t kObjectAlignment = 4;

/// Whether the head is that of an object at `offset`, whatever the file's length.
bool NamesItsPlace(const Head& head, uint32_t offset) {
  const uint32_t size = Get(head, object::kSize);
  return Get(head, object::kOffset) == offset && size >= object::kHeaderSize &&
         size <= object::kMaxSize;
}

}  // namespace

std::optional<bool> HoldsObject(Buffer& buffer, uint32_t from) {
  Head head;
  Bytes scratch;
  for (uint32_t at = from; Fits(at, head.size(), buffer.size()); at += kObjectAlignment) {
    const std::optional<ByteView> bytes = buffer.View(at, head.size(), scratch);
    if (!bytes) return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), head.begin());
    if (NamesItsPlace(head, at)) return true;
  }
  return false;
}

std::optional<uint64_t> ObjectsEndAt(Buffer& buffer, uint32_t offset) {
  const uint32_t end = buffer.size();
  // No file ends before its header.
  if (offset < header::kSize) return std::nullopt;
  Head head;
  if (Fits(offset, head.size(), end)) {
    if (!buffer.Read(offset, head)) return std::nullopt;
    if (NamesItsPlace(head, offset)) {
      // A free block that runs past the end: the file lost the tail of that space, and nothing
      // else, if the block ends where a file can and nothing else starts within it.
      const uint64_t block_end = uint64_t{offset} + Get(head, object::kSize);
      const bool free_tail =
          Get(head, object::kTag) == kFreeTag && block_end > end && CanBeEndOfFile(block_end);
      const std::optional<bool> more =
          free_tail ? HoldsObject(buffer, offset + kObjectAlignment) : std::nullopt;
      return more == false ? std::optional(block_end) : std::nullopt;
    }
  }
  // Bytes that start as no object where a file can end: if no object follows them either, they
  // were added past the end.
  if (!CanBeEndOfFile(offset)) return std::nullopt;
  const std::optional<bool> more = HoldsObject(buffer, offset + kObjectAlignment);
  return more == false ? std::optional<uint64_t>(offset) : std::nullopt;
}

std::optional<uint64_t> ObjectsEnd(Buffer& buffer) {
  const uint32_t end = buffer.size();
  Head head;
  uint32_t offset = 0;
  while (offset < end) {
    if (!Fits(offset, head.size(), end)) break;
    if (!buffer.Read(offset, head)) return std::nullopt;
    const uint32_t size = Get(head, object::kSize);
    if (!NamesItsPlace(head, offset) || !Fits(offset, size, end)) break;
    offset += size;
  }
  return offset == end ? std::optional<uint64_t>(end) : ObjectsEndAt(buffer, offset);
}

}  // namespace brevon::portdb
