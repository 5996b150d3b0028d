// The handlers of objects and of their classes.
#include "common/dll2/pump/state.h"

namespace brevon::pump {
namespace {

// Keeps handlers in chains before and after each object and in one chain per class, and runs them
// for an event. Handlers enter through `AddObjectHandler` and leave through `Unlink`, which
// together keep the count of object handlers per message in `pump.slots` in step with the chains.
// `RunClassChains` starts at the object's class and climbs from base to base, running each chain
// with `RunObjectChain`. The exported functions find the pump and the chain, then use the same
// helpers.
void Unlink(Pump& pump, ObjectChain& chain, ObjectHandler& handler) {
  const uint16_t message = handler.message;
  if (chain.Unlink(handler)) --pump.slots[kMessageHandler][message].object_handlers;
}

// A null handle counts as removed, while a handle that the chain does not know fails with
// `RV_Failure`.
bool RemoveByHandle(Pump& pump, ObjectChain& chain, PUMPOBJECTHANDLER handle) {
  ObjectHandler* handler = chain.Find(handle);
  if (handler) Unlink(pump, chain, *handler);
  return handler || !handle || Fail(RV_Failure);
}

// An entry of the map may be left over from a forgotten class, so `defined` decides and not its
// presence.
Class* FindClass(Pump& pump, uint32_t id) {
  const auto found = pump.classes.find(id);
  return found != pump.classes.end() && found->second.defined ? &found->second : nullptr;
}

Class& DefineClass(Pump& pump, uint32_t id) {
  Class& defined = pump.classes[id];
  defined.defined = true;
  return defined;
}

// The entry stays in the map, so references to it remain valid. Its base is dropped too, and a
// class that is defined again later starts without one.
void ForgetIfEmpty(Class& emptied) {
  if (!emptied.chain.empty()) return;
  emptied.defined = false;
  emptied.base = 0;
}

}  // namespace

ObjectHandler* AddObjectHandler(Pump& pump, ObjectChain& chain, uint16_t position, uint16_t message,
                                PUMPOBJECTPROC procedure) {
  ++pump.slots[kMessageHandler][message].object_handlers;
  return &chain.Add(position, {{}, message, procedure});
}

void ClearChain(Pump& pump, ObjectChain& chain) {
  while (ObjectHandler* handler = chain.First()) Unlink(pump, chain, *handler);
}

// Handlers of all messages share the chain, so those for another message are passed over. Removals
// during the run also go through `Unlink`, or the count would no longer match.
PUMPRESULT RunObjectChain(ObjectChain& chain, PUMPEVENT& event, Object& object) {
  Pump& pump = *object.pump;
  return chain.Run(
      [&](const ObjectHandler& handler) {
        if (handler.message != event.message) return PUMP_CONTINUE;
        // Whatever else a doomed pump withholds, an object must be able to release what it owns.
        if (pump.doomed() && event.message != PUMPEV_PURGE) return PUMP_STOP;
        return handler.procedure(&event, &object, &object.attributes);
      },
      [&](ObjectHandler& handler) { Unlink(pump, chain, handler); });
}

PUMPRESULT RunClassChains(PUMPEVENT& event, Object& object) {
  for (Class* current = FindClass(*object.pump, object.attributes.classId); current;) {
    // Read before the handlers run: if they empty the chain, `ForgetIfEmpty` sets the base to 0
    // and the climb would end here. A class whose chain was empty from the start is not forgotten,
    // so it still passes the event to its base.
    const uint32_t base = current->base;
    if (!current->chain.empty()) {
      const PUMPRESULT result = RunObjectChain(current->chain, event, object);
      ForgetIfEmpty(*current);
      if (EndsDispatch(result)) return result;
    }
    current = base ? FindClass(*object.pump, base) : nullptr;
  }
  return PUMP_CONTINUE;
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

PUMPOBJECTHANDLER PUMPADDOBJECTEVENT(HWND window, PUMPOBJECT object, BOOL after, uint16_t position,
                                     uint16_t message, PUMPOBJECTPROC procedure) {
  const Call pump(window);
  if (!pump || !pump->Owns(object)) {
    Fail(RV_Warning);
    return nullptr;
  }
  return AddObjectHandler(*pump, after ? object->after : object->before, position, message,
                          procedure);
}

BOOL PUMPREMOVEOBJECTEVENT(HWND window, PUMPOBJECT object, BOOL after, PUMPOBJECTHANDLER handler) {
  const Call pump(window);
  if (!pump || !pump->Owns(object)) return Fail(RV_Warning);
  return RemoveByHandle(*pump, after ? object->after : object->before, handler);
}

PUMPOBJECTHANDLER PUMPADDOBJECTCLASSEVENT(HWND window, uint32_t class_id, uint16_t position,
                                          uint16_t message, PUMPOBJECTPROC procedure) {
  const Call pump(window);
  if (!pump) return nullptr;
  // Adding a handler is enough to define the class; an existing one keeps its chain and base.
  return AddObjectHandler(*pump, DefineClass(*pump, class_id).chain, position, message, procedure);
}

BOOL PUMPREMOVEOBJECTCLASSEVENT(HWND window, uint32_t class_id, PUMPOBJECTHANDLER handler) {
  const Call pump(window);
  if (!pump) return false;
  Class* found = FindClass(*pump, class_id);
  if (!found) return Fail(RV_Failure);
  if (!RemoveByHandle(*pump, found->chain, handler)) return false;
  ForgetIfEmpty(*found);
  return true;
}

BOOL PUMPDERIVECLASS(HWND window, uint32_t base, uint32_t class_id) {
  const Call pump(window);
  if (!pump) return false;
  // Climbs from the new base and refuses if it meets the class itself, since `RunClassChains`
  // would never leave such a ring. If B derives from A, then deriving A from B visits B, then A,
  // and fails. A class as its own base fails at the first step.
  for (uint32_t ancestor = base; ancestor; ancestor = pump->classes[ancestor].base) {
    if (ancestor == class_id) return Fail(RV_Failure);
  }
  DefineClass(*pump, class_id).base = base;
  return true;
}

PUMPRESULT PUMPFMNULLRETURN(PUMPEVENT* event, PUMPOBJECT, PUMPATTRIBUTES*) {
  event->result = 0;
  return PUMP_CONTINUE;
}

PUMPRESULT PUMPFMOBJECTRETURN(PUMPEVENT* event, PUMPOBJECT object, PUMPATTRIBUTES*) {
  // Because the chain goes on, a later handler may still replace this answer;
  // `PUMPFMOBJECTRETURNSTOPCHAIN` gives the same answer and stops there.
  event->result = ToParam(object);
  return PUMP_CONTINUE;
}

PUMPRESULT PUMPFMOBJECTRETURNSTOPCHAIN(PUMPEVENT* event, PUMPOBJECT object, PUMPATTRIBUTES*) {
  event->result = ToParam(object);
  return PUMP_STOP;
}
