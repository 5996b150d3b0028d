// Menu bars with their drop-down menus. Choosing an item posts WM_COMMAND with its id and lParam 0.
#pragma once

#include <string>
#include <vector>

#include "platform/resource.h"
#include "platform/window.h"

inline constexpr uint16_t MF_BYCOMMAND = 0;
inline constexpr uint16_t MF_ENABLED = 0;
inline constexpr uint16_t MF_UNCHECKED = 0;
inline constexpr uint16_t MF_GRAYED = 0x0001;
inline constexpr uint16_t MF_DISABLED = 0x0002;
inline constexpr uint16_t MF_CHECKED = 0x0008;
inline constexpr uint16_t MF_POPUP = 0x0010;
inline constexpr uint16_t MF_END = 0x0080;

/// The caller destroys the menu, unless a window that has it is destroyed. Null when there is none.
BRV_EXPORT HMENU LoadMenu(HINSTANCE module, ResourceId name);
BRV_EXPORT HMENU LoadMenuIndirect(brevon::ByteView menu_template);
/// Returns whether `menu` named a menu.
BRV_EXPORT BOOL DestroyMenu(HMENU menu);

/// The menu bar of a top-level window; null when it has none.
BRV_EXPORT HMENU GetMenu(HWND window);
/// Gives a top-level window its menu bar and lays out its frame again. The menu it had is the
/// caller's to destroy. Fails for a child window.
BRV_EXPORT BOOL SetMenu(HWND window, HMENU menu);
/// Paints the menu bar again after its items have changed.
BRV_EXPORT void DrawMenuBar(HWND window);

// Items are found by their command id, at any depth. The result is the item's flags before the
// call, or -1 when there is no such item.
BRV_EXPORT int16_t EnableMenuItem(HMENU menu, uint16_t id, uint16_t flags);
BRV_EXPORT int16_t CheckMenuItem(HMENU menu, uint16_t id, uint16_t flags);
BRV_EXPORT int16_t GetMenuState(HMENU menu, uint16_t id, uint16_t flags);

namespace brevon {

/// A command, a drop-down menu when it has items, or a separator when it has no text.
struct MenuItem {
  std::string text;
  uint16_t id = 0;
  uint16_t flags = 0;
  std::vector<MenuItem> items;
};

inline void EncodeMenuItems(const std::vector<MenuItem>& items, ByteWriter& out) {
  for (const MenuItem& item : items) {
    const bool popup = !item.items.empty();
    out.U16(item.flags | (popup ? MF_POPUP : 0) | (&item == &items.back() ? MF_END : 0));
    if (!popup) out.U16(item.id);
    EncodeMenuItems(item.items, out.Text(item.text));
  }
}

/// The 16-bit format of an RT_MENU resource:
///
///     EncodeMenu({{.text = "&File", .items = {{"&Open", kOpen}, {}, {"E&xit", kExit}}}})
inline Bytes EncodeMenu(const std::vector<MenuItem>& bar) {
  ByteWriter out;
  EncodeMenuItems(bar, out.U16(0).U16(0));
  return out.Finish();
}

}  // namespace brevon
