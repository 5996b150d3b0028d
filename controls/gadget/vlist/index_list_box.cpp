// QwVListBox: a virtual list whose items the owner numbers from 0.

#include <algorithm>

#include "controls/gadget/vlist/list_view.h"
#include "platform/memory.h"
#include "platform/scroll_bar.h"
#include "platform/text.h"

namespace brevon::gadget {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kOpen = 0xFFFFFFFF;

class IndexListBox : public ListView {
 public:
  using ListView::ListView;

  LRESULT HandleOther(uint16_t message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_SETTEXT) OnSetText(FromParam<const char>(lparam));
    return Default(message, wparam, lparam);
  }

  // ---- Exports ----

  BOOL Initialize(uint32_t count, uint16_t cache, uint16_t fetch, VLISTBOX_CALLBACK callback,
                  intptr_t data) {
    DropCache();
    selection_.clear();
    DiscardLookUp();
    if (!StartList(cache, fetch, callback)) return false;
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

  BOOL Supply(uint32_t index, const char* text, intptr_t data, bool with_text) {
    if (with_text && HasStyle(VLBS_OWNERDRAW) && HasStyle(VLBS_NOSTRINGS)) return false;
    if (look_up_) {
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
    if (!slot.valid || with_text)
      slot.text = with_text && text ? std::optional<std::string>(text) : std::nullopt;
    slot.valid = true;
    slot.data = data;
    if (!Known()) {
      items_seen_ = std::max<int64_t>(items_seen_, int64_t(index) + 1);
      UpdateScrollRange();
    }
    return true;
  }

  BOOL SetCount(uint32_t count) {
    if (count != kOpen) {
      if (count > visible_rows_) {
        top_ = std::min<int64_t>(top_, count - visible_rows_);
        // A list that was shorter than the rows gets back the cache that it was given.
        cache_size_ = std::max(initial_cache_, visible_rows_);
        fetch_count_ = std::max(std::min(initial_fetch_, cache_size_), visible_rows_);
        if (has_cache_ && slots_.size() < cache_size_) ResizeCache(cache_size_);
      } else {
        top_ = 0;
        cache_size_ = fetch_count_ = uint16_t(count);
        if (has_cache_ && slots_.size() > cache_size_) {
          MoveCache(0);
          ResizeCache(cache_size_);
        }
      }
    }
    count_ = count;
    Recentre();
    if (Fetch()) Repaint(true);
    UpdateScrollPosition();
    UpdateScrollRange();
    return true;
  }

  uint32_t Count() const { return count_; }
  uint32_t CurrentSelection() const { return IsMultiple() ? kNone : current_; }

  BOOL SetCurrentSelection(uint32_t index) {
    if (IsMultiple()) return false;
    const uint32_t old = std::exchange(current_, index);
    bool ok = RedrawItem(old) && RedrawItem(index);
    if (index != kNone) ok = SetTop(index, 1) && ok;
    ok = SetCaret(index) && ok;
    UpdateWindow(window_);
    if (!text_guard_) {
      TextFromSelection();
      Notify(VLBN_SELCHANGE);
    }
    return ok;
  }

  uint32_t Caret() const { return caret_; }
  BOOL SetCaret(uint32_t index) {
    const uint32_t old = std::exchange(caret_, index);
    const bool ok = RedrawItem(old) && RedrawItem(index);
    UpdateWindow(window_);
    return ok;
  }

  BOOL SetSelected(uint16_t on, uint32_t index) {
    if (!IsMultiple()) return false;
    Select(index, on == 0 ? false : on == 1 ? true : !IsSelected(index));
    const bool ok = RedrawItem(index);
    UpdateWindow(window_);
    return ok;
  }

  BOOL IsSelected(int64_t index) const {
    return IsMultiple() ? std::ranges::binary_search(selection_, uint32_t(index))
                        : index == current_;
  }
  uint32_t SelectionCount() const { return selection_.size(); }
  BOOL CopySelection(uint32_t* indexes) const {
    std::ranges::copy(selection_, indexes);
    return true;
  }
  BOOL SetSelection(uint32_t count, const uint32_t* indexes) {
    selection_.assign(indexes, indexes + count);
    // Binary search needs the order that the caller promised; a careless caller gets it anyway.
    std::ranges::sort(selection_);
    selection_.erase(std::ranges::unique(selection_).begin(), selection_.end());
    Repaint(false);
    return true;
  }

  BOOL SetTopIndex(uint32_t index) { return SetTop(index, 1); }

  intptr_t ItemData(uint32_t index) {
    if (Known() && index > count_) return -1;
    Slot item;
    return LookUp(index, item) ? item.data : -1;
  }

  BOOL IsCached(uint32_t index) const {
    if (Known() && index > count_) return false;
    return InCache(index) && slots_[index - cache_base_].valid;
  }

  BOOL CopyText(uint32_t index, char* buffer) {
    Slot item;
    if (LookUp(index, item) && item.text) *std::ranges::copy(*item.text, buffer).out = '\0';
    return true;
  }

  uint32_t TextLength(uint32_t index) {
    Slot item;
    return LookUp(index, item) && item.text ? item.text->size() : 0;
  }

  int64_t Total() const override { return Known() ? count_ : items_seen_; }

 private:
  bool Known() const { return count_ != kOpen; }
  bool IsMultiple() const { return HasStyle(VLBS_EXTENDEDSEL | VLBS_MULTIPLESEL); }
  bool IsSingle() const { return !IsMultiple(); }
  int64_t CaretPosition() const override { return caret_; }

  int64_t RowsToDraw() const override {
    return has_cache_ ? std::min<int64_t>(visible_rows_, slots_.size()) : 0;
  }

  void DrawItem(HDC dc, int64_t position, const RECT& row) override {
    if (!InCache(position)) {
      Fail(RV_Failure, "");
      return;
    }
    const Slot& slot = slots_[position - cache_base_];
    if (!slot.valid) {
      if (!HasStyle(VLBS_OWNERDRAW) && HasFocus() && position == caret_) DrawFocusRect(dc, &row);
      return;
    }
    DrawSlot(dc, position, slot, row, IsSelected(position), 1);
  }

  // ---- The cache ----

  void Recentre() {
    const int64_t size = has_cache_ ? std::ssize(slots_) : cache_size_;
    if (has_cache_ && top_ >= cache_base_ && top_ + visible_rows_ <= cache_base_ + size) return;
    const int64_t middle = top_ + visible_rows_ / 2;
    int64_t base = middle < size / 2 ? 0 : middle - size / 2;
    if (Known() && base + size > count_) base = size < count_ ? count_ - size : 0;
    MoveCache(base);
  }

  /// Asks for the missing runs around the visible rows. Gives whether it asked.
  bool Fetch() {
    if (!has_cache_ || RowsCached() || count_ == 0) return false;
    const int64_t middle = top_ + visible_rows_ / 2;
    int64_t start = middle < fetch_count_ / 2 ? 0 : middle - fetch_count_ / 2;
    if (Known() && start + fetch_count_ > count_)
      start = fetch_count_ < count_ ? count_ - fetch_count_ : 0;
    // The slots below the base stand for nothing yet: asking for them would fill items that the
    // cache then has to widen for.
    start = std::max(start, cache_base_);
    const auto end = [&] {
      const int64_t limit = std::min(start + fetch_count_, CacheEnd());
      return Known() ? std::min<int64_t>(limit, count_) : limit;
    };
    while (start < end() && ValidSlot(start)) ++start;
    bool asked = false;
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
      position = last + 1;
    }
    return asked;
  }

  /// The item, from its slot or from the owner. Gives false when it cannot be had.
  bool LookUp(uint32_t index, Slot& item) {
    if (const Slot* const slot = ValidSlot(index)) {
      item = *slot;
      return true;
    }
    look_up_.emplace();
    if (count_ != 0) {
      VLBFETCHBLOCK block{index, index};
      Ask(VLBCB_FETCH, &block);
    }
    if (!look_up_) return false;
    item = std::move(*look_up_);
    look_up_.reset();
    return true;
  }

  void DiscardLookUp() {
    if (!look_up_) return;
    VLBDISCARDBLOCK block{0, look_up_->data, look_up_->text ? look_up_->text->c_str() : nullptr};
    Call(VLBCB_DISCARD, &block);
    look_up_.reset();
  }

  int64_t Clamped(int64_t top) const {
    if (Known() && top + visible_rows_ > count_)
      top = count_ < visible_rows_ ? 0 : count_ - visible_rows_;
    return std::clamp<int64_t>(top, 0, kOpen);
  }

  bool SetTop(int64_t top, int stroke) {
    UpdateWindow(window_);
    const bool was_open = !Known();
    const int64_t old = top_;
    top_ = Clamped(top);
    Recentre();
    Fetch();
    if (was_open && Known() && Clamped(top_) != top_) {
      top_ = Clamped(top_);
      Recentre();
      Fetch();
    }
    const bool ok = ShowScroll(old, stroke);
    UpdateScrollPosition();
    return ok;
  }

  // ---- Geometry ----

  void OnSize(int width, int height) override {
    Size(width, height);
    if (!MakeImage()) Failed();
    if (Asking()) return Repaint(false);
    Recentre();
    Fetch();
    PaintImage();
    UpdateScrollRange();
  }

  void OnDestroy() override {
    DropCache();
    selection_.clear();
    DiscardLookUp();
    Call(VLBCB_DESTROY);
  }

  void OnSetFont(HFONT, bool redraw) override {
    Size(Client().Width(), Client().Height());
    if (redraw) Repaint(true);
  }

  // ---- Selection ----

  void Select(int64_t index, bool on) {
    if (IsSingle()) {
      if (on) current_ = uint32_t(index);
      return;
    }
    const auto place = std::ranges::lower_bound(selection_, uint32_t(index));
    const bool present = place != selection_.end() && *place == index;
    if (on && !present) selection_.insert(place, uint32_t(index));
    if (!on && present) selection_.erase(place);
  }

  /// Selects every item between the anchor and the caret. A range too long for one memory block
  /// leaves the selection as it was.
  bool SelectRange() {
    int64_t caret = caret_;
    int64_t anchor = anchor_;
    if (!Known()) {
      caret = std::min<int64_t>(caret, items_seen_ - 1);
      anchor = std::min<int64_t>(anchor, items_seen_);
    }
    const int64_t first = std::max<int64_t>(std::min(anchor, caret), 0);
    const int64_t last = std::max(anchor, caret);
    const int64_t bytes = std::max<int64_t>(last - first + 1, 0) * int64_t(sizeof(uint32_t));
    if (bytes > kMaxGlobalBlock) return Fail(RV_OutOfGlobalMemory, bytes);
    selection_.clear();
    for (int64_t i = first; i <= last; ++i) selection_.push_back(uint32_t(i));
    Repaint(false);
    return true;
  }

  void ExtendTo(int64_t from, int64_t to) {
    Extend(
        anchor_, from, to, [&](int64_t i) { return IsSelected(i); },
        [&](int64_t i, bool on) {
          Select(i, on);
          if (i != from && i != to) RedrawItem(i);
        });
  }

  void TextFromSelection() {
    if (!IsSingle()) return;
    text_guard_ = true;
    char text[kVListTextSize] = {};
    if (current_ != kNone) {
      VLBGETTEXTBLOCK block{text, current_, kVListTextSize};
      Call(VLBCB_GETTEXT, &block);
      text[kVListTextSize - 1] = '\0';
    }
    SetWindowText(window_, text);
    text_guard_ = false;
  }

  /// Code 8 and the parent's notification of a new selection.
  void SelectionMoved() {
    if (HasStyle(VLBS_NOTIFY) && callback_) {
      TextFromSelection();
      TellSelectionChanged();
    }
    Notify(VLBN_SELCHANGE);
  }

  void OnSetText(const char* text) {
    if (!IsSingle() || text_guard_) return;
    text_guard_ = true;
    char current[kVListTextSize] = {};
    GetWindowText(window_, current, kVListTextSize);
    if (lstrcmpi(text ? text : "", current) != 0) {
      VLBFINDTEXTBLOCK block{text ? text : "", 0};
      Call(VLBCB_FINDTEXT, &block);
      if (block.result != -1) SetCurrentSelection(block.result);
    }
    text_guard_ = false;
  }

  // ---- Input ----

  void OnFocus(bool gained, HWND other) override {
    if (callback_) {
      Notify(gained ? VLBN_SETFOCUS : VLBN_KILLFOCUS);
      VLBFOCUSBLOCK block{other, 0};
      Call(gained ? VLBCB_SETFOCUS : VLBCB_KILLFOCUS, &block);
    }
    if (!RedrawItem(caret_)) Failed();
  }

  void OnScroll(uint16_t request, uint16_t thumb) override {
    const int page = std::max(visible_rows_ - 1, 0);
    switch (request) {
      case SB_LINEUP:
        if (top_ > 0) SetTop(top_ - 1, 1);
        break;
      case SB_LINEDOWN:
        SetTop(top_ + 1, 1);
        break;
      case SB_PAGEUP:
        if (top_ > 0) SetTop(visible_rows_ > top_ ? 0 : top_ - page, item_height_);
        break;
      case SB_PAGEDOWN:
        SetTop(top_ + page, item_height_);
        break;
      case SB_THUMBTRACK:
        if (HasStyle(VLBS_NOTHUMBTRACK)) break;
        [[fallthrough]];
      case SB_THUMBPOSITION:
        SetTop(TopAtThumb(thumb), item_height_);
        break;
      case SB_TOP:
        SetTop(0, item_height_);
        break;
      case SB_BOTTOM:
        if (Known()) SetTop(count_ > visible_rows_ ? count_ - visible_rows_ : 0, item_height_);
        break;
      default:
        break;
    }
  }

  void OnKey(uint16_t key) override {
    if (key == VK_SPACE) return OnSpace();
    if (!IsMovingKey(key)) return Failed();
    const int64_t caret = caret_ == kNone ? 0 : caret_;
    const CaretStep step = KeyStep(key, caret);
    if (Total() == 0 || step.next < 0) return;
    if (!MoveCaret(key, caret, step)) Failed();
  }

  CaretStep KeyStep(uint16_t key, int64_t caret) const {
    const int64_t last = int64_t(count_) - 1;  // An open count sets no limit.
    switch (key) {
      case VK_PRIOR:
        return {caret > visible_rows_ - 1 ? caret - (visible_rows_ - 1) : 0, item_height_};
      case VK_NEXT:
        return {std::min(last, caret + visible_rows_ - 1), item_height_};
      case VK_END:
        return {Total() - 1, item_height_};
      case VK_UP:
        return {caret == 0 ? 0 : caret - 1, 1};
      case VK_DOWN: {
        // Without a selection the first Down only selects the caret's item.
        const bool stays = !IsToggling(WindowStyle(window_)) && current_ == kNone;
        return {stays ? caret : std::min(last, caret + 1), 1};
      }
      case VK_HOME:
      default:
        return {0, item_height_};
    }
  }

  /// Moves the caret from `caret` by a key, and the selection with it as the style says, and
  /// scrolls it into view. Gives false when drawing failed.
  bool MoveCaret(uint16_t key, int64_t caret, CaretStep step) {
    const int64_t next = step.next;
    const uint32_t selection = current_;
    const uint32_t style = WindowStyle(window_);
    caret_ = uint32_t(next);
    current_ = uint32_t(next);
    SelectionMoved();
    bool ok = true;
    if (IsToggling(style)) {
      current_ = selection;
    } else if (IsExtended(style)) {
      Select(next, true);
      if (IsKeyDown(VK_SHIFT)) {
        if (key == VK_HOME || key == VK_END) {
          ok = SelectRange();
        } else {
          ExtendTo(caret, next);
        }
      } else {
        selection_.clear();
        anchor_ = uint32_t(next);
        Select(next, true);
        Repaint(false);
      }
      SelectionMoved();
    }
    ok = RedrawItem(caret) && ok;
    if (IsSingle() && selection != caret) ok = RedrawItem(selection) && ok;
    if (next < top_) {
      ok = SetTop(next, step.stroke) && ok;
    } else if (next > top_ + visible_rows_ - 1) {
      ok = SetTop(next - visible_rows_ + 1, step.stroke) && ok;
    } else {
      ok = RedrawItem(next) && ok;
    }
    return ok;
  }

  void OnSpace() {
    const uint32_t style = WindowStyle(window_);
    if (IsToggling(style)) {
      Select(caret_, !IsSelected(caret_));
    } else if (!IsExtended(style) && current_ != caret_) {
      const uint32_t old = std::exchange(current_, caret_);
      RedrawItem(old);
    }
    SelectionMoved();
    if (!RedrawItem(caret_)) Failed();
  }

  void OnPress(POINT point, WPARAM keys) override {
    const int64_t item = top_ + RowAt(point);
    if (captured_ || item < 0 || (Known() && item >= count_)) return;
    Capture();
    const uint32_t style = WindowStyle(window_);
    const uint32_t old_caret = caret_;
    const uint32_t old_selection = current_;
    bool ok = true;
    caret_ = uint32_t(item);
    if (IsToggling(style)) {
      Select(item, !IsSelected(item));
      if (HasFocus()) ok = RedrawItem(old_caret);
      ok = RedrawItem(item) && ok;
    } else if (IsExtended(style)) {
      current_ = uint32_t(item);
      if (keys & MK_CONTROL) {
        anchor_ = uint32_t(item);
        Select(item, !IsSelected(item));
        ok = RedrawItem(old_caret) && RedrawItem(item);
        ReleaseIfCaptured();
      } else if (keys & MK_SHIFT) {
        ok = SelectRange();
      } else {
        anchor_ = uint32_t(item);
        selection_.clear();
        Select(item, true);
        Repaint(false);
      }
    } else {
      current_ = uint32_t(item);
      ok = RedrawItem(old_selection);
      if (HasFocus() && old_caret != old_selection) ok = RedrawItem(old_caret) && ok;
      ok = RedrawItem(item) && ok;
    }
    if (!ok) Failed();
    SetFocus(window_);
  }

  void OnDrag(POINT point) override {
    const int64_t row = RowAt(point);
    const bool last_shown = Known() && (count_ <= visible_rows_ || top_ >= count_ - visible_rows_);
    const auto target = DragTarget(point, caret_, top_ == 0, last_shown,
                                   Known() ? std::optional<int64_t>(count_) : std::nullopt);
    if (!target || *target < 0) return;
    const uint32_t style = WindowStyle(window_);
    const int64_t old_caret = caret_;
    const uint32_t old_selection = current_;
    caret_ = uint32_t(*target);
    bool ok = true;
    if (IsExtended(style)) {
      ExtendTo(old_caret, *target);
    } else if (!IsToggling(style)) {
      current_ = caret_;
      ok = RedrawItem(old_selection);
    }
    ok = RedrawItem(old_caret) && ok;
    if (row < 0) {
      ok = SetTop(top_ - 1, item_height_) && ok;
    } else if (row >= visible_rows_) {
      ok = SetTop(top_ + 1, item_height_) && ok;
    }
    ok = RedrawItem(caret_) && ok;
    if (!ok) Failed();
  }

  void OnRelease() override {
    if (!ReleaseIfCaptured()) return;
    if (HasStyle(VLBS_NOTIFY) && callback_) {
      TextFromSelection();
      TellSelectionChanged();
    }
    Notify(VLBN_MOUSESELECT);
    StopAutoScroll();
  }

  uint32_t count_ = 0;
  int64_t items_seen_ = 0;
  uint32_t caret_ = 0;
  uint32_t current_ = kNone;
  uint32_t anchor_ = 0;
  std::vector<uint32_t> selection_;
  std::optional<Slot> look_up_;
  uint16_t initial_cache_ = 0;
  uint16_t initial_fetch_ = 0;
  bool text_guard_ = false;
};

LRESULT IndexListProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<IndexListBox>(window, message, wparam, lparam);
}

