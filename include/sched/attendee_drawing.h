// QWSHDENG: owner-drawn lists of attendees, rooms and statuses. Each line is a picture of the
// status and a text. A dialog calls these from its WM_MEASUREITEM and WM_DRAWITEM, and passes the
// window whose font the lines have. Those that return nothing record their failures.
#pragma once

#include "platform/controls.h"
#include "sched/attendees.h"

/// Fills an owner-drawn combo box without strings with the ten statuses, in the order of
/// `StatusIndex`. After a failure it is empty.
BRV_EXPORT BOOL SCHEDONINITSTATUSCOMBO(HWND combo);
/// Empties it. Returns 1.
BRV_EXPORT BOOL SCHEDONDESTROYSTATUSCOMBO(HWND combo);

/// Selects the entry's status; returns the result of CB_SETCURSEL.
BRV_EXPORT LRESULT SCHEDSELECTSTATUSITEM(HWND combo, SCHEDATTENDEE entry);
/// Gives the entry the selected status. Nobody can be made the originator or a room: the selection
/// then goes back. Returns 0.
BRV_EXPORT BOOL SCHEDCHANGESELECTSTATUS(HWND combo, SCHEDATTENDEE entry);

/// A line is as wide as the window, and high enough for both the font and the picture.
BRV_EXPORT void SCHEDONMEASURESTATUSITEM(HWND window, MEASUREITEMSTRUCT* item);
BRV_EXPORT void SCHEDONMEASUREATTENDEEITEM(HWND window, MEASUREITEMSTRUCT* item);

/// The item's data is one that `SCHEDONINITSTATUSCOMBO` added.
BRV_EXPORT void SCHEDONDRAWSTATUSITEM(HWND window, const DRAWITEMSTRUCT* item);
/// The item's data is a `SCHEDATTENDEE`.
BRV_EXPORT void SCHEDONDRAWATTENDEEITEM(HWND window, const DRAWITEMSTRUCT* item);
/// Draws the combo box's own text. Only its selection field shows the chosen room, unless that is
/// the first item, as the `SCHEDATTENDEE` in the item's data.
BRV_EXPORT void SCHEDONDRAWROOMITEM(HWND window, const DRAWITEMSTRUCT* item);
