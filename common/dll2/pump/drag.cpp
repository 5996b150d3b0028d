// Dragging an object or the selection onto a target.
#include "common/dll2/pump/gesture.h"
#include "foundation/error_display.h"
#include "platform/cursor.h"

namespace brevon::pump {
namespace {

constexpr WPARAM kLeft = 0;
constexpr WPARAM kEntered = 1;

void TellTarget(const Pump& pump, uint16_t message, WPARAM wparam, PUMPBOLT* bolt) {
  Object* target = pump.gesture.drop_target;
  if (!target || !target->Live()) return;
  if (!PUMPPERFORMOBJECTEVENT(pump.window, message, wparam, ToParam(&bolt->drag), target)) {
    UIHANDLEERROR(pump.window);
  }
}

void AwaitTarget(Pump& pump, const PUMPBOLT& bolt) {
  ArmUntil(pump, PUMPEV_DRAGENTER, PUMPFMADDDROP, PUMPEV_ENDDRAG, bolt);
}

PUMPRESULT LeaveTarget(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  if (!Raise(pump, {PUMPEV_ENDDRAG})) return PUMP_ERROR;
  AwaitTarget(pump, *bolt);
  TellTarget(pump, PUMPEV_DRAGNOTIFY, kLeft, bolt);
  pump.gesture.drop_target = nullptr;
  return PUMP_CONTINUE;
}

PUMPRESULT Drop(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  TellTarget(pump, PUMPEV_DRAGNOTIFY, kLeft, bolt);
  TellTarget(pump, PUMPEV_DROP + bolt->drag.kind, 0, bolt);
  pump.gesture.drop_target = nullptr;
  return PUMP_CONTINUE;
}

bool IsOverSource(const Pump& pump, const PumpDragRecord& drag, POINT point) {
  if (drag.kind == PUMPDRAG_SELECTION) return PUMPMOUSEINSELECTEDOBJECT(pump.window, point);
  return drag.object->Live() && drag.attributes->rect.Contains(point);
}

PUMPRESULT MoveOverNoTarget(const Pump& pump, HCURSOR cursor) {
  if (!Raise(pump, {PUMPEV_DRAGLEAVE})) return PUMP_ERROR;
  SetCursor(cursor);
  return PUMP_CONTINUE;
}

PUMPRESULT DragRelease(PUMPEVENT* event, PUMPBOLT*);

PUMPRESULT DragPress(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  ArmOnce(pump, PUMPEV_LBUTTONUP, DragRelease);
  if (Object* object = AnsweredObject(pump, Ask(pump, PUMPEV_DRAGQUERY, event->point))) {
    AwaitDrag(pump, *object, PUMPDRAG_OBJECT);
  }
  return PUMP_CONTINUE;
}

PUMPRESULT DragRelease(PUMPEVENT* event, PUMPBOLT*) { return EndPress(PumpOf(event), DragPress); }

PUMPRESULT AnswerUnlessDisabled(PUMPEVENT* event, PUMPOBJECT object, PUMPATTRIBUTES*) {
  if (!object->Is(PUMPSTATE_DISABLED)) event->result = ToParam(object);
  return PUMP_CONTINUE;
}

}  // namespace

void AwaitDrag(Pump& pump, Object& object, uint16_t kind) {
  ArmUntil(pump, PUMPEV_MOUSEMOVE, PUMPFMMOUSEDOWNMOVENODRAG, PUMPEV_ENDPRESS,
           {.drag = {.attributes = &object.attributes, .kind = kind, .object = &object}});
}

void InstallObjectDrag(Pump& pump) {
  AwaitPress(pump, DragPress);
  AddClassHandler(pump, PUMPCLASS_DRAGBITMAP, PUMPEV_PURGE, PUMPFMBUTTONPURGE);
  AddClassHandler(pump, PUMPCLASS_DRAGBITMAP, PUMPEV_DRAGQUERY, AnswerUnlessDisabled);
  PUMPDERIVECLASS(pump.window, PUMPCLASS_BUTTON, PUMPCLASS_DRAGBUTTON);
  AddClassHandler(pump, PUMPCLASS_DRAGBUTTON, PUMPEV_DRAGQUERY, AnswerUnlessDisabled);
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

PUMPRESULT PUMPFMMOUSEDOWNMOVENODRAG(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  if (!LeftPressPoint(pump, event->point)) {
    QueryCursor(pump, event->point);
    return PUMP_CONTINUE;
  }
  if (!EndOtherGestures(pump)) return PUMP_ERROR;
  const Answer begun = Ask(pump, PUMPEV_DRAGBEGIN + bolt->drag.kind, pump.gesture.press_point);
  if (!begun || !begun->result) return PUMP_CONTINUE;

  bolt->drag.cursor = HCURSOR(begun->result);
  AwaitTarget(pump, *bolt);
  ArmUntil(pump, PUMPEV_MOUSEMOVE, PUMPFMMOUSEDOWNMOVEDRAG, PUMPEV_LBUTTONUP, *bolt);
  ArmOnce(pump, PUMPEV_LBUTTONUP, PUMPFMTRANSLATEEVENT, {.message = PUMPEV_ENDKEYS});
  WatchModifiers(pump);
  return PUMP_CONTINUE;
}

PUMPRESULT PUMPFMMOUSEDOWNMOVEDRAG(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  PumpDragRecord& drag = bolt->drag;
  if (!Ask(pump, PUMPEV_DRAGMOVE + drag.kind, event->point)) return PUMP_CONTINUE;
  if (IsOverSource(pump, drag, event->point)) return MoveOverNoTarget(pump, drag.cursor);

  const Answer answer = Ask(pump, PUMPEV_DRAGTARGET + drag.kind, event->point, 0, ToParam(&drag));
  if (!answer) return PUMP_CONTINUE;
  Object* target = AnsweredObject(pump, answer);
  if (!target) return MoveOverNoTarget(pump, Shared().cursors.no_drop);

  if (target != pump.gesture.drop_target && !Raise(pump, {PUMPEV_DRAGLEAVE})) return PUMP_ERROR;
  if (!target->Live()) return PUMP_CONTINUE;
  pump.gesture.drop_target = target;
  if (!Raise(pump, {PUMPEV_DRAGENTER})) return PUMP_ERROR;
  SetCursor(answer->wParam ? HCURSOR(answer->wParam) : drag.cursor);
  return PUMP_CONTINUE;
}

PUMPRESULT PUMPFMADDDROP(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  if (!Raise(pump, {PUMPEV_ENDDRAG})) return PUMP_ERROR;
  ArmUntil(pump, PUMPEV_DRAGLEAVE, LeaveTarget, PUMPEV_ENDDRAG, *bolt);
  ArmUntil(pump, PUMPEV_LBUTTONUP, Drop, PUMPEV_ENDDRAG, *bolt);
  TellTarget(pump, PUMPEV_DRAGNOTIFY, kEntered, bolt);
  return PUMP_CONTINUE;
}
