// QWDLL2: the pump's tree of objects, and its painting. All rectangles are in client coordinates.
//
// Children are painted from the first to the last and are offered events from the last to the
// first. The root has id 0 and covers the client area. An object that is removed while an event is
// inside it is skipped from then on, and goes when the event has left it.
#pragma once

#include "common/pump.h"
#include "platform/draw/color.h"
#include "portdb/types.h"

/// Neither it nor its subtree is painted, or offered an event by its point.
inline constexpr uint16_t PUMPATTR_HIDDEN = 0x0001;
inline constexpr uint16_t PUMPATTR_SELECTED = 0x0008;
inline constexpr uint16_t PUMPATTR_FOCUS = 0x0010;
inline constexpr uint16_t PUMPATTR_SELECTABLE = 0x0020;  ///< Implies `PUMPATTR_FOCUSABLE`.
inline constexpr uint16_t PUMPATTR_FOCUSABLE = 0x0040;
inline constexpr uint16_t PUMPATTR_EXCLUDECHILDREN = 0x0100;  ///< Not painted under its children.
inline constexpr uint16_t PUMPATTR_TRANSPARENT = 0x0200;      ///< Only its children cover others.
/// In paint mode 2 its fast-paint procedure, given no flags, returns its shape as a region.
inline constexpr uint16_t PUMPATTR_SHAPED = 0x0400;
inline constexpr uint16_t PUMPATTR_EXCLUDEABOVE = 0x0800;  ///< Not painted under later siblings.
inline constexpr uint16_t PUMPATTR_NOEVENTS = 0x1000;  ///< Offered no event, nor is its subtree.
inline constexpr uint16_t PUMPATTR_CLIPCHILDREN = 0x2000;  ///< Clips its subtree; covers nothing.
inline constexpr uint16_t PUMPATTR_KEEPREGION = 0x4000;    ///< Its shape is not to be deleted.
inline constexpr uint16_t PUMPATTR_HEADING = 0x8000;       ///< Focusable, but not selectable.

// The state of a button.
inline constexpr uint16_t PUMPSTATE_PRESSED = 0x0100;
inline constexpr uint16_t PUMPSTATE_ON = 0x0200;
inline constexpr uint16_t PUMPSTATE_DISABLED = 0x0400;
inline constexpr uint16_t PUMPSTATE_REPEAT = 0x0800;
inline constexpr uint16_t PUMPSTATE_SHAREDBITMAP = 0x1000;  ///< The bitmap outlives the button.
/// A click runs the command that is its id, and it is enabled while that has a handler.
inline constexpr uint16_t PUMPSTATE_COMMANDBOUND = 0x2000;
inline constexpr uint16_t PUMPSTATE_FILMDONE = 0x4000;  ///< Clear it to play the film again.

// The state of an object that can be resized: the edges that may be dragged.
inline constexpr uint16_t PUMPEDGE_TOP = 0x0100;
inline constexpr uint16_t PUMPEDGE_BOTTOM = 0x0200;
inline constexpr uint16_t PUMPEDGE_RIGHT = 0x0400;
inline constexpr uint16_t PUMPEDGE_LEFT = 0x0800;

struct PumpButtonBinding;
struct PumpFilmState;

struct PUMPATTRIBUTES {
  uint32_t classId;
  uint32_t id;
  DBRECORD record;  ///< What the object shows; the client keeps it open.
  uint16_t state;
  uint16_t flags;
  RECT rect;
  POINT bitmapOffset;  ///< Where a button's cells start in its bitmap.
  PumpFilmState* film;
  uint16_t picture;  ///< The handle of a button's bitmap, or of the root's cursor.
  PumpButtonBinding* binding;
  intptr_t headingValue;
  intptr_t value;        ///< Goes into the selection with the record.
  PUMPHEADING heading;   ///< One use, which the object ends.
  COLORREF transparent;  ///< The colour that a button leaves out; 0 for none.
  POINT dragPosition;    ///< The pointer, while the user moves the object.
};

// What a fast-paint procedure is told has changed; nothing when it follows the ordinary painting.
inline constexpr uint32_t PUMPLOOK_PRESSED = 0x000100;
inline constexpr uint32_t PUMPLOOK_ON = 0x000200;
inline constexpr uint32_t PUMPLOOK_SELECTED = 0x080000;
inline constexpr uint32_t PUMPLOOK_FOCUS = 0x100000;

