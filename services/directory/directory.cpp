// A directory of one fixed user.

#include "services/directory.h"

#include "platform/text.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::directory {
namespace {

constexpr std::string_view kUser = "User";

DIRRESULT GiveUser(char* name, uint16_t size, uint16_t* length) {
  if (length) *length = kUser.size() + 1;
  return CopyWholeText(TextBuffer(name, size), kUser) ? kDirOk : kDirBufferTooSmall;
}

const ModuleDeclaration kModule({.name = "QWDIR"});

}  // namespace
}  // namespace brevon::directory

using namespace brevon;
using namespace brevon::directory;

int16_t DIRUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show, const char* caption,
                         uint16_t flags) {
  return show(owner, RESOURCEGETHANDLE(), caption, ids::kDirectoryError, flags,
              PackArgs(error->number, error->number2));
}

HDIRCONTEXT DIROPENCONTEXT(HXPORT) { return HDIRCONTEXT(1); }
void DIRCLOSECONTEXT(HDIRCONTEXT) {}
BOOL DIRQUERYFEATURE(uint16_t) { return false; }

DIRRESULT DIRGETCURRENTUSER(HWND, HDIRCONTEXT, char* name, uint16_t size, uint16_t* length) {
  return GiveUser(name, size, length);
}

DIRRESULT DIRRESOLVENAME(HDIRCONTEXT, const char* name, uint16_t, char* resolved, uint16_t size,
                         uint16_t* length, uint16_t* matches) {
  const bool known = EqualIgnoringCase(TextOrEmpty(name), kUser);
  if (matches) *matches = known;
  return known ? GiveUser(resolved, size, length) : kDirNotFound;
}
