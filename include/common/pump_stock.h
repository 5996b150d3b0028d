// QWDLL2: the pump's stock classes, painters and handlers. `PUMPCREATE` installs the handlers that
// its flags ask for; a client registers the others where it wants them.
#pragma once

#include "common/pump_objects.h"

// A button's bitmap is a strip of three cells: normal, pressed and disabled. The button deletes it.
inline constexpr uint32_t PUMPCLASS_BUTTON = 0x1001;
inline constexpr uint32_t PUMPCLASS_CHECKBUTTON = 0x1002;  ///< A second row shows `PUMPSTATE_ON`.
inline constexpr uint32_t PUMPCLASS_RADIOBUTTON = 0x1003;  ///< The same; one sibling is on.
inline constexpr uint32_t PUMPCLASS_DRAGBITMAP = 0x1004;   ///< Can be dragged, but not clicked.
/// Twelve frames follow the three cells, and play every five seconds while it is on.
inline constexpr uint32_t PUMPCLASS_FILM = 0x1005;
inline constexpr uint32_t PUMPCLASS_DRAGBUTTON = 0x1006;
inline constexpr uint32_t PUMPCLASS_MOVEBUTTON = 0x1007;  ///< The user can move it.
inline constexpr uint32_t PUMPCLASS_FILMBUTTON = 0x1008;  ///< Plays once: `PUMPSTATE_FILMDONE`.

/// A resize in progress. The pump leaves it to the client to apply `rect`.
struct PumpSizeTrack {
  uint32_t edges;  ///< The `PUMPEDGE_` bits that follow the pointer.
  PUMPOBJECT object;
  PUMPATTRIBUTES* attributes;
  PUMPOBJECT answer;  ///< The last one to `PUMPEV_SIZETRACK`; at first the object's parent.
  POINT point;
  HDC dc;
  RECT rect;  ///< A dragged right or bottom edge is the last column or row.
};

/// A rubber band in progress.
struct PumpBandTrack {
  PUMPOBJECT container;
  PUMPATTRIBUTES* attributes;
  POINT start;
  PUMPOBJECT answer;  ///< The last one to `PUMPEV_BANDTRACK`.
  PUMPATTRIBUTES* answerAttributes;
  POINT point;
  HDC dc;
  RECT rect;  ///< Spanned by the start and the pointer.
};

// ---- Fast-paint procedures ----

/// A focus rectangle on the focus object; any other that is selected is inverted.
BRV_EXPORT BOOL PUMPFMFASTSELECTPAINT(HWND, HDC, PUMPOBJECT, PUMPATTRIBUTES*, uint32_t looks);
BRV_EXPORT BOOL PUMPFMBUTTONFASTPAINT(HWND, HDC, PUMPOBJECT, PUMPATTRIBUTES*, uint32_t looks);
BRV_EXPORT BOOL PUMPFMFILMBUTTONFASTPAINT(HWND, HDC, PUMPOBJECT, PUMPATTRIBUTES*, uint32_t looks);

// ---- Handlers of objects and classes ----

// Answer nothing; the object; the object, and stop.
BRV_EXPORT PUMPRESULT PUMPFMNULLRETURN(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);
BRV_EXPORT PUMPRESULT PUMPFMOBJECTRETURN(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);
BRV_EXPORT PUMPRESULT PUMPFMOBJECTRETURNSTOPCHAIN(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);

// Answer `PUMPEV_QUERYCURSOR`. The last gives a sizing cursor over an edge, and else the hand.
BRV_EXPORT PUMPRESULT PUMPFMIBEAMQUERYCURSOR(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);
BRV_EXPORT PUMPRESULT PUMPFMHANDQUERYCURSOR(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);
BRV_EXPORT PUMPRESULT PUMPFMSIZEQUERYCURSOR(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);

/// Replaces the drag cursor when several records are selected.
BRV_EXPORT PUMPRESULT PUMPFMMULTISELECTOVERRIDE(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);
/// Releases a button's bitmap and its binding to a command.
BRV_EXPORT PUMPRESULT PUMPFMBUTTONPURGE(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);
/// Switches the object on, and off the first of its siblings that was on.
BRV_EXPORT PUMPRESULT PUMPFMRADIOCLICK(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);
BRV_EXPORT PUMPRESULT PUMPFMDOUBLETOSINGLECLICK(PUMPEVENT*, PUMPOBJECT, PUMPATTRIBUTES*);

// ---- Window-level and command handlers ----

/// Consumes the event.
BRV_EXPORT PUMPRESULT PUMPFMSTOPCHAIN(PUMPEVENT*, PUMPBOLT*);
/// Raises the event `bolt->message` with this one's parameters and point.
BRV_EXPORT PUMPRESULT PUMPFMTRANSLATEEVENT(PUMPEVENT*, PUMPBOLT* bolt);

// Remove the handler `bolt->unbolt`, and then themselves. The first three are window-level handlers
// and the last is a command handler.
BRV_EXPORT PUMPRESULT PUMPFMUNBOLTANDSELFDESTRUCT(PUMPEVENT*, PUMPBOLT* bolt);
BRV_EXPORT PUMPRESULT PUMPFMUNBOLTCOMMANDANDSELFDESTRUCTEVENT(PUMPEVENT*, PUMPBOLT* bolt);
BRV_EXPORT PUMPRESULT PUMPFMUNBOLTCONTROLNOTIFYANDSELFDESTRUCTEVENT(PUMPEVENT*, PUMPBOLT* bolt);
BRV_EXPORT PUMPRESULT PUMPFMUNBOLTCOMMANDANDSELFDESTRUCT(PUMPEVENT*, PUMPBOLT* bolt);

/// Paints the tree. After a drawing error it tries once more in the plainest way, and of a run of
/// failed paints it reports the first.
BRV_EXPORT PUMPRESULT PUMPFMPAINT(PUMPEVENT*, PUMPBOLT*);
/// Keeps the root on the client area.
BRV_EXPORT PUMPRESULT PUMPFMWNDMAINSIZE(PUMPEVENT*, PUMPBOLT*);

// The steps of the gestures. Each arms the transient handlers of the steps that can follow it.
BRV_EXPORT PUMPRESULT PUMPFMMOUSEUPMOVE(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMMOUSEDOWN(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMMOUSEUP(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMMOUSEDOWNMOVENODRAG(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMMOUSEDOWNMOVEDRAG(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMADDDROP(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMBUTTONMOUSEDOWN(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMBUTTONMOUSEUP(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMSIZESELECTMOUSEDOWN(PUMPEVENT*, PUMPBOLT*);
BRV_EXPORT PUMPRESULT PUMPFMSIZESELECTMOUSEUP(PUMPEVENT*, PUMPBOLT*);
