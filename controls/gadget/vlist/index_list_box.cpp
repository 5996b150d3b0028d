// QwVListBox: the list, its cache and its geometry, and the exports.

#include <algorithm>

#include "controls/gadget/vlist/index_list_box.h"

namespace brevon::gadget {

// Keeps a window of items in a cache of slots and asks the owner for the rest. Recentre places the
// cache around the visible rows, Fetch requests the slots without data, and the owner's answers
// arrive through Supply. A query for one uncached item goes through look_up_ instead, which Supply
// fills while it is set. A change of top_ is followed by Recentre, then Fetch, then the scroll
// bar, because Fetch stays within the cache's bounds. The exported functions at the end reach the
// window's object through WithState and forward to it.
LRESULT IndexListBox::HandleOther(uint16_t message, WPARAM wparam, LPARAM lparam) {
  // The text may pick an item first; the message then goes on to Default in either case.
  if (message == WM_SETTEXT) OnSetText(FromParam<const char>(lparam));
  return Default(message, wparam, lparam);
}

BOOL IndexListBox::Initialize(uint32_t count, uint16_t cache, uint16_t fetch,
                              VLISTBOX_CALLBACK callback, intptr_t data) {
  // The old contents go before StartList receives the new callback, so DiscardLookUp still reaches
  // the owner that supplied them.
  DropCache();
  selection_.clear();
  DiscardLookUp();
  if (!StartList(cache, fetch, callback)) return false;
  // SetCount shrinks the working sizes for a short list and returns to these when the list grows
  // again.
  initial_cache_ = cache_size_;
  initial_fetch_ = fetch_count_;
  count_ = count;
  owner_data_ = data;
  cache_base_ = 0;
  Fill(Known() ? std::optional<int64_t>(count_) : std::nullopt);
  UpdateScrollRange();
  if (!PaintImage()) return false;
  Invalidate(false);
  return true;
}

// Serves both exports: with_text is false when only the item's data is given.
BOOL IndexListBox::Supply(uint32_t index, const char* text, intptr_t data, bool with_text) {
  if (with_text && HasStyle(VLBS_OWNERDRAW) && HasStyle(VLBS_NOSTRINGS)) return false;
  if (look_up_) {
    // An item takes its text once, but its data may be replaced.
    if (with_text && look_up_->valid) return false;
    look_up_->valid = true;
    look_up_->data = data;
    // The owner's text need only live through its callback; the answer is read after it.
    if (with_text && text) look_up_->text = text;
    return true;
  }
  if (!has_cache_) MakeCache(cache_base_, cache_size_);
  if (!WidenTo(index)) return false;
  Slot& slot = *SlotAt(index);
  if (slot.valid && with_text) return false;
  // A valid slot keeps its text when only data arrives; a new slot supplied without text has none.
  if (!slot.valid || with_text)
    slot.text = with_text && text ? std::optional<std::string>(text) : std::nullopt;
  slot.valid = true;
  slot.data = data;
  if (!Known()) {
    // The highest index sets the length, whatever the order of supply: index 41 makes the list 42
    // items long.
    items_seen_ = std::max<int64_t>(items_seen_, int64_t(index) + 1);
    UpdateScrollRange();
  }
  return true;
}

BOOL IndexListBox::SetCount(uint32_t count) {
  if (count != kOpen) {
    if (count > visible_rows_) {
      // Pulls the top back to the last full page: with 100 items and 10 rows, a top of 95 becomes
      // 90.
      top_ = std::min<int64_t>(top_, count - visible_rows_);
      // A list that was shorter than the rows gets back the cache that it was given.
      cache_size_ = std::max(initial_cache_, visible_rows_);
      // At most the cache and at least the visible rows: with a cache of 50 and 10 rows, an
      // initial fetch of 80 gives 50 and one of 5 gives 10.
      fetch_count_ = std::max(std::min(initial_fetch_, cache_size_), visible_rows_);
      if (has_cache_ && slots_.size() < cache_size_) ResizeCache(cache_size_);
    } else {
      top_ = 0;
      // The whole list fits in the rows, so the cache needs no more than its items; the cast loses
      // nothing because count is at most visible_rows_.
      cache_size_ = fetch_count_ = uint16_t(count);
      if (has_cache_ && slots_.size() > cache_size_) {
        // The base goes to 0 before the cache shrinks, so the slots that remain stand for the
        // first items.
        MoveCache(0);
        ResizeCache(cache_size_);
      }
    }
  }
  // Set before Recentre and Fetch, which read the member and not the parameter.
  count_ = count;
  Recentre();
  if (Fetch()) Repaint(true);
  UpdateScrollPosition();
  UpdateScrollRange();
  return true;
}

intptr_t IndexListBox::ItemData(uint32_t index) {
  if (Known() && index > count_) return -1;
  Slot item;
  return LookUp(index, item) ? item.data : -1;
}

BOOL IndexListBox::IsCached(uint32_t index) const {
  if (Known() && index > count_) return false;
  return InCache(index) && slots_[index - cache_base_].valid;
}

BOOL IndexListBox::CopyText(uint32_t index, char* buffer) {
  Slot item;
  if (LookUp(index, item) && item.text) *std::ranges::copy(*item.text, buffer).out = '\0';
  return true;
}

// Gives 0 for an item without text as well as for an empty one. An item that is not in the cache
// costs a call to the owner.
uint32_t IndexListBox::TextLength(uint32_t index) {
  Slot item;
  return LookUp(index, item) && item.text ? item.text->size() : 0;
}

int64_t IndexListBox::RowsToDraw() const {
  // A short list can have fewer slots than the window has rows.
  return has_cache_ ? std::min<int64_t>(visible_rows_, slots_.size()) : 0;
}

void IndexListBox::DrawItem(HDC dc, int64_t position, const RECT& row) {
  if (!InCache(position)) {
    Fail(RV_Failure, "");
    return;
  }
  const Slot& slot = slots_[position - cache_base_];
  // A slot that is in the cache but not supplied shows nothing except the focus frame, and an
  // owner-drawn list does not get even that here.
  if (!slot.valid) {
    if (!HasStyle(VLBS_OWNERDRAW) && HasFocus() && position == caret_) DrawFocusRect(dc, &row);
    return;
  }
  DrawSlot(dc, position, slot, row, IsSelected(position), 1);
}

void IndexListBox::Recentre() {
  const int64_t size = has_cache_ ? std::ssize(slots_) : cache_size_;
  // While the visible rows lie inside the cache it stays put, so small scrolls move no slots.
  if (has_cache_ && top_ >= cache_base_ && top_ + visible_rows_ <= cache_base_ + size) return;
  const int64_t middle = top_ + visible_rows_ / 2;
  // With a top of 100, 10 rows and 50 slots, the middle is 105 and the base 80. If the list has
  // only 120 items, the next line pulls the base back to 70, so that no slot lies past the end.
  int64_t base = middle < size / 2 ? 0 : middle - size / 2;
  if (Known() && base + size > count_) base = size < count_ ? count_ - size : 0;
  MoveCache(base);
}

bool IndexListBox::Fetch() {
  if (!has_cache_ || RowsCached() || count_ == 0) return false;
  const int64_t middle = top_ + visible_rows_ / 2;
  int64_t start = middle < fetch_count_ / 2 ? 0 : middle - fetch_count_ / 2;
  if (Known() && start + fetch_count_ > count_)
    start = fetch_count_ < count_ ? count_ - fetch_count_ : 0;
  // The slots below the base stand for nothing yet: asking for them would fill items that the
  // cache then has to widen for.
  start = std::max(start, cache_base_);
  // Worked out anew at each use, because the owner can change the count or widen the cache while
  // it answers.
  const auto end = [&] {
    const int64_t limit = std::min(start + fetch_count_, CacheEnd());
    return Known() ? std::min<int64_t>(limit, count_) : limit;
  };
  while (start < end() && ValidSlot(start)) ++start;
  bool asked = false;
  // Each run of missing slots goes out as one request: if 3 to 5 and 8 are missing, the owner is
  // asked for 3 to 5 and then for 8 to 8.
  for (int64_t position = start; position < end();) {
    if (ValidSlot(position)) {
      ++position;
      continue;
    }
    int64_t last = position;
    while (last + 1 < end() && !ValidSlot(last + 1)) ++last;
    VLBFETCHBLOCK block{uint32_t(position), uint32_t(last)};
    Ask(VLBCB_FETCH, &block);
    asked = true;
    // Moves past the run even if the owner supplied nothing, so a silent owner cannot keep the
    // loop going.
    position = last + 1;
  }
  return asked;
}

bool IndexListBox::LookUp(uint32_t index, Slot& item) {
  if (const Slot* const slot = ValidSlot(index)) {
    item = *slot;
    return true;
  }
  // From here on Supply writes to look_up_ and leaves the slots alone, so a query far from the
  // visible rows does not move the cache.
  look_up_.emplace();
  if (count_ != 0) {
    VLBFETCHBLOCK block{index, index};
    Ask(VLBCB_FETCH, &block);
  }
  // The owner's callback can lead to Initialize or OnDestroy, and both discard the look-up.
  if (!look_up_) return false;
  item = std::move(*look_up_);
  look_up_.reset();
  return true;
}

void IndexListBox::DiscardLookUp() {
  if (!look_up_) return;
  // The block borrows the text from look_up_, so the reset has to wait until the call returns.
  VLBDISCARDBLOCK block{0, look_up_->data, look_up_->text ? look_up_->text->c_str() : nullptr};
  Call(VLBCB_DISCARD, &block);
  look_up_.reset();
}

int64_t IndexListBox::Clamped(int64_t top) const {
  // The last page is the furthest top: with 25 items and 10 rows, 20 becomes 15. A list shorter
  // than the rows stays at 0.
  if (Known() && top + visible_rows_ > count_)
    top = count_ < visible_rows_ ? 0 : count_ - visible_rows_;
  return std::clamp<int64_t>(top, 0, kOpen);
}

bool IndexListBox::SetTop(int64_t top, int stroke) {
  // Finishes pending painting while top_ still matches what the window shows.
  UpdateWindow(window_);
  const bool was_open = !Known();
  const int64_t old = top_;
  top_ = Clamped(top);
  Recentre();
  Fetch();
  // The owner may set the count during the fetch; the top is then checked against the new end and
  // the rows are fetched once more.
  if (was_open && Known() && Clamped(top_) != top_) {
    top_ = Clamped(top_);
    Recentre();
    Fetch();
  }
  const bool ok = ShowScroll(old, stroke);
  UpdateScrollPosition();
  return ok;
}

void IndexListBox::OnSize(int width, int height) {
  Size(width, height);
  if (!MakeImage()) Failed();
  // While a request to the owner is running, no second fetch is started from here.
  if (Asking()) return Repaint(false);
  Recentre();
  Fetch();
  PaintImage();
  UpdateScrollRange();
}

void IndexListBox::OnDestroy() {
  DropCache();
  selection_.clear();
  DiscardLookUp();
  // The owner hears of the end last, after a pending look-up has been handed back to it.
  Call(VLBCB_DESTROY);
}

void IndexListBox::OnSetFont(HFONT, bool redraw) {
  Size(Client().Width(), Client().Height());
  if (redraw) Repaint(true);
}

namespace {

LRESULT IndexListProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<IndexListBox>(window, message, wparam, lparam);
}

const GadgetClass kClass({.name = kVListBoxClass,
                          .style = kAligned | CS_DBLCLKS,
                          .procedure = IndexListProc});

}  // namespace
}  // namespace brevon::gadget

