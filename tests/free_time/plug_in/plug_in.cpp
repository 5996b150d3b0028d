// A plug-in that serves only "Guest", with the whole range and the query's value as its flags.
#include <string_view>

#include "platform/module.h"
#include "sched/free_time.h"

using namespace brevon;

const ModuleDeclaration kModule({.name = PLUG_IN_NAME});

// The cache is allocated, so that the sanitizers notice a missing flush.
FBTCACHE FBTCACHEINIT(HXPORT, HDIRCONTEXT) { return new FreeTimeCache; }

BOOL FBTCACHEFLUSH(FBTCACHE cache) {
  delete cache;
  return true;
}

FBTRESULT FBTENUMERATEBUSYTIME(HWND owner, FBTCACHE, uint16_t value, const char* user,
                               const OSDATETIME* from, const OSDATETIME* to, const BRSUNIQUEID*,
                               FBTBUSYTIMEPROC callback, intptr_t data) {
  const FBTBUSYTIME period{from, to, value, 0};
  const bool served =
      std::string_view(user) == "Guest" ? callback(owner, data, &period) : Fail(RV_Timeout);
  return served ? kFbtServed : kFbtNotServed;
}

FBTRESULT FBTENUMERATEBUSYTIMEFROMREF(HWND, FBTCACHE, uint16_t, const char*, const void*,
                                      const void*, const OSDATETIME*, const OSDATETIME*,
                                      const BRSUNIQUEID*, FBTBUSYTIMEPROC, intptr_t) {
  return kFbtNotServed;
}

#ifdef COMPLETE
int16_t FBTUIHANDLEERROR(HWND, OSERRORINFO*, UIMESSAGEFUNC, const char*, uint16_t flags) {
  return flags;
}
#endif
