// QwCombo. While it is closed it is one box high; to drop, it leaves its dialog for the desktop.
#pragma once

#include "controls/combo.h"
#include "controls/gadget/core/gadget.h"

namespace brevon::gadget {

class Combo : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleEdit(uint16_t message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleDropDown(uint16_t message, WPARAM wparam, LPARAM lparam);

 private:
  static constexpr uint16_t kEditId = 0;
  static constexpr uint16_t kDropDownId = 1;

  // combo.cpp: the box, the button and the text.
  LRESULT HandlePrivate(uint16_t message, WPARAM wparam, LPARAM lparam);
  bool Create();
  LRESULT ReplaceDropDown(uint8_t kind, uint8_t notification_id, uint32_t style);
  void SetFont(HFONT font, bool redraw);
  void ShrinkToBox();
  void LayOut(int total_height);
  void PlaceChildren(bool upward);
  RECT ButtonRect() const;
  void Paint(HDC dc) const;
  void PaintButton(HDC dc) const;
  void OnMouse(uint16_t message, POINT point);
  void OnEditCommand(uint16_t code);
  void OnDropDownCommand(uint16_t code);
  void TakeText();
  LRESULT GetText(std::span<char> buffer) const;
  LRESULT SetText(const char* text) const;
  HWND Owner() const { return dropped_ ? owner_ : GetParent(window_); }
  void Tell(uint16_t code, HWND sender = nullptr) const;

  // combo_drop.cpp: leaving the dialog and coming back.
  LRESULT Open();
  void Close(uint16_t reason);
  void MoveToDesktop();
  void MoveHome();
  void PostClose() const { PostMessage(window_, QCM_SHOWDROPDOWN, false, QCC_NORMAL); }

  HWND edit_;
  HWND drop_down_;
  WNDPROC edit_procedure_ = nullptr;
  WNDPROC drop_down_procedure_ = nullptr;
  uint8_t kind_ = 0;
  uint8_t notification_id_ = 0;
  HFONT font_;
  UniqueBitmap arrow_;  ///< Of the button, loaded once.

  RECT box_{};
  int box_height_override_ = 0;
  int drop_down_height_ = 0;
  int inset_ = 0;
  bool left_aligned_ = false;

  HWND owner_;
  HWND previous_sibling_;
  bool dropped_ = false;
  bool sizing_ = false;
  bool taking_text_ = false;
  bool list_clicked_ = false;
  bool tracking_ = false;
  bool pressed_ = false;
};

}  // namespace brevon::gadget
