// What the tests of the two virtual list boxes share.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/draw/owners.h"

#include "platform/scroll_bar.h"
#include "tests/support/user.h"

namespace brevon::testing {

/// The height of a row in the system font.
inline int SystemRowHeight() {
  const TEXTMETRIC metrics = FontMetrics(GetStockObject(SYSTEM_FONT));
  return metrics.tmHeight + metrics.tmInternalLeading;
}

/// What a box asked of its owner, a line a call.
struct CallLog {
  /// The lines that start with `prefix`; clears the log.
  std::vector<std::string> Take(std::string_view prefix = "") {
    std::vector<std::string> taken;
    for (const std::string& line : log)
      if (line.starts_with(prefix)) taken.push_back(line);
    log.clear();
    return taken;
  }

  std::vector<std::string> log;
};

inline void Scroll(HWND box, uint16_t request, uint16_t thumb = 0) {
  SendMessage(box, WM_VSCROLL, request, MAKELONG(thumb, 0));
}

/// Queues or sends one of: a scroll request, a key (Shift held at times), a mouse event in or
/// near the box, or a new size.
inline void RandomListInput(HWND box, std::mt19937& random) {
  const auto below = [&](int bound) { return int(random() % bound); };
  const uint16_t keys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_SPACE, 'Q'};
  switch (below(4)) {
    case 0:
      Scroll(box, below(9), below(32001));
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
