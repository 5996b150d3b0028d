// QWFREE: its caches, and passing a query from plug-in to plug-in.
#include "sched/free_time.h"

#include <algorithm>
#include <vector>

#include "common/parse.h"
#include "foundation/profile.h"
#include "sched/free/plug_in.h"
#include "sched/free_time_plugin.h"
#include "services/directory.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

constexpr size_t kListSize = 256;
/// The plug-ins that every cache loads at once, when the profile names none.
constexpr char kDefaultPreloads[] = "2,1";

// Its address is the handle that the caller gets. The plug-ins are held by pointer, so they stay
// where they are when the vector grows; Library::current relies on that across loads.
struct Cache : FreeTimeCache {
  // Adds the plug-in at the end without looking for one of the same number. When it cannot be
  // loaded, nothing is added and the answer is null.
  PlugIn* Load(uint16_t number) {
    auto plug_in = PlugIn::Load(number, transport, context);
    return plug_in ? plug_ins.emplace_back(std::move(plug_in)).get() : nullptr;
  }

  // One loaded here keeps `preloaded` false, so AskPreloaded stops before it.
  PlugIn* FindOrLoad(uint16_t number) {
    const auto found = std::ranges::find(plug_ins, number, &PlugIn::number);
    return found == plug_ins.end() ? Load(number) : found->get();
  }

  HXPORT transport;
  HDIRCONTEXT context;
  std::vector<std::unique_ptr<PlugIn>> plug_ins;  ///< The preloaded ones first.
};

struct Library {
  std::string private_profile;
  std::vector<std::unique_ptr<Cache>> caches;
  // Borrowed from a cache's list, so it must be cleared before that cache goes. Null when there is
  // no plug-in to ask.
  const PlugIn* current = nullptr;  ///< Shows the error of the last query.
};

Library& TheLibrary() { return LibraryData<Library>(); }

// The handle is only compared with the addresses in the list, so an unknown one is refused without
// being followed.
Cache* FindCache(FBTCACHE handle) {
  for (const auto& cache : TheLibrary().caches) {
    if (cache.get() == handle) return cache.get();
  }
  Fail(RV_ListBroken);
  return nullptr;
}

std::vector<uint16_t> NumbersIn(const char* list) {
  constexpr char kSeparators[] = ", \t";
  std::vector<uint16_t> numbers;
  // Each pass skips separators, reads a number, then moves past it to the next separator. For "2,
  // 1" it stops at the 2 and at the 1, giving {2, 1}; an empty list gives no numbers.
  for (; *(list += std::strspn(list, kSeparators)); list += std::strcspn(list, kSeparators)) {
    ATOUI(list, &numbers.emplace_back());
  }
  return numbers;
}

// In both of these, `ask(plug_in, value)` puts the query to one plug-in. Only the error of the last
// one that was asked is reported.

FBTRESULT AskListed(Cache& cache, const char* list, auto ask) {
  for (const uint16_t number : NumbersIn(list)) {
    OSERRORCLEARERROR();
    const PlugIn* plug_in = cache.FindOrLoad(number);
    // A plug-in that cannot be loaded ends the walk, even if more are listed, and the query goes
    // unserved.
    if (!plug_in) break;
    TheLibrary().current = plug_in;
    // A listed plug-in gets its own number as the value, where a preloaded one gets the caller's.
    const FBTRESULT result = ask(*plug_in, number);
    // This answer ends the walk too, since only kFbtNotServed passes on to the next number. With
    // `current` cleared, FBTUIHANDLEERROR returns 0 and RV_FreetimeError is what remains.
    if (result == kFbtUnavailable) {
      TheLibrary().current = nullptr;
      Fail(RV_FreetimeError);
    }
    if (result != kFbtNotServed) return result;
  }
  return kFbtNotServed;
}

FBTRESULT AskPreloaded(Cache& cache, uint16_t value, auto ask) {
  // Stands as the answer when the cache has no preloaded plug-in; otherwise the last one asked
  // decides.
  FBTRESULT result = kFbtUnavailable;
  // By index, because a query from within the callback may load another plug-in.
  for (size_t i = 0; i < cache.plug_ins.size() && cache.plug_ins[i]->preloaded; ++i) {
    // A plug-in that could not serve the user may have left why; the next one is asked afresh.
    if (i > 0) OSERRORCLEARERROR();
    TheLibrary().current = cache.plug_ins[i].get();
    result = ask(*cache.plug_ins[i], value);
    if (result == kFbtServed) return result;
  }
  TheLibrary().current = nullptr;
  return result;
}

