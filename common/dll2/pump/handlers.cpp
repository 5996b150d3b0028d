// The handlers of messages, commands and controls: lasting, transient and on probation.
#include "common/dll2/pump/state.h"

namespace brevon::pump {
namespace {

/// What a caller asks to have registered.
struct Request {
  HandlerKind kind;
  uint16_t key;
  uint16_t position;
  const PUMPBOLT* bolt;
  PUMPEVENTPROC procedure;
  PUMPREMOVEPROC on_remove;
};

struct Trigger {
  HandlerKind kind;
  uint16_t key;
  PUMPEVENTPROC unbolt;
};

Handler* FindHandler(Pump& pump, HandlerKind kind, const PumpRegistration& registration) {
  Handler* handler = pump.slots[kind][registration.key].chain.Find(registration.handler);
  const bool same = handler && (!registration.serial || registration.serial == handler->serial);
  return same ? handler : nullptr;
}

bool Unlink(Pump& pump, HandlerKind kind, uint16_t key, Handler& handler) {
  Slot& slot = pump.slots[kind][key];
  Handler removed = handler;
  if (!slot.chain.Unlink(handler)) return true;
  const bool released = !removed.on_remove || removed.on_remove(pump.window, &removed.bolt);
  if (kind == kCommandHandler && !slot.InUse()) {
    PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_COMMANDDISABLED, key);
  }
  return released;
}

PumpRegistration Add(Pump& pump, const Request& request) {
  return AddHandler(pump, request.kind, request.key, request.position, request.procedure,
                    request.bolt ? *request.bolt : PUMPBOLT{}, request.on_remove);
}

PUMPHANDLER AddLasting(HWND window, const Request& request) {
  const Call pump(window);
  return pump ? Add(*pump, request).handler : nullptr;
}

bool AddTransient(HWND window, const Request& request, const Trigger& trigger) {
  const Call pump(window);
  if (!pump) return false;
  if (trigger.kind != request.kind || trigger.key != request.key || request.position == PUMP_TAIL) {
    const PUMPBOLT bolt{.unbolt = Add(*pump, request)};
    AddHandler(*pump, trigger.kind, trigger.key, PUMP_TAIL, trigger.unbolt, bolt);
    return true;
  }
  const auto unbolt = AddHandler(*pump, trigger.kind, trigger.key, PUMP_HEAD, trigger.unbolt);
  const PUMPBOLT bolt{.unbolt = Add(*pump, request)};
  if (Handler* handler = FindHandler(*pump, trigger.kind, unbolt)) handler->bolt = bolt;
  if (Handler* handler = FindHandler(*pump, request.kind, bolt.unbolt)) {
    handler->once_unbolt = unbolt;
  }
  return true;
}

bool RemoveByHandle(HWND window, HandlerKind kind, uint16_t key, PUMPHANDLER handle) {
  const Call pump(window);
  if (!pump) return false;
  Slot* slot = pump->FindSlot(kind, key);
  if (!slot) return Fail(kind == kCommandHandler ? RV_Warning : RV_Failure);
  if (!handle) return true;
  Handler* handler = slot->chain.Find(handle);
  return handler ? Unlink(*pump, kind, key, *handler) : Fail(RV_Failure);
}

PUMPRESULT Unbolt(const PUMPEVENT* event, const PUMPBOLT* bolt, HandlerKind kind,
                  HandlerKind own_kind) {
  Pump& pump = PumpOf(event);
  const PumpRegistration self{.handler = event->handler,
                              .key = own_kind == kMessageHandler ? event->message : event->wParam};
  const bool removed = RemoveHandler(pump, kind, bolt->unbolt);
  return ContinueIf(RemoveHandler(pump, own_kind, self) && removed);
}

}  // namespace

PumpRegistration AddHandler(Pump& pump, HandlerKind kind, uint16_t key, uint16_t position,
                            PUMPEVENTPROC procedure, const PUMPBOLT& bolt,
                            PUMPREMOVEPROC on_remove) {
  Slot& slot = pump.slots[kind][key];
  const bool first = !slot.InUse();
  Handler& handler = slot.chain.Add(position, {{}, ++pump.last_serial, bolt, procedure, on_remove});
  const PumpRegistration added{handler.serial, &handler, key};
  if (pump.change_level > 0) pump.change_log.push_back({pump.change_level, kind, added});
  if (kind == kCommandHandler && first) {
    PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_COMMANDENABLED, key);
  }
  return added;
}

bool RemoveHandler(Pump& pump, HandlerKind kind, const PumpRegistration& registration) {
  Handler* handler = FindHandler(pump, kind, registration);
  return !handler || Unlink(pump, kind, registration.key, *handler);
}

bool RemoveAllHandlers(Pump& pump) {
  for (const HandlerKind kind : {kMessageHandler, kCommandHandler, kControlHandler}) {
    for (auto& [key, slot] : pump.slots[kind]) {
      while (Handler* handler = slot.chain.First()) {
        if (!Unlink(pump, kind, key, *handler)) return false;
      }
    }
  }
  return true;
}

PUMPRESULT RunHandlers(Pump& pump, HandlerKind kind, uint16_t key, PUMPEVENT& event) {
  return pump.slots[kind][key].chain.Run(
      [&](Handler& handler) {
        if (pump.doomed()) return PUMP_STOP;
        event.handler = &handler;
        const PUMPRESULT result = handler.procedure(&event, &handler.bolt);
        if (!EndsDispatch(result)) return PUMP_CONTINUE;
        if (handler.once_unbolt.handler) {
          RemoveHandler(pump, kind, handler.once_unbolt);
          RemoveHandler(pump, kind, {handler.serial, &handler, key});
        }
        return result;
      },
      [&](Handler& handler) { Unlink(pump, kind, key, handler); });
}

}  // namespace brevon::pump

