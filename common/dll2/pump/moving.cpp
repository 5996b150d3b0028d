// Objects that the user moves; an outline follows the pointer until the release.
#include "common/dll2/pump/gesture.h"
#include "platform/draw/shapes.h"
#include "platform/paint.h"

namespace brevon::pump {
namespace {

// Lets the user drag an object as an outline and places it at the release. `MovePress` asks which
// object may move, `PickUp` waits until the pointer has left the press point, `Follow` shifts the
// outline and `PutDown` sets the new rectangle. The outline follows from `dragPosition` and
// `grab_offset`, so both must be set before it is first drawn.
RECT Outline(const Object& object) {
  return RECT::At(object.attributes.dragPosition - object.pump->gesture.grab_offset,
                  object.attributes.rect.Size());
}

// `DrawFocusRect` inverts pixels, so a second call at the same place erases the first. Each change
// of `dragPosition` therefore needs one call before it and one after.
void ToggleOutline(const Object& object) {
  const RECT outline = Outline(object);
  DrawFocusRect(WindowDC(object.pump->window).get(), &outline);
}

// With bounds from 0 to 200, a width of 50 and a left edge of 180, the result is min(180, 150) =
// 150. A rectangle wider than the bounds ends up at their left edge, because the outer `max` wins;
// height works alike.
RECT PushedInside(const RECT& rect, const RECT& bounds) {
  return RECT::At({std::max(std::min(rect.left, bounds.right - rect.Width()), bounds.left),
                   std::max(std::min(rect.top, bounds.bottom - rect.Height()), bounds.top)},
                  rect.Size());
}

PUMPRESULT Follow(PUMPEVENT* event, PUMPBOLT* bolt) {
  Object& object = *bolt->object;
  ToggleOutline(object);
  object.attributes.dragPosition = event->point;
  ToggleOutline(object);
  return PUMP_STOP;
}

PUMPRESULT PutDown(PUMPEVENT* event, PUMPBOLT* bolt) {
  Object& object = *bolt->object;
  ToggleOutline(object);
  Repaint(object, object.attributes.rect);
  // The outline may hang over the window's edge while it is dragged; only the final place is
  // pushed inside.
  object.attributes.rect = PushedInside(Outline(object), ClientRect(event->window));
  Repaint(object, object.attributes.rect);
  return PUMP_CONTINUE;
}

PUMPRESULT PickUp(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  if (!LeftPressPoint(pump, event->point)) return PUMP_STOP;
  if (!EndOtherGestures(pump)) return PUMP_ERROR;
  Object& object = *bolt->object;
  // Checked after the other gestures have ended, so that an object removed during that step is not
  // picked up.
  if (!object.Live()) return PUMP_STOP;

  object.attributes.dragPosition = pump.gesture.press_point;
  // A press at (120, 80) on an object at (100, 70) gives the offset (20, 10), so the first outline
  // lies exactly over the object.
  pump.gesture.grab_offset = pump.gesture.press_point - object.attributes.rect.Origin();
  ToggleOutline(object);
  ArmUntil(pump, PUMPEV_MOUSEMOVE, Follow, PUMPEV_LBUTTONUP, *bolt);
  ArmOnce(pump, PUMPEV_LBUTTONUP, PutDown, *bolt);
  return PUMP_STOP;
}

PUMPRESULT MoveRelease(PUMPEVENT* event, PUMPBOLT*);

PUMPRESULT MovePress(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  // Armed even if no object answers, since the release is what makes the next press count again.
  ArmOnce(pump, PUMPEV_LBUTTONUP, MoveRelease);
  if (Object* object = AnsweredObject(pump, Ask(pump, PUMPEV_MOVEQUERY, event->point))) {
    ArmUntil(pump, PUMPEV_MOUSEMOVE, PickUp, PUMPEV_ENDPRESS, {.object = object});
  }
  return PUMP_CONTINUE;
}

PUMPRESULT MoveRelease(PUMPEVENT* event, PUMPBOLT*) { return EndPress(PumpOf(event), MovePress); }

}  // namespace

void InstallMoving(Pump& pump) {
  PUMPDERIVECLASS(pump.window, PUMPCLASS_BUTTON, PUMPCLASS_MOVEBUTTON);
  AwaitPress(pump, MovePress);
  AddClassHandler(pump, PUMPCLASS_MOVEBUTTON, PUMPEV_MOVEQUERY, PUMPFMOBJECTRETURN);
}

}  // namespace brevon::pump
