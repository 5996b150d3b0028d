// What the input layer owes a window that goes away.
#pragma once

#include "platform/window/core/desktop.h"

namespace brevon::window {

/// Passes the activation, the focus and the capture on from a window that is hidden or dying.
void GiveUpInput(const Window& window);

}  // namespace brevon::window