using brevon::gadget::IndexListBox;
using brevon::gadget::WithState;

BOOL VLISTBOX_INITIALIZE(HWND window, uint32_t count, uint16_t cache, uint16_t fetch,
                         VLISTBOX_CALLBACK callback, intptr_t data) {
  return WithState<IndexListBox>(window, BOOL(0), [&](IndexListBox& box) {
    return box.Initialize(count, cache, fetch, callback, data);
  });
}

BOOL VLISTBOX_ADDSTRING(HWND window, uint32_t index, const char* text, intptr_t data) {
  return WithState<IndexListBox>(
      window, BOOL(0), [&](IndexListBox& box) { return box.Supply(index, text, data, true); });
}

// Goes in without text, so an item that already has one keeps it and only its data changes.
BOOL VLISTBOX_ADDITEMDATA(HWND window, uint32_t index, intptr_t data) {
  return WithState<IndexListBox>(
      window, BOOL(0), [&](IndexListBox& box) { return box.Supply(index, nullptr, data, false); });
}

BOOL VLISTBOX_SETNUMITEMS(HWND window, uint32_t count) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.SetCount(count); });
}

// An open list gives kOpen, the same number as the -1 that is passed here as the fallback.
uint32_t VLISTBOX_GETNUMITEMS(HWND window) {
  return WithState<IndexListBox>(window, uint32_t(-1),
                                 [](IndexListBox& box) { return box.Count(); });
}

