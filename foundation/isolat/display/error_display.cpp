// Showing a task's pending error: through its callback, a layer's own handler, or a message.
#include "foundation/error_display.h"

#include <map>

#include "foundation/isolat/display/error_messages.h"
#include "foundation/isolat/display/message_box.h"
#include "foundation/isolat/library.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/paint.h"
#include "platform/task.h"
#include "platform/text.h"
#include "platform/window.h"
#include "services/directory.h"
#include "services/ids/errors.h"
#include "services/net.h"
#include "services/resources.h"
#include "services/transport.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

constexpr size_t kCaptionSize = 256;

/// Each task's callbacks, the oldest first.
struct Callbacks {
  std::multimap<HTASK, UIERRORCALLBACK> by_task;

  auto Oldest() {
    const auto [first, last] = by_task.equal_range(GetCurrentTask());
    return first == last ? by_task.end() : first;
  }
};

UIERRORCALLBACK CurrentCallback() {
  Callbacks& callbacks = LibraryData<Callbacks>();
  const auto oldest = callbacks.Oldest();
  return oldest == callbacks.by_task.end() ? nullptr : oldest->second;
}

void MakeCaption(char (&caption)[kCaptionSize], HWND titled, const OSERRORINFO& error) {
  caption[0] = '\0';
  if (titled) {
    GetWindowText(titled, caption, sizeof caption);
  } else if (error.contextStringId != 0) {
    CopyText(caption, ResourceString(error.contextModule, error.contextStringId));
  }
  if (caption[0] == '\0') CopyText(caption, SystemString(ids::kErrorCaption));
  if (caption[0] == '\0') CopyText(caption, TheLibrary().caption);
}

/// The free/busy services stand on this library, so they are bound late.
int16_t ShowFreeBusyError(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show, const char* caption,
                          uint16_t flags) {
  const Unique<HINSTANCE, FreeLibrary> services(LoadLibrary("QWFREE.DLL"));
  if (!services) return 0;
  const auto handler = Bind<UIHANDLEERRORPROC>(services.get(), "FBTUIHANDLEERROR");
  return handler ? handler(owner, error, show, caption, flags) : int16_t{0};
}

/// The handler of the layer whose errors have this code, or null.
UIHANDLEERRORPROC LayerHandler(RV code) {
  switch (code) {
    case RV_NetworkDirectoryError:
      return DIRUIHANDLEERROR;
    case RV_NetworkTransportError:
      return XPORTUIHANDLEERROR;
    case RV_NetworkNetDLLError:
      return NETUIHANDLEERROR;
    case RV_FreetimeError:
      return ShowFreeBusyError;
    default:
      return nullptr;
  }
}

/// Tells the user about a field and then puts the focus on it. The click that left the field is
/// ended first, or its control would take the button to be held for as long as the box is up.
void ShowInformationBox(HWND owner, const char* caption, const OSERRORINFO& error) {
  constexpr LPARAM kOutsideAnyWindow = MAKELONG(-1, -1);
  if (const HWND focus = GetFocus()) {
    PostMessage(focus, WM_LBUTTONUP, 0, kOutsideAnyWindow);
    InvalidateRect(focus, nullptr, false);
  }
  SetKeyStateDown(VK_LBUTTON, false);
  SetFocus(nullptr);
  _OSMESSAGE(owner, RESOURCEGETHANDLE(), caption, error.value, MB_ICONINFORMATION);
  SetFocus(HWND(error.number2));
}

int16_t ShowMessage(HWND owner, const char* caption, const OSERRORINFO& error, UIMESSAGEFUNC show,
                    uint16_t flags) {
  const std::optional<ErrorMessage> message = MessageFor(error);
  if (!message) return IDCANCEL;
  const Arg first = message->number ? Arg(*message->number) : Arg(message->text);
  return show(owner, RESOURCEGETHANDLE(),
              message->system_caption ? TheLibrary().caption.c_str() : caption, message->string_id,
              flags | message->icon, PackArgs(first, message->text2));
}

int16_t ShowPendingError(HWND owner, bool caption_from_owner, UIMESSAGEFUNC show, uint16_t flags) {
  OSERRORINFO& record = *OSERRORGETERRORINFO();
  if (record.uiBusy) return IDCANCEL;
  record.uiBusy = true;
  const ScopeExit done([&record] {
    record.uiBusy = false;
    OSERRORCLEARERROR();
  });
  if (!std::exchange(record.pending, false)) return IDCANCEL;

  if (!IsWindow(owner)) owner = nullptr;
  char caption[kCaptionSize];
  MakeCaption(caption, caption_from_owner ? owner : nullptr, record);
  if (const UIERRORCALLBACK callback = CurrentCallback()) {
    record.messageFunc = show;
    if (callback(owner, &record)) return IDCANCEL;
    show = record.messageFunc;
  }
  if (!show) show = ShowErrorBox;

  const OSERRORINFO error = record;
  OSERRORCLEARERROR();
  if (const auto handler = LayerHandler(error.rv))
    return handler(owner, &record, show, caption, flags);
  if (error.rv != RV_InformationBox) return ShowMessage(owner, caption, error, show, flags);
  ShowInformationBox(owner, caption, error);
  return IDCANCEL;
}

}  // namespace

int16_t UIHANDLEERROR(HWND owner) { return UIHANDLEERROREX(owner, false); }

int16_t UIHANDLEERROREX(HWND owner, BOOL caption_from_owner) {
  return UIHANDLEERRORFUNC(owner, caption_from_owner, ShowErrorBox);
}

int16_t UIHANDLEERRORFUNC(HWND owner, BOOL caption_from_owner, UIMESSAGEFUNC show) {
  return ShowPendingError(owner, caption_from_owner, show, 0);
}

int16_t UIHANDLEERRORRETRY(HWND owner) {
  return ShowPendingError(owner, true, ShowErrorBox, MB_RETRYCANCEL);
}

BOOL UIERRORREGISTERCALLBACK(uint16_t, UIERRORCALLBACK callback) {
  LibraryData<Callbacks>().by_task.emplace(GetCurrentTask(), callback);
  return true;
}

BOOL UIERRORUNREGISTERCALLBACK(uint16_t) {
  Callbacks& callbacks = LibraryData<Callbacks>();
  if (const auto oldest = callbacks.Oldest(); oldest != callbacks.by_task.end()) {
    callbacks.by_task.erase(oldest);
  }
  return true;
}
