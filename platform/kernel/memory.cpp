/*
 * Keeps the memory blocks behind the Global and Local calls in two separate heaps, each a table
 * from 16-bit handles to byte buffers with a lock count. The calls at the end pass straight
 * through to one heap or the other and ignore the allocation flags. Callers hold a handle and lock
 * it to get a pointer.
 */
#include "platform/memory.h"

#include "platform/handle_table.h"
#include "platform/module.h"

namespace brevon::kernel {
namespace {

/// Block handles use all of 16 bits but 0xFFFF, which callers may read as -1.
constexpr uint16_t kLastBlockHandle = 0xFFFE;

/// The blocks of one kind, global or local.
template <typename H>
class Heap {
 public:
  H Allocate(uint32_t size) {
    // A size of zero is accepted and yields a handle, but Lock returns null for such a block.
    if (size > kMaxGlobalBlock) return nullptr;
    return blocks_.Add(std::make_unique<Block>(Block{Bytes(size)}));
  }

  H Resize(H handle, uint32_t size) {
    Block* block = blocks_.Find(handle);
    if (!block || size > kMaxGlobalBlock) return nullptr;
    // The handle stays the same but the bytes may move, so a pointer from an earlier Lock must be
    // fetched again.
    block->bytes.resize(size);
    return handle;
  }

  // Null means success; an unknown handle comes back unchanged. The lock count plays no part.
  H Free(H handle) { return blocks_.Remove(handle) ? nullptr : handle; }

  void* Lock(H handle) {
    Block* block = blocks_.Find(handle);
    if (!block || block->bytes.empty()) return nullptr;
    ++block->locks;
    return block->bytes.data();
  }

  bool Unlock(H handle) {
    Block* block = blocks_.Find(handle);
    // Tells whether the block is still locked: after two locks the first call returns true and the
    // second false. Further calls return false and leave the count at zero.
    return block && block->locks > 0 && --block->locks > 0;
  }

  ByteSpan BytesOf(H handle) {
    Block* block = blocks_.Find(handle);
    return block ? block->bytes : ByteSpan();
  }

  size_t size() const { return blocks_.size(); }

 private:
  struct Block {
    Bytes bytes;
    int locks = 0;
  };

  HandleTable<H, Block> blocks_{1, kLastBlockHandle};
};

Heap<HGLOBAL>& Global() { return LibraryData<Heap<HGLOBAL>>(); }
Heap<HLOCAL>& Local() { return LibraryData<Heap<HLOCAL>>(); }

}  // namespace
}  // namespace brevon::kernel

using namespace brevon::kernel;

HGLOBAL GlobalAlloc(uint16_t, uint32_t size) { return Global().Allocate(size); }
HGLOBAL GlobalReAlloc(HGLOBAL block, uint32_t size, uint16_t) {
  return Global().Resize(block, size);
}
HGLOBAL GlobalFree(HGLOBAL block) { return Global().Free(block); }
void* GlobalLock(HGLOBAL block) { return Global().Lock(block); }
BOOL GlobalUnlock(HGLOBAL block) { return Global().Unlock(block); }
uint32_t GlobalSize(HGLOBAL block) { return Global().BytesOf(block).size(); }

HLOCAL LocalAlloc(uint16_t, uint16_t size) { return Local().Allocate(size); }
HLOCAL LocalReAlloc(HLOCAL block, uint16_t size, uint16_t) { return Local().Resize(block, size); }
HLOCAL LocalFree(HLOCAL block) { return Local().Free(block); }
void* LocalLock(HLOCAL block) { return Local().Lock(block); }
BOOL LocalUnlock(HLOCAL block) { return Local().Unlock(block); }
// The size fits 16 bits because local blocks are only allocated and resized with 16-bit sizes.
uint16_t LocalSize(HLOCAL block) { return Local().BytesOf(block).size(); }

brevon::ByteSpan brevon::GlobalBytes(HGLOBAL block) { return Global().BytesOf(block); }
size_t brevon::LiveMemoryBlocks() { return Global().size() + Local().size(); }
