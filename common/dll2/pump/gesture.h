// What the stock gestures are made of. A gesture has no state machine: each of its steps is a
// transient handler, which arms the steps that can follow and raises the triggers that end others.
#pragma once

#include <initializer_list>

#include "common/dll2/pump/state.h"

namespace brevon::pump {

/// Arms a handler at the head of its chain, until `trigger` has been dispatched.
void ArmUntil(Pump& pump, uint16_t message, PUMPEVENTPROC procedure, uint16_t trigger,
              const PUMPBOLT& bolt = {});
void ArmOnce(Pump& pump, uint16_t message, PUMPEVENTPROC procedure, const PUMPBOLT& bolt = {},
             PUMPREMOVEPROC on_remove = nullptr);
/// Arms the first step of a gesture, unless it waits for the next press already.
void AwaitPress(Pump& pump, PUMPEVENTPROC procedure);

/// Raises events without parameters, up to the first that fails.
bool Raise(const Pump& pump, std::initializer_list<uint16_t> messages);
/// Ends what else this press might have become.
bool EndOtherGestures(const Pump& pump);
/// The release that ends a drag or a move, and waits for the next `press`.
PUMPRESULT EndPress(Pump& pump, PUMPEVENTPROC press);

/// An event with its answer; empty when a handler failed, whose error has then been shown.
using Answer = std::optional<PUMPEVENT>;
Answer Ask(const Pump& pump, uint16_t message, POINT point, WPARAM wparam = 0, LPARAM lparam = 0);
/// Null also for an object that has been removed since it answered.
Object* AnsweredObject(const Pump& pump, const Answer& answer);
void QueryCursor(const Pump& pump, POINT point);

/// Whether the pointer has moved far enough for the press to be more than a click.
bool LeftPressPoint(const Pump& pump, POINT point);

constexpr RECT Spanned(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/// Takes a removed object out of the gesture in progress.
void ForgetInGesture(const Object& object);
/// Gives back the mouse when no release will come.
void AbandonGesture(Pump& pump);
void EndConfinement(Pump& pump);

// cursors.cpp
bool LoadCursors(uint32_t flags);
/// The edges under the point that the object allows to be dragged.
uint16_t EdgesAt(const PUMPATTRIBUTES& attributes, POINT point);
HCURSOR SizingCursor(uint16_t edges);

// drag.cpp
void AwaitDrag(Pump& pump, Object& object, uint16_t kind);
// keys.cpp
void WatchModifiers(Pump& pump);
// buttons.cpp and films.cpp
void ReleaseBinding(Object& button);
void CreateFilm(Object& film);
void ReleaseFilm(Object& film);
/// Draws the cell at `column` and `row` of the object's bitmap, which has `grid` cells.
bool DrawCell(HDC dc, const PUMPATTRIBUTES& attributes, SIZE grid, int column, int row,
              COLORREF transparent);

// What `PUMPCREATE` installs.
void InstallMouse(Pump& pump);
void InstallClickSelection(Pump& pump);
void InstallObjectDrag(Pump& pump);
void InstallButtons(Pump& pump);
bool InstallFilms(Pump& pump);
void InstallMoving(Pump& pump);
void InstallTracking(Pump& pump);
void InstallNavigation(Pump& pump);
void InstallMenus(Pump& pump);

inline void AddClassHandler(const Pump& pump, uint32_t class_id, uint16_t message,
                            PUMPOBJECTPROC procedure) {
  PUMPADDOBJECTCLASSEVENT(pump.window, class_id, PUMP_TAIL, message, procedure);
}

}  // namespace brevon::pump
