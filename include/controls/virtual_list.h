// QwVListBox and QwDVListBox: list boxes whose items stay with their owner.
//
// Neither box holds its whole list. Each keeps a window of consecutive items (the cache) around the
// rows on screen and asks the owner, through one callback, for the items it lacks. QwVListBox
// numbers its items by unsigned index, and may be told only later where its list ends (an open
// count, -1). QwDVListBox is for lists that the owner can only walk from item to item: every item
// carries a reference of a fixed size, selections follow references, and the positions that the box
// gives its rows are its own, which the owner may shift when it learns where its list ends.
//
// Neither box has messages of its own: everything beyond the standard messages is an export below.
// Callback blocks live on the box's stack for the length of the call.
#pragma once

#include "platform/window.h"

namespace brevon {
inline constexpr char kVListBoxClass[] = "QwVListBox";
inline constexpr char kDVListBoxClass[] = "QwDVListBox";
/// The largest cache that a list can be initialised with.
inline constexpr uint16_t kVListMaxCache = 4096;
/// As the cache size given to a list: `kVListMaxCache`.
inline constexpr uint16_t kVListLargestCache = 0xFFFF;
}  // namespace brevon

// Styles of both boxes.
inline constexpr uint32_t VLBS_OWNERDRAW = 0x0001;    ///< The owner measures and draws the items.
inline constexpr uint32_t VLBS_NOTIFY = 0x0004;       ///< The owner hears of selections and clicks.
inline constexpr uint32_t VLBS_EXTENDEDSEL = 0x0010;  ///< Click, Shift and Ctrl select.
/// QwVListBox, owner-drawn: the items carry no text.
inline constexpr uint32_t VLBS_NOSTRINGS = 0x0020;
/// QwDVListBox, owner-drawn: the items do carry text.
inline constexpr uint32_t VLBS_HASSTRINGS = 0x0020;
inline constexpr uint32_t VLBS_MULTIPLESEL = 0x0040;  ///< A click toggles an item.
inline constexpr uint32_t VLBS_WANTKEYS = 0x0100;     ///< Characters go to the owner.
/// The list follows the scroll box only when it is released.
inline constexpr uint32_t VLBS_NOTHUMBTRACK = 0x0200;
/// QwDVListBox: draws through an off-screen image rather than straight into the window.
inline constexpr uint32_t VLBS_OFFSCREEN = 0x0400;
/// QwDVListBox: the scroll box stands for two-letter prefixes rather than positions.
inline constexpr uint32_t VLBS_ALPHATHUMB = 0x0800;

/// The owner's callback: the box, a `VLBCALLBACKCODE`, the code's block or null, and the owner's
/// data. Its result is not used: where the box wants an answer, the owner writes it in the block.
/// The owner may call the box's exports from inside it.
using VLISTBOX_CALLBACK = int32_t (*)(HWND window, uint16_t code, void* block, intptr_t data);

enum VLBCALLBACKCODE : uint16_t {
  VLBCB_FILL = 1,        ///< `VLBFILLBLOCK`: supply the first items.
  VLBCB_FETCH = 2,       ///< `VLBFETCHBLOCK` or `DVLBFETCHBLOCK`: supply these items.
  VLBCB_DISCARD = 5,     ///< `VLBDISCARDBLOCK`: the box let go of this item.
  VLBCB_MEASURE = 6,     ///< `VLISTBOX_MEASUREITEM`.
  VLBCB_DRAW = 7,        ///< `VLISTBOX_DRAWITEM`.
  VLBCB_SELCHANGE = 8,   ///< `VLBSELCHANGEBLOCK`: a key or the mouse changed the selection.
  VLBCB_FAILED = 9,      ///< No block: a message was not handled; the task's error record says why.
  VLBCB_DBLCLK = 10,     ///< `VLBINDEXBLOCK`.
  VLBCB_SETFOCUS = 11,   ///< `VLBFOCUSBLOCK`: the window that loses the focus.
  VLBCB_KILLFOCUS = 12,  ///< `VLBFOCUSBLOCK`: the window that gets it.
  VLBCB_CHAR = 14,       ///< `VLBCHARBLOCK`, with `VLBS_WANTKEYS`.
  VLBCB_FINDTEXT = 15,   ///< QwVListBox: `VLBFINDTEXTBLOCK`.
  DVLBCB_LOCATE = 15,    ///< QwDVListBox: `DVLBLOCATEBLOCK`.
  VLBCB_GETTEXT = 16,    ///< QwVListBox: `VLBGETTEXTBLOCK`.
  DVLBCB_SELECTRUN = 16,   ///< QwDVListBox: `DVLBSELECTRUNBLOCK`.
  DVLBCB_FINDPREFIX = 17,  ///< QwDVListBox: `DVLBFINDPREFIXBLOCK`.
  VLBCB_DESTROY = 19,      ///< QwVListBox, no block: the window is going.
};

