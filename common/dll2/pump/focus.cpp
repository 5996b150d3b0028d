// The focus, and the rule by which a click or a key focuses and selects.
#include "common/dll2/pump/state.h"
#include "portdb/record.h"

namespace brevon::pump {
namespace {

bool RaiseChanged(const Pump& pump) {
  return PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_FOCUSCHANGED) != PUMP_ERROR;
}

void Unfocus(Pump& pump) {
  while (Object* object = std::exchange(pump.focus.object, nullptr)) {
    if (object->Has(PUMPATTR_FOCUS) && object->ShowsLooks()) DrawLooks(*object, PUMPLOOK_FOCUS);
    object->SetFlags(PUMPATTR_FOCUS, false);
  }
}

/// Takes hold of the new before letting go of the old, which may be the same. False when the record
/// could not be kept.
bool Remember(Pump& pump, DBRECORD record, Heading* heading) {
  const bool kept = !record || DBRECOPENAGAIN(record);
  if (heading) ++heading->uses;
  if (DBRECORD old = std::exchange(pump.focus.record, kept ? record : nullptr)) DBRECCLOSE(old, 0);
  PUMPREMOVEHEADING(pump.window, std::exchange(pump.focus.heading, heading));
  return kept;
}

bool Focus(Pump& pump, Object& object) {
  pump.focus.object = &object;
  Remember(pump, object.attributes.record, object.attributes.heading);
  if (!PUMPPERFORMOBJECTEVENT(pump.window, PUMPEV_SETFOCUS, 0, 0, &object)) return false;
  // A handler may have moved the focus on, or given it to this object once more.
  if (pump.focus.object != &object || object.Has(PUMPATTR_FOCUS)) return true;
  if (object.ShowsLooks()) DrawLooks(object, PUMPLOOK_FOCUS);
  object.SetFlags(PUMPATTR_FOCUS, pump.focus.object == &object);
  return true;
}

bool IsGoing(const Object* object) {
  return object && (!object->Live() || IsGoing(object->parent));
}

bool IsRemembered(const PumpFocusInfo& focus, const Object& object) {
  return object.Has(PUMPATTR_HEADING) ? focus.heading && focus.heading == object.attributes.heading
                                      : focus.record && focus.record == object.attributes.record;
}

}  // namespace

void RestoreFocus(Object& object) {
  Pump& pump = *object.pump;
  if (pump.focus.object && !IsGoing(pump.focus.object)) return;
  if (!object.Has(PUMPATTR_FOCUSABLE) || !IsRemembered(pump.focus, object)) return;
  object.SetFlags(PUMPATTR_FOCUS, true);
  pump.focus.object = &object;
  RaiseChanged(pump);
}

void ForgetFocus(Pump& pump) {
  Unfocus(pump);
  Remember(pump, nullptr, nullptr);
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

BOOL PUMPFOCUSOBJECT(HWND window, PUMPOBJECT object) {
  const Call pump(window);
  if (!pump) return false;
  Unfocus(*pump);
  if (pump->Owns(object) && object->Has(PUMPATTR_FOCUSABLE)) {
    return Focus(*pump, *object) && RaiseChanged(*pump);
  }
  ForgetFocus(*pump);
  return pump->Owns(object) ? Fail(RV_Warning) : RaiseChanged(*pump);
}

BOOL PUMPFOCUSRECORD(HWND window, DBRECORD record) {
  const Call pump(window);
  if (!pump) return false;
  Unfocus(*pump);
  return Remember(*pump, record, nullptr) && RaiseChanged(*pump);
}

const PumpFocusInfo* PUMPGETFOCUSOBJECT(HWND window) {
  const Call pump(window);
  return &(Shared().focus_copy = pump ? pump->focus : PumpFocusInfo{});
}

BOOL PUMPFMFOCUSOBJECT(HWND window, PUMPOBJECT object, BOOL shift, BOOL control) {
  const Call pump(window);
  if (!pump) return false;
  if (!pump->Owns(object)) {
    return PUMPOBJECTSELECTFLUSH(window, nullptr) && PUMPFOCUSOBJECT(window, nullptr);
  }
  const bool heading = object->attributes.heading;
  const bool flush = !shift && !control && !(heading && pump->focus.heading);
  if (flush && !PUMPOBJECTSELECTFLUSH(window, nullptr)) return false;
  if (!PUMPFOCUSOBJECT(window, object)) return false;
  // The record of an object that a handler has removed may be closed.
  if (heading || !object->Live()) return true;
  return shift ? PUMPEXTENDSELECTION(window, object)
               : PUMPSELECTRECORD(window, object->attributes.record, object->attributes.value);
}
