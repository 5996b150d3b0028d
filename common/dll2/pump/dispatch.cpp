// The road of an event: the window's handlers, the objects under the point, the commands.
#include "common/dll2/pump/state.h"
#include "foundation/error_display.h"
#include "platform/window.h"

namespace brevon::pump {
namespace {

void Address(PUMPEVENT& event, const Pump& pump, uint16_t message, WPARAM wparam, LPARAM lparam) {
  event.window = pump.window;
  event.message = message;
  event.wParam = wparam;
  event.lParam = lparam;
  event.result = 0;
  event.error = pump.error;
}

/// `last` and its earlier siblings, copied so that each is asked once however the handlers
/// reorder them.
std::vector<Object*> SiblingsBackFrom(Object* last) {
  std::vector<Object*> siblings;
  for (Object* object = last; object; object = object->previous) siblings.push_back(object);
  return siblings;
}

PUMPRESULT OfferInTurn(const std::vector<Object*>& objects, PUMPEVENT& event,
                       const Object* named = nullptr);

/// `shown` is false for a named object that is hidden, by its own flag or an ancestor's: its
/// subtree is hidden too, and is passed over.
PUMPRESULT Offer(Object& object, PUMPEVENT& event, bool shown) {
  const Busy busy(object);
  PUMPRESULT result = RunObjectChain(object.before, event, object);
  if (!EndsDispatch(result)) result = RunClassChains(event, object);
  if (!EndsDispatch(result) && shown) {
    result = OfferInTurn(SiblingsBackFrom(object.last_child), event);
  }
  if (!EndsDispatch(result)) result = RunObjectChain(object.after, event, object);
  return result;
}

/// Offers the event to each object under its point; a hidden one is passed over with its subtree,
/// unless it is the object that the event names.
PUMPRESULT OfferInTurn(const std::vector<Object*>& objects, PUMPEVENT& event, const Object* named) {
  for (Object* object : objects) {
    if (!object->Live() || object->Has(PUMPATTR_NOEVENTS)) continue;
    if (object != named && object->Has(PUMPATTR_HIDDEN)) continue;
    if (!object->attributes.rect.Contains(event.point)) continue;
    // Only the named object may be hidden here: every other one came through a visible parent.
    const bool shown = object != named || object->Visible();
    if (const PUMPRESULT result = Offer(*object, event, shown); EndsDispatch(result)) return result;
  }
  return PUMP_CONTINUE;
}

/// Calls `prepare` before each stage that has handlers.
template <typename Prepare>
PUMPRESULT Dispatch(Pump& pump, uint16_t message, WPARAM wparam, LPARAM lparam, PUMPEVENT& event,
                    Prepare prepare) {
  if (const Slot* slot = pump.FindSlot(kMessageHandler, message)) {
    prepare();
    PUMPRESULT result = RunHandlers(pump, kMessageHandler, message, event);
    if (EndsDispatch(result) || !slot->InUse()) return result;
    if (slot->object_handlers > 0) result = OfferInTurn(SiblingsBackFrom(pump.root), event);
    if (EndsDispatch(result)) return result;
  }
  const HandlerKind kind = LOWORD(lparam) ? kControlHandler : kCommandHandler;
  if (message != WM_COMMAND || !pump.FindSlot(kind, wparam)) return PUMP_CONTINUE;
  prepare();
  return RunHandlers(pump, kind, wparam, event);
}

/// Nothing when the message is for the previous window procedure.
std::optional<LRESULT> HandleMessage(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const Call pump(window);
  if (pump->doomed()) return std::nullopt;
  PUMPEVENT event{.passOn = true};
  const PUMPRESULT result = Dispatch(*pump, message, wparam, lparam, event, [&] {
    event = {.point = MapPoint(nullptr, window, MAKEPOINT(GetMessagePos()))};
    Address(event, *pump, message, wparam, lparam);
  });
  if (result == PUMP_ERROR) UIHANDLEERROR(window);
  if (result != PUMP_STOP && event.passOn) return std::nullopt;
  return event.result;
}

}  // namespace
}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

LRESULT PUMPWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const Pump* pump = FindPump(window);
  const WNDPROC previous = pump ? pump->previous_procedure : nullptr;
  if (!previous) return DefWindowProc(window, message, wparam, lparam);

  if (message == WM_DESTROY) {
    PUMPDISENGAGE(window);
    const LRESULT result = SendMessage(window, message, wparam, lparam);
    OSERRORCLEARERROR();
    return result;
  }
  const auto result = HandleMessage(window, message, wparam, lparam);
  return result ? *result : CallWindowProc(previous, window, message, wparam, lparam);
}

PUMPRESULT PUMPRAISEOBJECTEVENT(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam,
                                const POINT* point, PUMPEVENT* event) {
  const Call pump(window);
  if (!pump) return PUMP_ERROR;
  PUMPEVENT local{};
  PUMPEVENT& record = event ? *event : local;
  const auto prepare = [&] {
    Address(record, *pump, message, wparam, lparam);
    if (point) record.point = *point;
  };
  prepare();
  return Dispatch(*pump, message, wparam, lparam, record, prepare);
}

PUMPRESULT PUMPPERFORMOBJECTEVENT(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam,
                                  PUMPOBJECT object, PUMPEVENT* event) {
  const Call pump(window);
  if (!pump) return PUMP_ERROR;
  PUMPEVENT local{};
  PUMPEVENT& record = event ? *event : local;
  Address(record, *pump, message, wparam, lparam);
  if (!pump->Owns(object)) return PUMP_CONTINUE;
  record.point = object->Center();

  const Slot* slot = pump->FindSlot(kMessageHandler, message);
  if (!slot || slot->object_handlers == 0) return PUMP_CONTINUE;
  const Busy busy(*object);
  // The earlier siblings under the object's centre see the event too, unless they are hidden.
  const bool among_hidden = object->parent && !object->parent->Visible();
  return OfferInTurn(among_hidden ? std::vector{object} : SiblingsBackFrom(object), record, object);
}
