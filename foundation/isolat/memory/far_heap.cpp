// Far heaps. Their blocks come from the host's allocator, each behind a header with its size.
#include <cstdlib>
#include <cstring>

#include "foundation/error.h"
#include "foundation/memory.h"

namespace brevon::isolat {

/// Blocks outlive their heap, so a heap has nothing to remember about them.
class FarHeap {};

namespace {

struct alignas(std::max_align_t) BlockHeader {
  uint16_t size;
};

BlockHeader* HeaderOf(void* block) {
  return block ? static_cast<BlockHeader*>(block) - 1 : nullptr;
}

void* Refuse(uint16_t size) {
  Fail(RV_OutOfLocalMemory, size);
  return nullptr;
}

/// Resizes the block behind `header`, or makes a new one; the added bytes are zero.
void* Resize(BlockHeader* header, uint16_t size) {
  const uint16_t old_size = header ? header->size : 0;
  auto* resized = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
  if (!resized) return Refuse(size);
  resized->size = size;
  auto* block = reinterpret_cast<std::byte*>(resized + 1);
  if (size > old_size) std::memset(block + old_size, 0, size - old_size);
  return block;
}

}  // namespace
}  // namespace brevon::isolat

using namespace brevon::isolat;

OSFARHEAP OSFARLOCALCREATE() { return new FarHeap; }
OSFARHEAP OSFARLOCALCREATESHARED() { return OSFARLOCALCREATE(); }

OSFARHEAP OSFARLOCALDESTROY(OSFARHEAP heap) {
  delete heap;
  return nullptr;
}

void* OSFARLOCALALLOC(OSFARHEAP heap, uint16_t size) {
  return heap ? Resize(nullptr, size) : Refuse(size);
}

void* OSFARLOCALREALLOC(void* block, uint16_t size) {
  return block ? Resize(HeaderOf(block), size) : Refuse(size);
}

void* OSFARLOCALFREE(void* block) {
  std::free(HeaderOf(block));
  return nullptr;
}
