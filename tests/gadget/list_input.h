// Random input for the tests of the list boxes: what a restless person does to one.
#pragma once

#include <random>

#include "platform/scroll_bar.h"
#include "tests/support/user.h"

namespace brevon::testing {

/// Queues or sends one of: a scroll request, a key (Shift held at times), a mouse event in or
/// near the box, or a new size.
inline void RandomListInput(HWND box, std::mt19937& random) {
  const auto below = [&](int bound) { return int(random() % bound); };
  const uint16_t keys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_SPACE, 'Q'};
  switch (below(4)) {
    case 0:
      SendMessage(box, WM_VSCROLL, below(9), MAKELONG(below(32001), 0));
      break;
    case 1:
      user::Press(keys[below(8)], below(3) ? 0 : VK_SHIFT);
      break;
    case 2:
      user::Mouse(InputEvent::Kind(below(4)), box, {below(200), below(260) - 30});
      break;
    default:
      SetWindowPos(box, nullptr, 0, 0, below(300), below(300), SWP_NOMOVE | SWP_NOZORDER);
  }
}

}  // namespace brevon::testing
