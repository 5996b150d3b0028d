/*
 * Declares the module with a start routine that refuses to load without its resources and two
 * required strings, then sets the pump's paint mode and seeds the random numbers.
 */
#include "platform/module.h"

#include "common/dll2/pump/state.h"
#include "common/random.h"
#include "platform/profile.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::common {
namespace {

BOOL LibMain(HINSTANCE) {
  if (!RESOURCEGETHANDLE()) return false;
  for (const uint16_t id : {ids::kCaption, ids::kPrivateProfile}) {
    if (SystemString(id).empty()) return Fail(RV_StringNonExistant, id);
  }
  // The profile's name is one of the strings checked above.
  pump::Shared().paint_mode = GetPrivateProfileInt("Settings", "PaintMode", PUMPPAINT_SHAPES,
                                                   SystemString(ids::kPrivateProfile).c_str());
  SEEDRND();
  return true;
}

const ModuleDeclaration kModule({.name = "QWDLL2", .start = LibMain});

}  // namespace
}  // namespace brevon::common