const GadgetClass kClass({.name = kVListBoxClass,
                          .style = kAligned | CS_DBLCLKS,
                          .procedure = IndexListProc});

/// `call` on the box, or `none` when the window is not one.
template <typename Result, typename Call>
Result With(HWND window, Result none, Call call) {
  const auto box = StateOf<IndexListBox>(window);
  return box ? Result(call(*box)) : none;
}

}  // namespace
}  // namespace brevon::gadget

using brevon::gadget::IndexListBox;
using brevon::gadget::With;

BOOL VLISTBOX_INITIALIZE(HWND window, uint32_t count, uint16_t cache, uint16_t fetch,
                         VLISTBOX_CALLBACK callback, intptr_t data) {
  return With(window, BOOL(0), [&](IndexListBox& box) {
    return box.Initialize(count, cache, fetch, callback, data);
  });
}

BOOL VLISTBOX_ADDSTRING(HWND window, uint32_t index, const char* text, intptr_t data) {
  return With(window, BOOL(0),
              [&](IndexListBox& box) { return box.Supply(index, text, data, true); });
}

BOOL VLISTBOX_ADDITEMDATA(HWND window, uint32_t index, intptr_t data) {
  return With(window, BOOL(0),
              [&](IndexListBox& box) { return box.Supply(index, nullptr, data, false); });
}