// Both return 0 with the error recorded.
using PUMPPAINTPROC = BOOL (*)(HWND window, HDC dc, PUMPOBJECT object, PUMPATTRIBUTES* attributes);
using PUMPFASTPAINTPROC = BOOL (*)(HWND window, HDC dc, PUMPOBJECT object,
                                   PUMPATTRIBUTES* attributes, uint32_t looks);
/// 0 stops the enumeration.
using PUMPENUMPROC = BOOL (*)(HWND window, PUMPOBJECT object, intptr_t data);

// ---- Building the tree ----

/// Appends a copy of `attributes`, whose rectangle and flags are normalised in place first. The
/// object takes over the focus and selection of its record or heading. Null on failure.
BRV_EXPORT PUMPOBJECT PUMPAPPENDCHILDOBJECT(HWND window, PUMPOBJECT parent,
                                            PUMPATTRIBUTES* attributes, PUMPPAINTPROC paint,
                                            PUMPFASTPAINTPROC fast_paint);
// These purge what they remove, each object before its children. They return 1, or 0 without a
// pump; an object that is gone already is no error.
BRV_EXPORT BOOL PUMPREMOVEOBJECTTREE(HWND window, PUMPOBJECT object);
BRV_EXPORT BOOL PUMPREMOVEOBJECTCHILDREN(HWND window, PUMPOBJECT object);
/// Removes the descendants that have exactly this class.
BRV_EXPORT BOOL PUMPREMOVEOBJECTSOFCLASS(HWND window, PUMPOBJECT object, uint32_t class_id);

/// Makes it the FIRST child, which is painted first.
BRV_EXPORT BOOL PUMPBRINGOBJECTTOTOP(HWND window, PUMPOBJECT object);
/// Makes it the LAST child, which is painted last.
BRV_EXPORT BOOL PUMPSENDOBJECTTOBOTTOM(HWND window, PUMPOBJECT object);

// ---- Events ----

/// A handler that runs before the object's classes and children, or after them. Returns the
/// handler, which the object owns, or null without a pump.
BRV_EXPORT PUMPOBJECTHANDLER PUMPADDOBJECTEVENT(HWND window, PUMPOBJECT object, BOOL after,
                                                uint16_t position, uint16_t message,
                                                PUMPOBJECTPROC procedure);
/// A handler that is not in the chain is `RV_Failure` and returns 0.
BRV_EXPORT BOOL PUMPREMOVEOBJECTEVENT(HWND window, PUMPOBJECT object, BOOL after,
                                      PUMPOBJECTHANDLER handler);

/// Sends an event at the object's centre to it, even when it is hidden, and to its children and
/// earlier siblings there that are not.
BRV_EXPORT PUMPRESULT PUMPPERFORMOBJECTEVENT(HWND window, uint16_t message, WPARAM wparam,
                                             LPARAM lparam, PUMPOBJECT object,
                                             PUMPEVENT* event = nullptr);

// ---- Finding objects ----
//
// "Bits" are `MAKELONG(state, flags)`. Null says that there is no such object.

enum PUMPRELATION : uint16_t {
  PUMPREL_FIRSTCHILD,
  PUMPREL_NEXT,
  PUMPREL_PREVIOUS,
  PUMPREL_ABOVE,  ///< The previous sibling too.
  PUMPREL_BELOW,  ///< The next sibling too.
  PUMPREL_LASTCHILD,
};

/// The object's own block, which the client may change.
BRV_EXPORT PUMPATTRIBUTES* PUMPOBJECTATTRIBUTES(HWND window, PUMPOBJECT object);
BRV_EXPORT PUMPOBJECT PUMPGETOBJECTPARENT(HWND window, PUMPOBJECT object);
/// The nearest object in the `PUMPRELATION` that has not been removed.
BRV_EXPORT PUMPOBJECT PUMPGETOBJECT(HWND window, PUMPOBJECT object, uint16_t relation);

// These look at all of a list of siblings before they look below any of them.
BRV_EXPORT PUMPOBJECT PUMPGETOBJECTFROMID(HWND window, uint32_t id);
BRV_EXPORT PUMPOBJECT PUMPGETCHILDOBJECTFROMID(HWND window, PUMPOBJECT parent, uint32_t id);
BRV_EXPORT PUMPOBJECT PUMPGETOBJECTFROMHID(HWND window, PUMPHEADING heading);
/// Copies the rectangle of the object with the id; 0 when there is none.
BRV_EXPORT BOOL PUMPGETOBJECTRECT(HWND window, uint32_t id, RECT* rect);

