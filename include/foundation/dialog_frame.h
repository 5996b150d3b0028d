// The behaviour that all of the system's own dialogs share. Link USER and QWRES.
#pragma once

#include <optional>

#include "foundation/error_display.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "services/resources.h"

namespace brevon {

/// A dialog of QWRES as an object. A control that is clicked gets the focus, the help button asks
/// for help, closing is Cancel, and an error that a message leaves pending is shown at once.
class DialogFrame {
 public:
  static constexpr uint16_t kHelpButton = 99;

  DialogFrame(const DialogFrame&) = delete;
  DialogFrame& operator=(const DialogFrame&) = delete;

  /// Runs it modally. Returns what it gave `End`, and records `RV_UserError` when that is -1.
  int16_t Run(ResourceId name, HWND owner, DLGPROC procedure = Procedure) {
    const int16_t result =
        DialogBoxParam(RESOURCEGETHANDLE(), name, owner, procedure, ToParam(this));
    if (result == -1) Fail(RV_UserError);
    return result;
  }

  /// The object behind a dialog's window, from WM_INITDIALOG on.
  static DialogFrame* Of(HWND dialog) {
    return FromParam<DialogFrame>(GetWindowLong(dialog, DWL_USER));
  }

  /// The dialog procedure; the creation parameter is the object.
  static LRESULT Procedure(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) SetWindowLong(dialog, DWL_USER, lparam);
    DialogFrame* frame = Of(dialog);
    if (!frame) return false;
    frame->window_ = dialog;
    const bool shows_errors = frame->shows_errors_;
    const HWND parent = GetParent(dialog);
    const std::optional<LRESULT> result = frame->Dispatch(message, wparam, lparam);

    const bool alive = IsWindow(dialog);
    if (shows_errors && OSERRORGETERRORVALUE() != RV_Success)
      UIHANDLEERROREX(alive ? dialog : parent, alive);
    if (message == WM_COMMAND && (wparam == IDOK || wparam == IDCANCEL)) UpdateWindow(parent);
    if (!result || !alive) return false;
    SetWindowLong(dialog, DWL_MSGRESULT, *result);
    return message == WM_INITDIALOG || message == WM_CTLCOLOR ? *result : true;
  }

 protected:
  explicit DialogFrame(bool shows_errors = true) : shows_errors_(shows_errors) {}
  virtual ~DialogFrame() = default;

  /// Returns whether the first control is to get the focus.
  virtual bool OnInit() { return true; }
  virtual void OnCommand(uint16_t id, uint16_t code) = 0;
  /// Any other message; nothing leaves it to the dialog's default.
  virtual std::optional<LRESULT> OnMessage(uint16_t, WPARAM, LPARAM) { return std::nullopt; }

  HWND window() const { return window_; }
  HWND Item(uint16_t id) const { return GetDlgItem(window_, id); }
  void End(int16_t result) const { EndDialog(window_, result); }

 private:
  std::optional<LRESULT> Dispatch(uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) return OnInit();
    if (message == WM_SYSCOMMAND && wparam == SC_CLOSE)
      return SendMessage(window_, WM_COMMAND, IDCANCEL);
    if (message != WM_COMMAND) return OnMessage(message, wparam, lparam);

    const uint16_t code = HIWORD(lparam);
    if (code == BN_CLICKED && LOWORD(lparam)) SetFocus(HWND(lparam));
    code == BN_CLICKED&& wparam == kHelpButton ? void(OSHELP(window_)) : OnCommand(wparam, code);
    return 0;
  }

  HWND window_;
  bool shows_errors_;
};

}  // namespace brevon
