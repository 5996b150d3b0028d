// Finding and enumerating objects.
#include <climits>
#include <cstdlib>

#include "common/dll2/pump/state.h"

namespace brevon::pump {
namespace {

using Link = Object* Object::*;

struct Direction {
  Link first;
  Link next;
};
constexpr Direction kForward{&Object::first_child, &Object::next};
constexpr Direction kBackward{&Object::last_child, &Object::previous};

/// The first step and all further steps of each `PUMPRELATION`.
constexpr Direction kRelations[] = {kForward,
                                    {&Object::next, &Object::next},
                                    {&Object::previous, &Object::previous},
                                    {&Object::previous, &Object::previous},
                                    {&Object::next, &Object::next},
                                    kBackward};

bool HasBits(const Object& object, uint32_t bits) {
  return (MAKELONG(object.attributes.state, object.attributes.flags) & bits) == bits;
}

template <typename T>
Object* FindSiblingsFirst(Object* first, T PUMPATTRIBUTES::*field, T value) {
  for (Object* object = first; object; object = object->next) {
    if (object->Live() && object->attributes.*field == value) return object;
  }
  for (Object* object = first; object; object = object->next) {
    if (!object->Live()) continue;
    if (Object* found = FindSiblingsFirst(object->first_child, field, value)) return found;
  }
  return nullptr;
}

struct PointSearch {
  /// True as soon as `best` contains the point.
  bool Search(const Object& parent) {
    for (Object* child = parent.first_child; child; child = child->next) {
      if (child->Live() && (Search(*child) || Consider(*child))) return true;
    }
    return false;
  }

  bool Consider(Object& object) {
    if (!HasBits(object, required)) return false;
    const bool contains = object.attributes.rect.Contains(point);
    const POINT offset = object.Center() - point;
    const int distance = std::abs(vertically ? offset.y : offset.x);
    if (contains || distance < best_distance) {
      best = &object;
      best_distance = distance;
    }
    return contains;
  }

  POINT point;
  bool vertically;
  uint32_t required;
  Object* best = nullptr;
  int best_distance = INT_MAX;
};

struct Enumeration {
  bool Run(HWND window, Object* start) const {
    const Call pump(window);
    if (!pump) return false;
    if (!start) start = pump->root;
    return !pump->Owns(start) || Descend(*start);
  }

  bool Descend(const Object& parent) const {
    for (Object* child = parent.*direction.first; child; child = child->*direction.next) {
      if (!child->Live()) continue;
      if (!Visit(*child) || (child->Live() && !Descend(*child))) return false;
    }
    return true;
  }

  bool Visit(Object& object) const {
    if (class_id && object.attributes.classId != *class_id) return true;
    const Busy busy(object);
    return !object.pump->doomed() && visit(object.pump->window, &object, data);
  }

  Direction direction;
  PUMPENUMPROC visit;
  intptr_t data;
  std::optional<uint32_t> class_id;
};

}  // namespace
}  // namespace brevon::pump

using namespace brevon::pump;

PUMPATTRIBUTES* PUMPOBJECTATTRIBUTES(HWND, PUMPOBJECT object) {
  return object ? &object->attributes : nullptr;
}

PUMPOBJECT PUMPGETOBJECTPARENT(HWND, PUMPOBJECT object) {
  return object && object->life != Object::kFree ? object->parent : nullptr;
}

PUMPOBJECT PUMPGETOBJECT(HWND, PUMPOBJECT object, uint16_t relation) {
  if (!object || object->life == Object::kFree || relation >= std::size(kRelations)) return nullptr;
  const auto [first, next] = kRelations[relation];
  Object* related = object->*first;
  while (related && !related->Live()) related = related->*next;
  return related;
}

PUMPOBJECT PUMPGETOBJECTFROMID(HWND window, uint32_t id) {
  const Call pump(window);
  return pump ? FindSiblingsFirst(pump->root, &PUMPATTRIBUTES::id, id) : nullptr;
}

PUMPOBJECT PUMPGETCHILDOBJECTFROMID(HWND, PUMPOBJECT parent, uint32_t id) {
  return parent ? FindSiblingsFirst(parent->first_child, &PUMPATTRIBUTES::id, id) : nullptr;
}

PUMPOBJECT PUMPGETOBJECTFROMHID(HWND window, PUMPHEADING heading) {
  const Call pump(window);
  return pump ? FindSiblingsFirst(pump->root, &PUMPATTRIBUTES::heading, heading) : nullptr;
}

BOOL PUMPGETOBJECTRECT(HWND window, uint32_t id, RECT* rect) {
  const Object* object = PUMPGETOBJECTFROMID(window, id);
  if (object) *rect = object->attributes.rect;
  return object != nullptr;
}

PUMPOBJECT PUMPGETOBJECTFROMRECORD(HWND window, DBRECORD record, uint32_t required,
                                   uint32_t excluding) {
  const Call pump(window);
  Object* found = nullptr;
  Walk(pump ? pump->root : nullptr, [&](Object& object) {
    if (!found && object.attributes.record == record && HasBits(object, required) &&
        !(excluding && HasBits(object, excluding))) {
      found = &object;
    }
    return !found;
  });
  return found;
}

PUMPOBJECT PUMPLOCATECHILDFROMPOINT(HWND, PUMPOBJECT object, POINT point, BOOL vertically,
                                    uint32_t required) {
  if (!object) return nullptr;
  PointSearch search{object->attributes.rect.Origin() + point, vertically != 0, required};
  search.Search(*object);
  return search.best;
}

BOOL PUMPENUMERATEOBJECTCHILDREN(HWND window, PUMPOBJECT start, PUMPENUMPROC visit, intptr_t data) {
  return Enumeration{kForward, visit, data}.Run(window, start);
}

BOOL PUMPENUMOBJECTCHILDRENBACK(HWND window, PUMPOBJECT start, PUMPENUMPROC visit, intptr_t data) {
  return Enumeration{kBackward, visit, data}.Run(window, start);
}

BOOL PUMPENUMERATEOBJECTSOFCLASS(HWND window, PUMPOBJECT start, uint32_t class_id,
                                 PUMPENUMPROC visit, intptr_t data) {
  return Enumeration{kForward, visit, data, class_id}.Run(window, start);
}