BOOL VLISTBOX_SETNUMITEMS(HWND window, uint32_t count) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.SetCount(count); });
}

uint32_t VLISTBOX_GETNUMITEMS(HWND window) {
  return With(window, uint32_t(-1), [](IndexListBox& box) { return box.Count(); });
}

uint32_t VLISTBOX_GETCURSEL(HWND window) {
  return With(window, uint32_t(-1), [](IndexListBox& box) { return box.CurrentSelection(); });
}

BOOL VLISTBOX_SETCURSEL(HWND window, uint32_t index) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.SetCurrentSelection(index); });
}

uint32_t VLISTBOX_GETCARETINDEX(HWND window) {
  return With(window, uint32_t(-1), [](IndexListBox& box) { return box.Caret(); });
}

BOOL VLISTBOX_SETCARETINDEX(HWND window, uint32_t index) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.SetCaret(index); });
}

BOOL VLISTBOX_SETSEL(HWND window, uint16_t on, uint32_t index) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.SetSelected(on, index); });
}

BOOL VLISTBOX_GETSEL(HWND window, uint32_t index) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.IsSelected(index); });
}

uint32_t VLISTBOX_GETSELCOUNT(HWND window) {
  return With(window, uint32_t(0), [](IndexListBox& box) { return box.SelectionCount(); });
}

