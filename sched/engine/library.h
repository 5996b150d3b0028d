// What the scheduling engine learns once, at its start-up, and keeps for all tasks.
#pragma once

#include <cstdint>
#include <string>

namespace brevon::sched {

struct Library {
  std::string caption;
  std::string private_profile;
};

const Library& TheLibrary();

}  // namespace brevon::sched
