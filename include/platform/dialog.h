// Dialogs, made from the templates of platform/dialog_template.h.
#pragma once

#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/resource.h"

/// Returns nonzero for a message that it handled, whose result is then the dialog's DWL_MSGRESULT.
/// For WM_INITDIALOG, WM_CTLCOLOR, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and
/// WM_QUERYDRAGICON it returns the result itself.
using DLGPROC = LRESULT (*)(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam);

namespace brevon {
inline constexpr const char* kDialogClass = "#32770";
inline constexpr uint16_t kDialogAtom = 0x8002;
}  // namespace brevon

inline constexpr int DWL_MSGRESULT = 0;
inline constexpr int DWL_DLGPROC = 4;
inline constexpr int DWL_USER = 8;

/// DM_GETDEFID answers MAKELONG(id, DC_HASDEFID).
inline constexpr uint16_t DM_GETDEFID = WM_USER + 0;
inline constexpr uint16_t DM_SETDEFID = WM_USER + 1;
inline constexpr uint16_t DC_HASDEFID = 0x534B;

/// Runs a modal dialog, with its owner disabled, and returns what it gave `EndDialog`; -1 when it
/// cannot be made. When nobody is there to answer, it is sent the command IDCANCEL.
BRV_EXPORT int16_t DialogBoxParam(HINSTANCE module, ResourceId name, HWND owner, DLGPROC procedure,
                                  LPARAM parameter);
/// The same from a template in memory.
BRV_EXPORT int16_t DialogBoxIndirectParam(HINSTANCE module, brevon::ByteView dialog_template,
                                          HWND owner, DLGPROC procedure, LPARAM parameter);
/// Makes the modal loop of `dialog` end with `result` once the current message is handled.
BRV_EXPORT void EndDialog(HWND dialog, int16_t result);

/// Makes a modeless dialog, which the caller destroys; null on failure.
BRV_EXPORT HWND CreateDialogParam(HINSTANCE module, ResourceId name, HWND owner, DLGPROC procedure,
                                  LPARAM parameter);
/// The same from a template in memory.
BRV_EXPORT HWND CreateDialogIndirectParam(HINSTANCE module, brevon::ByteView dialog_template,
                                          HWND owner, DLGPROC procedure, LPARAM parameter);

/// Handles a message meant for the dialog, keyboard navigation included; 0 for any other message.
BRV_EXPORT BOOL IsDialogMessage(HWND dialog, const MSG* message);

/// The procedure of the dialog class: it calls the dialog procedure, which may call it in turn.
BRV_EXPORT LRESULT DefDlgProc(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam);

/// MAKELONG(average width, height) of the system font.
BRV_EXPORT uint32_t GetDialogBaseUnits();
/// From dialog units to pixels.
BRV_EXPORT void MapDialogRect(HWND dialog, RECT* rect);

/// The child of `dialog` with that control id; null when there is none.
BRV_EXPORT HWND GetDlgItem(HWND dialog, uint16_t id);
inline uint16_t GetDlgCtrlID(HWND control) { return GetWindowWord(control, GWW_ID); }

/// The next or previous control that the Tab key, or an arrow key within a group, leads to.
BRV_EXPORT HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
BRV_EXPORT HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

inline LRESULT SendDlgItemMessage(HWND dialog, uint16_t id, uint16_t message, WPARAM wparam = 0,
                                  LPARAM lparam = 0) {
  return SendMessage(GetDlgItem(dialog, id), message, wparam, lparam);
}
inline void SetDlgItemText(HWND dialog, uint16_t id, const char* text) {
  SetWindowText(GetDlgItem(dialog, id), text);
}
inline int GetDlgItemText(HWND dialog, uint16_t id, char* text, int size) {
  return GetWindowText(GetDlgItem(dialog, id), text, size);
}
inline void CheckDlgButton(HWND dialog, uint16_t id, uint16_t check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check);
}
inline uint16_t IsDlgButtonChecked(HWND dialog, uint16_t id) {
  return LOWORD(SendDlgItemMessage(dialog, id, BM_GETCHECK));
}
/// Checks `checked` and clears the other buttons with ids from `first` to `last`.
BRV_EXPORT void CheckRadioButton(HWND dialog, uint16_t first, uint16_t last, uint16_t checked);

/// Sets the control's text to the number, read as signed when `is_signed`.
BRV_EXPORT void SetDlgItemInt(HWND dialog, uint16_t id, uint16_t value, BOOL is_signed);
/// 0, with `valid` (which may be null) cleared, unless the text is one number that fits 16 bits.
BRV_EXPORT uint16_t GetDlgItemInt(HWND dialog, uint16_t id, BOOL* valid, BOOL is_signed);
