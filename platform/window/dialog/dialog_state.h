// What a dialog remembers, and how it moves the focus.
#pragma once

#include <optional>

#include "platform/dialog.h"
#include "platform/draw/owners.h"

namespace brevon::window {

struct DialogState {
  UniqueFont font;
  SIZE base_units{};
  uint16_t default_id = IDOK;
  HWND saved_focus;  ///< While another window is active.
  std::optional<int16_t> result;
};

/// Gives a control the focus as the Tab key does: a text is selected, a button becomes the default.
void FocusControl(HWND dialog, HWND control);

/// Gives the bold outline to the push button with the focus, or else to the default one.
void MarkDefaultButton(HWND dialog);

/// Sends the dialog the command of a button, as a click on it would, unless that is disabled.
void PressButton(HWND dialog, uint16_t id);

/// A font as a template names it.
HFONT CreateDialogFont(int point_size, const std::string& face);

}  // namespace brevon::window
