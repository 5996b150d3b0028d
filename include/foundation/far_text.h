// Texts in far heaps, as some exports hand them to their callers.
#pragma once

#include <limits>
#include <string_view>

#include "foundation/error.h"
#include "foundation/memory.h"
#include "platform/owner.h"

namespace brevon {

using FarText = Unique<char*, OSFARLOCALFREE>;

/// Empty with `RV_OutOfLocalMemory`, also for a text that is too long for a block.
inline FarText CopyToHeap(OSFARHEAP heap, std::string_view text) {
  if (text.size() >= std::numeric_limits<uint16_t>::max()) {
    Fail(RV_OutOfLocalMemory, std::numeric_limits<uint16_t>::max());
    return {};
  }
  FarText copy(static_cast<char*>(OSFARLOCALALLOC(heap, static_cast<uint16_t>(text.size() + 1))));
  if (copy) text.copy(copy.get(), text.size());
  return copy;
}

}  // namespace brevon
