// QwVListBox: the selection, the caret and the anchor by index; keys and mouse.

#include <algorithm>

#include "controls/gadget/vlist/index_list_box.h"
#include "platform/memory.h"
#include "platform/scroll_bar.h"
#include "platform/text.h"

namespace brevon::gadget {

// Changes the selection, the caret and the anchor for the exports, the keys and the mouse, and
// reports the result. The selection is current_ in a list with single selection and the sorted
// selection_ in one with multiple selection; Select and IsSelected cover both. Handlers change the
// state first and redraw the item left and the item reached afterwards, because drawing reads the
// state. text_guard_ separates the two directions of the window text, from the selection and to
// it.
BOOL IndexListBox::SetCurrentSelection(uint32_t index) {
  if (IsMultiple()) return false;
  const uint32_t old = std::exchange(current_, index);
  bool ok = RedrawItem(old) && RedrawItem(index);
  // kNone has no row to scroll to.
  if (index != kNone) ok = SetTop(index, 1) && ok;
  ok = SetCaret(index) && ok;
  UpdateWindow(window_);
  // When OnSetText makes the selection the guard is set: the new text is already on its way, and
  // the parent is not notified.
  if (!text_guard_) {
    TextFromSelection();
    Notify(VLBN_SELCHANGE);
  }
  return ok;
}

BOOL IndexListBox::SetCaret(uint32_t index) {
  const uint32_t old = std::exchange(caret_, index);
  const bool ok = RedrawItem(old) && RedrawItem(index);
  UpdateWindow(window_);
  return ok;
}

BOOL IndexListBox::SetSelected(uint16_t on, uint32_t index) {
  if (!IsMultiple()) return false;
  // A value other than kDeselect and kSelect toggles the item.
  Select(index, on == kDeselect ? false : on == kSelect ? true : !IsSelected(index));
  const bool ok = RedrawItem(index);
  UpdateWindow(window_);
  return ok;
}

BOOL IndexListBox::IsSelected(int64_t index) const {
  // The search needs selection_ in rising order, so code that changes it has to keep that order.
  return IsMultiple() ? std::ranges::binary_search(selection_, uint32_t(index)) : index == current_;
}

BOOL IndexListBox::CopySelection(uint32_t* indexes) const {
  // The indexes come out in rising order, and the caller provides room for SelectionCount() of
  // them.
  std::ranges::copy(selection_, indexes);
  return true;
}

BOOL IndexListBox::SetSelection(uint32_t count, const uint32_t* indexes) {
  selection_.assign(indexes, indexes + count);
  // Binary search needs the order that the caller promised; a careless caller gets it anyway.
  std::ranges::sort(selection_);
  // With a duplicate left in, Select would erase one copy and the item would stay selected.
  selection_.erase(std::ranges::unique(selection_).begin(), selection_.end());
  Repaint(false);
  return true;
}

void IndexListBox::Select(int64_t index, bool on) {
  if (IsSingle()) {
    // Switching off is ignored here; the selection moves only when another item is chosen.
    if (on) current_ = uint32_t(index);
    return;
  }
  // One search finds both the item and its place: in {2, 5, 9}, 5 is found itself, while 7 gets
  // the place before 9, which keeps the order without a sort.
  const auto place = std::ranges::lower_bound(selection_, uint32_t(index));
  const bool present = place != selection_.end() && *place == index;
  if (on && !present) selection_.insert(place, uint32_t(index));
  if (!on && present) selection_.erase(place);
}

bool IndexListBox::SelectRange() {
  int64_t caret = caret_;
  int64_t anchor = anchor_;
  if (!Known()) {
    caret = std::min<int64_t>(caret, items_seen_ - 1);
    anchor = std::min<int64_t>(anchor, items_seen_);
  }
  const int64_t first = std::max<int64_t>(std::min(anchor, caret), 0);
  const int64_t last = std::max(anchor, caret);
  // Items 0 to 999 need 1000 * 4 = 4000 bytes. The size is checked before the old selection is
  // cleared.
  const int64_t bytes = std::max<int64_t>(last - first + 1, 0) * int64_t(sizeof(uint32_t));
  if (bytes > kMaxGlobalBlock) return Fail(RV_OutOfGlobalMemory, bytes);
  selection_.clear();
  // Adding in rising order keeps the vector ready for binary search.
  for (int64_t i = first; i <= last; ++i) selection_.push_back(uint32_t(i));
  Repaint(false);
  return true;
}

void IndexListBox::ExtendTo(int64_t from, int64_t to) {
  Extend(
      anchor_, from, to, [&](int64_t i) { return IsSelected(i); },
      [&](int64_t i, bool on) {
        Select(i, on);
        // The callers redraw the two ends themselves, together with the caret.
        if (i != from && i != to) RedrawItem(i);
      });
}

void IndexListBox::TextFromSelection() {
  if (!IsSingle()) return;
  // SetWindowText sends WM_SETTEXT back to this window, and without the guard OnSetText would
  // search for the text just set.
  const ScopedValue guard(text_guard_, true);
  char text[kVListTextSize] = {};
  if (current_ != kNone) {
    VLBGETTEXTBLOCK block{text, current_, kVListTextSize};
    Call(VLBCB_GETTEXT, &block);
    // Ends the text even if the owner filled the whole buffer.
    text[kVListTextSize - 1] = '\0';
  }
  SetWindowText(window_, text);
}

void IndexListBox::SelectionMoved() {
  // The owner hears of it only with VLBS_NOTIFY, while the parent is notified in either case.
  if (HasStyle(VLBS_NOTIFY) && callback_) {
    TextFromSelection();
    TellSelectionChanged();
  }
  Notify(VLBN_SELCHANGE);
}

void IndexListBox::OnSetText(const char* text) {
  if (!IsSingle() || text_guard_) return;
  const ScopedValue guard(text_guard_, true);
  char current[kVListTextSize] = {};
  GetWindowText(window_, current, kVListTextSize);
  // The comparison ignores case, so setting the text that is already there starts no search.
  if (lstrcmpi(text ? text : "", current) != 0) {
    VLBFINDTEXTBLOCK block{text ? text : "", 0};
    Call(VLBCB_FINDTEXT, &block);
    if (block.result != -1) SetCurrentSelection(block.result);
  }
}

void IndexListBox::OnFocus(bool gained, HWND other) {
  if (callback_) {
    Notify(gained ? VLBN_SETFOCUS : VLBN_KILLFOCUS);
    VLBFOCUSBLOCK block{other, 0};
    Call(gained ? VLBCB_SETFOCUS : VLBCB_KILLFOCUS, &block);
  }
  // The focus frame depends on HasFocus(), so the caret's item changes both on gain and on loss.
  if (!RedrawItem(caret_)) Failed();
}

void IndexListBox::OnScroll(uint16_t request, uint16_t thumb) {
  // One row less than is visible, so a page step keeps one row in sight: 10 rows move by 9.
  const int page = std::max(visible_rows_ - 1, 0);
  switch (request) {
    case SB_LINEUP:
      if (top_ > 0) SetTop(top_ - 1, 1);
      break;
    case SB_LINEDOWN:
      // Needs no test for the end, because SetTop clamps the value.
      SetTop(top_ + 1, 1);
      break;
    case SB_PAGEUP:
      if (top_ > 0) SetTop(visible_rows_ > top_ ? 0 : top_ - page, item_height_);
      break;
    case SB_PAGEDOWN:
      SetTop(top_ + page, item_height_);
      break;
    case SB_THUMBTRACK:
      // With this style the list waits for SB_THUMBPOSITION, when the thumb is let go.
      if (HasStyle(VLBS_NOTHUMBTRACK)) break;
      [[fallthrough]];
    case SB_THUMBPOSITION:
      SetTop(TopAtThumb(thumb), item_height_);
      break;
    case SB_TOP:
      SetTop(0, item_height_);
      break;
    case SB_BOTTOM:
      // An open list has no known last page to go to.
      if (Known()) SetTop(count_ > visible_rows_ ? count_ - visible_rows_ : 0, item_height_);
      break;
    default:
      break;
  }
}

void IndexListBox::OnKey(uint16_t key) {
  if (key == VK_SPACE) return OnSpace();
  if (!IsMovingKey(key)) return Failed();
  // Without a caret, movement starts from the first item.
  const int64_t caret = caret_ == kNone ? 0 : caret_;
  const CaretStep step = KeyStep(key, caret);
  if (Total() == 0 || step.next < 0) return;
  if (!MoveCaret(key, caret, step)) Failed();
}

CaretStep IndexListBox::KeyStep(uint16_t key, int64_t caret) const {
  const int64_t last = int64_t(count_) - 1;  // An open count sets no limit.
  switch (key) {
    case VK_PRIOR:
      // With 10 rows and the caret at 25, Page Up gives 16 and Page Down 34, unless an end of the
      // list is nearer.
      return {caret > visible_rows_ - 1 ? caret - (visible_rows_ - 1) : 0, item_height_};
    case VK_NEXT:
      return {std::min(last, caret + visible_rows_ - 1), item_height_};
    case VK_END:
      // Total() lets End reach the last item seen so far when the count is open.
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

bool IndexListBox::MoveCaret(uint16_t key, int64_t caret, CaretStep step) {
  const int64_t next = step.next;
  const uint32_t selection = current_;
  const uint32_t style = WindowStyle(window_);
  caret_ = uint32_t(next);
  // Holds the new item during SelectionMoved even in a toggling list, which gets its old value
  // back below.
  current_ = uint32_t(next);
  SelectionMoved();
  bool ok = true;
  if (IsToggling(style)) {
    current_ = selection;
  } else if (IsExtended(style)) {
    Select(next, true);
    if (IsKeyDown(VK_SHIFT)) {
      // Home and End can jump over many items, so the range is rebuilt from the anchor; the other
      // keys extend it from the old caret.
      if (key == VK_HOME || key == VK_END) {
        ok = SelectRange();
      } else {
        ExtendTo(caret, next);
      }
    } else {
      selection_.clear();
      // A move without Shift starts a new range here.
      anchor_ = uint32_t(next);
      Select(next, true);
      Repaint(false);
    }
    // The call above ran before selection_ changed; this one reports the finished selection.
    SelectionMoved();
  }
  ok = RedrawItem(caret) && ok;
  if (IsSingle() && selection != caret) ok = RedrawItem(selection) && ok;
  if (next < top_) {
    ok = SetTop(next, step.stroke) && ok;
  } else if (next > top_ + visible_rows_ - 1) {
    // Brings the item to the bottom row: with 10 rows, item 30 gives a top of 21.
    ok = SetTop(next - visible_rows_ + 1, step.stroke) && ok;
  } else {
    ok = RedrawItem(next) && ok;
  }
  return ok;
}

void IndexListBox::OnSpace() {
  const uint32_t style = WindowStyle(window_);
  if (IsToggling(style)) {
    // In an extended list neither branch runs, and Space only reports the selection again.
    Select(caret_, !IsSelected(caret_));
  } else if (!IsExtended(style) && current_ != caret_) {
    const uint32_t old = std::exchange(current_, caret_);
    RedrawItem(old);
  }
  SelectionMoved();
  if (!RedrawItem(caret_)) Failed();
}

void IndexListBox::OnPress(POINT point, WPARAM keys) {
  const int64_t item = top_ + RowAt(point);
  // A press below the last item is ignored, as is one while the mouse is already captured.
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
      // Gives up the capture at once, since a Ctrl press toggles one item and starts no range.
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
  // Comes after the state is set, so the redraw in OnFocus finds the new caret.
  SetFocus(window_);
}

void IndexListBox::OnDrag(POINT point) {
  const int64_t row = RowAt(point);
  // An open list has no known last item, so this stays false for it.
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
  // Outside the rows the list scrolls by one row for each call.
  if (row < 0) {
    ok = SetTop(top_ - 1, item_height_) && ok;
  } else if (row >= visible_rows_) {
    ok = SetTop(top_ + 1, item_height_) && ok;
  }
  // Drawn after the scroll, when the item has its final row.
  ok = RedrawItem(caret_) && ok;
  if (!ok) Failed();
}

void IndexListBox::OnRelease() {
  if (!ReleaseIfCaptured()) return;
  // Press and drag change the selection without a report, so the owner hears of the whole gesture
  // once, here.
  if (HasStyle(VLBS_NOTIFY) && callback_) {
    TextFromSelection();
    TellSelectionChanged();
  }
  Notify(VLBN_MOUSESELECT);
  StopAutoScroll();
}

}  // namespace brevon::gadget
