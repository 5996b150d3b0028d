// QWISOLAT: the turning wait cursor, which all tasks share, and the keyboard flush.
#pragma once

#include "platform/types.h"

/// Shows the wait cursor, or nests one level deeper.
BRV_EXPORT void OSWAIT();

/// Keeps the cursor turning. With `check_escape`, a press of Escape asks the user whether to go on;
/// "No" ends all levels and returns 1.
BRV_EXPORT BOOL OSREWAIT(BOOL check_escape);

/// Ends one level, if one is open.
BRV_EXPORT void OSUNWAIT();

/// Drops the task's pending keyboard messages. Returns 0.
BRV_EXPORT BOOL OSKEYFLUSHBUFFER();

namespace brevon {

/// One level of the wait cursor.
class [[nodiscard]] WaitCursor {
 public:
  WaitCursor() { OSWAIT(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { OSUNWAIT(); }
};

}  // namespace brevon
