// Everything of a window that is not its client area.
#pragma once

#include "platform/window/core/desktop.h"

namespace brevon::window {

FrameLayout LayOutFrame(const Window& window);

/// Lays the frame out again after a change of style or menu.
void UpdateFrame(HWND window);

void PaintFrame(Window& window);

/// The HT code of a point relative to the window's corner.
int HitTestFrame(const Window& window, POINT point);

/// The cursor for an HT code other than HTCLIENT.
HCURSOR FrameCursor(int part);

/// Follows a press on that part of the frame to its end: moves, sizes, scrolls, or runs the menu.
void TrackFrame(Window& window, int part, POINT screen_point);

/// Tell a window the size and the place of its client area.
void SendSize(const Window& window);
void SendMove(const Window& window);

}  // namespace brevon::window
