// QWFREE: when people are busy.
//
// Each kind of calendar store has a plug-in, the library "QWFTnnnn.DLL"; number 2 reads our own
// files (sched/free_time_plugin.h). The directory's `kDirAttrFreeTime` lists the plug-ins to ask
// about a user. For a user without that, those of `PreLoadDLLs` in section `FreeTime` are asked.
//
// A plug-in exports the first five calls below under the same names, with a cache of its own.
#pragma once

#include "foundation/error.h"
#include "platform/owner.h"
#include "portdb/types.h"
#include "sched/brs_values.h"
#include "services/contexts.h"

namespace brevon {
/// QWFREE and each plug-in derive their own cache from this.
struct FreeTimeCache {};

// `FBTBUSYTIME::flags`
inline constexpr uint16_t kBusyWarnsOfConflicts = 0x0001;
inline constexpr uint16_t kBusyPencilled = 0x0002;
inline constexpr uint16_t kBusyThisMeeting = 0x0004;  ///< The one that the query named.
}  // namespace brevon

using FBTCACHE = brevon::FreeTimeCache*;

/// One busy period; valid only during the callback.
struct FBTBUSYTIME {
  const OSDATETIME* start;
  const OSDATETIME* end;
  uint16_t flags;
  uint32_t reserved;
};

/// Returns 0 to stop.
using FBTBUSYTIMEPROC = BOOL (*)(HWND owner, intptr_t data, const FBTBUSYTIME* period);

enum FBTRESULT : int16_t {
  kFbtNotServed = 0,  ///< A failure, which is recorded, or the callback stopped.
  kFbtServed = 1,
  kFbtUnavailable = 2,  ///< There is no calendar to read.
};

/// Loads the plug-ins of `PreLoadDLLs`. Null when one of them cannot be loaded.
BRV_EXPORT FBTCACHE FBTCACHEINIT(HXPORT transport, HDIRCONTEXT context);

/// Frees the cache and unloads its plug-ins. Returns 1.
BRV_EXPORT BOOL FBTCACHEFLUSH(FBTCACHE cache);

/// Asks the user's plug-ins in turn, until one has served, for the busy periods from `from` to
/// `to`. `meeting` may be null. A plug-in from the user's own list gets its number in place of
/// `value`, and its `kFbtUnavailable` ends the query with `RV_FreetimeError`.
BRV_EXPORT FBTRESULT FBTENUMERATEBUSYTIME(HWND owner, FBTCACHE cache, uint16_t value,
                                          const char* user, const OSDATETIME* from,
                                          const OSDATETIME* to, const BRSUNIQUEID* meeting,
                                          FBTBUSYTIMEPROC callback, intptr_t data);

/// The same for the user with this directory reference.
BRV_EXPORT FBTRESULT FBTENUMERATEBUSYTIMEFROMREF(HWND owner, FBTCACHE cache, uint16_t value,
                                                 const char* user, const void* part_a,
                                                 const void* part_b, const OSDATETIME* from,
                                                 const OSDATETIME* to, const BRSUNIQUEID* meeting,
                                                 FBTBUSYTIMEPROC callback, intptr_t data);

/// Lets the plug-in that was asked last show an `RV_FreetimeError`; 0 when there is none.
BRV_EXPORT int16_t FBTUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show,
                                    const char* caption, uint16_t flags);

/// `FBT2_ENUMERATEBUSYTIME`, for callers that link QWFREE alone.
BRV_EXPORT FBTRESULT FBTENUMERATECORVANEBUSYTIME(HWND owner, DBFILE file, const char* user,
                                                 const OSDATETIME* from, const OSDATETIME* to,
                                                 DBRECORD marked, FBTBUSYTIMEPROC callback,
                                                 intptr_t data);

namespace brevon {
using UniqueFreeTimeCache = Unique<FBTCACHE, FBTCACHEFLUSH>;
}
