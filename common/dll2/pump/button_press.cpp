// Pressing a button: its look follows the pointer, and it clicks at the release or while held.
#include "common/dll2/pump/gesture.h"
#include "foundation/timer.h"

namespace brevon::pump {
namespace {

constexpr uint16_t kRepeatTimer = 100;
constexpr uint16_t kFirstPauseMs = 245;
constexpr uint16_t kRepeatMs = 55;

/// Null once the button has been removed, which any event may do.
Object* PressedButton(const Pump& pump) {
  Object* button = pump.gesture.button;
  return button && button->Live() ? button : nullptr;
}

// Raising `PUMPEV_ENDBUTTON` drops whatever was armed here, which is how each handler below clears
// the previous phase before arming its own.
void WhileHeld(Pump& pump, uint16_t message, PUMPEVENTPROC procedure) {
  ArmUntil(pump, message, procedure, PUMPEV_ENDBUTTON);
}

/// The timer ends with its handler, so it also ends with the pump.
bool StartRepeatTimer(Pump& pump, uint16_t milliseconds) {
  if (!OSSETTIMER(pump.window, kRepeatTimer, milliseconds, nullptr)) return false;
  ArmOnce(
      pump, PUMPEV_ENDBUTTON, [](PUMPEVENT*, PUMPBOLT*) { return PUMP_CONTINUE; }, {},
      [](HWND window, PUMPBOLT*) -> BOOL {
        OSKILLTIMER(window, kRepeatTimer);
        return true;
      });
  return true;
}

/// False when the press cannot go on, because the button is gone. A handler that fails has its
/// error shown and changes nothing: the look follows the pointer all the same.
bool ShowPressed(const Pump& pump, bool pressed) {
  Object* button = PressedButton(pump);
  if (!button) return false;
  button->SetState(PUMPSTATE_PRESSED, pressed);
  Ask(pump, pressed ? PUMPEV_BUTTONDOWN : PUMPEV_BUTTONUP, button->attributes.rect.Origin());
  // The handler just asked may have removed the button, so it is looked up again before drawing,
  // and once more after.
  if (!PressedButton(pump)) return false;
  DrawLooks(*button, PUMPLOOK_PRESSED);
  return PressedButton(pump);
}

bool IsRepeatTimer(PUMPEVENT* event) {
  // Ticks of other timers are handed on to their own handlers.
  if (event->wParam != kRepeatTimer) event->passOn = true;
  return event->wParam == kRepeatTimer;
}

// Declared ahead because `Press` and `Leave` arm each other.
PUMPRESULT Press(PUMPEVENT* event, PUMPBOLT*);

PUMPRESULT Leave(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  // Ends the watch for the release and any repeat timer, so letting go outside the button does not
  // click.
  if (!Raise(pump, {PUMPEV_ENDBUTTON})) return PUMP_ERROR;
  if (ShowPressed(pump, false)) WhileHeld(pump, PUMPEV_BUTTONREENTER, Press);
  return PUMP_CONTINUE;
}

template <PUMPCLICK kKind>
PUMPRESULT Click(PUMPEVENT* event, PUMPBOLT* bolt) {
  // The button goes up before the click is reported, and `Leave` has ended the timer by then. The
  // click carries the point of the press, not of the release.
  if (Leave(event, bolt) == PUMP_ERROR) return PUMP_ERROR;
  const Pump& pump = PumpOf(event);
  if (PressedButton(pump)) Ask(pump, PUMPEV_CLICKED, pump.gesture.button_point, kKind);
  return PUMP_CONTINUE;
}

PUMPRESULT Repeat(PUMPEVENT* event, PUMPBOLT*) {
  Object* button = PressedButton(PumpOf(event));
  if (!IsRepeatTimer(event) || !button) return PUMP_CONTINUE;
  return ContinueIf(
      PUMPPERFORMOBJECTEVENT(event->window, PUMPEV_CLICKED, PUMPCLICK_REPEAT, 0, button));
}

// The first tick produces no click; it swaps the long pause for the short one. The first repeated
// click therefore comes about 245 + 55 = 300 ms after the press.
PUMPRESULT StartRepeating(PUMPEVENT* event, PUMPBOLT*) {
  if (!IsRepeatTimer(event)) return PUMP_CONTINUE;
  Pump& pump = PumpOf(event);
  if (!Raise(pump, {PUMPEV_ENDBUTTON})) return PUMP_ERROR;
  WhileHeld(pump, PUMPEV_BUTTONLEAVE, Leave);
  // Replaces the single click that `Press` had armed, so the release after repeating is reported
  // as its own kind.
  WhileHeld(pump, PUMPEV_LBUTTONUP, Click<PUMPCLICK_ENDREPEAT>);
  WhileHeld(pump, WM_TIMER, Repeat);
  return ContinueIf(StartRepeatTimer(pump, kRepeatMs));
}

PUMPRESULT Press(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  // Also runs when the pointer comes back, where it ends the watch for re-entry. A repeating
  // button then starts over with the long pause.
  if (!Raise(pump, {PUMPEV_ENDBUTTON})) return PUMP_ERROR;
  const bool pressed = ShowPressed(pump, true);
  WhileHeld(pump, PUMPEV_BUTTONLEAVE, Leave);
  if (!pressed) return PUMP_CONTINUE;

  WhileHeld(pump, PUMPEV_LBUTTONUP, Click<PUMPCLICK_SINGLE>);
  // `ShowPressed` has just confirmed the button, so it is used here without another lookup.
  if (!pump.gesture.button->Is(PUMPSTATE_REPEAT)) return PUMP_CONTINUE;
  WhileHeld(pump, WM_TIMER, StartRepeating);
  return ContinueIf(StartRepeatTimer(pump, kFirstPauseMs));
}

// Turns pointer moves into leave and re-enter events. `Press` arms only the leave handler and
// `Leave` only the re-enter one, so further moves on the same side change nothing.
PUMPRESULT Track(PUMPEVENT* event, PUMPBOLT*) {
  const Pump& pump = PumpOf(event);
  const Object* button = PressedButton(pump);
  if (!button) return PUMP_CONTINUE;
  const bool inside = button->VisibleRect().Contains(event->point);
  if (!Raise(pump, {inside ? PUMPEV_BUTTONREENTER : PUMPEV_BUTTONLEAVE})) return PUMP_ERROR;
  if (inside && button->attributes.classId != PUMPCLASS_DRAGBUTTON) QueryCursor(pump, event->point);
  return PUMP_CONTINUE;
}

// A radio button that is already on cannot be pressed again.
bool IgnoresPresses(const Object& button) {
  return button.Is(PUMPSTATE_DISABLED) ||
         (button.attributes.classId == PUMPCLASS_RADIOBUTTON && button.Is(PUMPSTATE_ON));
}

}  // namespace
}  // namespace brevon::pump

