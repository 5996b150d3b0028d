// QWISOLAT: showing errors and messages, and asking for help.
#pragma once

#include "foundation/error.h"
#include "platform/geometry.h"

/// Sees an error before it is shown. Nonzero says that it is handled; the callback may also put
/// another function into `error->messageFunc`.
using UIERRORCALLBACK = BOOL (*)(HWND owner, OSERRORINFO* error);

/// Filled in by the window that answers `brevon::kHelpMessage`, whose lParam points to it and whose
/// result is the help context.
struct OSHELPREQUEST {
  HINSTANCE module;
  uint16_t fileStringId;  ///< The help file's name in `module`; 0 for the system's own file.
  BOOL extended;          ///< Go through `RESOURCEHELPEX`.
};

namespace brevon {
/// For `RegisterWindowMessage`.
inline constexpr char kHelpMessage[] = "WM_BRV_HELP";
}  // namespace brevon

/// Shows the task's pending error and clears it. Returns the button chosen; `IDCANCEL` when nothing
/// is shown, as for `RV_Cancel`, `RV_Warning` and the other codes that only programs care about.
BRV_EXPORT int16_t UIHANDLEERROR(HWND owner);
/// The same, optionally with the owner's text as the caption.
BRV_EXPORT int16_t UIHANDLEERROREX(HWND owner, BOOL caption_from_owner);
/// The same, through `show` instead of a message box.
BRV_EXPORT int16_t UIHANDLEERRORFUNC(HWND owner, BOOL caption_from_owner, UIMESSAGEFUNC show);
/// The same, with the buttons Retry and Cancel and the owner's text as the caption.
BRV_EXPORT int16_t UIHANDLEERRORRETRY(HWND owner);

/// Add a callback for the current task, and remove its oldest, which is the one in use. The first
/// argument is ignored. Both return 1.
BRV_EXPORT BOOL UIERRORREGISTERCALLBACK(uint16_t, UIERRORCALLBACK callback);
BRV_EXPORT BOOL UIERRORUNREGISTERCALLBACK(uint16_t);

/// Shows a string of `module`, formatted by `OSRVSPRINTF`, in a message box. Returns the button
/// chosen; 0 with `RV_StringNonExistant` when there is no such string.
BRV_EXPORT int16_t _OSMESSAGE(HWND owner, HINSTANCE module, const char* caption, uint16_t string_id,
                              uint16_t flags, ArgList args);
template <brevon::Argument... T>
int16_t _OSMESSAGE(HWND owner, HINSTANCE module, const char* caption, uint16_t string_id,
                   uint16_t flags, const T&... args) {
  return _OSMESSAGE(owner, module, caption, string_id, flags, ArgList(brevon::PackArgs(args...)));
}

/// Shows the help that `window` or its nearest answering parent names, or else the index. Returns 0
/// with the error recorded when it cannot.
BRV_EXPORT BOOL OSHELP(HWND window);

/// `DrawText`, except that an empty text has no height: it returns 0, and `DT_CALCRECT` empties
/// the rectangle.
BRV_EXPORT int DRAWTEXT(HDC dc, const char* text, int count, RECT* rect, uint16_t format);
