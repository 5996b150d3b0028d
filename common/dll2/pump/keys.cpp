// The keyboard: moving the focus, and telling a drag about Shift and Control.
#include "common/dll2/pump/gesture.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/window.h"

namespace brevon::pump {
namespace {

std::optional<PUMPDIRECTION> DirectionOf(WPARAM key) {
  switch (key) {
    case VK_HOME:
      return IsKeyDown(VK_CONTROL) ? PUMPNAV_FIRST : PUMPNAV_HOME;
    case VK_END:
      return IsKeyDown(VK_CONTROL) ? PUMPNAV_LAST : PUMPNAV_END;
    case VK_TAB:
      return IsKeyDown(VK_SHIFT) ? PUMPNAV_PREVIOUS : PUMPNAV_NEXT;
    case VK_LEFT:
      return PUMPNAV_LEFT;
    case VK_RIGHT:
      return PUMPNAV_RIGHT;
    case VK_UP:
      return PUMPNAV_UP;
    case VK_DOWN:
      return PUMPNAV_DOWN;
    default:
      return std::nullopt;
  }
}

bool ShowRememberedFocus(const Pump& pump) {
  PumpFocusInfo focus = pump.focus;
  if (focus.object || (!focus.record && !focus.heading)) return true;
  return PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_RESTOREFOCUS, 0, ToParam(&focus));
}

/// Asks the focus object where the key leads, and then whatever lies at its corner.
bool AskAround(Object& focus, PUMPDIRECTION direction, PUMPEVENT& query) {
  const HWND window = focus.pump->window;
  if (!PUMPPERFORMOBJECTEVENT(window, PUMPEV_NAVIGATE, direction, 0, &focus, &query)) return false;
  const POINT corner = focus.attributes.rect.Origin();
  return query.result ||
         PUMPRAISEOBJECTEVENT(window, PUMPEV_NAVIGATE, direction, 0, &corner, &query);
}

PUMPRESULT Navigate(PUMPEVENT* event, PUMPBOLT*) {
  const auto direction = DirectionOf(event->wParam);
  if (!direction) return PUMP_CONTINUE;
  const Pump& pump = PumpOf(event);
  if (!ShowRememberedFocus(pump)) return PUMP_ERROR;

  Object* const focus = pump.focus.object;
  PUMPEVENT query{};
  if (focus && !AskAround(*focus, *direction, query)) return PUMP_ERROR;
  const bool extend = query.result && event->wParam != VK_TAB && IsKeyDown(VK_SHIFT);
  if (!query.result &&
      !PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_NAVIGATEDEFAULT, 0, 0, nullptr, &query)) {
    return PUMP_ERROR;
  }
  Object* next = AnsweredObject(pump, query);
  return ContinueIf(!next || next == focus || PUMPFMFOCUSOBJECT(pump.window, next, extend, false));
}

/// The drag leaves its target under the old state of the key, and finds it again under the new.
PUMPRESULT ModifierChanged(PUMPEVENT* event, PUMPBOLT* bolt) {
  if (event->wParam != bolt->values[0]) return PUMP_CONTINUE;
  Pump& pump = PumpOf(event);
  if (!Raise(pump, {PUMPEV_ENDKEYS})) return PUMP_ERROR;
  WatchModifiers(pump);

  const bool down = event->message == WM_KEYDOWN;
  SetKeyStateDown(static_cast<int>(event->wParam), !down);
  const bool left = Raise(pump, {PUMPEV_DRAGLEAVE});
  SetKeyStateDown(static_cast<int>(event->wParam), down);
  if (!left) return PUMP_ERROR;

  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(pump.window, &pointer);
  PostMessage(pump.window, WM_MOUSEMOVE, 0, MAKELONG(pointer.x, pointer.y));
  return PUMP_CONTINUE;
}

}  // namespace

void InstallNavigation(Pump& pump) {
  AddHandler(pump, kMessageHandler, WM_KEYDOWN, PUMP_TAIL, Navigate);
}

void WatchModifiers(Pump& pump) {
  for (const uint16_t key : {VK_SHIFT, VK_CONTROL}) {
    ArmUntil(pump, IsKeyDown(key) ? WM_KEYUP : WM_KEYDOWN, ModifierChanged, PUMPEV_ENDKEYS,
             {.values = {key}});
  }
}

}  // namespace brevon::pump
