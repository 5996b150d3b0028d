// QwDVListBox: the selection, the caret and the anchor by reference; keys, type-ahead and mouse.

#include <algorithm>

#include "controls/gadget/vlist/reference_list_box.h"
#include "foundation/timer.h"
#include "platform/message_box.h"

namespace brevon::gadget {
namespace {

// Changes which items are selected and where the caret stands, in answer to calls, keys, typed
// characters and the mouse. The references decide: `selection_` in multiple selection and
// `current_` in single selection, while the `selected` flags of the cached slots are copies that
// must be kept in line with them. A moving key sets the caret's position first, scrolls, and then
// reads the reference at the position that re-basing may have changed. Stretches of a run outside
// the cache go to the owner as a block. Suspend and Resume keep half-finished changes off the
// screen.
constexpr uint16_t kSearchDelay = 500;
constexpr uint16_t kPlainBeep = 0xFFFF;

}  // namespace

// ---- Locating and marking ----

ReferenceListBox::Location ReferenceListBox::Locate(std::string_view reference) {
  // A cache hit spares the owner the question and needs no reload.
  if (const auto found = FindInCache(reference)) return {*found, false};
  // The block starts as "not found, no reload", which is the result if the owner leaves it
  // unchanged.
  DVLBLOCATEBLOCK block{reference.data(), DVLB_NOPOS, 0};
  Call(DVLBCB_LOCATE, &block);
  return {block.position, block.reload != 0};
}

// Slot k holds the item at cache_base_ + k, so with a base of 100 slot 3 is redrawn as position
// 103. Slots that already have the wanted flag are skipped and cause no redraw.
void ReferenceListBox::MarkCached(std::string_view reference, bool selected) {
  for (size_t k = 0; k < slots_.size(); ++k) {
    Slot& slot = slots_[k];
    if (!slot.valid || slot.selected == selected || slot.reference != reference) continue;
    slot.selected = selected;
    RedrawItem(cache_base_ + int64_t(k));
  }
}

bool ReferenceListBox::Add(std::string_view reference, int64_t position) {
  if (multiple_) {
    // A reference that is already in the set changes nothing and redraws nothing.
    if (selection_.emplace(reference).second) MarkCached(reference, true);
    return true;
  }
  // The old item is unmarked before its reference is overwritten, because MarkCached finds slots
  // by reference.
  if (current_.valid) MarkCached(current_.reference, false);
  current_.valid = true;
  current_.reference = reference;
  const auto found = FindInCache(reference);
  // The caller's position wins, then the cached one. With neither, the item is current but its
  // position is unknown.
  current_.position = position != DVLB_NOPOS ? position : found.value_or(DVLB_NOPOS);
  MarkCached(reference, true);
  return true;
}

void ReferenceListBox::Remove(std::string_view reference) {
  if (multiple_) {
    const auto place = selection_.find(reference);
    if (place == selection_.end()) return;
    // Taking out the last reference goes through ClearSelection, which also resets `current_` and
    // the flags of all slots.
    if (selection_.size() == 1) return ClearSelection(true);
    selection_.erase(place);
    MarkCached(reference, false);
    return;
  }
  if (current_.valid && current_.reference == reference) {
    current_.valid = false;
    current_.position = DVLB_NOPOS;
    MarkCached(reference, false);
  }
}

void ReferenceListBox::ClearSelection(bool repaint) {
  selection_.clear();
  current_.valid = false;
  current_.position = DVLB_NOPOS;
  for (size_t k = 0; k < slots_.size(); ++k) {
    // The exchange comes first in the condition so that the flag is cleared even when no repaint
    // is wanted.
    if (!std::exchange(slots_[k].selected, false) || !repaint) continue;
    RedrawItem(cache_base_ + int64_t(k));
  }
}

BOOL ReferenceListBox::SetSelectedRef(uint16_t mode, std::string_view reference) {
  if (!multiple_) return false;
  // Any mode other than kDeselect and kSelect toggles.
  const bool on = mode == kDeselect ? false
                  : mode == kSelect ? true
                                    : !selection_.contains(reference);
  if (on) {
    Add(reference, DVLB_NOPOS);
  } else {
    Remove(reference);
  }
  if (CanPaint()) UpdateWindow(window_);
  return true;
}

BOOL ReferenceListBox::SetSelectedAt(uint16_t mode, int64_t position) {
  if (!multiple_) return false;
  const Slot* const item = GetItem(position, true);
  // The copy keeps the reference usable even if the slot is refilled while SetSelectedRef updates
  // the window.
  return item && SetSelectedRef(mode, std::string(item->reference));
}

BOOL ReferenceListBox::CopySelection(void* references) const {
  char* out = static_cast<char*>(references);
  for (const std::string& reference : selection_) out = std::ranges::copy(reference, out).out;
  return true;
}

// Fills the set directly rather than through Add, so the cache is walked once for all references
// instead of once for each. Duplicates in the input collapse into one entry.
BOOL ReferenceListBox::SetSelection(uint32_t count, const void* references) {
  ClearSelection(true);
  const char* in = static_cast<const char*>(references);
  for (uint32_t i = 0; i < count; ++i, in += reference_size_)
    selection_.emplace(in, reference_size_);
  for (size_t k = 0; k < slots_.size(); ++k) {
    Slot& slot = slots_[k];
    if (slot.valid && selection_.contains(slot.reference)) {
      slot.selected = true;
      RedrawItem(cache_base_ + int64_t(k));
    }
  }
  if (CanPaint()) UpdateWindow(window_);
  return true;
}

// Applies `mode` to the positions from `from` to `to`, both included; an empty range does nothing.
// Cached items change one by one, and the rest is passed to the owner as stretches. With positions
// 10 to 19 cached, a run from 5 to 30 tells the owner of 5 items at 5, changes 10 to 19 here, then
// tells it of 11 items at 20.
void ReferenceListBox::SelectRun(int64_t from, int64_t to, uint16_t mode) {
  for (int64_t position = from; position <= to;) {
    if (const Slot* const slot = ValidSlot(position)) {
      SetSelectedRef(mode, std::string(slot->reference));
      ++position;
      continue;
    }
    // Nothing is held outside the cache: a stretch there ends at the cache or at the range's end.
    int64_t end = position;
    while (end < to && !ValidSlot(end + 1)) {
      if (end + 1 < cache_base_) {
        end = std::min(to, cache_base_ - 1);
      } else if (end + 1 >= CacheEnd()) {
        end = to;
      } else {
        // Inside the cache, slots that are not valid are passed over singly, since a valid one may
        // follow.
        ++end;
      }
    }
    // A stretch that touches a known end is named by that end instead of by its position, and the
    // top wins over the bottom. With the bottom reached and 31 items, positions 20 to 30 go out as
    // DVLB_FROMBOTTOM with a count of 11.
    const bool top = jumping_top_ || (top_reached_ && position == 0);
    const bool bottom = jumping_bottom_ || (bottom_reached_ && end == Total() - 1);
    DVLBSELECTRUNBLOCK block{top      ? DVLB_FROMTOP
                             : bottom ? DVLB_FROMBOTTOM
                                      : int32_t(position),
                             uint32_t(end - position + 1), mode};
    Call(DVLBCB_SELECTRUN, &block);
    position = end + 1;
  }
}

void ReferenceListBox::SelectFromAnchor() {
  ClearSelection(true);
  // Copies, so that limiting the run below leaves the caret and the anchor as they are.
  int64_t caret = caret_.position;
  int64_t anchor = anchor_.position;
  if (!Known()) {
    caret = std::min(caret, items_seen_ - 1);
    anchor = std::min(anchor, items_seen_);
  }
  // SetSelectedRef updates the window at each item while painting is on; suspended, the whole run
  // is painted once by Resume.
  Suspend();
  SelectRun(std::min(anchor, caret), std::max(anchor, caret), kSelect);
  Resume();
}

// `painting_` is a plain flag, not a counter: an inner Resume also ends an outer Suspend, so pairs
// must not be nested.
void ReferenceListBox::Resume() {
  painting_ = true;
  if (CanPaint()) UpdateWindow(window_);
}

// On failure `tracked` keeps its old contents.
bool ReferenceListBox::ReadInto(Tracked& tracked, int64_t position) {
  const Slot* const item = GetItem(position, true);
  if (!item) return false;
  tracked = {true, position, item->reference};
  return true;
}

// ---- Caret and current selection ----

ReferenceListBox::Location ReferenceListBox::PointAt(Tracked& tracked, const void* reference) {
  if (!reference) {
    tracked.valid = false;
    tracked.position = DVLB_NOPOS;
    return {};
  }
  tracked.valid = true;
  tracked.reference = AsReference(reference);
  // The box's own copy is what the owner gets to see, and it stays valid through the callback. If
  // the item is not found, `tracked` remains valid with the position DVLB_NOPOS, a state that
  // OnKey resolves later.
  const Location found = Locate(tracked.reference);
  tracked.position = found.position;
  return found;
}

void ReferenceListBox::ShowMoved(int64_t old_position, const Location& now) {
  if (now.reload) {
    Reload(now.position);
  } else {
    if (!IsSpecial(old_position) && Visible(old_position)) RedrawItem(old_position);
    if (!IsSpecial(now.position)) {
      if (!Visible(now.position)) {
        // An item out of view becomes the top row.
        SetTop(now.position, 1);
      } else if (now.position != old_position) {
        RedrawItem(now.position);
      }
    }
  }
  if (CanPaint()) UpdateWindow(window_);
}

BOOL ReferenceListBox::SetCurrentRef(const void* reference) {
  if (multiple_) return false;
  int64_t old_position = DVLB_NOPOS;
  if (current_.valid) {
    if (const auto found = FindInCache(current_.reference)) {
      // Cleared without a redraw here: ShowMoved redraws the old row once the new item is known.
      // This must precede PointAt, which overwrites the old reference.
      slots_[*found - cache_base_].selected = false;
      old_position = *found;
    }
  }
  const Location now = PointAt(current_, reference);
  if (current_.valid) MarkCached(current_.reference, true);
  // In single selection the caret goes with the current item, also when that becomes none.
  caret_ = current_;
  ShowMoved(old_position, now);
  return true;
}

BOOL ReferenceListBox::SetCurrent(int64_t position) {
  if (multiple_) return false;
  if (position == DVLB_NOPOS) return SetCurrentRef(nullptr);
  const Slot* const item = GetItem(position, true);
  return item && SetCurrentRef(std::string(item->reference).data());
}

BOOL ReferenceListBox::SetCaretRef(const void* reference) {
  if (!multiple_) return SetCurrentRef(reference);
  const int64_t old_position =
      caret_.valid ? FindInCache(caret_.reference).value_or(DVLB_NOPOS) : caret_.position;
  const Location now = PointAt(caret_, reference);
  // The next extension of the selection starts from the new caret.
  anchor_ = caret_;
  ShowMoved(old_position, now);
  return true;
}

BOOL ReferenceListBox::SetCaret(int64_t position) {
  const Slot* const item = GetItem(position, true);
  return item && SetCaretRef(std::string(item->reference).data());
}

BOOL ReferenceListBox::SetCaretRefAndReload(const void* reference, bool drop) {
  Suspend();
  if (drop) DropAll();
  // Counted after the drop: a dropped cache must be loaded again unless the caret call did it.
  const uint16_t reloads = reload_count_;
  const std::string copy(reference ? AsReference(reference) : std::string_view());
  // Null is passed on explicitly because the data of an empty string is not null, and PointAt
  // tells "no item" by null.
  SetCaretRef(reference ? copy.data() : nullptr);
  if (reload_count_ == reloads) Reload(top_);
  painting_ = true;
  if (redraw_) UpdateWindow(window_);
  return true;
}

// ---- Keyboard ----

bool ReferenceListBox::TakeCaretItem() {
  // Uses the position as it stands after any scrolling, so a shift by re-basing is already in it.
  if (!ReadInto(caret_, caret_.position)) return false;
  if (!multiple_) {
    if (current_.valid) MarkCached(current_.reference, false);
    current_ = caret_;
    MarkCached(current_.reference, true);
  }
  return RedrawItem(caret_.position);
}

void ReferenceListBox::OnKey(uint16_t key) {
  // Keys are ignored while typed characters wait for their search.
  if (search_timer_) return;
  if (key == VK_SPACE) return OnSpace();
  if (!IsMovingKey(key)) return Failed();
  const bool moves_by_step = key != VK_HOME && key != VK_END;
  Location place{caret_.position, false};
  // The caret may be known by reference alone. Steps need a number to count from; Home and End do
  // not.
  if (moves_by_step && caret_.valid && caret_.position == DVLB_NOPOS) {
    place = Locate(caret_.reference);
    if (place.position == DVLB_NOPOS) return Failed();
    caret_.position = place.position;
  }
  const int64_t caret = IsSpecial(caret_.position) ? 0 : caret_.position;
  const uint32_t style = WindowStyle(window_);
  const std::optional<CaretStep> step = KeyStep(key, caret, style);
  if (!step || (Total() == 0 && (top_reached_ || bottom_reached_))) return;
  const int64_t next = step->next;
  // Marked as not valid until the item is read. The position is set before scrolling so that
  // re-basing moves it too.
  caret_ = {false, next, caret_.reference};
  if (!multiple_) current_.valid = false;
  if (place.reload) {
    Reload(next);
  } else if (next < top_) {
    SetTop(next, step->stroke);
  } else if (next > top_ + visible_rows_ - 1) {
    // Makes `next` the last row: with 10 rows, going to 25 sets the top to 16.
    SetTop(next - visible_rows_ + 1, step->stroke);
  }
  // The old caret's number follows any re-basing that scrolling caused.
  const int64_t old_caret = caret + caret_.position - next;
  if (!TakeCaretItem()) return Failed();
  if (IsExtended(style)) ExtendByKey(key, old_caret);
  RedrawItem(old_caret);
  TellSelectionChanged();
}

std::optional<CaretStep> ReferenceListBox::KeyStep(uint16_t key, int64_t caret, uint32_t style) {
  // One row less than the view, so a page move of 10 rows goes 9 items and keeps one in sight.
  const int64_t page = visible_rows_ - 1;
  switch (key) {
    case VK_HOME:
      if (!top_reached_) Reload(DVLB_FROMTOP);
      return CaretStep{0, item_height_};
    case VK_END:
      if (!bottom_reached_) Reload(DVLB_FROMBOTTOM);
      // Total is read after the reload, which may have changed it.
      return CaretStep{Total() - 1, item_height_};
    case VK_PRIOR:
      // Stops at 0 just when the top is known. Otherwise the result may be negative, as 3 - 9 =
      // -6, and stands for items before the present start.
      return CaretStep{top_reached_ && caret < page ? 0 : caret - page, item_height_};
    case VK_NEXT:
      // With 50 items, the bottom reached and a page of 9, a caret at 45 goes to 49.
      return CaretStep{bottom_reached_ && caret > Total() - 1 - page ? Total() - 1 : caret + page,
                       item_height_};
    case VK_UP:
      if (top_reached_ && caret == 0) return std::nullopt;
      return CaretStep{caret - 1, 1};
    default:
      // Down. Without a selection the first one only selects the caret's item.
      if ((!multiple_ && !current_.valid) || (IsExtended(style) && selection_.empty()))
        return CaretStep{caret, 1};
      if (bottom_reached_ && caret == Total() - 1) return std::nullopt;
      return CaretStep{caret + 1, 1};
  }
}

void ReferenceListBox::ExtendByKey(uint16_t key, int64_t old_caret) {
  if (!IsKeyDown(VK_SHIFT)) {
    anchor_ = caret_;
    ClearSelection(true);
    Add(caret_.reference, caret_.position);
  } else if (key == VK_HOME || key == VK_END) {
    // A jump to an end rebuilds the run from the anchor instead of toggling the way there.
    SelectFromAnchor();
  } else {
    // Toggling the run flips the old caret and the anchor too: put back what must stay.
    const int64_t from = old_caret;
    const int64_t to = caret_.position;
    const bool anchor_was = anchor_.valid && selection_.contains(anchor_.reference);
    Suspend();
    // With anchor 5 and 5 to 7 selected, moving from 7 to 8 turns 7 off and 8 on. The caret is now
    // farther from the anchor, so the next step turns 7 on again. Moving from 7 to 6 turns both
    // off, and the final kSelect brings back 6.
    SelectRun(std::min(from, to), std::max(from, to), kToggle);
    if (std::abs(to - anchor_.position) > std::abs(from - anchor_.position))
      SelectRun(from, from, kToggle);
    if (anchor_.valid && selection_.contains(anchor_.reference) != anchor_was)
      SetSelectedRef(kToggle, anchor_.reference);
    SetSelectedRef(kSelect, caret_.reference);
    Resume();
  }
}

void ReferenceListBox::OnSpace() {
  // The character that follows this key press must not start a type-ahead search.
  skip_character_ = true;
  const uint32_t style = WindowStyle(window_);
  if (caret_.valid && IsExtended(style) && !IsKeyDown(VK_CONTROL)) {
    ClearSelection(true);
    Add(caret_.reference, caret_.position);
  } else if (caret_.valid && IsToggling(style)) {
    SetSelectedRef(kToggle, caret_.reference);
  }
  TellSelectionChanged();
  if (!RedrawItem(caret_.position)) Failed();
}

// ---- Type-ahead ----

void ReferenceListBox::OnChar(char character, uint16_t repeat) {
  if (std::exchange(skip_character_, false)) return;
  if (HasStyle(VLBS_WANTKEYS)) return ListView::OnChar(character, repeat);
  // Each further character starts the wait anew.
  if (search_timer_) OSKILLTIMER(window_, kSearchTimer);
  // A repeat of 0 counts as 1. Characters beyond kSearchLength are dropped: after 18, a repeat of
  // 5 adds 2.
  for (uint16_t i = 0; i < std::max<uint16_t>(repeat, 1) && search_.size() < kSearchLength; ++i)
    search_ += character;
  search_timer_ = OSSETTIMER(window_, kSearchTimer, kSearchDelay, nullptr);
}

void ReferenceListBox::Search() {
  if (search_timer_) OSKILLTIMER(window_, kSearchTimer);
  search_timer_ = false;
  // Room for the owner to write the reference it found.
  std::string reference(reference_size_, '\0');
  DVLBFINDPREFIXBLOCK block{search_.c_str(), 0, DVLB_NOPOS, 0, reference.data()};
  Call(DVLBCB_FINDPREFIX, &block);
  // Emptied after the call, since the block points into this string.
  search_.clear();
  if (block.position == DVLB_NOPOS) {
    MessageBeep(kPlainBeep);
    return;
  }
  Suspend();
  if (multiple_) {
    ClearSelection(true);
    Add(reference, block.position);
  }
  // Loading comes first so that SetCaretRef can find the item in the cache.
  if (block.reload) Reload(block.position);
  SetCaretRef(reference.data());
  painting_ = true;
  if (redraw_) UpdateWindow(window_);
}

// ---- Mouse and focus ----

void ReferenceListBox::OnPress(POINT point, WPARAM keys) {
  if (captured_) return;
  Capture();
  const int64_t item = top_ + RowAt(point);
  const uint32_t style = WindowStyle(window_);
  const int64_t old_caret = caret_.position;
  bool ok = true;
  if (IsExtended(style)) {
    // The caret takes the clicked position at once, but counts as valid just when the slot is
    // held; extended selection does not fetch here.
    caret_ = {false, item, caret_.reference};
    current_.position = item;
    if (const Slot* const slot = ValidSlot(item)) caret_ = {true, item, slot->reference};
    if (keys & MK_CONTROL) {
      anchor_ = caret_;
      if (caret_.valid) SetSelectedRef(kToggle, caret_.reference);
      RedrawItem(old_caret);
      RedrawItem(item);
      // Toggling one item ends the gesture, so no drag follows from it.
      ReleaseIfCaptured();
    } else if (!(keys & MK_SHIFT) || !anchor_.valid) {
      anchor_ = caret_;
      ClearSelection(true);
      ok = caret_.valid && Add(caret_.reference, item);
    } else {
      SelectFromAnchor();
    }
  } else if (IsToggling(style)) {
    ok = ReadInto(caret_, item) && SetSelectedRef(kToggle, caret_.reference);
    if (HasFocus()) RedrawItem(old_caret);
    RedrawItem(item);
  } else {
    // Looked up before Add replaces the current reference.
    const int64_t old_selection =
        current_.valid ? FindInCache(current_.reference).value_or(DVLB_NOPOS) : DVLB_NOPOS;
    // Read into a local so that a failed read leaves the caret and the selection alone.
    Tracked clicked;
    ok = ReadInto(clicked, item);
    if (ok) {
      Add(clicked.reference, item);
      caret_ = current_;
      if (!IsSpecial(old_selection)) RedrawItem(old_selection);
      if (HasFocus() && old_caret != item) RedrawItem(old_caret);
      RedrawItem(item);
    }
  }
  if (!ok) Failed();
  SetFocus(window_);
}

void ReferenceListBox::OnDrag(POINT point) {
  const int64_t row = RowAt(point);
  const auto target = DragTarget(point, caret_.position, top_reached_ && top_ == 0,
                                 Known() && count_ <= visible_rows_,
                                 bottom_reached_ ? std::optional(Total()) : std::nullopt);
  if (!target) return;
  const uint32_t style = WindowStyle(window_);
  const int64_t from = caret_.position;
  if (IsExtended(style) && !IsSpecial(from)) {
    Extend(
        anchor_.position, from, *target, [&](int64_t i) { return IsSelectedAt(i); },
        [&](int64_t i, bool on) {
          if (const Slot* const slot = GetItem(i, true))
            SetSelectedRef(on, std::string(slot->reference));
        });
  }
  caret_ = {false, *target, caret_.reference};
  // In toggling mode only the caret moves, and an item it cannot read is no failure; otherwise the
  // new caret is read and, in single selection, selected.
  bool ok = true;
  if (IsToggling(style)) {
    ReadInto(caret_, *target);
  } else {
    ok = TakeCaretItem();
  }
  // The call stands before `&& ok` so that it still runs after an earlier failure.
  ok = RedrawItem(from) && ok;
  // Outside the rows the list moves one row toward the pointer. This may re-base positions, so the
  // redraw below uses caret_.position and not `*target`.
  if (row < 0 || row >= visible_rows_) ok = SetTop(top_ + (row < 0 ? -1 : 1), item_height_) && ok;
  ok = RedrawItem(caret_.position) && ok;
  if (!ok) Failed();
}

void ReferenceListBox::OnRelease() {
  // Without the capture there is no gesture to finish, and the owner is told nothing.
  if (!ReleaseIfCaptured()) return;
  TellSelectionChanged();
  StopAutoScroll();
}

void ReferenceListBox::OnFocus(bool gained, HWND other) {
  VLBFOCUSBLOCK block{other, 0};
  Call(gained ? VLBCB_SETFOCUS : VLBCB_KILLFOCUS, &block);
  // The caret's row is redrawn on gain and on loss, after the owner has been told.
  if (!RedrawItem(caret_.position)) Failed();
}

}  // namespace brevon::gadget
