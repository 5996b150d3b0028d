// Who is painted when, and what is visible of each window.
#pragma once

#include <optional>

#include "platform/window/core/desktop.h"

namespace brevon::window {

/// The first window in or below `window` that has something to paint: parents before children,
/// siblings from the top down. Frames on the way are painted at once.
HWND NextToPaint(HWND window, HTASK task);

/// Sends WM_PAINT, and validates the window if its procedure does not.
void SendPaint(HWND window);

/// The pixels of a top-level window, which are as large as it is.
const std::shared_ptr<Surface>& SurfaceOf(Window& root);

/// Where the client area, or the whole window, lies on its surface and what of it can be seen.
DrawArea AreaOf(Window& window, bool whole_window);

/// A context on the window; `limit`, in client coordinates, narrows it for good.
HDC CreateWindowDC(HWND window, bool whole_window, std::optional<Region> limit = std::nullopt);

}  // namespace brevon::window
