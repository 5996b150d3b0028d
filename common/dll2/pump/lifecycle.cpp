// The life of a pump: creation, engagement and destruction.
#include "common/dll2/pump/gesture.h"
#include "platform/window.h"

namespace brevon::pump {
namespace {

bool InstallStockHandlers(Pump& pump) {
  AddHandler(pump, kMessageHandler, WM_SIZE, PUMP_TAIL, PUMPFMWNDMAINSIZE);
  AddHandler(pump, kMessageHandler, WM_PAINT, PUMP_TAIL, PUMPFMPAINT);
  if (!LoadCursors(pump.flags)) return false;

  // A press reaches the gestures in the reverse of this order.
  InstallMouse(pump);
  if (pump.flags & PUMPF_BUTTONS) {
    InstallButtons(pump);
    if (!InstallFilms(pump)) return false;
    InstallMoving(pump);
  }
  if (pump.flags & PUMPF_DRAGDROP) InstallObjectDrag(pump);
  if (pump.flags & PUMPF_SELECT) {
    PUMPCREATEOBJECTSTACK(pump.window);
    pump.current_stack = pump.stacks.front();
    InstallTracking(pump);
    InstallClickSelection(pump);
    InstallNavigation(pump);
  }
  if (pump.flags & PUMPF_MENUS) InstallMenus(pump);
  return true;
}

/// Frees a pump that no call holds. False, and the pump stays, when a handler's removal fails.
bool Close(Pump& pump) {
  pump.phase = Pump::kClosing;
  ++pump.calls;
  ReleaseSelection(pump);
  if (pump.root) Remove(*pump.root);
  const bool emptied = RemoveAllHandlers(pump);
  // The handlers that ran meanwhile may have selected or remembered more.
  ReleaseSelection(pump);
  ForgetFocus(pump);
  AbandonGesture(pump);
  --pump.calls;
  pump.phase = Pump::kRunning;
  if (emptied) Shared().pumps.erase(HWND(pump.window));
  return emptied;
}

}  // namespace

Pump* FindPump(HWND window) {
  const auto found = Shared().pumps.find(window);
  return found == Shared().pumps.end() ? nullptr : found->second.get();
}

Call::Call(HWND window) : pump_(FindPump(window)) {
  if (pump_) {
    ++pump_->calls;
  } else {
    Fail(RV_Warning);
  }
}

Call::~Call() {
  if (!pump_) return;
  Pump& pump = *pump_;
  DropIdleAnchor(pump);
  if (--pump.calls > 0) return;
  if (pump.doomed()) {
    // Nobody is left to try again, and each failure has cost the pump a handler.
    while (!Close(pump)) continue;
  } else if (!pump.gesture.pressed) {
    pump.free_nodes.insert(pump.free_nodes.end(), pump.retired_nodes.begin(),
                           pump.retired_nodes.end());
    pump.retired_nodes.clear();
  }
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

BOOL PUMPCREATE(HWND window, uint32_t flags) {
  if (FindPump(window)) return Fail(RV_Failure);
  Pump& pump = *(Shared().pumps[window] = std::make_unique<Pump>());
  pump.window = window;
  pump.flags = flags;
  pump.error = OSERRORGETERRORINFO();
  CreateRoot(pump);
  if (InstallStockHandlers(pump)) return true;
  Close(pump);
  return false;
}

BOOL PUMPENGAGE(HWND window) {
  const Call pump(window);
  if (!pump) return false;
  if (!pump->previous_procedure) pump->previous_procedure = SubclassWindow(window, PUMPWNDPROC);
  return true;
}

BOOL PUMPDISENGAGE(HWND window) {
  const Call pump(window);
  if (!pump) return false;
  if (pump->previous_procedure) SubclassWindow(window, std::exchange(pump->previous_procedure, {}));
  return true;
}

BOOL PUMPDESTROY(HWND window) {
  Pump* pump = FindPump(window);
  if (!pump || pump->phase != Pump::kRunning) return true;
  if (pump->calls == 0) return Close(*pump);
  pump->phase = Pump::kDoomed;
  return true;
}

BOOL PUMPSTARTINSPECTOR(HWND, uint16_t, uint16_t, uint16_t) { return true; }
BOOL PUMPINSPREGISTEREVENTNAME(uint16_t, uint16_t, uint16_t) { return true; }
BOOL PUMPISDEBUGON() { return false; }
