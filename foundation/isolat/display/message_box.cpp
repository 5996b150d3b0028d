/*
 * Shows boxes whose text is a string resource with the caller's arguments filled in. The two entry
 * points part ways when that string cannot be loaded: the error display's box falls back on the
 * out-of-memory text, while `_OSMESSAGE` shows nothing and returns 0. Both end in the same helper,
 * which keeps trying until a box appears or its choices run out.
 */
#include "foundation/isolat/display/message_box.h"

#include "foundation/error_display.h"
#include "foundation/format.h"
#include "foundation/isolat/library.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/resource.h"
#include "platform/window.h"

namespace brevon::isolat {
namespace {

/// Falls back on boxes that need less and less of the system.
int16_t ShowBox(HWND owner, const std::string& text, const char* caption, uint16_t flags) {
  // `MessageBox` returns 0 when it could not show the box, and only then is the next modality
  // tried.
  for (const uint16_t modality : {owner ? uint16_t{0} : MB_TASKMODAL, MB_SYSTEMMODAL}) {
    if (const int16_t button = MessageBox(owner, text.c_str(), caption, flags | modality)) {
      return button;
    }
  }
  // The caller gets `IDCANCEL` whatever becomes of this last box, so 0 never comes from here.
  MessageBox(owner, TheLibrary().out_of_memory.c_str(), caption, MB_SYSTEMMODAL | MB_ICONHAND);
  return IDCANCEL;
}

bool IsInBackground(HWND window) {
  return IsIconic(window) || TopLevelWindow(window) != TopLevelWindow(GetActiveWindow());
}

}  // namespace

int16_t ShowErrorBox(HWND owner, HINSTANCE module, const char* caption, uint16_t string_id,
                     uint16_t flags, ArgList args) {
  // The caller cannot tell this from a person cancelling the box.
  if (owner && OSERRORGETERRORINFO()->noBoxWhenInactive && IsInBackground(owner)) return IDCANCEL;
  std::string format = ResourceString(module, string_id);
  if (format.empty()) format = TheLibrary().out_of_memory;
  // A tilde parts what happened from the advice after it, which only a log leaves out.
  if (const size_t tilde = format.find('~'); tilde != std::string::npos) format[tilde] = ' ';
  return ShowBox(owner, FormatPositional(format, args), caption, flags);
}

}  // namespace brevon::isolat

int16_t _OSMESSAGE(HWND owner, HINSTANCE module, const char* caption, uint16_t string_id,
                   uint16_t flags, ArgList args) {
  using namespace brevon;
  std::string format;
  if (!isolat::LoadText(module, string_id, format)) return 0;
  MessageBeep(flags);
  return isolat::ShowBox(owner, FormatPositional(format, args), caption, flags);
}
