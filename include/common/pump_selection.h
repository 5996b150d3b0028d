// QWDLL2: the pump's selection and focus.
//
// Both are kept by record, so that they outlive the objects that show them. The pump keeps a record
// open while it is selected or remembered: flush the selection and the focus, or destroy the pump,
// before closing the file. A null stack is the current one.
#pragma once

#include <vector>

#include "common/pump_objects.h"

namespace brevon::pump {
class Stack;
}

using PUMPSTACK = brevon::pump::Stack*;

/// A selected record; valid until it is deselected.
struct PumpSelection {
  std::vector<PUMPOBJECT> objects;  ///< Those that show it, the newest first.
  DBRECORD record;
  intptr_t value;
  BOOL frozen;   ///< It was there when the stack was frozen.
  BOOL pending;  ///< It was deselected since, and goes at the thaw.
};

/// A place in a stack; 0 is none. It stays usable when its entry is deselected.
using PUMPSELECTCURSOR = uintptr_t;

struct PumpFocusInfo {
  PUMPOBJECT object;
  DBRECORD record;
  PUMPHEADING heading;
};

/// An empty stack, which is not made current.
BRV_EXPORT PUMPSTACK PUMPCREATEOBJECTSTACK(HWND window);
/// Deselects the stack's records and frees it; the current one too, which leaves no selection.
BRV_EXPORT BOOL PUMPDESTROYOBJECTSTACK(HWND window, PUMPSTACK stack);
/// Makes the objects show another stack. Returns the one that was current; null on failure.
BRV_EXPORT PUMPSTACK PUMPSWAPCURRENTSELECTSTACK(HWND window, PUMPSTACK stack);

/// Selects a record that is in the file, and makes it the anchor of ranges. `value` counts when no
/// object shows the record.
BRV_EXPORT BOOL PUMPSELECTRECORD(HWND window, DBRECORD record, intptr_t value);
/// Takes the record out of the current selection; one that was there at a freeze goes at the thaw.
BRV_EXPORT BOOL PUMPDESELECTRECORD(HWND window, DBRECORD record);
/// Selects from the anchor to the object's record in the table's current index, leaving out public
/// records.
BRV_EXPORT BOOL PUMPEXTENDSELECTION(HWND window, PUMPOBJECT object);
/// Deselects everything. Only for a null stack does it raise `PUMPEV_SELECTIONCHANGED`.
BRV_EXPORT BOOL PUMPOBJECTSELECTFLUSH(HWND window, PUMPSTACK stack);

/// Until the thaw nothing is drawn, and the present entries stay in place for a walk.
BRV_EXPORT BOOL PUMPFREEZEOBJECTSELECTSTACK(HWND window, PUMPSTACK stack);
/// Drops the entries deselected since the freeze and draws what was held back. Only for a null
/// stack does it raise `PUMPEV_SELECTIONCHANGED`.
BRV_EXPORT BOOL PUMPTHAWOBJECTSELECTSTACK(HWND window, PUMPSTACK stack);

/// Holds back `PUMPEV_SELECTIONCHANGED` in all pumps, or ends one such hold without raising it.
BRV_EXPORT BOOL PUMPSETDEFERSELCHANGEMESSAGE(BOOL defer);

/// The number of selected records.
BRV_EXPORT int32_t PUMPCOUNTSELECTEDOBJECTS(HWND window);
/// Whether the record is selected, and not deselected since a freeze.
BRV_EXPORT BOOL PUMPISRECORDSELECTED(HWND window, DBRECORD record);
/// The selected object whose visible part holds the point, or null.
BRV_EXPORT PUMPOBJECT PUMPMOUSEINSELECTEDOBJECT(HWND window, POINT point);

// Walks, in which the first entry is the newest; null ends them. A walk backwards stops before what
// was selected since a freeze. These use the stack's own cursor:
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTFIRST(HWND window, PUMPSTACK stack);
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTNEXT(HWND window, PUMPSTACK stack);
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTLAST(HWND window, PUMPSTACK stack);
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTPREV(HWND window, PUMPSTACK stack);
// And these the caller's:
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTFIRSTEX(HWND window, PUMPSTACK stack,
                                                             PUMPSELECTCURSOR* cursor);
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTNEXTEX(HWND window, PUMPSTACK stack,
                                                            PUMPSELECTCURSOR* cursor);
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTLASTEX(HWND window, PUMPSTACK stack,
                                                            PUMPSELECTCURSOR* cursor);
BRV_EXPORT const PumpSelection* PUMPQUERYOBJECTSELECTPREVEX(HWND window, PUMPSTACK stack,
                                                            PUMPSELECTCURSOR* cursor);

/// Focuses an object, or nothing. One that is not focusable is `RV_Warning` and leaves no focus.
BRV_EXPORT BOOL PUMPFOCUSOBJECT(HWND window, PUMPOBJECT object);
/// Remembers only a record, or nothing; the next object that is appended for it takes the focus.
BRV_EXPORT BOOL PUMPFOCUSRECORD(HWND window, DBRECORD record);
/// A copy that the next call overwrites; never null.
BRV_EXPORT const PumpFocusInfo* PUMPGETFOCUSOBJECT(HWND window);

/// What a click does: focuses the object and selects only its record; with `shift` the range up to
/// it, with `control` that record as well. A heading is only focused, and null clears both.
BRV_EXPORT BOOL PUMPFMFOCUSOBJECT(HWND window, PUMPOBJECT object, BOOL shift, BOOL control);
