// QWDLL2: the three-dimensional look of dialogs, and things that dialogs do with their fields.
#pragma once

#include "platform/draw/color.h"
#include "platform/window.h"

/// From now on the task's dialogs are gray, centred on their owner, and have sunken fields.
/// `window` is the task's main window. Returns 1.
BRV_EXPORT BOOL UIGRAYDIALOGINIT(HWND window);
/// Ends that for new dialogs. Returns 0 with `RV_Failure` when the look is not on.
BRV_EXPORT BOOL UIGRAYDIALOGUNINIT(HWND window);

/// The window procedures that the look puts on dialogs and on their buttons.
BRV_EXPORT LRESULT UIDIALOGSUBCLASSPROC(HWND dialog, uint16_t message, WPARAM wparam,
                                        LPARAM lparam);
BRV_EXPORT LRESULT UIBUTTONSUBCLASSPROC(HWND button, uint16_t message, WPARAM wparam,
                                        LPARAM lparam);

/// Light gray once any task has turned the look on; until then the window colour.
BRV_EXPORT COLORREF UIGETDLGCOLOR();

/// Makes a check box show `bitmap`, which stays the caller's, in place of its text. Returns 0 for a
/// window that is no button.
BRV_EXPORT BOOL UIBITMAPCHECKBOX(HWND button, HBITMAP bitmap);

/// The first id from `first` to `last` whose button is checked; else `first`.
BRV_EXPORT uint16_t UIGETCURRENTRADIOBUTTON(HWND dialog, uint16_t first, uint16_t last);

/// A length in tenths of a millimetre, shown in centimetres or inches with the user's decimal
/// point. One that is too long to return reads as the greatest length.
BRV_EXPORT void SETDLGITEMREAL(HWND dialog, uint16_t id, uint16_t length, BOOL metric);
BRV_EXPORT uint16_t GETDLGITEMREAL(HWND dialog, uint16_t id, BOOL metric);

// Each returns 1 for a valid text. Otherwise it tells the user what is allowed and returns 0.

/// Digits only; an empty text is 0.
BRV_EXPORT BOOL RANGEISUINTVALID(HWND owner, const char* text, uint32_t minimum, uint32_t maximum);
/// Digits with at most one ".", whatever the user's decimal point; an empty text is valid.
BRV_EXPORT BOOL RANGEISREALVALID(HWND owner, const char* text, uint32_t minimum, uint32_t maximum);
BRV_EXPORT BOOL RANGEISDATEVALID(HWND owner, const char* text);
BRV_EXPORT BOOL RANGEISTIMEVALID(HWND owner, const char* text);
