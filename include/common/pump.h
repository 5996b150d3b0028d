// QWDLL2: the event pump, which turns a window into the host of a tree of rectangular objects.
//
// Each message goes to the window's chain of handlers for it, then to the objects under the mouse,
// then (WM_COMMAND) to the chain of its command or control. A message that has any handler reaches
// the window's previous procedure only when a handler asks for that.
//
// A handler may add and remove handlers and objects, itself included, and may destroy the pump. A
// call for a window without a pump fails with `RV_Warning`.
#pragma once

#include "common/pump_events.h"
#include "foundation/error.h"
#include "platform/message.h"

namespace brevon::pump {
struct Handler;
struct Heading;
struct Object;
struct ObjectHandler;
}  // namespace brevon::pump

using PUMPHANDLER = brevon::pump::Handler*;
using PUMPHEADING = brevon::pump::Heading*;
using PUMPOBJECT = brevon::pump::Object*;
using PUMPOBJECTHANDLER = brevon::pump::ObjectHandler*;
struct PUMPATTRIBUTES;

enum PUMPRESULT : int16_t {
  PUMP_ERROR,     ///< An error is pending, and the dispatch ends.
  PUMP_CONTINUE,  ///< The next handler runs.
  PUMP_STOP,      ///< The message is consumed.
};

struct PUMPEVENT {
  HWND window;
  uint16_t message;
  WPARAM wParam;
  LPARAM lParam;
  POINT point;          ///< In client coordinates.
  LRESULT result;       ///< The message's result, or the answer to a query.
  BOOL passOn;          ///< Set to let the previous window procedure answer.
  PUMPHANDLER handler;  ///< The window-level, command or control handler that is running.
  OSERRORINFO* error;   ///< The record of the task that created the pump.
};

/// What is being dragged; the drag events that take one have its address in lParam.
struct PumpDragRecord {
  uint16_t reserved;
  HCURSOR cursor;
  PUMPATTRIBUTES* attributes;
  uint16_t kind;  ///< `PUMPDRAG_SELECTION` or `PUMPDRAG_OBJECT`
  PUMPOBJECT object;
};

/// Names a handler and the message or id under which it is registered.
struct PumpRegistration {
  uint32_t serial;  ///< Tells it from a later handler at the same address; clients leave it 0.
  PUMPHANDLER handler;
  uint16_t key;
};

/// The data that is bolted to a handler, which keeps its own copy.
union PUMPBOLT {
  intptr_t values[4] = {};
  uint16_t message;
  PUMPOBJECT object;
  PumpDragRecord drag;
  PumpRegistration unbolt;
};

/// A window-level, command or control handler.
using PUMPEVENTPROC = PUMPRESULT (*)(PUMPEVENT* event, PUMPBOLT* bolt);
/// A handler of an object or a class.
using PUMPOBJECTPROC = PUMPRESULT (*)(PUMPEVENT* event, PUMPOBJECT object,
                                      PUMPATTRIBUTES* attributes);
/// Called when its handler is removed; 0 makes the removal report a failure.
using PUMPREMOVEPROC = BOOL (*)(HWND window, PUMPBOLT* bolt);

/// Where a handler enters its chain.
inline constexpr uint16_t PUMP_HEAD = 0;
inline constexpr uint16_t PUMP_TAIL = 1;

// ---- The pump ----

/// With `PUMPF_BUTTONS`: buttons show the hand cursor.
inline constexpr uint32_t PUMPF_SEPARATEHEAPS = 0x0001;
/// The button and film classes. Takes the window's soft timers 100 and 101.
inline constexpr uint32_t PUMPF_BUTTONS = 0x0010;
/// A selection stack; selecting, resizing and rubber bands by mouse; navigation by key.
inline constexpr uint32_t PUMPF_SELECT = 0x0020;
inline constexpr uint32_t PUMPF_DRAGDROP = 0x0040;
/// Menu items are enabled while their commands have handlers.
inline constexpr uint32_t PUMPF_MENUS = 0x0100;
/// Loads the sizing and hand cursors.
inline constexpr uint32_t PUMPF_SIZECURSORS = 0x1000;

/// Gives the window a pump with a root object and the stock handlers. A second one is `RV_Failure`.
BRV_EXPORT BOOL PUMPCREATE(HWND window, uint32_t flags);
/// Subclasses the window, once. The pump disengages itself at WM_DESTROY. 0 without a pump.
BRV_EXPORT BOOL PUMPENGAGE(HWND window);
/// Gives the window its previous procedure back, if the pump had engaged. 0 without a pump.
BRV_EXPORT BOOL PUMPDISENGAGE(HWND window);
/// Purges the objects, removes the handlers and frees the pump, if there is one. Returns 0, and
/// keeps what is left, when a removal fails. Inside a handler it completes when the outermost
/// dispatch ends; no further event is delivered until then.
BRV_EXPORT BOOL PUMPDESTROY(HWND window);

/// What `PUMPENGAGE` installs. It shows the errors of handlers.
BRV_EXPORT LRESULT PUMPWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

/// Dispatches an event like a message, but leaves an error pending. The answer is in `event`, which
/// keeps its point when `point` is null.
BRV_EXPORT PUMPRESULT PUMPRAISEOBJECTEVENT(HWND window, uint16_t message, WPARAM wparam = 0,
                                           LPARAM lparam = 0, const POINT* point = nullptr,
                                           PUMPEVENT* event = nullptr);

// Hooks for an inspector. They do nothing and return 1, 1 and 0.
BRV_EXPORT BOOL PUMPSTARTINSPECTOR(HWND, uint16_t, uint16_t, uint16_t);
BRV_EXPORT BOOL PUMPINSPREGISTEREVENTNAME(uint16_t, uint16_t, uint16_t);
BRV_EXPORT BOOL PUMPISDEBUGON();

