// QWDLL2: the events that the pump's stock handlers and its clients exchange. A query is answered
// in the event's result; an arrow says with what.
#pragma once

#include <cstdint>

// The mouse messages, with their parameters and point.
inline constexpr uint16_t PUMPEV_LBUTTONDOWN = 0x3560;
inline constexpr uint16_t PUMPEV_LBUTTONUP = 0x3561;
inline constexpr uint16_t PUMPEV_MOUSEMOVE = 0x3562;
inline constexpr uint16_t PUMPEV_RBUTTONDOWN = 0x3563;
inline constexpr uint16_t PUMPEV_RBUTTONUP = 0x3564;
inline constexpr uint16_t PUMPEV_HOVER = 0x3550;        ///< A move with no button down.
inline constexpr uint16_t PUMPEV_QUERYCURSOR = 0x3559;  ///< -> cursor

// The kinds of drag. The next four events have the kind added to their number.
inline constexpr uint16_t PUMPDRAG_SELECTION = 0;
inline constexpr uint16_t PUMPDRAG_OBJECT = 4;
inline constexpr uint16_t PUMPEV_DRAGBEGIN = 0x3551;  ///< At the press point -> cursor, or no drag
inline constexpr uint16_t PUMPEV_DRAGMOVE = 0x3552;
/// With the `PumpDragRecord` -> target object, and optionally a cursor in wParam
inline constexpr uint16_t PUMPEV_DRAGTARGET = 0x3553;
inline constexpr uint16_t PUMPEV_DROP = 0x3554;  ///< To the target, with the `PumpDragRecord`.

inline constexpr uint16_t PUMPEV_DRAGQUERY = 0x3595;  ///< -> object to drag
/// To the target, with the `PumpDragRecord`; wParam is 1 when entered and 0 when left.
inline constexpr uint16_t PUMPEV_DRAGNOTIFY = 0x3565;
inline constexpr uint16_t PUMPEV_DRAGENTER = 0x35AB;
inline constexpr uint16_t PUMPEV_DRAGLEAVE = 0x35AC;

// In these two queries, lParam points to a `RECT` that may be set to confine the pointer.
inline constexpr uint16_t PUMPEV_SIZEQUERY = 0x355A;    ///< -> object to resize
inline constexpr uint16_t PUMPEV_BANDQUERY = 0x355D;    ///< -> object in which the band runs
inline constexpr uint16_t PUMPEV_SELECTQUERY = 0x3590;  ///< -> object to select
inline constexpr uint16_t PUMPEV_MOVEQUERY = 0x3566;    ///< -> object to move

// With a `PumpSizeTrack` or a `PumpBandTrack`. wParam is 1 at the start; a handler that answers an
// object may also change the point.
inline constexpr uint16_t PUMPEV_SIZETRACK = 0x355B;
inline constexpr uint16_t PUMPEV_SIZEEND = 0x355C;
inline constexpr uint16_t PUMPEV_BANDTRACK = 0x355E;
inline constexpr uint16_t PUMPEV_BANDEND = 0x355F;

inline constexpr uint16_t PUMPEV_BUTTONHIT = 0x358C;  ///< -> button
inline constexpr uint16_t PUMPEV_CLICKED = 0x358D;    ///< wParam is a `PUMPCLICK`.
inline constexpr uint16_t PUMPEV_BUTTONDOWN = 0x358E;
inline constexpr uint16_t PUMPEV_BUTTONUP = 0x358F;
inline constexpr uint16_t PUMPEV_FILMTICK = 0x3599;

enum PUMPCLICK : uint16_t { PUMPCLICK_SINGLE, PUMPCLICK_REPEAT, PUMPCLICK_ENDREPEAT };

inline constexpr uint16_t PUMPEV_CLICKQUERY = 0x359A;       ///< -> object to focus or select
inline constexpr uint16_t PUMPEV_NAVIGATE = 0x356E;         ///< wParam: `PUMPDIRECTION` -> object
inline constexpr uint16_t PUMPEV_NAVIGATEDEFAULT = 0x356F;  ///< -> object, when nothing else did
inline constexpr uint16_t PUMPEV_SETFOCUS = 0x3570;
/// Asks the client to show the remembered focus; lParam points to the `PumpFocusInfo`.
inline constexpr uint16_t PUMPEV_RESTOREFOCUS = 0x3571;
inline constexpr uint16_t PUMPEV_SELECTIONCHANGED = 0x359B;
inline constexpr uint16_t PUMPEV_FOCUSCHANGED = 0x359C;

enum PUMPDIRECTION : uint16_t {
  PUMPNAV_HOME = 0,
  PUMPNAV_END = 1,
  PUMPNAV_LEFT = 2,
  PUMPNAV_RIGHT = 3,
  PUMPNAV_UP = 4,
  PUMPNAV_DOWN = 5,
  PUMPNAV_PREVIOUS = 10,
  PUMPNAV_NEXT = 11,
  PUMPNAV_FIRST = 13,
  PUMPNAV_LAST = 14,
};

inline constexpr uint16_t PUMPEV_CREATED = 0x3598;      ///< To the classes of a new object.
inline constexpr uint16_t PUMPEV_NEEDHEADING = 0x359F;  ///< The same; the handler sets the heading.
inline constexpr uint16_t PUMPEV_PURGE = 0x3592;        ///< To each object that is removed.

// wParam is the context, and lParam points to the `PAINTSTRUCT`.
inline constexpr uint16_t PUMPEV_BEGINPAINT = 0x3593;
inline constexpr uint16_t PUMPEV_ENDPAINT = 0x3594;
inline constexpr uint16_t PUMPEV_RESIZED = 0x359D;  ///< With the parameters of WM_SIZE.

// wParam is the command.
inline constexpr uint16_t PUMPEV_COMMANDENABLED = 0x3596;
inline constexpr uint16_t PUMPEV_COMMANDDISABLED = 0x3597;
inline constexpr uint16_t PUMPEV_UPDATEMENUITEM = 0x359E;  ///< Raised by clients.

// The triggers that end the transient handlers of a gesture.
inline constexpr uint16_t PUMPEV_ENDPRESS = 0x35AA;
inline constexpr uint16_t PUMPEV_ENDDRAG = 0x35AD;
inline constexpr uint16_t PUMPEV_BUTTONREENTER = 0x35AE;
inline constexpr uint16_t PUMPEV_BUTTONLEAVE = 0x35AF;
inline constexpr uint16_t PUMPEV_ENDBUTTON = 0x35B0;
inline constexpr uint16_t PUMPEV_ENDSIZE = 0x35B2;
inline constexpr uint16_t PUMPEV_ENDKEYS = 0x35B3;
