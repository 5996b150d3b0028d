// How the user's input becomes messages for windows.
#pragma once

#include <optional>

#include "platform/input.h"
#include "platform/window/core/queue.h"

namespace brevon::window {

/// Input from the real screen.
void AddLiveInput(const InputEvent& event);

/// The next key or mouse message that the filter wants; `take` removes it.
std::optional<MSG> NextInput(const Filter& filter, bool take);

/// Performs the next event or step that a test queued, if the filter admits it.
bool AdvanceScript(const Filter& filter);

}  // namespace brevon::window
