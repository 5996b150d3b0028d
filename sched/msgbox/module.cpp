#include "platform/module.h"

#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::msgbox {
namespace {

/// The library shows nothing itself, but does not start without the texts that its errors need.
BOOL LibMain(HINSTANCE) {
  std::string caption;
  return RESOURCEGETHANDLE() && LoadSystemString(ids::kCaption, caption);
}

const ModuleDeclaration kModule({.name = "QWMSGBOX", .start = LibMain});

}  // namespace
}  // namespace brevon::msgbox
