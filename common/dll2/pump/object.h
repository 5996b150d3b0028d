// A node of the object tree.
#pragma once

#include <optional>

#include "common/dll2/pump/chain.h"
#include "common/pump_objects.h"

struct PumpButtonBinding {
  PumpRegistration command;  ///< Only a radio button has one.
  PumpRegistration enabled;
  PumpRegistration disabled;
};

struct PumpFilmState {
  PumpRegistration tick;
  uint16_t last_state;
  int elapsed_ms;
  int frame;
};

struct PumpSelection;

namespace brevon::pump {

struct Pump;

/// A removed node is not reused while a call or a gesture is in progress, and it keeps its own
/// links. So a walk may go on from it, and any holder can ask whether it is still `Live`.
struct Object {
  enum Life { kLive, kDying, kPurging, kFree };

  bool Live() const { return life == kLive; }
  bool Has(uint16_t flags) const { return attributes.flags & flags; }
  bool Is(uint16_t state) const { return attributes.state & state; }
  void SetFlags(uint16_t flags, bool on) { Set(attributes.flags, flags, on); }
  void SetState(uint16_t state, bool on) { Set(attributes.state, state, on); }

  /// Whether selection, focus and cursor show on it.
  bool ShowsLooks() const { return !Has(PUMPATTR_HIDDEN | PUMPATTR_NOEVENTS); }
  bool Visible() const { return !Has(PUMPATTR_HIDDEN) && (!parent || parent->Visible()); }
  RECT VisibleRect() const {
    return parent ? attributes.rect.Intersection(parent->VisibleRect()) : attributes.rect;
  }
  POINT Center() const {
    const RECT& rect = attributes.rect;
    return rect.Origin() + POINT{rect.Width() / 2, rect.Height() / 2};
  }

  Pump* pump = nullptr;
  Object* parent = nullptr;
  Object* previous = nullptr;
  Object* next = nullptr;
  Object* first_child = nullptr;
  Object* last_child = nullptr;

  PUMPATTRIBUTES attributes{};
  PUMPPAINTPROC paint = nullptr;
  PUMPFASTPAINTPROC fast_paint = nullptr;
  ObjectChain before;
  ObjectChain after;

  Life life = kLive;
  int busy = 0;
  bool never_painted = true;
  bool invalidated = false;

  PumpSelection* selection = nullptr;  ///< The entry of the current stack that lists it.
  std::optional<PumpButtonBinding> binding;
  std::optional<PumpFilmState> film;

 private:
  static void Set(uint16_t& word, uint16_t bits, bool on) {
    word = on ? word | bits : word & ~bits;
  }
};

/// Puts off the removal of an object and of its ancestors until the end of the scope.
class [[nodiscard]] Busy {
 public:
  explicit Busy(Object& object);
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  ~Busy();

 private:
  Object& object_;
};

/// Removes the object with its subtree, as soon as it is not busy.
void Remove(Object& object);

void Invalidate(Object& object);
/// Invalidates an area without erasing it.
void Repaint(const Object& object, const RECT& area);
bool DrawLooks(Object& object, uint32_t looks);

/// Visits `first` and its later siblings, and the children of those for which `visit` is true.
template <typename Visit>
void Walk(Object* first, const Visit& visit) {
  for (Object* object = first; object; object = object->next) {
    if (object->Live() && visit(*object)) Walk(object->first_child, visit);
  }
}

}  // namespace brevon::pump
