/*
 * Loads a numbered plug-in library, binds its entries and has it start a cache of its own. The
 * result is complete or null: on each early return the half-filled PlugIn is destroyed, and its
 * library member frees the library.
 */
#include "sched/free/plug_in.h"

#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"

namespace brevon::sched {

std::unique_ptr<PlugIn> PlugIn::Load(uint16_t number, HXPORT transport, HDIRCONTEXT context) {
  // The number is padded to four digits: 2 gives \QWFT0002.DLL in our library directory.
  const std::string path = LibraryDirectory() + Format("\\QWFT%.4u.DLL", number);
  auto plug_in = std::make_unique<PlugIn>();
  plug_in->number = number;
  plug_in->library.reset(LoadLibrary(path.c_str()));
  if (!plug_in->library) {
    Fail(RV_ForceOSError, kDosFileNotFound, path);
    return nullptr;
  }

  const auto bind = [&]<typename Entry>(Entry& entry, const char* name) {
    entry = Bind<Entry>(plug_in->library.get(), name);
    return entry != nullptr;
  };
  // All are bound first, since a cache could not be given back without its flush.
  decltype(&FBTCACHEINIT) init;
  if (!bind(init, "FBTCacheInit") || !bind(plug_in->flush, "FBTCacheFlush") ||
      !bind(plug_in->enumerate, "FBTEnumerateBusyTime") ||
      !bind(plug_in->enumerate_from_reference, "FBTEnumerateBusyTimeFromRef") ||
      !bind(plug_in->show_error, "FBTUIHandleError")) {
    return nullptr;
  }
  plug_in->cache = init(transport, context);
  return plug_in->cache ? std::move(plug_in) : nullptr;
}

}  // namespace brevon::sched
