// Building the object tree: appending, removing and reordering.
#include "common/dll2/drawing/checked.h"
#include "common/dll2/pump/gesture.h"
#include "platform/draw/icon.h"
#include "platform/window.h"
#include "services/resources.h"

namespace brevon::pump {
namespace {

Object& NewNode(Pump& pump, const PUMPATTRIBUTES& attributes) {
  if (pump.free_nodes.empty()) pump.free_nodes.push_back(&pump.nodes.emplace_back());
  Object& node = *pump.free_nodes.back();
  pump.free_nodes.pop_back();
  return node = {.pump = &pump, .attributes = attributes};
}

/// Between two neighbouring children of `parent`; null is the end of their list.
void Link(Object& object, Object& parent, Object* previous, Object* next) {
  object.parent = &parent;
  object.previous = previous;
  object.next = next;
  (previous ? previous->next : parent.first_child) = &object;
  (next ? next->previous : parent.last_child) = &object;
}

void Unlink(const Object& object) {
  if (!object.parent) {
    object.pump->root = nullptr;
    return;
  }
  (object.previous ? object.previous->next : object.parent->first_child) = object.next;
  (object.next ? object.next->previous : object.parent->last_child) = object.previous;
}

PUMPEVENT EventAtCorner(const Object& object, uint16_t message) {
  return {.window = object.pump->window,
          .message = message,
          .point = object.attributes.rect.Origin(),
          .error = object.pump->error};
}

void Purge(Object& object) {
  Pump& pump = *object.pump;
  object.life = Object::kPurging;
  Unlink(object);

  PUMPEVENT event = EventAtCorner(object, PUMPEV_PURGE);
  RunObjectChain(object.before, event, object);
  RunClassChains(event, object);
  while (object.first_child) Purge(*object.first_child);
  RunObjectChain(object.after, event, object);

  object.life = Object::kFree;
  ClearChain(pump, object.before);
  ClearChain(pump, object.after);
  DetachFromSelection(object);
  ReleaseBinding(object);
  ReleaseFilm(object);
  if (pump.focus.object == &object) {
    pump.focus.object = nullptr;
    PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_FOCUSCHANGED);
  }
  PUMPREMOVEHEADING(pump.window, std::exchange(object.attributes.heading, nullptr));
  ForgetInGesture(object);
  pump.retired_nodes.push_back(&object);
}

void Normalize(PUMPATTRIBUTES& attributes) {
  attributes.rect =
      Spanned(attributes.rect.Origin(), {attributes.rect.right, attributes.rect.bottom});
  if (attributes.flags & PUMPATTR_SELECTABLE) {
    attributes.flags |= PUMPATTR_FOCUSABLE;
  } else if (attributes.flags & PUMPATTR_FOCUSABLE) {
    attributes.flags |= PUMPATTR_HEADING;
  }
}

bool TellClasses(Object& object, uint16_t message) {
  PUMPEVENT event = EventAtCorner(object, message);
  return RunClassChains(event, object) != PUMP_ERROR;
}

bool GiveHeading(Object& object) {
  PUMPATTRIBUTES& attributes = object.attributes;
  if (!object.Has(PUMPATTR_HEADING) || attributes.heading) return true;
  if (!TellClasses(object, PUMPEV_NEEDHEADING)) return false;
  if (attributes.heading) return true;
  const std::string text =
      attributes.record ? std::to_string(reinterpret_cast<uintptr_t>(attributes.record)) : "1";
  attributes.heading = PUMPADDHEADING(object.pump->window, attributes.headingValue, text.c_str());
  return true;
}

bool Introduce(Object& object) {
  const Busy busy(object);
  if (!TellClasses(object, PUMPEV_CREATED) || !GiveHeading(object)) return false;
  if (!object.parent->never_painted) Invalidate(object);
  if (!object.Has(PUMPATTR_SHAPED) && object.fast_paint) {
    RestoreFocus(object);
    RestoreSelection(object);
  }
  return true;
}

/// Moves the object to one end of its siblings, where `end` stands now.
void MoveToEnd(Object& object, Object& end, Object* previous, Object* next) {
  Object* parent = object.parent;
  if (!parent || &object == &end || object.life == Object::kPurging) return;
  Invalidate(object);
  Unlink(object);
  Link(object, *parent, previous, next);
  Invalidate(end);
}

}  // namespace

Busy::Busy(Object& object) : object_(object) {
  for (Object* held = &object; held; held = held->parent) ++held->busy;
}

Busy::~Busy() {
  for (Object* held = &object_; held; held = held->parent) {
    if (--held->busy == 0 && held->life == Object::kDying) Remove(*held);
  }
}

void CreateRoot(Pump& pump) {
  pump.root = &NewNode(pump, {.flags = PUMPATTR_EXCLUDECHILDREN,
                              .rect = ClientRect(pump.window),
                              .picture = RESOURCELOADCURSOR(nullptr, IDC_ARROW).value});
}

void Remove(Object& object) {
  if (object.life == Object::kPurging || object.life == Object::kFree) return;
  if (object.busy > 0) {
    object.life = Object::kDying;
    return;
  }
  PUMPHIDEOBJECT(object.pump->window, &object);
  Purge(object);
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

PUMPOBJECT PUMPAPPENDCHILDOBJECT(HWND window, PUMPOBJECT parent, PUMPATTRIBUTES* attributes,
                                 PUMPPAINTPROC paint, PUMPFASTPAINTPROC fast_paint) {
  const Call pump(window);
  if (!pump || !pump->Owns(parent) || parent->life == Object::kPurging) {
    return common::FailWithNull(RV_Warning);
  }
  Normalize(*attributes);
  Object& object = NewNode(*pump, *attributes);
  object.paint = paint;
  object.fast_paint = fast_paint;
  Link(object, *parent, parent->last_child, nullptr);

  if (!Introduce(object)) Remove(object);
  return object.Live() && !pump->doomed() ? &object : common::FailWithNull(RV_Warning);
}

BOOL PUMPREMOVEOBJECTTREE(HWND window, PUMPOBJECT object) {
  return !object || WithObject(window, object, Remove);
}

BOOL PUMPREMOVEOBJECTCHILDREN(HWND window, PUMPOBJECT object) {
  return WithObject(window, object, [](Object& parent) {
    for (Object* child = parent.first_child; child; child = child->next) Remove(*child);
  });
}

BOOL PUMPREMOVEOBJECTSOFCLASS(HWND window, PUMPOBJECT object, uint32_t class_id) {
  return WithObject(window, object, [class_id](Object& parent) {
    Walk(parent.first_child, [class_id](Object& child) {
      if (child.attributes.classId == class_id) Remove(child);
      return child.Live();
    });
  });
}

BOOL PUMPBRINGOBJECTTOTOP(HWND window, PUMPOBJECT object) {
  return WithObject(window, object, [](Object& moved) {
    Object* first = moved.parent ? moved.parent->first_child : nullptr;
    if (first) MoveToEnd(moved, *first, nullptr, first);
  });
}

BOOL PUMPSENDOBJECTTOBOTTOM(HWND window, PUMPOBJECT object) {
  return WithObject(window, object, [](Object& moved) {
    Object* last = moved.parent ? moved.parent->last_child : nullptr;
    if (last) MoveToEnd(moved, *last, last, nullptr);
  });
}
