// The caret as the screen lays it over a top-level window's pixels.
#pragma once

#include "platform/window/core/desktop.h"

namespace brevon::window {

/// Where the caret shows on the surface of that top-level window; empty when it does not.
RECT CaretOn(const Window& root);

}  // namespace brevon::window
