// What the stock controls have in common.
#pragma once

#include <vector>

#include "platform/controls.h"
#include "platform/draw/font.h"
#include "platform/draw/owners.h"
#include "platform/draw/shapes.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/window/chrome/look.h"
#include "platform/window_state.h"

namespace brevon::window {

/// The classes that exist without being registered.
std::vector<WNDCLASS> StockClasses();

LRESULT ButtonProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
LRESULT StaticProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
LRESULT EditProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
LRESULT ListBoxProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
LRESULT ComboBoxProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
LRESULT ScrollBarProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

/// The list of a combo box. It reports to the parent that it was created in, wherever it is, and
/// adds this notification when a click has chosen an item.
inline constexpr const char* kComboListClass = "ComboLBox";
inline constexpr uint16_t kListItemChosen = 0x80;

/// Keeps the font, and repaints when that, the text or the enabled state changes.
class StockControl {
 public:
  explicit StockControl(HWND window) : window_(window) {}

 protected:
  LRESULT Default(uint16_t message, WPARAM wparam, LPARAM lparam);

  uint32_t Style() const { return WindowStyle(window_); }
  bool Has(uint32_t style_bits) const { return Style() & style_bits; }
  bool HasFocus() const { return GetFocus() == window_; }
  bool HasCapture() const { return GetCapture() == window_; }
  RECT Client() const { return ClientRect(window_); }
  void Invalidate() const { InvalidateRect(window_, nullptr, false); }
  SystemColor TextColor(SystemColor normal) const {
    return IsWindowEnabled(window_) ? normal : COLOR_GRAYTEXT;
  }

  /// Gives `dc` the font and the parent's colours, and returns the background brush.
  HBRUSH Prepare(HDC dc, uint16_t color_kind) const;

  HWND window_;
  HFONT font_;
};

}  // namespace brevon::window
