/*
 * Fills the one `Library` record at module start and hands it out read-only through `TheLibrary`.
 * The texts come first, because the profile name among them is needed to find the shared
 * directory; the wait cursors, the settings and the date words follow. The first step that fails
 * ends the start-up with false.
 */
#include "foundation/isolat/library.h"

#include "foundation/error_display.h"
#include "foundation/intl.h"
#include "foundation/isolat/datetime/language.h"
#include "foundation/isolat/display/wait_cursor.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "services/ids/errors.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::isolat {
namespace {

/// The longest path that the host takes, so that a shared directory is never cut.
constexpr size_t kHostPathSize = 4096;

std::string SharedDirectory(const std::string& private_profile) {
  char directory[kHostPathSize];
  const int16_t length = GetPrivateProfileString("Settings", "SharedIniPath", "", directory,
                                                 sizeof directory, private_profile.c_str());
  // A missing or empty setting leaves the library's own directory.
  return length > 0 ? directory : LibraryDirectory();
}

BOOL LibMain(HINSTANCE) {
  Library& library = LibraryData<Library>();
  // The chain stops at the first string that is missing, and `LoadText` has then recorded its id.
  if (!RESOURCEGETHANDLE() || !LoadText(ids::kCaption, library.caption) ||
      !LoadText(ids::kOutOfMemory, library.out_of_memory) ||
      !LoadText(ids::kPrivateProfile, library.private_profile) ||
      !LoadText(ids::kSharedProfile, library.shared_profile)) {
    return false;
  }
  library.help_message = RegisterWindowMessage(kHelpMessage);
  library.shared_directory = SharedDirectory(library.private_profile);
  return LoadWaitCursors() && OSDATETIMEGETWININISETTINGS() && LoadDateWords();
}

const ModuleDeclaration kModule({.name = "QWISOLAT", .start = LibMain});

}  // namespace

const Library& TheLibrary() { return LibraryData<Library>(); }

bool LoadText(HINSTANCE module, uint16_t id, std::string& text) {
  text = ResourceString(module, id);
  // An empty string counts as missing. By then `text` has already been overwritten, so its old
  // content is lost on failure too.
  return !text.empty() || Fail(RV_StringNonExistant, id);
}

bool LoadText(uint16_t id, std::string& text) { return LoadText(RESOURCEGETHANDLE(), id, text); }

}  // namespace brevon::isolat