/// Depth first: an object of the record with all `required` bits and not all `excluding` bits.
BRV_EXPORT PUMPOBJECT PUMPGETOBJECTFROMRECORD(HWND window, DBRECORD record, uint32_t required,
                                              uint32_t excluding);
/// The descendant with all `required` bits that contains `point`, which is relative to the object;
/// or else the one whose centre is nearest, horizontally or vertically.
BRV_EXPORT PUMPOBJECT PUMPLOCATECHILDFROMPOINT(HWND window, PUMPOBJECT object, POINT point,
                                               BOOL vertically, uint32_t required);

// These visit the descendants of `start` (null: the root), each before its own children. They
// return 0 when they were stopped.
BRV_EXPORT BOOL PUMPENUMERATEOBJECTCHILDREN(HWND window, PUMPOBJECT start, PUMPENUMPROC visit,
                                            intptr_t data);
BRV_EXPORT BOOL PUMPENUMOBJECTCHILDRENBACK(HWND window, PUMPOBJECT start, PUMPENUMPROC visit,
                                           intptr_t data);
BRV_EXPORT BOOL PUMPENUMERATEOBJECTSOFCLASS(HWND window, PUMPOBJECT start, uint32_t class_id,
                                            PUMPENUMPROC visit, intptr_t data);

// ---- Showing and moving ----

/// The part of the object that lies within all its ancestors; all zeros when none does.
BRV_EXPORT BOOL PUMPGETLARGESTBOUNDINGRECT(HWND window, PUMPOBJECT object, RECT* rect);
/// Whether neither it nor an ancestor is hidden.
BRV_EXPORT BOOL PUMPISOBJECTVISIBLE(PUMPOBJECT object);
// These invalidate what the object covers, when it shows, and return 1 (0 without a pump).
BRV_EXPORT BOOL PUMPSHOWOBJECT(HWND window, PUMPOBJECT object);
BRV_EXPORT BOOL PUMPHIDEOBJECT(HWND window, PUMPOBJECT object);

/// Does nothing when the object is hidden, or when it or an ancestor already waits to be painted.
BRV_EXPORT BOOL PUMPINVALIDATEOBJECT(HWND window, PUMPOBJECT object);
/// Forgets that the object waits to be painted; the window stays invalid.
BRV_EXPORT BOOL PUMPVALIDATEOBJECT(HWND window, PUMPOBJECT object);

/// Moves the object and its subtree by `offset`; with `invalidate` the old and new places of a
/// visible one are painted again. The children alone move with `PUMPMOVEOBJECTCHILDREN`.
BRV_EXPORT BOOL PUMPMOVEOBJECTTREE(HWND window, PUMPOBJECT object, const POINT* offset,
                                   BOOL invalidate);
BRV_EXPORT BOOL PUMPMOVEOBJECTCHILDREN(HWND window, PUMPOBJECT object, const POINT* offset,
                                       BOOL invalidate);

// ---- Painting ----

/// `PaintMode` in section `Settings` of the private profile; any other value is as 1.
enum PUMPPAINTMODE : uint16_t {
  PUMPPAINT_PLAIN,
  PUMPPAINT_REGIONS,  ///< Each object is clipped to what is seen of it.
  PUMPPAINT_SHAPES,   ///< The same, with shapes. The default.
  PUMPPAINT_BUFFERED,
  PUMPPAINT_BUFFEREDREGIONS,
};

/// Replaces the procedure that paints the object; null paints nothing.
BRV_EXPORT BOOL PUMPSETOBJECTPAINTPROC(HWND window, PUMPOBJECT object, PUMPPAINTPROC paint);
/// Calls the paint procedure now, unclipped, and shows its error.
BRV_EXPORT BOOL PUMPOBJECTPAINT(HWND window, PUMPOBJECT object);
/// Calls the fast-paint procedure now, if the object was ever painted, and shows its error.
BRV_EXPORT BOOL PUMPOBJECTFASTSELECT(HWND window, PUMPOBJECT object, uint32_t looks);
/// Says whether the window is inside WM_PAINT, where objects stop being new. Returns 0.
BRV_EXPORT BOOL PUMPSETRESETNEVERPAINTED(HWND window, BOOL painting);
