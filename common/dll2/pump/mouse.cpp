// The press that every gesture starts with, hovering, and selection by click.
#include "common/dll2/pump/gesture.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/window.h"

namespace brevon::pump {
namespace {

// Turns the window's mouse messages into pump events and runs the press and release cycle that
// other gestures attach to. Each handler arms its successor: `AwaitMouse` waits for a hover move
// or a press, the press arms the release, and the release calls `AwaitMouse` again. In between,
// `pump.gesture` holds the press point and whether the button is down. Selection by click is a
// second cycle on the same events, passing between `ClickPress` and `ClickRelease`.
constexpr std::pair<uint16_t, uint16_t> kTranslations[] = {{WM_LBUTTONDOWN, PUMPEV_LBUTTONDOWN},
                                                           {WM_MOUSEMOVE, PUMPEV_MOUSEMOVE},
                                                           {WM_LBUTTONUP, PUMPEV_LBUTTONUP},
                                                           {WM_RBUTTONDOWN, PUMPEV_RBUTTONDOWN},
                                                           {WM_RBUTTONUP, PUMPEV_RBUTTONUP}};

void AwaitMouse(Pump& pump) {
  ArmUntil(pump, PUMPEV_MOUSEMOVE, PUMPFMMOUSEUPMOVE, PUMPEV_LBUTTONDOWN);
  AwaitPress(pump, PUMPFMMOUSEDOWN);
}

PUMPRESULT AnswerOwnCursor(PUMPEVENT* event, PUMPOBJECT, PUMPATTRIBUTES* attributes) {
  event->result = attributes->picture;
  return PUMP_CONTINUE;
}

// Compares the answering object's selected flag with `selected` and gives it the focus only if
// they agree. The press passes false and the release true, so an object that is already selected
// at the press is passed over there. Without an answering object the event just goes on.
PUMPRESULT ClickIf(const PUMPEVENT* event, bool selected) {
  const Pump& pump = PumpOf(event);
  Object* object = AnsweredObject(pump, Ask(pump, PUMPEV_CLICKQUERY, event->point));
  if (!object || object->Has(PUMPATTR_SELECTED) != selected) return PUMP_CONTINUE;
  return ContinueIf(
      PUMPFMFOCUSOBJECT(pump.window, object, IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL)));
}

PUMPRESULT ClickRelease(PUMPEVENT* event, PUMPBOLT*);

// A selected object is clicked only at the release, so that the press can drag the whole selection.
PUMPRESULT ClickPress(PUMPEVENT* event, PUMPBOLT*) {
  ArmOnce(PumpOf(event), PUMPEV_LBUTTONUP, ClickRelease);
  return ClickIf(event, false);
}

PUMPRESULT ClickRelease(PUMPEVENT* event, PUMPBOLT*) {
  AwaitPress(PumpOf(event), ClickPress);
  return ClickIf(event, true);
}

}  // namespace

void InstallMouse(Pump& pump) {
  for (const auto& [message, event] : kTranslations) {
    // The pump event travels in the bolt's `message`, where `PUMPFMTRANSLATEEVENT` reads it, so
    // one procedure serves the whole table.
    AddHandler(pump, kMessageHandler, message, PUMP_TAIL, PUMPFMTRANSLATEEVENT, {.message = event});
  }
  AwaitMouse(pump);
  // A cursor of the window class takes precedence; only without one do objects answer with their
  // own `picture`.
  if (!GetClassWord(pump.window, GCW_HCURSOR)) {
    AddObjectHandler(pump, pump.root->before, PUMP_TAIL, PUMPEV_QUERYCURSOR, AnswerOwnCursor);
  }
}

void InstallClickSelection(Pump& pump) {
  AwaitPress(pump, ClickPress);
  AddClassHandler(pump, 0, PUMPEV_DRAGBEGIN + PUMPDRAG_SELECTION, PUMPFMMULTISELECTOVERRIDE);
}

}  // namespace brevon::pump

using namespace brevon::pump;

PUMPRESULT PUMPFMTRANSLATEEVENT(PUMPEVENT* event, PUMPBOLT* bolt) {
  return PUMPRAISEOBJECTEVENT(event->window, bolt->message, event->wParam, event->lParam,
                              &event->point);
}

PUMPRESULT PUMPFMMOUSEUPMOVE(PUMPEVENT* event, PUMPBOLT*) {
  // The hover event comes first, and if it fails the cursor is not queried.
  if (!PUMPRAISEOBJECTEVENT(event->window, PUMPEV_HOVER, 0, 0, &event->point)) return PUMP_ERROR;
  QueryCursor(PumpOf(event), event->point);
  return PUMP_CONTINUE;
}

PUMPRESULT PUMPFMMOUSEDOWN(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  // The cursor in use at the press travels in the bolt, so that the release can put it back
  // whatever a gesture showed meanwhile.
  ArmOnce(pump, PUMPEV_LBUTTONUP, PUMPFMMOUSEUP, {.values = {GetCursor().value}});
  // With the capture, moves and the release still reach this window when the pointer has left it.
  SetCapture(pump.window);
  pump.gesture.pressed = true;
  pump.gesture.press_point = event->point;
  return PUMP_CONTINUE;
}

PUMPRESULT PUMPFMMOUSEUP(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  SetCursor(HCURSOR(bolt->values[0]));
  ReleaseCapture();
  pump.gesture.pressed = false;
  AwaitMouse(pump);
  return PUMP_CONTINUE;
}
