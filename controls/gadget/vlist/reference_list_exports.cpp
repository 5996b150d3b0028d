// The exports of QwDVListBox: each checks the window and calls its box.

#include <algorithm>

#include "controls/gadget/vlist/reference_list_box.h"

using brevon::gadget::ReferenceListBox;
using brevon::gadget::Slot;
using brevon::gadget::WithState;

// Turns calls made with a window handle into calls on the ReferenceListBox behind that window; the
// value given to WithState beside the handle is the answer when there is no box to ask. Positions
// cross here as int32_t, while the box counts in int64_t. References cross as bare pointers to as
// many bytes as the reference size given to DVLISTBOX_INITIALIZE, with no terminator. Output
// buffers belong to the caller and come without a length, so the caller must make them large
// enough beforehand.
BOOL DVLISTBOX_INITIALIZE(HWND window, uint32_t count, uint16_t cache, uint16_t fetch,
                          uint16_t reference_size, VLISTBOX_CALLBACK callback, intptr_t data) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    return box.Initialize(count, cache, fetch, reference_size, callback, data);
  });
}

// Hands over an item with its text. The final true tells Supply that `text` counts;
// DVLISTBOX_ADDITEMDATA passes false with a null text instead.
BOOL DVLISTBOX_ADDSTRING(HWND window, int32_t position, const void* reference, const char* text,
                         intptr_t data) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    return box.Supply(position, reference, text, data, true);
  });
}

BOOL DVLISTBOX_ADDITEMDATA(HWND window, int32_t position, const void* reference, intptr_t data) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    return box.Supply(position, reference, nullptr, data, false);
  });
}

BOOL DVLISTBOX_SETNUMITEMS(HWND window, uint32_t count) {
  return WithState<ReferenceListBox>(window, BOOL(0),
                                     [&](ReferenceListBox& box) { return box.SetCount(count); });
}

// While the count is not known this is the number of items seen so far: with a count of -1 and 40
// items seen it gives 40. The number alone does not tell which of the two it is.
int32_t DVLISTBOX_GETNUMITEMS(HWND window) {
  return WithState<ReferenceListBox>(window, int32_t(-1),
                                     [](ReferenceListBox& box) { return box.Total(); });
}

BOOL DVLISTBOX_SETABSOLUTETOP(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    box.SetAbsoluteTop(position);
    return true;
  });
}

BOOL DVLISTBOX_SETABSOLUTEBOTTOM(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    box.SetAbsoluteBottom(position);
    return true;
  });
}

// The second parameter is ignored. The call just raises a flag in the box and scrolls nothing
// itself.
BOOL DVLISTBOX_SETPASTTOP(HWND window, uint32_t) {
  return WithState<ReferenceListBox>(window, BOOL(0), [](ReferenceListBox& box) {
    box.ReportPastTop();
    return true;
  });
}

BOOL DVLISTBOX_SETPASTBOTTOM(HWND window, uint32_t) {
  return WithState<ReferenceListBox>(window, BOOL(0), [](ReferenceListBox& box) {
    box.ReportPastBottom();
    return true;
  });
}

int32_t DVLISTBOX_GETTOPINDEX(HWND window) {
  return WithState<ReferenceListBox>(window, int32_t(0),
                                     [](ReferenceListBox& box) { return box.top(); });
}

// Any nonzero `reload` loads the list afresh around the position; zero scrolls to it.
BOOL DVLISTBOX_SETTOPINDEX(HWND window, int32_t position, uint16_t reload) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.SetTopIndex(position, reload); });
}

BOOL DVLISTBOX_ISITEMVISIBLE(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(window, BOOL(0),
                                     [&](ReferenceListBox& box) { return box.Visible(position); });
}

BOOL DVLISTBOX_ISITEMCACHED(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(window, BOOL(0),
                                     [&](ReferenceListBox& box) { return box.IsCached(position); });
}

BOOL DVLISTBOX_FINDITEMINCACHE(HWND window, const void* reference, int32_t* position) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    const auto found = box.FindInCache(box.AsReference(reference));
    // Written just on a hit: after FALSE the caller's variable still holds its old value.
    if (found) *position = int32_t(*found);
    return found.has_value();
  });
}

BOOL DVLISTBOX_GETITEMREF(HWND window, int32_t position, void* reference) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    // With a reference size of 0 there is nothing to copy, so the item is not looked up and the
    // call gives FALSE.
    const Slot* const item = box.reference_size() ? box.ItemForCaller(position) : nullptr;
    if (item) std::ranges::copy(item->reference, static_cast<char*>(reference));
    return item != nullptr;
  });
}

intptr_t DVLISTBOX_GETITEMDATA(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(window, intptr_t(0), [&](ReferenceListBox& box) {
    const Slot* const item = box.ItemForCaller(position);
    // -1 stands for "no item", so an owner that stores -1 as item data cannot tell the two apart
    // here.
    return item ? item->data : -1;
  });
}

