// What the library learns once, at its start-up, and keeps for all tasks.
#pragma once

#include <string>

#include "platform/types.h"

namespace brevon::isolat {

struct Library {
  std::string caption;
  std::string out_of_memory;
  std::string private_profile;
  std::string shared_profile;
  std::string shared_directory;
  uint16_t help_message = 0;
};

const Library& TheLibrary();

/// Puts a string of `module` into `text`; false with `RV_StringNonExistant` when there is none.
[[nodiscard]] bool LoadText(HINSTANCE module, uint16_t id, std::string& text);

/// The same for one of the system's own strings.
[[nodiscard]] bool LoadText(uint16_t id, std::string& text);

}  // namespace brevon::isolat