BOOL VLISTBOX_GETSELITEMS(HWND window, uint32_t* indexes) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.CopySelection(indexes); });
}

BOOL VLISTBOX_SETSELITEMS(HWND window, uint32_t count, const uint32_t* indexes) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.SetSelection(count, indexes); });
}

uint32_t VLISTBOX_GETTOPINDEX(HWND window) {
  return With(window, uint32_t(0), [](IndexListBox& box) { return uint32_t(box.top()); });
}

BOOL VLISTBOX_SETTOPINDEX(HWND window, uint32_t index) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.SetTopIndex(index); });
}

intptr_t VLISTBOX_GETITEMDATA(HWND window, uint32_t index) {
  return With(window, intptr_t(0), [&](IndexListBox& box) { return box.ItemData(index); });
}

BOOL VLISTBOX_ISITEMCACHED(HWND window, uint32_t index) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.IsCached(index); });
}

BOOL VLISTBOX_GETTEXT(HWND window, uint32_t index, char* buffer) {
  return With(window, BOOL(0), [&](IndexListBox& box) { return box.CopyText(index, buffer); });
}

uint32_t VLISTBOX_GETTEXTLEN(HWND window, uint32_t index) {
  return With(window, uint32_t(0), [&](IndexListBox& box) { return box.TextLength(index); });
}