/// `read_list(context, buffer)` reads the user's own list of plug-ins from the directory.
FBTRESULT Dispatch(FBTCACHE handle, uint16_t value, auto read_list, auto ask) {
  Cache* cache = FindCache(handle);
  if (!cache) return kFbtNotServed;
  char list[kListSize];
  const DIRRESULT found = read_list(cache->context, list);
  if (found == kDirFailed) return kFbtNotServed;
  // A user with a list is served from it alone, even if it is empty. Any answer but kDirOk and
  // kDirFailed turns to the preloaded ones.
  return found == kDirOk ? AskListed(*cache, list, ask) : AskPreloaded(*cache, value, ask);
}

BOOL LibMain(HINSTANCE) {
  std::string caption;
  return (RESOURCEGETHANDLE() || Fail(RV_Failure)) && LoadSystemString(ids::kCaption, caption) &&
         LoadSystemString(ids::kPrivateProfile, TheLibrary().private_profile);
}

/// Unloads all plug-ins, without asking them to flush.
void WEP() { TheLibrary() = {}; }

const ModuleDeclaration kModule({.name = "QWFREE", .start = LibMain, .stop = WEP});

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

FBTCACHE FBTCACHEINIT(HXPORT transport, HDIRCONTEXT context) {
  Cache& cache = *TheLibrary().caches.emplace_back(new Cache{{}, transport, context});
  // Holds the new cache until release(), so one plug-in that fails to load gives up the whole
  // cache and the caller gets null.
  UniqueFreeTimeCache owner(&cache);
  char list[kListSize];
  OSGETPROFILESTRING("FreeTime", "PreLoadDLLs", kDefaultPreloads, list, sizeof list,
                     TheLibrary().private_profile.c_str(), kProfilePrivateThenShared);
  // The order of the list becomes the order of asking: "2,1" puts plug-in 2 before plug-in 1.
  for (const uint16_t number : NumbersIn(list)) {
    PlugIn* plug_in = cache.Load(number);
    if (!plug_in) return nullptr;
    plug_in->preloaded = true;
  }
  return owner.release();
}

BOOL FBTCACHEFLUSH(FBTCACHE handle) {
  const Cache* cache = FindCache(handle);
  // An unknown handle counts as flushed, though FindCache has recorded an error.
  if (!cache) return true;
  Library& library = TheLibrary();
  for (const auto& plug_in : cache->plug_ins) {
    // FBTUIHANDLEERROR would otherwise call into a plug-in that is gone.
    if (library.current == plug_in.get()) library.current = nullptr;
    plug_in->flush(plug_in->cache);
  }
  // Comes after the flushes, because destroying the cache unloads the libraries whose code they
  // run.
  std::erase_if(library.caches, [&](const auto& other) { return other.get() == cache; });
  return true;
}

FBTRESULT FBTENUMERATEBUSYTIME(HWND owner, FBTCACHE cache, uint16_t value, const char* user,
                               const OSDATETIME* from, const OSDATETIME* to,
                               const BRSUNIQUEID* meeting, FBTBUSYTIMEPROC callback,
                               intptr_t data) {
  const auto read_list = [&](HDIRCONTEXT context, char* list) {
    return DIRGETATTRIBUTEBYNAME(context, user, kDirAttrFreeTime, list, kListSize, nullptr);
  };
  // The plug-in gets its own cache handle, not the one that our caller holds.
  return Dispatch(cache, value, read_list, [&](const PlugIn& plug_in, uint16_t word) {
    return plug_in.enumerate(owner, plug_in.cache, word, user, from, to, meeting, callback, data);
  });
}

FBTRESULT FBTENUMERATEBUSYTIMEFROMREF(HWND owner, FBTCACHE cache, uint16_t value, const char* user,
                                      const void* part_a, const void* part_b,
                                      const OSDATETIME* from, const OSDATETIME* to,
                                      const BRSUNIQUEID* meeting, FBTBUSYTIMEPROC callback,
                                      intptr_t data) {
  // The two parts find the user's directory entry here, and go on to the plug-in together with the
  // name.
  const auto read_list = [&](HDIRCONTEXT context, char* list) {
    return DIRGETATTRIBUTE(context, part_a, part_b, kDirAttrFreeTime, list, kListSize, nullptr);
  };
  return Dispatch(cache, value, read_list, [&](const PlugIn& plug_in, uint16_t word) {
    return plug_in.enumerate_from_reference(owner, plug_in.cache, word, user, part_a, part_b, from,
                                            to, meeting, callback, data);
  });
}

int16_t FBTUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show, const char* caption,
                         uint16_t flags) {
  const PlugIn* current = TheLibrary().current;
  return current ? current->show_error(owner, error, show, caption, flags) : 0;
}

FBTRESULT FBTENUMERATECORVANEBUSYTIME(HWND owner, DBFILE file, const char* user,
                                      const OSDATETIME* from, const OSDATETIME* to, DBRECORD marked,
                                      FBTBUSYTIMEPROC callback, intptr_t data) {
  return FBT2_ENUMERATEBUSYTIME(owner, file, user, from, to, marked, callback, data);
}
