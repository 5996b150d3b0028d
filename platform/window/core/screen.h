// The link between the windows and a real screen. Without one, all of this does nothing.
#pragma once

#include "platform/draw/icon.h"

namespace brevon::window {

/// Connects to the display, if there is one and that has not been tried.
SIZE ScreenSize();

/// Whether the program has connected; unlike `HasDisplay`, asking does not.
bool IsOnScreen();

/// Shows what was drawn, unless that was done a moment ago.
void PresentSoon();

/// Shows what was drawn, and takes in the user's input after waiting up to that long for some.
void PollScreen(uint32_t milliseconds);

void ShowPointer(const IconImage* image);
void MovePointer(POINT point);

}  // namespace brevon::window