using namespace brevon::pump;

PUMPHANDLER PUMPADDEVENTEVENT(HWND window, uint16_t message, uint16_t position,
                              const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                              PUMPREMOVEPROC on_remove) {
  return AddLasting(window, {kMessageHandler, message, position, bolt, procedure, on_remove});
}

PUMPHANDLER PUMPADDCOMMANDEVENT(HWND window, uint16_t id, uint16_t position, const PUMPBOLT* bolt,
                                PUMPEVENTPROC procedure, PUMPREMOVEPROC on_remove) {
  return AddLasting(window, {kCommandHandler, id, position, bolt, procedure, on_remove});
}

PUMPHANDLER PUMPADDCONTROLNOTIFYEVENT(HWND window, uint16_t id, uint16_t position,
                                      const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                      PUMPREMOVEPROC on_remove) {
  return AddLasting(window, {kControlHandler, id, position, bolt, procedure, on_remove});
}

BOOL PUMPREMOVEEVENTEVENT(HWND window, uint16_t message, PUMPHANDLER handler) {
  return RemoveByHandle(window, kMessageHandler, message, handler);
}

BOOL PUMPREMOVECOMMANDEVENT(HWND window, uint16_t id, PUMPHANDLER handler) {
  return RemoveByHandle(window, kCommandHandler, id, handler);
}

BOOL PUMPREMOVECONTROLNOTIFYEVENT(HWND window, uint16_t id, PUMPHANDLER handler) {
  return RemoveByHandle(window, kControlHandler, id, handler);
}

BOOL PUMPISCOMMANDENABLED(HWND window, uint16_t id) {
  const Call pump(window);
  return pump && pump->FindSlot(kCommandHandler, id);
}

BOOL PUMPADDTRANSIENTEVENTEVENT(HWND window, uint16_t message, uint16_t position,
                                const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                PUMPREMOVEPROC on_remove, uint16_t trigger) {
  return AddTransient(window, {kMessageHandler, message, position, bolt, procedure, on_remove},
                      {kMessageHandler, trigger, PUMPFMUNBOLTANDSELFDESTRUCT});
}

BOOL PUMPADDTRANSIENTCOMMANDEVENT(HWND window, uint16_t id, uint16_t position, const PUMPBOLT* bolt,
                                  PUMPEVENTPROC procedure, PUMPREMOVEPROC on_remove,
                                  uint16_t trigger) {
  return AddTransient(window, {kCommandHandler, id, position, bolt, procedure, on_remove},
                      {kCommandHandler, trigger, PUMPFMUNBOLTCOMMANDANDSELFDESTRUCT});
}

BOOL PUMPADDEVENTTRANSIENTCOMMANDEVENT(HWND window, uint16_t id, uint16_t position,
                                       const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                       PUMPREMOVEPROC on_remove, uint16_t trigger) {
  return AddTransient(window, {kCommandHandler, id, position, bolt, procedure, on_remove},
                      {kMessageHandler, trigger, PUMPFMUNBOLTCOMMANDANDSELFDESTRUCTEVENT});
}

BOOL PUMPADDEVENTTRANSIENTCONTROLNOTIFYEVENT(HWND window, uint16_t id, uint16_t position,
                                             const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                             PUMPREMOVEPROC on_remove, uint16_t trigger) {
  return AddTransient(window, {kControlHandler, id, position, bolt, procedure, on_remove},
                      {kMessageHandler, trigger, PUMPFMUNBOLTCONTROLNOTIFYANDSELFDESTRUCTEVENT});
}

BOOL PUMPPREPAREFORSTATECHANGE(HWND window) {
  const Call pump(window);
  if (pump) ++pump->change_level;
  return static_cast<bool>(pump);
}

BOOL PUMPFINISHEDSTATECHANGE(HWND window, BOOL success) {
  const Call pump(window);
  if (!pump || pump->change_level == 0) return false;
  auto& log = pump->change_log;
  while (!log.empty() && log.back().level >= pump->change_level) {
    const LoggedHandler logged = log.back();
    log.pop_back();
    if (!success) RemoveHandler(*pump, logged.kind, logged.registration);
  }
  --pump->change_level;
  return false;
}

PUMPRESULT PUMPFMUNBOLTANDSELFDESTRUCT(PUMPEVENT* event, PUMPBOLT* bolt) {
  return Unbolt(event, bolt, kMessageHandler, kMessageHandler);
}

PUMPRESULT PUMPFMUNBOLTCOMMANDANDSELFDESTRUCTEVENT(PUMPEVENT* event, PUMPBOLT* bolt) {
  return Unbolt(event, bolt, kCommandHandler, kMessageHandler);
}

PUMPRESULT PUMPFMUNBOLTCONTROLNOTIFYANDSELFDESTRUCTEVENT(PUMPEVENT* event, PUMPBOLT* bolt) {
  return Unbolt(event, bolt, kControlHandler, kMessageHandler);
}

PUMPRESULT PUMPFMUNBOLTCOMMANDANDSELFDESTRUCT(PUMPEVENT* event, PUMPBOLT* bolt) {
  return Unbolt(event, bolt, kCommandHandler, kCommandHandler);
}

PUMPRESULT PUMPFMSTOPCHAIN(PUMPEVENT*, PUMPBOLT*) { return PUMP_STOP; }
