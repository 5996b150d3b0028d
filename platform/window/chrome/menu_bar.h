// A window's menu bar, and the loop that runs it.
#pragma once

#include "platform/menu.h"
#include "platform/window/core/desktop.h"

namespace brevon::window {

/// The entries of the bar; null for a stale handle. They outlive the menu for whoever holds them.
std::shared_ptr<std::vector<MenuItem>> MenuEntries(HMENU menu);

/// Where each entry lies, relative to the window's corner.
std::vector<RECT> MenuBarRects(const Window& window);
void PaintMenuBar(HDC dc, const Window& window);

/// Draws an entry of the bar or of a drop-down menu, with its text between margins.
void DrawMenuItem(HDC dc, const MenuItem& item, const RECT& rect, int margin, bool highlighted);
int MenuTextWidth(std::string_view text);

void TrackMenuByMouse(Window& window, POINT screen_point);
/// Opens the entry with that mnemonic; for 0, the first.
void TrackMenuByKey(Window& window, char mnemonic);

inline constexpr const char* kMenuClass = "#32768";
LRESULT MenuWindowProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

}  // namespace brevon::window
