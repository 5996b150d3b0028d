// A window's pump, what all pumps share, and the calls that the pump's files make of each other.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/dll2/pump/object.h"
#include "common/pump_selection.h"
#include "common/pump_stock.h"
#include "platform/module.h"
#include "platform/owner.h"

namespace brevon::pump {

enum HandlerKind { kMessageHandler, kCommandHandler, kControlHandler, kHandlerKinds };

/// The handlers of one message, command or control.
struct Slot {
  bool InUse() const { return !chain.empty() || object_handlers > 0; }

  Chain<Handler> chain;
  int object_handlers = 0;
};

struct Class {
  ObjectChain chain;
  uint32_t base = 0;
  bool defined = false;
};

struct Heading {
  using Name = std::pair<intptr_t, std::string>;

  const Name* name;
  int uses;
};

/// A registration that a failed state change takes back.
struct LoggedHandler {
  int level;
  HandlerKind kind;
  PumpRegistration registration;
};

struct Resize;
struct RubberBand;

/// What the handlers of one press have in common.
struct Gesture {
  bool pressed = false;
  bool confined = false;
  POINT press_point{};
  Object* button = nullptr;
  POINT button_point{};
  Object* drop_target = nullptr;
  POINT grab_offset{};
  std::shared_ptr<Resize> resize;
  std::shared_ptr<RubberBand> band;
};

/// Slots and classes are never erased, so that a running chain cannot lose its ground.
struct Pump {
  enum Phase { kRunning, kDoomed, kClosing };

  bool doomed() const { return phase == kDoomed; }
  bool Owns(const Object* object) const {
    return object && object->pump == this && object->life != Object::kFree;
  }
  /// Null when nothing is registered under `key`.
  Slot* FindSlot(HandlerKind kind, uint16_t key) {
    const auto found = slots[kind].find(key);
    return found != slots[kind].end() && found->second.InUse() ? &found->second : nullptr;
  }

  HWND window;
  uint32_t flags = 0;
  OSERRORINFO* error = nullptr;
  WNDPROC previous_procedure = nullptr;
  Phase phase = kRunning;
  int calls = 0;
  bool painting = false;

  std::array<std::map<uint16_t, Slot>, kHandlerKinds> slots;
  uint32_t last_serial = 0;
  int change_level = 0;
  std::vector<LoggedHandler> change_log;
  std::unordered_map<uint32_t, Class> classes;
  std::map<Heading::Name, Heading> headings;
  std::unordered_set<const Heading*> heading_handles;  ///< To check a caller's handle.

  Object* root = nullptr;
  std::deque<Object> nodes;
  std::vector<Object*> retired_nodes;  ///< Removed, but somebody may still hold them.
  std::vector<Object*> free_nodes;

  // The pump holds one open of each of these records. They are closed by hand, because a pump that
  // nobody destroys lives longer than the database.
  std::vector<std::shared_ptr<Stack>> stacks;
  std::shared_ptr<Stack> current_stack;
  DBRECORD anchor = nullptr;
  std::vector<Object*> held_looks;  ///< Selection looks that a frozen stack has not drawn yet.
  PumpFocusInfo focus{};

  Gesture gesture;
};

struct Cursors {
  HCURSOR no_drop;
  HCURSOR i_beam;
  HCURSOR hand;
  HCURSOR falling_diagonal;
  HCURSOR rising_diagonal;
  HCURSOR left_right;
  HCURSOR up_down;
};

struct SharedState {
  std::unordered_map<HWND, std::unique_ptr<Pump>> pumps;
  Cursors cursors;
  uint16_t paint_mode = PUMPPAINT_SHAPES;
  bool in_paint = false;
  bool paint_failure_shown = false;
  int selection_holds = 0;
  PumpFocusInfo focus_copy{};
};

inline SharedState& Shared() { return LibraryData<SharedState>(); }

Pump* FindPump(HWND window);
/// For a stock handler, which only a pump calls.
inline Pump& PumpOf(const PUMPEVENT* event) { return *FindPump(event->window); }

/// An export's hold on a pump. What has to wait for the outermost call happens when that ends.
class [[nodiscard]] Call {
 public:
  /// False, with the error recorded, when the window has no pump.
  explicit Call(HWND window);
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  ~Call();

  explicit operator bool() const { return pump_; }
  Pump& operator*() const { return *pump_; }
  Pump* operator->() const { return pump_; }

 private:
  Pump* pump_;
};

/// The door of an export that acts on an object, and has nothing to do for one that is gone.
template <typename Action>
BOOL WithObject(HWND window, Object* object, Action action) {
  const Call pump(window);
  if (pump && pump->Owns(object)) action(*object);
  return static_cast<bool>(pump);
}

// handlers.cpp
PumpRegistration AddHandler(Pump& pump, HandlerKind kind, uint16_t key, uint16_t position,
                            PUMPEVENTPROC procedure, const PUMPBOLT& bolt = {},
                            PUMPREMOVEPROC on_remove = nullptr);
/// Succeeds also when the handler has gone already.
bool RemoveHandler(Pump& pump, HandlerKind kind, const PumpRegistration& registration);
bool RemoveAllHandlers(Pump& pump);
PUMPRESULT RunHandlers(Pump& pump, HandlerKind kind, uint16_t key, PUMPEVENT& event);

// object_handlers.cpp
ObjectHandler* AddObjectHandler(Pump& pump, ObjectChain& chain, uint16_t position, uint16_t message,
                                PUMPOBJECTPROC procedure);
/// For a chain that is not running.
void ClearChain(Pump& pump, ObjectChain& chain);
PUMPRESULT RunObjectChain(ObjectChain& chain, PUMPEVENT& event, Object& object);
PUMPRESULT RunClassChains(PUMPEVENT& event, Object& object);

// tree.cpp
void CreateRoot(Pump& pump);

// selection.cpp
void RestoreSelection(Object& object);
/// Takes the object out of its entry, without drawing.
void DetachFromSelection(Object& object);
void DropIdleAnchor(Pump& pump);
void ReleaseSelection(Pump& pump);

// focus.cpp
void RestoreFocus(Object& object);
void ForgetFocus(Pump& pump);

}  // namespace brevon::pump
