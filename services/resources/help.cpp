/*
 * Passes help requests to a viewer that SetHelpViewer must have installed first; the last field of
 * the topic tells the two entry points apart.
 */
#include "services/help.h"

#include "platform/module.h"

namespace brevon {
namespace {

struct HelpViewer {
  std::function<bool(const HelpTopic&)> show;
};

bool Show(const HelpTopic& topic) {
  const auto& show = LibraryData<HelpViewer>().show;
  // Calling an empty std::function throws, so without a viewer the request just returns false.
  return show && show(topic);
}

}  // namespace

void SetHelpViewer(std::function<bool(const HelpTopic&)> viewer) {
  LibraryData<HelpViewer>().show = std::move(viewer);
}

}  // namespace brevon

BOOL RESOURCEHELP(HWND owner, RESOURCEHELPCOMMAND command, uint32_t context, const char* file) {
  return brevon::Show({owner, command, context, file, false});
}

BOOL RESOURCEHELPEX(HWND owner, RESOURCEHELPCOMMAND command, uint32_t context, const char* file) {
  return brevon::Show({owner, command, context, file, true});
}