// A list with multiple selection gives kNone whatever is selected.
uint32_t VLISTBOX_GETCURSEL(HWND window) {
  return WithState<IndexListBox>(window, uint32_t(-1),
                                 [](IndexListBox& box) { return box.CurrentSelection(); });
}

BOOL VLISTBOX_SETCURSEL(HWND window, uint32_t index) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.SetCurrentSelection(index); });
}

uint32_t VLISTBOX_GETCARETINDEX(HWND window) {
  return WithState<IndexListBox>(window, uint32_t(-1),
                                 [](IndexListBox& box) { return box.Caret(); });
}

BOOL VLISTBOX_SETCARETINDEX(HWND window, uint32_t index) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.SetCaret(index); });
}

BOOL VLISTBOX_SETSEL(HWND window, uint16_t on, uint32_t index) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.SetSelected(on, index); });
}

BOOL VLISTBOX_GETSEL(HWND window, uint32_t index) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.IsSelected(index); });
}

uint32_t VLISTBOX_GETSELCOUNT(HWND window) {
  return WithState<IndexListBox>(window, uint32_t(0),
                                 [](IndexListBox& box) { return box.SelectionCount(); });
}

BOOL VLISTBOX_GETSELITEMS(HWND window, uint32_t* indexes) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.CopySelection(indexes); });
}

