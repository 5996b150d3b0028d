// The library's start, and its use by tasks.

#include "platform/module.h"

#include "foundation/error_display.h"
#include "platform/message.h"
#include "platform/task.h"
#include "portdb/storage/buffer_exports.h"
#include "portdb/storage/open_files.h"
#include "portdb/storage/text.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::portdb {
namespace {

// One object, reached through LibraryData, serves LibMain, ShowMessage and the calls below. `uses`
// counts the successful PORTDBINIT calls that no PORTDBEXIT has matched yet.
struct Library {
  std::string caption;
  uint32_t uses = 0;
};

BOOL LibMain(HINSTANCE) {
  if (!RESOURCEGETHANDLE()) return false;
  Library& library = LibraryData<Library>();
  library.caption = SystemString(ids::kCaption);
  // ShowMessage hands this caption to every message it shows, so the library does not start
  // without one.
  if (library.caption.empty()) return Fail(RV_StringNonExistant, ids::kCaption);
  RegisterWindowMessage(kHelpMessage);
  return true;
}

void WEP() {
  CloseFilesOf(nullptr);
  CloseExportedBuffers();
}

const ModuleDeclaration kModule({.name = "QWPORTDB", .start = LibMain, .stop = WEP});

}  // namespace

int16_t ShowMessage(HWND owner, uint16_t string_id, uint16_t flags, ArgList args) {
  const char* caption = LibraryData<Library>().caption.c_str();
  return _OSMESSAGE(owner, RESOURCEGETHANDLE(), caption, string_id, flags, args);
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL PORTDBINIT() {
  if (!OpenTextSessions()) return false;
  // Counted only once the text sessions are open, so a failed PORTDBINIT leaves nothing for
  // PORTDBEXIT to take back.
  ++LibraryData<Library>().uses;
  return true;
}

BOOL PORTDBEXIT() {
  uint32_t& uses = LibraryData<Library>().uses;
  // The count is unsigned: a surplus exit at 0 would wrap to 4294967295 and keep the buffers below
  // from being closed.
  if (uses > 0) --uses;
  CloseFilesOf(GetCurrentTask());
  // The files of the calling task go at every exit, but the exported buffers wait for the last
  // use: going from 2 to 1 leaves them open.
  if (uses == 0) CloseExportedBuffers();
  return true;
}

// From here on the calls answer with a constant and do not look at their arguments.
uint32_t DBCALCFREESPACE(DBFILE) { return 0; }
BOOL DBINITIALIZETEST(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                      uint16_t, uint16_t) {
  return false;
}
BOOL DBFILETEST(DBFILE) { return false; }
BOOL DBUNINITIALIZETEST(DBFILE) { return true; }
BOOL DBREORG(DBFILE, uint16_t) { return true; }
BOOL DBDEBUGFILE(DBFILE, uint16_t) { return true; }
BOOL DBDEBUGTABLE(DBTABLE, uint16_t) { return true; }
BOOL DBDEBUGFIELD(DBTABLE, uint16_t) { return true; }
BOOL DBDEBUGRECORD(DBRECORD, uint16_t) { return true; }
BOOL DBDEBUGLINK(DBLINK, uint16_t) { return true; }
