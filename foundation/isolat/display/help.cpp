// Finding out which help a window wants.
#include "services/help.h"

#include "foundation/error_display.h"
#include "foundation/isolat/library.h"
#include "platform/message.h"
#include "platform/window.h"

using namespace brevon;
using namespace brevon::isolat;

// The window asked about comes first, then its ancestors. The first nonzero answer ends the climb
// and becomes the help context. One request is shared by all the windows asked, so fields filled
// in by a window that answered 0 still count.
BOOL OSHELP(HWND window) {
  OSHELPREQUEST request{};
  uint32_t context = 0;
  for (HWND asked = window; asked && context == 0; asked = GetParent(asked)) {
    context =
        static_cast<uint32_t>(SendMessage(asked, TheLibrary().help_message, 0, ToParam(&request)));
  }

  std::string file;
  const bool names_file = request.module && request.fileStringId != 0;
  if (names_file && !LoadText(request.module, request.fileStringId, file)) return false;
  const auto show = request.extended ? RESOURCEHELPEX : RESOURCEHELP;
  // Without a context the index opens instead.
  return show(TopLevelWindow(window), context != 0 ? kHelpContext : kHelpIndex, context,
              names_file ? file.c_str() : nullptr) ||
         Fail(RV_UserError);
}
