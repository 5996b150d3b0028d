// The platform's memory blocks, with their failures recorded.
#include <cstring>

#include "foundation/error.h"
#include "foundation/memory.h"
#include "platform/module.h"

using namespace brevon;

namespace {

// Remembers the last strategy only to hand it back at the next change; the allocations here do not
// consult it.
struct CacheStrategy {
  uint16_t value = 0;
};

HGLOBAL Checked(HGLOBAL block, uint32_t size) {
  if (!block) Fail(RV_OutOfGlobalMemory, size);
  return block;
}

}  // namespace

HGLOBAL OSGLOBALALLOC(uint16_t flags, uint32_t size) {
  return Checked(GlobalAlloc(flags, size), size);
}

// After a null result the old block still exists and still belongs to the caller.
HGLOBAL OSGLOBALREALLOC(HGLOBAL block, uint32_t size, uint16_t flags) {
  return Checked(GlobalReAlloc(block, size, flags), size);
}

// The null result lets a caller free a block and clear its variable in one assignment.
HGLOBAL OSGLOBALFREE(HGLOBAL block) {
  GlobalFree(block);
  return nullptr;
}

void* OSGLOBALLOCK(HGLOBAL block) { return GlobalLock(block); }
BOOL OSGLOBALUNLOCK(HGLOBAL block) { return GlobalUnlock(block); }
uint32_t OSGLOBALSIZE(HGLOBAL block) { return GlobalSize(block); }

HLOCAL OSNEARLOCALALLOC(uint16_t size) { return LocalAlloc(LMEM_ZEROINIT, size); }
// `LHND` includes the zero-fill flag, so bytes gained by growing are zero, as in a new block.
HLOCAL OSNEARLOCALREALLOC(HLOCAL block, uint16_t size) { return LocalReAlloc(block, size, LHND); }
HLOCAL OSNEARLOCALFREE(HLOCAL block) { return LocalFree(block); }

// Reduces the order to -1, 0 or 1, since a plain cast to 16 bits could turn a difference such as
// 0x10000 into 0, which means equal. With a count of 0 neither pointer is read.
int16_t OSMEMCMP(const void* a, const void* b, uint16_t count) {
  const int order = count > 0 ? std::memcmp(a, b, count) : 0;
  return static_cast<int16_t>((order > 0) - (order < 0));
}

uint16_t OSCACHESETSTRATEGY(uint16_t strategy) {
  return std::exchange(LibraryData<CacheStrategy>().value, strategy);
}

BOOL LEAKDETECT_PRINTLEAKEDMEMORY() { return true; }
BOOL LEAKDETECT_STATIC(uint16_t, uint16_t) { return false; }
