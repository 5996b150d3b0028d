// The three-dimensional look: what its dialog, its buttons and its framed fields share.
#pragma once

#include "platform/window.h"

namespace brevon::common {

/// Puts `procedure` in front of the window's own, unless the look has done that before.
void Dress(HWND window, WNDPROC procedure);

/// Passes a message on to the procedure that `Dress` replaced.
LRESULT CallUndressed(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

/// Gives a control of a dialog the look that its class calls for.
void DressControl(HWND control);

/// Whether a button is taking the focus because it was pressed; its dialog must not hear of that.
bool ButtonIsTakingFocus();

/// Whether any task has ever turned the look on.
bool LookHasBeenOn();

}  // namespace brevon::common
