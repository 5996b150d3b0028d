// Menu items that follow the command table.
#include "common/dll2/pump/gesture.h"
#include "platform/menu.h"

namespace brevon::pump {
namespace {

bool EnableItem(const PUMPEVENT* event, bool enable) {
  const uint16_t flags = enable ? MF_ENABLED : MF_GRAYED;
  return EnableMenuItem(GetMenu(event->window), event->wParam, flags) != -1;
}

PUMPRESULT FollowCommand(PUMPEVENT* event, PUMPBOLT*) {
  EnableItem(event, event->message == PUMPEV_COMMANDENABLED);
  return PUMP_CONTINUE;
}

PUMPRESULT UpdateItem(PUMPEVENT* event, PUMPBOLT*) {
  const bool enabled = PUMPISCOMMANDENABLED(event->window, event->wParam);
  return ContinueIf(EnableItem(event, enabled) || Fail(RV_UserError));
}

}  // namespace

void InstallMenus(Pump& pump) {
  AddHandler(pump, kMessageHandler, PUMPEV_COMMANDENABLED, PUMP_TAIL, FollowCommand);
  AddHandler(pump, kMessageHandler, PUMPEV_COMMANDDISABLED, PUMP_TAIL, FollowCommand);
  AddHandler(pump, kMessageHandler, PUMPEV_UPDATEMENUITEM, PUMP_TAIL, UpdateItem);
}

}  // namespace brevon::pump
