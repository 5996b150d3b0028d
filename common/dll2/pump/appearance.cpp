// One object on the screen: showing, hiding, moving, and the feedback that is drawn at once.
#include "common/dll2/pump/state.h"
#include "foundation/error_display.h"
#include "platform/draw.h"
#include "platform/paint.h"

namespace brevon::pump {
namespace {

// A waiting ancestor counts too, so one request for a parent also covers its children.
bool AwaitsPaint(const Object& object) {
  return object.invalidated || (object.parent && AwaitsPaint(*object.parent));
}

// The flags are cleared during the call so that the paint procedure sees an object without marks,
// and then exactly those that were set come back. With `PUMPFMFASTSELECTPAINT` this draws the
// focus outline a second time, which removes it.
void EraseFocusLook(Object& object) {
  const uint16_t marks = object.attributes.flags & (PUMPATTR_FOCUS | PUMPATTR_SELECTED);
  object.SetFlags(marks, false);
  DrawLooks(object, PUMPLOOK_FOCUS | (marks & PUMPATTR_SELECTED ? PUMPLOOK_SELECTED : 0));
  object.SetFlags(marks, true);
}

struct Move {
  void Node(Object& object) const {
    const bool focused = object.Has(PUMPATTR_FOCUS);
    // Has to happen before the rectangle changes, or the outline would be drawn at the new place
    // and the old one left behind.
    if (visible && focused) EraseFocusLook(object);
    if (visible && invalidate) Repaint(object, object.VisibleRect());
    object.attributes.rect = object.attributes.rect.Moved(offset);
    // The old area was requested above and this is the new one. A focused object needs it even
    // without `invalidate`, because its look has just been erased.
    if (visible && (focused || invalidate)) Repaint(object, object.VisibleRect());
    Children(object);
  }

  void Children(Object& parent) const {
    for (Object* child = parent.first_child; child; child = child->next) Node(*child);
  }

  POINT offset;
  bool invalidate;
  // Taken once from the object the move starts at and used for the whole tree.
  bool visible;
};

}  // namespace

void Repaint(const Object& object, const RECT& area) {
  InvalidateRect(object.pump->window, &area, false);
}

void Invalidate(Object& object) {
  // A hidden object has nothing to paint, and a second request would add nothing to one already
  // waiting.
  if (AwaitsPaint(object) || !object.Visible()) return;
  object.invalidated = true;
  Repaint(object, object.VisibleRect());
}

bool DrawLooks(Object& object, uint32_t looks) {
  const Pump& pump = *object.pump;
  // Nothing to draw counts as success. An object not yet painted gets no feedback until
  // `PUMPOBJECTPAINT` has cleared `never_painted`.
  if (!object.fast_paint || object.never_painted || object.life == Object::kFree) return true;
  if (pump.doomed() || !IsWindow(pump.window)) return true;

  const WindowDC dc(pump.window);
  if (!dc) return Fail(RV_UserError);
  const SavedDC saved(dc.get());
  if (object.Has(PUMPATTR_TRANSPARENT)) SetBkMode(dc.get(), TRANSPARENT);
  const RECT area = object.VisibleRect();
  if (!IntersectClipRect(dc.get(), area.left, area.top, area.right, area.bottom)) return false;
  // A failing procedure has its error shown here, and the call still succeeds.
  if (!object.fast_paint(pump.window, dc.get(), &object, &object.attributes, looks)) {
    UIHANDLEERROR(pump.window);
  }
  return true;
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

BOOL PUMPGETLARGESTBOUNDINGRECT(HWND window, PUMPOBJECT object, RECT* rect) {
  *rect = {};
  return WithObject(window, object, [rect](Object& found) { *rect = found.VisibleRect(); });
}

BOOL PUMPISOBJECTVISIBLE(PUMPOBJECT object) {
  return object && object->life != Object::kFree && object->Visible();
}

BOOL PUMPINVALIDATEOBJECT(HWND window, PUMPOBJECT object) {
  return WithObject(window, object, Invalidate);
}

BOOL PUMPVALIDATEOBJECT(HWND window, PUMPOBJECT object) {
  return WithObject(window, object, [](Object& found) { found.invalidated = false; });
}

BOOL PUMPSHOWOBJECT(HWND window, PUMPOBJECT object) {
  return WithObject(window, object, [](Object& found) {
    // The flag is cleared first because `Invalidate` ignores hidden objects.
    found.SetFlags(PUMPATTR_HIDDEN, false);
    Invalidate(found);
  });
}

BOOL PUMPHIDEOBJECT(HWND window, PUMPOBJECT object) {
  return WithObject(window, object, [](Object& found) {
    // The reverse of showing: the area must be requested while the object still counts as visible.
    Invalidate(found);
    found.SetFlags(PUMPATTR_HIDDEN, true);
  });
}

BOOL PUMPMOVEOBJECTTREE(HWND window, PUMPOBJECT object, const POINT* offset, BOOL invalidate) {
  return WithObject(window, object, [=](Object& found) {
    Move{*offset, invalidate != 0, found.Visible()}.Node(found);
  });
}

BOOL PUMPMOVEOBJECTCHILDREN(HWND window, PUMPOBJECT object, const POINT* offset, BOOL invalidate) {
  return WithObject(window, object, [=](Object& found) {
    Move{*offset, invalidate != 0, found.Visible()}.Children(found);
  });
}

BOOL PUMPSETOBJECTPAINTPROC(HWND window, PUMPOBJECT object, PUMPPAINTPROC paint) {
  return WithObject(window, object, [paint](Object& found) { found.paint = paint; });
}

BOOL PUMPOBJECTPAINT(HWND window, PUMPOBJECT object) {
  const Call pump(window);
  if (!pump) return false;
  // An object the pump does not own is skipped as a success.
  if (!pump->Owns(object)) return true;
  // Only a real paint pass counts; a direct call from elsewhere leaves the object closed to fast
  // feedback.
  if (pump->painting) object->never_painted = false;
  if (!object->paint) return true;
  const WindowDC dc(window);
  if (!dc) return Fail(RV_UserError);
  if (!object->paint(window, dc.get(), object, &object->attributes)) UIHANDLEERROR(window);
  return true;
}

BOOL PUMPOBJECTFASTSELECT(HWND window, PUMPOBJECT object, uint32_t looks) {
  const Call pump(window);
  return pump && (!pump->Owns(object) || DrawLooks(*object, looks));
}

BOOL PUMPFMFASTSELECTPAINT(HWND, HDC dc, PUMPOBJECT, PUMPATTRIBUTES* attributes, uint32_t looks) {
  const bool focused = attributes->flags & PUMPATTR_FOCUS;
  const bool selected = attributes->flags & PUMPATTR_SELECTED;
  // With `looks` 0 the object is drawn from its flags; otherwise `looks` names what changes. Both
  // drawing calls invert pixels, so drawing twice restores them.
  const bool outline = looks == 0 ? focused : looks & PUMPLOOK_FOCUS;
  // A focused object shows only the outline, even when selected. So when a selected object gains
  // focus, the outline appears and the inversion is undone; when it loses focus, the same two
  // calls remove the outline and invert it again.
  const bool invert = looks & PUMPLOOK_FOCUS
                          ? selected
                          : !focused && (looks == 0 ? selected : looks & PUMPLOOK_SELECTED);
  if (outline) DrawFocusRect(dc, &attributes->rect);
  if (invert) InvertRect(dc, &attributes->rect);
  return true;
}
