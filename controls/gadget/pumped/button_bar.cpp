#include "controls/button_bar.h"

#include "controls/gadget/pumped/pumped_gadget.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

class ButtonBar : public PumpedGadget<ButtonBar> {
 public:
  using PumpedGadget::PumpedGadget;

  bool Create() {
    constexpr uint16_t kMessages[] = {BB_ADDBUTTON, BB_ISON, BB_SETON, BB_MAKEROOM};
    if (!StartPump(kMessages, HasStyle(BBS_FIT))) return false;
    if (HasStyle(BBS_FIRSTBUTTON)) AddStockButton(ids::kFirstBarButtonBitmap);
    if (HasStyle(BBS_SECONDBUTTON)) AddStockButton(ids::kSecondBarButtonBitmap);
    if (HasStyle(BBS_FIRSTBUTTON | BBS_SECONDBUTTON)) {
      constexpr int kGap = 8;
      shares_left_edge_ = false;
      SetExtent({extent_.cx + kGap, extent_.cy});
    }
    return true;
  }

  LRESULT Serve(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case BB_ADDBUTTON:
        AddButton(wparam, lparam);
        break;
      case BB_SETON:
        SetButtonState(wparam, PUMPSTATE_ON, LOWORD(lparam));
        PUMPOBJECTFASTSELECT(window_, Button(wparam), PUMPLOOK_ON);
        break;
      case BB_ISON:
        return Button(wparam) && AttributesOf(wparam)->state & PUMPSTATE_ON;
      case BB_MAKEROOM:
        MakeRoom(HWND(wparam));
        break;
      case WM_SIZE:
        ResizeClient({std::max(extent_.cx, 0), std::max(extent_.cy, 0)});
        break;
    }
    return 0;
  }

  void Clicked(uint16_t id, WPARAM) const {
    SendMessage(GetParent(window_), WM_COMMAND, id, MAKELONG(window_, 0));
  }

 private:
  void AddStockButton(uint16_t id) const {
    SendMessage(window_, BB_ADDBUTTON, id, PUMPCLASS_BUTTON);
  }

  /// Neighbours share a frame line, so a button leaves out its cell's left column and top row.
  void AddButton(uint16_t id, LPARAM class_and_module) {
    UniqueBitmap strip = LoadButtonBitmap(id, class_and_module);
    if (!strip) return void(Fail(RV_UserError));

    PUMPATTRIBUTES button{.classId = LOWORD(class_and_module), .id = id};
    const bool two_rows =
        button.classId == PUMPCLASS_CHECKBUTTON || button.classId == PUMPCLASS_RADIOBUTTON;
    if (two_rows || button.classId == PUMPCLASS_BUTTON) {
      constexpr int kCells = 3;
      const SIZE size = BitmapSize(strip.get());
      button.bitmapOffset = {shares_left_edge_, 1};
      button.rect = {extent_.cx + button.bitmapOffset.x, 0, extent_.cx + size.cx / kCells,
                     size.cy / (two_rows ? 2 : 1) - 1};
    }
    if (!AppendButton(button, std::move(strip)) || button.rect.Empty()) return;
    shares_left_edge_ = true;
    SetExtent({button.rect.right - 1, button.rect.bottom - 1});
  }

  void MakeRoom(HWND child) {
    if (!IsWindow(child)) return;
    const RECT rect = WindowRectIn(child, window_);
    SetExtent({std::max(extent_.cx, rect.right), std::max(extent_.cy, rect.bottom)});
  }

  void SetExtent(SIZE extent) {
    extent_ = extent;
    PUMPRAISEOBJECTEVENT(window_, WM_SIZE);
  }

  SIZE extent_{-1, -1};  ///< The last column and row of the contents.
  bool shares_left_edge_ = true;
};

}  // namespace
}  // namespace brevon::gadget

using namespace brevon;
using gadget::ButtonBar;

LRESULT GADBBARWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return AttachState<ButtonBar>(window, window)->Create() ? 0 : -1;
    case WM_DESTROY:
      PUMPDESTROY(window);
      return 0;
    case WM_COMMAND:
      SendMessage(GetParent(window), message, wparam, lparam);
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}