// ---- Handlers of messages, commands and controls ----
//
// `bolt` and `on_remove` may be null. A handler that is removed while it runs is never called
// again, and goes when its call returns. A removal under a message or id that has no handler
// records `RV_Failure` (`RV_Warning` for a command) and returns 0. Otherwise a null handler removes
// nothing and returns 1, and one that is not there records `RV_Failure` and returns 0. When
// `on_remove` returns 0, the handler is out of its chain all the same and the removal returns 0.

/// Registers a handler of `message` at `position` (`PUMP_HEAD` or `PUMP_TAIL`). Returns the
/// handler, which the pump owns, or null without a pump.
BRV_EXPORT PUMPHANDLER PUMPADDEVENTEVENT(HWND window, uint16_t message, uint16_t position,
                                         const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                         PUMPREMOVEPROC on_remove);
BRV_EXPORT BOOL PUMPREMOVEEVENTEVENT(HWND window, uint16_t message, PUMPHANDLER handler);

/// The same for WM_COMMAND with command `id`. A command's first handler raises
/// `PUMPEV_COMMANDENABLED`, and the loss of its last one `PUMPEV_COMMANDDISABLED`.
BRV_EXPORT PUMPHANDLER PUMPADDCOMMANDEVENT(HWND window, uint16_t id, uint16_t position,
                                           const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                           PUMPREMOVEPROC on_remove);
BRV_EXPORT BOOL PUMPREMOVECOMMANDEVENT(HWND window, uint16_t id, PUMPHANDLER handler);
/// Whether the command has a handler.
BRV_EXPORT BOOL PUMPISCOMMANDENABLED(HWND window, uint16_t id);

/// The same for a WM_COMMAND from control `id`, one that names the control's window.
BRV_EXPORT PUMPHANDLER PUMPADDCONTROLNOTIFYEVENT(HWND window, uint16_t id, uint16_t position,
                                                 const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                                 PUMPREMOVEPROC on_remove);
BRV_EXPORT BOOL PUMPREMOVECONTROLNOTIFYEVENT(HWND window, uint16_t id, PUMPHANDLER handler);

// A transient handler is removed when the dispatch of `trigger` reaches the end of its chain. At
// the head of its own trigger's chain it runs once: it goes after that call, whatever it returns.
// Each returns 1, or 0 when the window has no pump.

BRV_EXPORT BOOL PUMPADDTRANSIENTEVENTEVENT(HWND window, uint16_t message, uint16_t position,
                                           const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                           PUMPREMOVEPROC on_remove, uint16_t trigger);
/// The trigger is a command.
BRV_EXPORT BOOL PUMPADDTRANSIENTCOMMANDEVENT(HWND window, uint16_t id, uint16_t position,
                                             const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                             PUMPREMOVEPROC on_remove, uint16_t trigger);
// The trigger is a message.
BRV_EXPORT BOOL PUMPADDEVENTTRANSIENTCOMMANDEVENT(HWND window, uint16_t id, uint16_t position,
                                                  const PUMPBOLT* bolt, PUMPEVENTPROC procedure,
                                                  PUMPREMOVEPROC on_remove, uint16_t trigger);
BRV_EXPORT BOOL PUMPADDEVENTTRANSIENTCONTROLNOTIFYEVENT(HWND window, uint16_t id, uint16_t position,
                                                        const PUMPBOLT* bolt,
                                                        PUMPEVENTPROC procedure,
                                                        PUMPREMOVEPROC on_remove, uint16_t trigger);

/// Begins a series of registrations of the handlers above, which may be taken back together.
/// Series nest. Returns 1, or 0 without a pump.
BRV_EXPORT BOOL PUMPPREPAREFORSTATECHANGE(HWND window);
/// Ends the innermost series: keeps its handlers for good, or removes them. Returns 0.
BRV_EXPORT BOOL PUMPFINISHEDSTATECHANGE(HWND window, BOOL success);

// ---- Classes ----

/// An object sees the handlers of its own class, then those of its bases. Returns the handler,
/// which the pump owns, or null without a pump.
BRV_EXPORT PUMPOBJECTHANDLER PUMPADDOBJECTCLASSEVENT(HWND window, uint32_t class_id,
                                                     uint16_t position, uint16_t message,
                                                     PUMPOBJECTPROC procedure);
/// With its last handler a class also loses its base. A class without handlers, or a handler
/// that is not the class's, is `RV_Failure` and returns 0; a null handler removes nothing.
BRV_EXPORT BOOL PUMPREMOVEOBJECTCLASSEVENT(HWND window, uint32_t class_id,
                                           PUMPOBJECTHANDLER handler);
/// A derivation that would form a cycle is `RV_Failure`.
BRV_EXPORT BOOL PUMPDERIVECLASS(HWND window, uint32_t base, uint32_t class_id);

// ---- Headings, which name an object across the rebuilding of the tree ----

/// One more use of the heading with this value and text, which the pump owns; null without a
/// pump.
BRV_EXPORT PUMPHEADING PUMPADDHEADING(HWND window, intptr_t value, const char* text);
/// Ends one use; with the last the heading goes. One that has gone already is let be.
BRV_EXPORT BOOL PUMPREMOVEHEADING(HWND window, PUMPHEADING heading);
/// Either place may be null. The text stays the heading's. One that has gone is `RV_Warning`.
BRV_EXPORT BOOL PUMPGETHEADINGINFO(HWND window, PUMPHEADING heading, intptr_t* value,
                                   const char** text);
