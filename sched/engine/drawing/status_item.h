// The data of an item of a status combo box.
#pragma once

#include <string>

#include "sched/attendees.h"

namespace brevon::sched {

/// It names its picture by the index, because a combo box can outlive the shared pictures.
struct StatusItem {
  StatusIndex index;
  std::string text;
};

}  // namespace brevon::sched
