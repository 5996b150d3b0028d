// QWISOLAT: memory that records its failures, and far heaps. Every new byte is zero.
#pragma once

#include "platform/memory.h"

namespace brevon::isolat {
class FarHeap;
}

/// A family of small blocks with one owner.
using OSFARHEAP = brevon::isolat::FarHeap*;

/// Return null with `RV_OutOfGlobalMemory`; a block that cannot be resized stays as it was.
BRV_EXPORT HGLOBAL OSGLOBALALLOC(uint16_t flags, uint32_t size);
BRV_EXPORT HGLOBAL OSGLOBALREALLOC(HGLOBAL block, uint32_t size, uint16_t flags);
/// Always returns null.
BRV_EXPORT HGLOBAL OSGLOBALFREE(HGLOBAL block);
// As `GlobalLock`, `GlobalUnlock` and `GlobalSize`.
BRV_EXPORT void* OSGLOBALLOCK(HGLOBAL block);
BRV_EXPORT BOOL OSGLOBALUNLOCK(HGLOBAL block);
BRV_EXPORT uint32_t OSGLOBALSIZE(HGLOBAL block);

/// A new heap, which the caller destroys. Any task may use either kind.
BRV_EXPORT OSFARHEAP OSFARLOCALCREATE();
BRV_EXPORT OSFARHEAP OSFARLOCALCREATESHARED();
/// Ends a heap, or none. Its blocks stay valid, and each must still be freed. Returns null.
BRV_EXPORT OSFARHEAP OSFARLOCALDESTROY(OSFARHEAP heap);
/// A block aligned for any type; null with `RV_OutOfLocalMemory`.
BRV_EXPORT void* OSFARLOCALALLOC(OSFARHEAP heap, uint16_t size);
/// Resizes a block, which may move; null with `RV_OutOfLocalMemory` leaves it as it was.
BRV_EXPORT void* OSFARLOCALREALLOC(void* block, uint16_t size);
/// Frees a block, or none. Returns null.
BRV_EXPORT void* OSFARLOCALFREE(void* block);

// Local blocks, reached through `LocalLock`. A failure returns null and records nothing.
BRV_EXPORT HLOCAL OSNEARLOCALALLOC(uint16_t size);
BRV_EXPORT HLOCAL OSNEARLOCALREALLOC(HLOCAL block, uint16_t size);
/// As `LocalFree`.
BRV_EXPORT HLOCAL OSNEARLOCALFREE(HLOCAL block);

/// -1, 0 or 1 by the first unsigned byte that differs.
BRV_EXPORT int16_t OSMEMCMP(const void* a, const void* b, uint16_t count);

/// Keeps a value for the client and returns the previous one, at first 0.
BRV_EXPORT uint16_t OSCACHESETSTRATEGY(uint16_t strategy);

// Hooks for a leak detector. They do nothing and return 1 and 0.
BRV_EXPORT BOOL LEAKDETECT_PRINTLEAKEDMEMORY();
BRV_EXPORT BOOL LEAKDETECT_STATIC(uint16_t, uint16_t);
