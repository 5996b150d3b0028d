// What the library keeps for each started task.
#pragma once

#include <memory>

#include "foundation/isolat/task/soft_timers.h"

namespace brevon::isolat {

struct Instance {
  HTASK task;
  SoftTimers timers;
};

/// Null for a task that has not started. Shared, because a timer's callback may stop its task.
std::shared_ptr<Instance> CurrentInstance();

}  // namespace brevon::isolat
