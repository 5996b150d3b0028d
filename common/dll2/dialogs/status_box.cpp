#include "common/status_box.h"

#include "common/dll2/drawing/checked.h"
#include "controls/gas_gauge.h"
#include "foundation/dialog_frame.h"
#include "platform/clock.h"
#include "platform/window_state.h"
#include "services/ids/common.h"

namespace brevon::common {
namespace {

/// Long enough for the full gauge to be seen.
constexpr uint32_t kLastLook = 55;

class StatusBox final : public DialogFrame, public std::enable_shared_from_this<StatusBox> {
 public:
  StatusBox(const char* text, std::optional<uint32_t> closing_value)
      : DialogFrame(false), text_(text), closing_value_(closing_value) {}

  /// The window that is created owns this object from then on.
  HWND Open(const char* name, HWND parent) {
    return CreateDialogParam(RESOURCEGETHANDLE(), name, parent, Procedure,
                             ToParam<DialogFrame>(this));
  }

  bool canceled() const { return canceled_; }
  std::optional<uint32_t> closing_value() const { return closing_value_; }

 private:
  bool OnInit() override {
    AttachState<std::shared_ptr<StatusBox>>(window(), shared_from_this());
    STATUSSETTEXT(window(), text_);
    return true;
  }

  void OnCommand(uint16_t id, uint16_t) override {
    canceled_ = canceled_ || id == IDOK || id == IDCANCEL;
  }

  std::optional<LRESULT> OnMessage(uint16_t message, WPARAM wparam, LPARAM lparam) override {
    if (message != WM_ENTERIDLE) return std::nullopt;
    return SendMessage(GetParent(window()), message, wparam, lparam);
  }

  const char* text_;
  std::optional<uint32_t> closing_value_;
  bool canceled_ = false;
};

std::shared_ptr<StatusBox> BoxOf(HWND window) {
  const auto box = StateOf<std::shared_ptr<StatusBox>>(window);
  return box ? *box : nullptr;
}

}  // namespace
}  // namespace brevon::common

using namespace brevon;
using namespace brevon::common;

HWND STATUSBOX(HWND parent, const char* text, uint32_t minimum, uint32_t maximum, uint16_t flags) {
  if (LOBYTE(flags) > STATUS_CANCEL) return FailWithNull(RV_Failure);
  const HWND box = std::make_shared<StatusBox>(
                       text, flags & STATUS_AUTOCLOSE ? std::optional(maximum) : std::nullopt)
                       ->Open(LOBYTE(flags) == STATUS_CANCEL ? ids::kCancelStatusDialog
                                                             : ids::kSimpleStatusDialog,
                              parent);
  if (!box) return FailWithNull(RV_UserError);

  GASGAUGERANGE range{minimum, maximum, 0};
  SendDlgItemMessage(box, ids::kStatusGauge, GG_SETRANGE, 0, ToParam(&range));
  EnableWindow(GetParent(box), false);
  if (!(flags & STATUS_HIDDEN)) {
    ShowWindow(box, SW_SHOW);
    UpdateWindow(box);
  }
  return box;
}

BOOL STATUSVALUE(HWND window, uint32_t value) {
  SendDlgItemMessage(window, ids::kStatusGauge, GG_SETVALUE, 0, value);
  const auto box = BoxOf(window);
  if (box && box->closing_value() && value >= box->closing_value()) {
    SendDlgItemMessage(window, ids::kStatusGauge, GG_SETVALUE, 0, *box->closing_value());
    Sleep(kLastLook);
    STATUSCLOSE(window);
  }
  return 0;
}

void STATUSSETTEXT(HWND window, const char* text) {
  if (!BoxOf(window)) return;
  SetDlgItemText(window, ids::kStatusText, text);
  UpdateWindow(GetDlgItem(window, ids::kStatusText));  // The caller is too busy to let it paint.
}

BOOL STATUSCANCELED(HWND window) {
  const auto box = BoxOf(window);
  return box && box->canceled();
}

BOOL STATUSCLOSE(HWND box) {
  EnableWindow(GetParent(box), true);
  return DestroyWindow(box);
}