using namespace brevon::pump;

PUMPRESULT PUMPFMBUTTONMOUSEDOWN(PUMPEVENT* event, PUMPBOLT* bolt) {
  Pump& pump = PumpOf(event);
  // Armed before anything can return, so that the release waits for the next press even when this
  // one hit no button.
  ArmOnce(pump, PUMPEV_LBUTTONUP, PUMPFMBUTTONMOUSEUP);
  if (event->result) return PUMP_CONTINUE;  // Another gesture has taken this press.

  Object* button = AnsweredObject(pump, Ask(pump, PUMPEV_BUTTONHIT, event->point));
  if (!button || IgnoresPresses(*button)) return PUMP_CONTINUE;
  // `Press` and `Track` find the button through the gesture, so it has to be set before them.
  pump.gesture.button = button;
  pump.gesture.button_point = event->point;
  ArmUntil(pump, PUMPEV_MOUSEMOVE, Track, PUMPEV_LBUTTONUP);
  return Press(event, bolt);
}

PUMPRESULT PUMPFMBUTTONMOUSEUP(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  const bool ended = Raise(pump, {PUMPEV_ENDBUTTON});
  pump.gesture.button = nullptr;
  AwaitPress(pump, PUMPFMBUTTONMOUSEDOWN);
  return ContinueIf(ended);
}

PUMPRESULT PUMPFMDOUBLETOSINGLECLICK(PUMPEVENT* event, PUMPOBJECT, PUMPATTRIBUTES*) {
  PUMPBOLT press{.message = PUMPEV_LBUTTONDOWN};
  // The double click is replayed as a plain press, and the original event stops here so that it is
  // not handled as well.
  return PUMPFMTRANSLATEEVENT(event, &press) == PUMP_ERROR ? PUMP_ERROR : PUMP_STOP;
}
