// QWRES: help. The help files and their viewer belong to the calendar program, which registers a
// viewer here; without one, no help can be shown.
#pragma once

#include "platform/types.h"

enum RESOURCEHELPCOMMAND : uint16_t { kHelpContext = 1, kHelpIndex = 3 };

/// Shows a context, or the index, of `file` (null: the system's own). Returns 0 when it cannot.
BRV_EXPORT BOOL RESOURCEHELP(HWND owner, RESOURCEHELPCOMMAND command, uint32_t context,
                             const char* file);
/// The same in the viewer's extended form.
BRV_EXPORT BOOL RESOURCEHELPEX(HWND owner, RESOURCEHELPCOMMAND command, uint32_t context,
                               const char* file);

namespace brevon {

struct HelpTopic {
  HWND owner;
  RESOURCEHELPCOMMAND command;
  uint32_t context;
  const char* file;
  bool extended;
};

/// Sets the viewer, or none. It returns whether it showed the topic.
BRV_VISIBLE void SetHelpViewer(std::function<bool(const HelpTopic&)> viewer);

}  // namespace brevon