BOOL VLISTBOX_SETSELITEMS(HWND window, uint32_t count, const uint32_t* indexes) {
  return WithState<IndexListBox>(
      window, BOOL(0), [&](IndexListBox& box) { return box.SetSelection(count, indexes); });
}

// Clamped holds the top to at most kOpen, the largest 32-bit value, so the cast keeps it whole.
uint32_t VLISTBOX_GETTOPINDEX(HWND window) {
  return WithState<IndexListBox>(window, uint32_t(0),
                                 [](IndexListBox& box) { return uint32_t(box.top()); });
}

BOOL VLISTBOX_SETTOPINDEX(HWND window, uint32_t index) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.SetTopIndex(index); });
}

intptr_t VLISTBOX_GETITEMDATA(HWND window, uint32_t index) {
  return WithState<IndexListBox>(window, intptr_t(0),
                                 [&](IndexListBox& box) { return box.ItemData(index); });
}

// Looks at the cache alone and does not ask the owner, unlike the functions that read an item's
// data or text.
BOOL VLISTBOX_ISITEMCACHED(HWND window, uint32_t index) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.IsCached(index); });
}

BOOL VLISTBOX_GETTEXT(HWND window, uint32_t index, char* buffer) {
  return WithState<IndexListBox>(window, BOOL(0),
                                 [&](IndexListBox& box) { return box.CopyText(index, buffer); });
}

uint32_t VLISTBOX_GETTEXTLEN(HWND window, uint32_t index) {
  return WithState<IndexListBox>(window, uint32_t(0),
                                 [&](IndexListBox& box) { return box.TextLength(index); });
}
