// Memory blocks behind handles, for what crosses an export. Blocks move only when they are resized.
#pragma once

#include "platform/bytes.h"
#include "platform/owner.h"
#include "platform/types.h"

inline constexpr uint16_t GMEM_FIXED = 0x0000;
inline constexpr uint16_t GMEM_MOVEABLE = 0x0002;
inline constexpr uint16_t GMEM_ZEROINIT = 0x0040;
inline constexpr uint16_t GMEM_SHARE = 0x2000;
inline constexpr uint16_t GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr uint16_t LMEM_FIXED = 0x0000;
inline constexpr uint16_t LMEM_MOVEABLE = 0x0002;
inline constexpr uint16_t LMEM_ZEROINIT = 0x0040;
inline constexpr uint16_t LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;

namespace brevon {
/// Larger global blocks are refused.
inline constexpr uint32_t kMaxGlobalBlock = 256 << 20;
}  // namespace brevon

/// A zero-filled block, whatever the flags; null when it is refused.
BRV_EXPORT HGLOBAL GlobalAlloc(uint16_t flags, uint32_t size);
/// Resizes, zero-filling what is added. Returns the same handle, or null with the block unchanged.
BRV_EXPORT HGLOBAL GlobalReAlloc(HGLOBAL block, uint32_t size, uint16_t flags);
/// Returns null, or the handle when it names no block.
BRV_EXPORT HGLOBAL GlobalFree(HGLOBAL block);
/// Counts a lock and returns the block's address; null for a stale handle or an empty block.
BRV_EXPORT void* GlobalLock(HGLOBAL block);
/// Returns whether locks remain.
BRV_EXPORT BOOL GlobalUnlock(HGLOBAL block);
/// The block's size in bytes; 0 for a stale handle.
BRV_EXPORT uint32_t GlobalSize(HGLOBAL block);

// The same for local blocks, which hold less than 64 KB.
BRV_EXPORT HLOCAL LocalAlloc(uint16_t flags, uint16_t size);
BRV_EXPORT HLOCAL LocalReAlloc(HLOCAL block, uint16_t size, uint16_t flags);
BRV_EXPORT HLOCAL LocalFree(HLOCAL block);
BRV_EXPORT void* LocalLock(HLOCAL block);
BRV_EXPORT BOOL LocalUnlock(HLOCAL block);
BRV_EXPORT uint16_t LocalSize(HLOCAL block);

namespace brevon {

/// The block's bytes, without counting a lock; valid until it is resized or freed.
BRV_VISIBLE ByteSpan GlobalBytes(HGLOBAL block);

/// How many global and local blocks exist, so that a test can see a leak.
BRV_VISIBLE size_t LiveMemoryBlocks();

using UniqueGlobal = Unique<HGLOBAL, GlobalFree>;

}  // namespace brevon