/// Parent notifications of QwVListBox (QwDVListBox sends none).
enum VLBNOTIFICATION : uint16_t {
  VLBN_SETFOCUS = 11,
  VLBN_KILLFOCUS = 12,
  VLBN_SELCHANGE = 17,
  VLBN_MOUSESELECT = 18,
};

// QwDVListBox positions with a meaning of their own.
inline constexpr int32_t DVLB_NOPOS = int32_t(0x80000001);
inline constexpr int32_t DVLB_FROMTOP = int32_t(0x80000002);  ///< The first items of the list.
inline constexpr int32_t DVLB_FROMBOTTOM = 0x7FFFFFFF;        ///< Its last items.

struct VLBFILLBLOCK {
  uint16_t rows;  ///< The visible rows, or the count when it is known and smaller.
  uint16_t fetch;
};
struct VLBFETCHBLOCK {
  uint32_t first;
  uint32_t last;
};
struct DVLBFETCHBLOCK {
  int32_t position;  ///< Or `DVLB_FROMTOP` or `DVLB_FROMBOTTOM`.
  uint32_t count;
};
struct VLBDISCARDBLOCK {
  uint32_t index;  ///< A QwDVListBox position, as its bits.
  intptr_t data;
  const char* text;  ///< May be null.
};
struct VLISTBOX_MEASUREITEM {
  HDC dc;
  uint32_t reserved;
  uint16_t width;
  uint16_t height;  ///< In the default, out the owner's; 0 keeps the default.
  uint32_t reserved2;
};
inline constexpr uint16_t VLBDS_SELECTED = 0x0001;
inline constexpr uint16_t VLBDS_FOCUS = 0x0010;
struct VLISTBOX_DRAWITEM {
  uint32_t index;  ///< A QwDVListBox position, as its bits.
  uint16_t reserved;
  uint16_t state;  ///< `VLBDS_` bits.
  HDC dc;
  RECT rect;  ///< Already cleared with the window colour.
  intptr_t data;
  const char* text;
};
struct VLBSELCHANGEBLOCK {
  uint16_t zero[3];
};
struct VLBINDEXBLOCK {
  uint32_t index;
};
struct VLBFOCUSBLOCK {
  HWND other;
  uint16_t reserved;
};
struct VLBCHARBLOCK {
  uint16_t character;
  uint16_t repeat;
};
struct VLBFINDTEXTBLOCK {
  const char* text;
  int32_t result;  ///< Out: the item's index, or -1.
};
inline constexpr uint16_t kVListTextSize = 256;
struct VLBGETTEXTBLOCK {
  char* buffer;  ///< `size` bytes, the first already 0.
  uint32_t index;
  uint16_t size;
};
struct DVLBLOCATEBLOCK {
  const void* reference;
  int32_t position;  ///< Out, `DVLB_NOPOS` on entry.
  uint16_t reload;   ///< Out: nonzero when the box should reload around the item.
};
struct DVLBSELECTRUNBLOCK {
  int32_t position;
  uint32_t count;
  uint16_t mode;  ///< 0 deselects, 1 selects, any other value toggles.
};
struct DVLBFINDPREFIXBLOCK {
  const char* text;
  uint16_t zero;
  int32_t position;  ///< Out, `DVLB_NOPOS` on entry.
  uint16_t reload;
  void* reference;  ///< Out, when not null.
};

// ---- QwVListBox. Without the box's state, each gives 0 unless said otherwise. ----

/// Drops the old items and starts a list of `count` items (-1: not known yet) with a cache of
/// `cache` slots (or `kVListLargestCache`), asking for `fetch` around the visible rows. Sends
/// `VLBCB_FILL`. Gives 1, or 0 for a cache above the largest or a failed repaint.
BRV_EXPORT BOOL VLISTBOX_INITIALIZE(HWND window, uint32_t count, uint16_t cache, uint16_t fetch,
                                    VLISTBOX_CALLBACK callback, intptr_t data);
