// One loaded free/busy plug-in, with the cache that it keeps for one of ours.
#pragma once

#include <memory>

#include "platform/module.h"
#include "sched/free_time.h"

namespace brevon::sched {

struct PlugIn {
  /// Null when the library is missing, lacks an entry or cannot serve.
  static std::unique_ptr<PlugIn> Load(uint16_t number, HXPORT transport, HDIRCONTEXT context);

  uint16_t number = 0;
  bool preloaded = false;
  Unique<HINSTANCE, FreeLibrary> library;
  FBTCACHE cache = nullptr;

  decltype(&FBTCACHEFLUSH) flush = nullptr;
  decltype(&FBTENUMERATEBUSYTIME) enumerate = nullptr;
  decltype(&FBTENUMERATEBUSYTIMEFROMREF) enumerate_from_reference = nullptr;
  UIHANDLEERRORPROC show_error = nullptr;
};

}  // namespace brevon::sched
