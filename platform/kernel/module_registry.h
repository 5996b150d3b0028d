// The modules that are mapped into this process.
#pragma once

#include <link.h>

#include <string>

#include "platform/module.h"

namespace brevon::kernel {

struct Module {
  ModuleImage* image;
  const link_map* map;
  std::string path;
  bool linked;   ///< Mapped with the program, not by `LoadLibrary`.
  int uses = 0;  ///< It runs while this is not 0.
};

/// Null unless `instance` names a running module.
const Module* FindModule(HINSTANCE instance);

/// The host path of the shared object or program that holds `address`.
std::string FileOfAddress(const void* address);

}  // namespace brevon::kernel