/// Supplies an item; the box copies `text`. Gives 0 when its slot already holds one, or for an
/// owner-drawn box without strings.
BRV_EXPORT BOOL VLISTBOX_ADDSTRING(HWND window, uint32_t index, const char* text, intptr_t data);
/// Supplies an item without text, or replaces the data of one supplied.
BRV_EXPORT BOOL VLISTBOX_ADDITEMDATA(HWND window, uint32_t index, intptr_t data);
/// -1 leaves the length open. Gives 1.
BRV_EXPORT BOOL VLISTBOX_SETNUMITEMS(HWND window, uint32_t count);
/// -1 when open, or without the state.
BRV_EXPORT uint32_t VLISTBOX_GETNUMITEMS(HWND window);
/// The selection of a single-selection box; -1 for none, and in the multiple modes.
BRV_EXPORT uint32_t VLISTBOX_GETCURSEL(HWND window);
/// Single selection only: selects, shows at the top, and tells the parent. Gives 1.
BRV_EXPORT BOOL VLISTBOX_SETCURSEL(HWND window, uint32_t index);
/// -1 without the state.
BRV_EXPORT uint32_t VLISTBOX_GETCARETINDEX(HWND window);
BRV_EXPORT BOOL VLISTBOX_SETCARETINDEX(HWND window, uint32_t index);
/// Multiple modes only: `on` 0 deselects, 1 selects, other values toggle. Gives 1.
BRV_EXPORT BOOL VLISTBOX_SETSEL(HWND window, uint16_t on, uint32_t index);
BRV_EXPORT BOOL VLISTBOX_GETSEL(HWND window, uint32_t index);
BRV_EXPORT uint32_t VLISTBOX_GETSELCOUNT(HWND window);
/// Fills `indexes`, which has room for `VLISTBOX_GETSELCOUNT`, in ascending order. Gives 1.
BRV_EXPORT BOOL VLISTBOX_GETSELITEMS(HWND window, uint32_t* indexes);
/// Replaces the selection; `indexes` ascending, without repeats. Gives 1.
BRV_EXPORT BOOL VLISTBOX_SETSELITEMS(HWND window, uint32_t count, const uint32_t* indexes);
BRV_EXPORT uint32_t VLISTBOX_GETTOPINDEX(HWND window);
/// Scrolls pixel by pixel until the item is at the top, or as near as the list allows.
BRV_EXPORT BOOL VLISTBOX_SETTOPINDEX(HWND window, uint32_t index);
/// Asks the owner for an item that is not cached. -1 past a known end.
BRV_EXPORT intptr_t VLISTBOX_GETITEMDATA(HWND window, uint32_t index);
BRV_EXPORT BOOL VLISTBOX_ISITEMCACHED(HWND window, uint32_t index);
/// Copies the text with its NUL into `buffer`, which has room for it; leaves it alone when the item
/// has none. Gives 1.
BRV_EXPORT BOOL VLISTBOX_GETTEXT(HWND window, uint32_t index, char* buffer);
BRV_EXPORT uint32_t VLISTBOX_GETTEXTLEN(HWND window, uint32_t index);

// ---- QwDVListBox. A reference is `reference size` bytes. ----

/// As `VLISTBOX_INITIALIZE`, with `reference_size` bytes per reference. The top is reached.
BRV_EXPORT BOOL DVLISTBOX_INITIALIZE(HWND window, uint32_t count, uint16_t cache, uint16_t fetch,
                                     uint16_t reference_size, VLISTBOX_CALLBACK callback,
                                     intptr_t data);
/// Supplies an item; a second one at a position replaces the first. The box copies both buffers.
BRV_EXPORT BOOL DVLISTBOX_ADDSTRING(HWND window, int32_t position, const void* reference,
                                    const char* text, intptr_t data);
BRV_EXPORT BOOL DVLISTBOX_ADDITEMDATA(HWND window, int32_t position, const void* reference,
                                      intptr_t data);
