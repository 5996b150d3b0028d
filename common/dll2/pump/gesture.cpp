#include "common/dll2/pump/gesture.h"

#include <cstdlib>

#include "foundation/error_display.h"
#include "platform/cursor.h"
#include "platform/input.h"

namespace brevon::pump {

void ArmUntil(Pump& pump, uint16_t message, PUMPEVENTPROC procedure, uint16_t trigger,
              const PUMPBOLT& bolt) {
  PUMPADDTRANSIENTEVENTEVENT(pump.window, message, PUMP_HEAD, &bolt, procedure, nullptr, trigger);
}

void ArmOnce(Pump& pump, uint16_t message, PUMPEVENTPROC procedure, const PUMPBOLT& bolt,
             PUMPREMOVEPROC on_remove) {
  PUMPADDTRANSIENTEVENTEVENT(pump.window, message, PUMP_HEAD, &bolt, procedure, on_remove, message);
}

void AwaitPress(Pump& pump, PUMPEVENTPROC procedure) {
  const bool armed =
      pump.slots[kMessageHandler][PUMPEV_LBUTTONDOWN].chain.FindIf([=](const Handler& handler) {
        return handler.procedure == procedure && handler.state == ChainLink::kArmed &&
               handler.running == 0;
      });
  if (!armed) ArmOnce(pump, PUMPEV_LBUTTONDOWN, procedure);
}

bool Raise(const Pump& pump, std::initializer_list<uint16_t> messages) {
  return std::all_of(messages.begin(), messages.end(), [&pump](uint16_t message) {
    return PUMPRAISEOBJECTEVENT(pump.window, message) != PUMP_ERROR;
  });
}

bool EndOtherGestures(const Pump& pump) {
  return Raise(pump, {PUMPEV_ENDPRESS, PUMPEV_BUTTONLEAVE, PUMPEV_ENDBUTTON, PUMPEV_ENDSIZE});
}

PUMPRESULT EndPress(Pump& pump, PUMPEVENTPROC press) {
  // The release goes with its one call, so the next press is armed even when ending this one
  // failed.
  const bool ended = Raise(pump, {PUMPEV_ENDDRAG, PUMPEV_ENDPRESS});
  AwaitPress(pump, press);
  return ContinueIf(ended);
}

Answer Ask(const Pump& pump, uint16_t message, POINT point, WPARAM wparam, LPARAM lparam) {
  PUMPEVENT event{};
  if (PUMPRAISEOBJECTEVENT(pump.window, message, wparam, lparam, &point, &event)) return event;
  UIHANDLEERROR(pump.window);
  return std::nullopt;
}

Object* AnsweredObject(const Pump& pump, const Answer& answer) {
  Object* object = answer ? FromParam<Object>(answer->result) : nullptr;
  return pump.Owns(object) && object->Live() ? object : nullptr;
}

void QueryCursor(const Pump& pump, POINT point) {
  const Answer answer = Ask(pump, PUMPEV_QUERYCURSOR, point);
  if (answer && answer->result) SetCursor(HCURSOR(answer->result));
}

bool LeftPressPoint(const Pump& pump, POINT point) {
  constexpr int kSlack = 2;
  const POINT moved = point - pump.gesture.press_point;
  return std::abs(moved.x) > kSlack || std::abs(moved.y) > kSlack;
}

void ForgetInGesture(const Object& object) {
  Gesture& gesture = object.pump->gesture;
  if (gesture.drop_target == &object) gesture.drop_target = nullptr;
  if (gesture.button == &object) {
    gesture.button = nullptr;
    if (gesture.pressed) Raise(*object.pump, {PUMPEV_ENDBUTTON});
  }
}

void EndConfinement(Pump& pump) {
  if (std::exchange(pump.gesture.confined, false)) ClipCursor(nullptr);
}

void AbandonGesture(Pump& pump) {
  EndConfinement(pump);
  if (pump.gesture.pressed && GetCapture() == pump.window) ReleaseCapture();
  pump.gesture = {};
}

}  // namespace brevon::pump