BOOL DVLISTBOX_GETTEXT(HWND window, int32_t position, char* buffer) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    const Slot* const item = box.ItemForCaller(position);
    // The terminator goes right after the last character, so a text of 5 characters takes 6 bytes.
    // Without an item or a text the buffer stays untouched, and the result is still TRUE.
    if (item && item->text) *std::ranges::copy(*item->text, buffer).out = '\0';
    return true;
  });
}

uint32_t DVLISTBOX_GETTEXTLEN(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(window, uint32_t(0), [&](ReferenceListBox& box) {
    const Slot* const item = box.ItemForCaller(position);
    // The terminator is not counted: a buffer for DVLISTBOX_GETTEXT needs one byte more. No item,
    // no text and an empty text all give 0.
    return item && item->text ? item->text->size() : 0;
  });
}

BOOL DVLISTBOX_INVALIDATE(HWND window) {
  return WithState<ReferenceListBox>(window, BOOL(0),
                                     [](ReferenceListBox& box) { return box.RepaintAll(); });
}

BOOL DVLISTBOX_INVALIDATEITEM(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.RepaintItem(position); });
}

// DVLB_NOPOS in multiple selection, and also for a current item whose position is not known.
// DVLISTBOX_GETCURSELREF can still give the reference of such an item.
int32_t DVLISTBOX_GETCURSEL(HWND window) {
  return WithState<ReferenceListBox>(window, int32_t(DVLB_NOPOS),
                                     [](ReferenceListBox& box) { return box.CurrentPosition(); });
}

// DVLB_NOPOS clears the current item. Any other position is read first, since the box follows the
// item by its reference.
BOOL DVLISTBOX_SETCURSEL(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.SetCurrent(position); });
}

BOOL DVLISTBOX_GETCURSELREF(HWND window, void* reference) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    const auto* const current = box.Current();
    if (current) std::ranges::copy(current->reference, static_cast<char*>(reference));
    return current != nullptr;
  });
}

BOOL DVLISTBOX_SETCURSELREF(HWND window, const void* reference) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.SetCurrentRef(reference); });
}

int32_t DVLISTBOX_GETCARETINDEX(HWND window) {
  // A caret can have a position before its reference is read, or a reference that has not been
  // located, so this call and DVLISTBOX_GETCARETREF may disagree on whether there is a caret.
  return WithState<ReferenceListBox>(window, int32_t(-1),
                                     [](ReferenceListBox& box) { return box.Caret().position; });
}

BOOL DVLISTBOX_SETCARETINDEX(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(window, BOOL(0),
                                     [&](ReferenceListBox& box) { return box.SetCaret(position); });
}

BOOL DVLISTBOX_GETCARETREF(HWND window, void* reference) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    if (box.Caret().valid) std::ranges::copy(box.Caret().reference, static_cast<char*>(reference));
    return box.Caret().valid;
  });
}

// In single selection this also moves the current item; in multiple selection it moves the anchor
// along with the caret.
BOOL DVLISTBOX_SETCARETREF(HWND window, const void* reference) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.SetCaretRef(reference); });
}

BOOL DVLISTBOX_SETCARETREFNRELOAD(HWND window, const void* reference, uint16_t drop) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    return box.SetCaretRefAndReload(reference, drop);
  });
}

// Reads the item through the cache and may ask the owner for it. DVLISTBOX_GETSELREF looks in the
// selection set instead, so it also answers for items that are not cached.
BOOL DVLISTBOX_GETSEL(HWND window, int32_t position) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.IsSelectedAt(position); });
}

BOOL DVLISTBOX_SETSEL(HWND window, uint16_t mode, int32_t position) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.SetSelectedAt(mode, position); });
}

BOOL DVLISTBOX_GETSELREF(HWND window, const void* reference) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.IsSelectedRef(reference); });
}

BOOL DVLISTBOX_SETSELREF(HWND window, uint16_t mode, const void* reference) {
  return WithState<ReferenceListBox>(window, BOOL(0), [&](ReferenceListBox& box) {
    return box.SetSelectedRef(mode, box.AsReference(reference));
  });
}

// Counts the set used by multiple selection; the current item of single selection is not part of
// it.
uint32_t DVLISTBOX_GETSELCOUNT(HWND window) {
  return WithState<ReferenceListBox>(window, uint32_t(0),
                                     [](ReferenceListBox& box) { return box.SelectionCount(); });
}

// The buffer must hold the selection count times the reference size: 3 references of 8 bytes need
// 24. They come in ascending byte order, not in list order.
BOOL DVLISTBOX_GETSELITEMS(HWND window, void* references) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.CopySelection(references); });
}

// Replaces the whole selection. `references` holds `count` references packed end to end.
BOOL DVLISTBOX_SETSELITEMS(HWND window, uint32_t count, const void* references) {
  return WithState<ReferenceListBox>(
      window, BOOL(0), [&](ReferenceListBox& box) { return box.SetSelection(count, references); });
}