BRV_EXPORT BOOL DVLISTBOX_SETNUMITEMS(HWND window, uint32_t count);
/// The count, or the items seen while it is open; -1 without the state.
BRV_EXPORT int32_t DVLISTBOX_GETNUMITEMS(HWND window);
/// The owner says that the item at `position` is the first of the list; the box renumbers.
BRV_EXPORT BOOL DVLISTBOX_SETABSOLUTETOP(HWND window, int32_t position);
/// ... or the last.
BRV_EXPORT BOOL DVLISTBOX_SETABSOLUTEBOTTOM(HWND window, int32_t position);
/// The request being answered began before the first item.
BRV_EXPORT BOOL DVLISTBOX_SETPASTTOP(HWND window, uint32_t unused);
/// ... or ran past the last.
BRV_EXPORT BOOL DVLISTBOX_SETPASTBOTTOM(HWND window, uint32_t unused);
BRV_EXPORT int32_t DVLISTBOX_GETTOPINDEX(HWND window);
/// Scrolls to `position`, or with `reload` drops the cache and loads the list around it.
BRV_EXPORT BOOL DVLISTBOX_SETTOPINDEX(HWND window, int32_t position, uint16_t reload);
BRV_EXPORT BOOL DVLISTBOX_ISITEMVISIBLE(HWND window, int32_t position);
BRV_EXPORT BOOL DVLISTBOX_ISITEMCACHED(HWND window, int32_t position);
/// Gives 1 and the position of the first cached item with the reference, or 0.
BRV_EXPORT BOOL DVLISTBOX_FINDITEMINCACHE(HWND window, const void* reference, int32_t* position);
/// Copies the item's reference, asking the owner when it is not cached.
BRV_EXPORT BOOL DVLISTBOX_GETITEMREF(HWND window, int32_t position, void* reference);
/// -1 when the item cannot be had.
BRV_EXPORT intptr_t DVLISTBOX_GETITEMDATA(HWND window, int32_t position);
BRV_EXPORT BOOL DVLISTBOX_GETTEXT(HWND window, int32_t position, char* buffer);
BRV_EXPORT uint32_t DVLISTBOX_GETTEXTLEN(HWND window, int32_t position);
/// Repaints the whole list.
BRV_EXPORT BOOL DVLISTBOX_INVALIDATE(HWND window);
/// Repaints one item when it is visible. Gives 1.
BRV_EXPORT BOOL DVLISTBOX_INVALIDATEITEM(HWND window, int32_t position);
/// Single selection: the selection's position; `DVLB_NOPOS` for none and in the multiple modes.
BRV_EXPORT int32_t DVLISTBOX_GETCURSEL(HWND window);
/// Single selection: selects the item at `position`, or none with `DVLB_NOPOS`.
BRV_EXPORT BOOL DVLISTBOX_SETCURSEL(HWND window, int32_t position);
BRV_EXPORT BOOL DVLISTBOX_GETCURSELREF(HWND window, void* reference);
/// Single selection: selects the item with the reference (null: none) and brings it into view.
BRV_EXPORT BOOL DVLISTBOX_SETCURSELREF(HWND window, const void* reference);
/// -1 without the state.
BRV_EXPORT int32_t DVLISTBOX_GETCARETINDEX(HWND window);
BRV_EXPORT BOOL DVLISTBOX_SETCARETINDEX(HWND window, int32_t position);
BRV_EXPORT BOOL DVLISTBOX_GETCARETREF(HWND window, void* reference);
/// Moves the caret (and the anchor) to the item with the reference; in single selection, selects.
BRV_EXPORT BOOL DVLISTBOX_SETCARETREF(HWND window, const void* reference);
/// `DVLISTBOX_SETCARETREF` that reloads the list around the caret; `drop` drops the cache first.
BRV_EXPORT BOOL DVLISTBOX_SETCARETREFNRELOAD(HWND window, const void* reference, uint16_t drop);
BRV_EXPORT BOOL DVLISTBOX_GETSEL(HWND window, int32_t position);
/// Multiple modes: `DVLISTBOX_SETSELREF` on the item at `position`.
BRV_EXPORT BOOL DVLISTBOX_SETSEL(HWND window, uint16_t mode, int32_t position);
BRV_EXPORT BOOL DVLISTBOX_GETSELREF(HWND window, const void* reference);
/// Multiple modes: `mode` 0 deselects, 1 selects, other values toggle.
BRV_EXPORT BOOL DVLISTBOX_SETSELREF(HWND window, uint16_t mode, const void* reference);
BRV_EXPORT uint32_t DVLISTBOX_GETSELCOUNT(HWND window);
/// Fills `references`, which has room for the count, in ascending byte order. Gives 1.
BRV_EXPORT BOOL DVLISTBOX_GETSELITEMS(HWND window, void* references);
/// Replaces the selection; `references` ascending by bytes, without repeats.
BRV_EXPORT BOOL DVLISTBOX_SETSELITEMS(HWND window, uint32_t count, const void* references);
BRV_EXPORT LRESULT DVLISTBOX_WNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
