/*
 * Runs a list whose items are known by a fixed-size reference, since their positions are
 * provisional and may be renumbered by the owner. Supply puts items into the cache, or into a
 * single look-up slot for a position outside it. A change of top goes through Settle, which places
 * the cache with Recentre, requests missing items with Fetch and repeats when the owner's answer
 * moves the numbering. During a request the owner can report the first or last item; those reports
 * stay in shared flags that ClearReports resets before the next request. When scrolling runs past
 * an end, Reload starts again from that end.
 */
#include "controls/gadget/vlist/reference_list_box.h"

#include <algorithm>

#include "foundation/timer.h"
#include "platform/scroll_bar.h"

namespace brevon::gadget {
namespace {

// Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS; without it the double-click
// callback would not fire.
const GadgetClass kClass({.name = kDVListBoxClass,
                          .style = kAligned | CS_DBLCLKS,
                          .procedure = DVLISTBOX_WNDPROC});

}  // namespace

LRESULT ReferenceListBox::HandleOther(uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETREDRAW) {
    redraw_ = wparam;
    return 0;
  }
  if (message == WM_TIMER && wparam == kSearchTimer) {
    Search();
    return 0;
  }
  return Default(message, wparam, lparam);
}

void ReferenceListBox::OnSetFont(HFONT, bool redraw) {
  // Size trims the window to whole rows, so the height last asked for is used if larger. A request
  // for 105 pixels trimmed to 96 by 16-pixel rows can then hold 7 rows of 15, not 6.
  Size(Client().Width(), std::max(Client().Height(), sized_height_));
  if (redraw) RepaintAll();
}

// ---- The list ----

BOOL ReferenceListBox::Initialize(uint32_t count, uint16_t cache, uint16_t fetch,
                                  uint16_t reference_size, VLISTBOX_CALLBACK callback,
                                  intptr_t data) {
  // Discards have to run before StartList replaces callback_ and before owner_data_ changes, so
  // that the old items go back to the callback that supplied them.
  DropAll();
  slots_.clear();
  has_cache_ = false;
  ClearSelection(false);
  DiscardLookUp();
  multiple_ = HasStyle(VLBS_EXTENDEDSEL | VLBS_MULTIPLESEL);
  items_seen_ = 0;
  // On failure has_cache_ is already false, so Supply refuses items until a later call succeeds.
  if (!StartList(cache, fetch, callback)) return false;
  MakeCache(0, cache_size_);
  look_up_ = Slot();
  look_up_position_ = DVLB_NOPOS;
  caret_ = {false, 0, std::string(reference_size, '\0')};
  current_ = {false, DVLB_NOPOS, std::string(reference_size, '\0')};
  anchor_ = current_;
  count_ = int32_t(count);
  reference_size_ = reference_size;
  owner_data_ = data;
  // Position 0 is taken as the true first item of a new list, while the last item stays unproven
  // until it is reported.
  top_reached_ = true;
  bottom_reached_ = false;
  Fill(Known() ? std::optional<int64_t>(count_) : std::nullopt);
  UpdateScrollRange();
  RepaintAll();
  return true;
}

// Replaces whatever the position held, after a discard of the old item. References are padded with
// zero bytes to reference_size_ and compared over their full length, and a null reference becomes
// all zeros.
BOOL ReferenceListBox::Supply(int64_t position, const void* reference, const char* text,
                              intptr_t data, bool with_text) {
  if (with_text && HasStyle(VLBS_OWNERDRAW) && !HasStyle(VLBS_HASSTRINGS)) return false;
  if (!has_cache_) return false;
  Slot item;
  item.valid = true;
  item.reference.assign(static_cast<const char*>(reference), reference ? reference_size_ : 0);
  item.reference.resize(reference_size_);
  if (with_text && text) item.text = text;
  item.data = data;
  item.selected = multiple_ ? selection_.contains(item.reference)
                            : current_.valid && current_.reference == item.reference;
  // Checked before the cache, so that a look-up far away does not widen the cache. DiscardLookUp
  // forgets the position as well, so it is set again.
  if (position == look_up_position_) {
    DiscardLookUp();
    look_up_position_ = position;
    look_up_ = std::move(item);
    return true;
  }
  if (!WidenTo(position)) return false;
  Slot& slot = *SlotAt(position);
  Discard(position, slot);
  slot = std::move(item);
  // With an open count the scroll range can only grow by what has been seen so far.
  if (!Known() && position + 1 > items_seen_) {
    items_seen_ = position + 1;
    UpdateScrollRange();
  }
  RedrawItem(position);
  return true;
}

BOOL ReferenceListBox::SetCount(uint32_t count) {
  // The conversion turns 0xFFFFFFFF into -1, which leaves the count open. With a known count of 50
  // and 10 visible rows, a top of 45 is pulled back to 40.
  const int64_t known = int32_t(count);
  if (known != -1 && top_ > known - visible_rows_)
    top_ = known > visible_rows_ ? known - visible_rows_ : 0;
  count_ = known;
  Recentre();
  UpdateScrollRange();
  return true;
}

// Renumbers everything that holds a position, without moving or refetching any item. Each stored
// position has to take part, or it would point to another item afterwards. rebase_delta_ adds up
// the moves so that a caller waiting on a request can correct its own local positions.
void ReferenceListBox::Shift(int64_t delta, bool shift_seen) {
  const auto move = [&](int64_t& position) {
    if (!IsSpecial(position)) position += delta;
  };
  cache_base_ += delta;
  top_ += delta;
  if (shift_seen) items_seen_ = std::max<int64_t>(items_seen_ + delta, 0);
  move(look_up_position_);
  for (Tracked* tracked : {&caret_, &current_, &anchor_}) move(tracked->position);
  for (int64_t& position : deferred_) position += delta;
  rebase_delta_ += delta;
}

// The item at this position becomes item 0. If 30 proves to be the first, a top of 32 becomes 2,
// and tracked positions that fall below 0 lose their validity but keep their reference.
void ReferenceListBox::SetAbsoluteTop(int64_t position) {
  Shift(-position, true);
  for (Tracked* tracked : {&caret_, &current_, &anchor_}) {
    if (!IsSpecial(tracked->position) && tracked->position < 0)
      *tracked = {false, 0, tracked->reference};
  }
  top_ = std::max<int64_t>(top_, 0);
  Recentre();
  // Set after Recentre, which clears it when the cache starts above 0.
  top_reached_ = true;
  absolute_top_ = true;
}

void ReferenceListBox::SetAbsoluteBottom(int64_t position) {
  bottom_reached_ = true;
  if (Total() == 0 && position != 0) SetCount(uint32_t(position + 1));
  bool seen_set = false;
  // With an open count the report itself fixes how many items were seen, so Shift must not move
  // that number again.
  if (!Known() && std::max<int64_t>(Total() - 1, 0) != position) {
    items_seen_ = position + 1;
    seen_set = true;
  }
  // The last position as it stands now that the items seen may have moved.
  const int64_t last = std::max<int64_t>(Total() - 1, 0);
  // With 100 items in total, a report that 90 is the last shifts everything up by 9, so that it
  // becomes 99.
  Shift(last - position, !seen_set);
  for (Tracked* tracked : {&caret_, &current_, &anchor_}) {
    if (!IsSpecial(tracked->position) && tracked->position > last)
      *tracked = {false, last, tracked->reference};
  }
  Recentre();
  bottom_reached_ = true;
  absolute_bottom_ = true;
}

void ReferenceListBox::ClearReports() {
  rebase_delta_ = 0;
  past_top_ = past_bottom_ = absolute_top_ = absolute_bottom_ = false;
}

BOOL ReferenceListBox::IsCached(int64_t position) const {
  if (Known() && count_ < position) return false;
  return InCache(position) && slots_[position - cache_base_].valid;
}

std::optional<int64_t> ReferenceListBox::FindInCache(std::string_view reference) const {
  for (size_t k = 0; k < slots_.size(); ++k) {
    if (slots_[k].valid && slots_[k].reference == reference) return cache_base_ + int64_t(k);
  }
  return std::nullopt;
}

// Does nothing while the visible rows lie inside the cache; otherwise it puts them near its
// middle. With 100 slots, 10 rows and a top of 200, the middle row is 205 and the base 155. A
// known count of 230 pulls the base back to 130, so no slots are spent past the end.
void ReferenceListBox::Recentre() {
  if (!has_cache_) return;
  const int64_t size = std::ssize(slots_);
  if (top_ >= cache_base_ && top_ + visible_rows_ <= cache_base_ + size) return;
  const int64_t middle = top_ + visible_rows_ / 2;
  int64_t base = middle < 0 || middle < size / 2 ? top_ : middle - size / 2;
  if (top_reached_) base = std::max<int64_t>(base, 0);
  if (Known()) {
    const int64_t end = std::max(count_, top_ + visible_rows_);
    if (base + size > end && size < end) base = end - size;
  }
  MoveCache(base);
  // Each end holds only while the cache still holds its item.
  if (cache_base_ > 0) top_reached_ = false;
  if (CacheEnd() < Total()) bottom_reached_ = false;
}

// Tells the owner to count from an end when the run touches one that is proven, or during a jump,
// when the numbers say nothing about the real place.
int32_t ReferenceListBox::RunPosition(int64_t first, int64_t last) const {
  if (jumping_top_) return DVLB_FROMTOP;
  if (jumping_bottom_) return DVLB_FROMBOTTOM;
  if (top_reached_ && first == 0) return DVLB_FROMTOP;
  if (bottom_reached_ && last == Total() - 1) return DVLB_FROMBOTTOM;
  return int32_t(first);
}

// Requests the gaps around the visible rows, and only if a visible item is missing. Recentre has
// to run first, since the range is clamped to the cache. With a top of 200, 10 rows and a fetch
// count of 40, the range starts at 185.
void ReferenceListBox::Fetch() {
  if (!has_cache_) return;
  bool missing = false;
  for (int64_t position = top_; position < top_ + visible_rows_; ++position)
    missing |= Exists(position) && !ValidSlot(position);
  if (!missing) return;
  const int64_t middle = top_ + visible_rows_ / 2;
  const int64_t half = fetch_count_ / 2;
  int64_t start = middle - half < 0 || middle < half ? top_ : middle - half;
  if (top_reached_) start = std::max<int64_t>(start, 0);
  if (Known()) {
    const int64_t end = std::max(count_, top_ + visible_rows_);
    if (start + fetch_count_ > end && fetch_count_ < end) start = end - fetch_count_;
  }
  start = std::max(start, cache_base_);
  while (start < CacheEnd() && ValidSlot(start)) ++start;
  int64_t last = std::min<int64_t>(start + fetch_count_, CacheEnd() - 1);
  if (bottom_reached_ || Known()) last = std::min(last, Total() - 1);
  const int64_t first = start;
  bool reported = false;
  for (int64_t position = start; position <= last && !reported;) {
    if (ValidSlot(position)) {
      ++position;
      continue;
    }
    // Neighbouring gaps share one request: with 12, 13 and 16 missing, the owner is asked for two
    // items at 12 and then one at 16.
    int64_t end = position;
    while (end < last && !ValidSlot(end + 1)) ++end;
    ClearReports();
    DVLBFETCHBLOCK block{RunPosition(position, end), uint32_t(end - position + 1)};
    Ask(VLBCB_FETCH, &block);
    // A report may have renumbered the list, so the loop's remaining positions can be out of date
    // and it stops. Settle decides whether to fetch again.
    reported = past_top_ || past_bottom_ || absolute_top_ || absolute_bottom_ || Rebased();
    position = end + 1;
  }
  // The tracked items follow their references; one whose place was refilled by others is lost.
  for (Tracked* tracked : {&caret_, &current_, &anchor_}) {
    if (!tracked->valid) continue;
    if (const auto found = FindInCache(tracked->reference)) {
      tracked->position = *found;
    } else if (!Rebased() && tracked->position >= first && tracked->position <= last) {
      tracked->position = DVLB_NOPOS;
    }
  }
}

void ReferenceListBox::DiscardLookUp() {
  if (look_up_.valid) Discard(look_up_position_, look_up_);
  look_up_ = Slot();
  look_up_position_ = DVLB_NOPOS;
}

// Empties the slots but keeps them allocated. Neither end counts as proven afterwards, so the next
// fetch has to establish them anew.
void ReferenceListBox::DropAll() {
  EmptyCache();
  top_reached_ = bottom_reached_ = false;
  ++reload_count_;
  DiscardLookUp();
}

// Returns the item from the look-up slot or the cache, and with fetching set asks the owner for a
// missing one. Null means not cached, past an end or not supplied. The pointer holds only until
// the next supply, discard or request.
Slot* ReferenceListBox::GetItem(int64_t position, bool fetching) {
  for (int rebases = 0;;) {
    Slot* target = nullptr;
    if (position == look_up_position_ && look_up_.valid) return &look_up_;
    if (InCache(position)) {
      Slot& slot = slots_[position - cache_base_];
      if (slot.valid) return &slot;
      if (!fetching) return nullptr;
      target = &slot;
    } else {
      if (!fetching) return nullptr;
      DiscardLookUp();
      look_up_position_ = position;
    }
    ClearReports();
    DVLBFETCHBLOCK block{RunPosition(position, position), 1};
    Ask(VLBCB_FETCH, &block);
    if (past_top_ || past_bottom_) {
      ClearReports();
      return nullptr;
    }
    if (Rebased()) {
      // The wanted item has a new number, so the search starts over with it. kMaxRebases stops an
      // owner that renumbers on every request.
      position += rebase_delta_;
      rebase_delta_ = 0;
      if (++rebases > kMaxRebases) {
        Fail(RV_Failure, "About to loop indefinitely.");
        return nullptr;
      }
      continue;
    }
    if (target && target->valid) return target;
    // A re-based owner may have put the item where the look-up waits for it.
    return position == look_up_position_ && look_up_.valid ? &look_up_ : ValidSlot(position);
  }
}

Slot* ReferenceListBox::ItemForCaller(int64_t position) {
  if (count_ == 0 || (Known() && count_ < position)) return nullptr;
  return GetItem(position, true);
}

int64_t ReferenceListBox::Clamped(int64_t top) const {
  if (bottom_reached_) top = std::min(top, LastTop());
  // The upper limit comes last, so 0 wins when the two limits conflict.
  if (top_reached_) top = std::max<int64_t>(top, 0);
  return top;
}

// Returns 0 once the top holds, or the end that has to be reloaded. old_top is moved along with
// each renumbering to keep the distance right: going from 100 to 99 with a shift of -40 becomes 60
// to 59, still one row.
int32_t ReferenceListBox::Settle(int64_t top, int64_t& old_top, Move move) {
  const bool was_open = !Known();
  for (int round = 0; round < kMaxRebases; ++round) {
    top_ = top;
    ClearReports();
    Recentre();
    Fetch();
    // Scrolling ignores running past the end it moves away from; a jump has found its end.
    const bool down = top >= old_top;
    const bool past = move == Move::kScroll ? (past_top_ && !down) || (past_bottom_ && down)
                                            : past_top_ || past_bottom_;
    if (past && move == Move::kJump) {
      ClearReports();
    } else if (past) {
      return past_top_ ? DVLB_FROMTOP : DVLB_FROMBOTTOM;
    }
    if (Rebased()) {
      old_top += rebase_delta_;
      top = Clamped(top_);
      rebase_delta_ = 0;
      if (top != top_) continue;
    } else {
      absolute_top_ = absolute_bottom_ = false;
    }
    // The owner may have set the count while answering, which can leave the chosen top too low in
    // the list.
    if (was_open && Known() && top + visible_rows_ > count_) {
      top = LastTop();
      if (top != top_) continue;
    }
    break;
  }
  return 0;
}

bool ReferenceListBox::SetTop(int64_t top, int stroke) {
  // Pending paints are finished first, because ShowScroll moves pixels that are already on the
  // screen.
  if (CanPaint()) UpdateWindow(window_);
  int64_t old_top = top_;
  Defer();
  const int32_t end = Settle(Clamped(top), old_top, Move::kScroll);
  if (end) {
    // Reload repaints all rows, so the queued redraws are dropped before deferring ends.
    deferred_.clear();
    EndDeferring();
    return Reload(end);
  }
  bool ok = true;
  if (top_ != old_top) ok = ShowScroll(old_top, stroke);
  EndDeferring();
  UpdateScrollPosition();
  return ok;
}

// Empties the cache and fills it again at a position or an end. The jumping flags last through
// Settle so that RunPosition names the end. A plain position may run past an end and call this
// again, but Settle never returns an end for a jump, so it nests no deeper.
bool ReferenceListBox::Reload(int64_t position) {
  DropAll();
  const bool jump = position == DVLB_FROMTOP || position == DVLB_FROMBOTTOM;
  if (position == DVLB_FROMTOP) {
    SetAbsoluteTop(0);
    jumping_top_ = true;
    position = 0;
  } else if (position == DVLB_FROMBOTTOM) {
    SetAbsoluteBottom(std::max<int64_t>(Total() - 1, 0));
    jumping_bottom_ = true;
    position = LastTop();
  }
  if (Known() && position + visible_rows_ > count_) position = LastTop();
  int64_t old_top = top_;
  const int32_t end = Settle(position, old_top, jump ? Move::kJump : Move::kReload);
  if (end) {
    jumping_top_ = jumping_bottom_ = false;
    return Reload(end);
  }
  const bool ok = RepaintAll();
  UpdateScrollPosition();
  jumping_top_ = jumping_bottom_ = false;
  return ok;
}

void ReferenceListBox::DrawItem(HDC dc, int64_t position, const RECT& row) {
  const Slot* const slot = InCache(position) && Exists(position) ? ValidSlot(position) : nullptr;
  if (!InCache(position) && HasStyle(VLBS_OWNERDRAW)) Fail(RV_Warning, "");
  if (slot) DrawSlot(dc, position, *slot, row, slot->selected, text_indent_ / 2);
}

// ---- Geometry and scrolling ----

void ReferenceListBox::OnSize(int width, int height) {
  // Painting is held off until the size, the image and the top agree; the single RepaintAll at the
  // end then shows the result.
  const bool painting = std::exchange(painting_, false);
  sized_height_ = height;
  Size(width, height);
  if (!MakeImage()) {
    Failed();
    painting_ = painting;
    return;
  }
  // During a request, SetTop would start a fetch of its own and clear the reports that the outer
  // caller has yet to read.
  if (!Asking()) SetTop(top_, item_height_);
  painting_ = painting;
  RepaintAll();
  UpdateScrollRange();
}

void ReferenceListBox::OnScroll(uint16_t request, uint16_t thumb) {
  // A page keeps one row of the old view: 10 visible rows move by 9.
  const int page = visible_rows_ - 1;
  switch (request) {
    case SB_LINEUP:
      if (!(top_reached_ && top_ == 0)) SetTop(top_ - 1, 1);
      break;
    case SB_LINEDOWN:
      SetTop(top_ + 1, 1);
      break;
    case SB_PAGEUP:
      SetTop(top_ - page, item_height_);
      break;
    case SB_PAGEDOWN:
      SetTop(top_ + page, item_height_);
      break;
    case SB_THUMBTRACK:
      if (HasStyle(VLBS_NOTHUMBTRACK)) break;
      [[fallthrough]];
    case SB_THUMBPOSITION: {
      int minimum = 0;
      int maximum = 0;
      GetScrollRange(window_, SB_VERT, &minimum, &maximum);
      // The ends of the bar mean the real ends of the list. These may lie beyond the items seen so
      // far, so they are reached through SB_TOP and SB_BOTTOM, not by a scaled position.
      if (thumb <= minimum) {
        OnScroll(SB_TOP, 0);
      } else if (thumb >= maximum) {
        OnScroll(SB_BOTTOM, 0);
      } else if (HasStyle(VLBS_ALPHATHUMB)) {
        AlphabeticThumb(TopAtThumb(thumb));
      } else {
        SetTop(TopAtThumb(thumb), item_height_);
      }
      break;
    }
    case SB_TOP:
      if (top_reached_) {
        SetTop(0, item_height_);
      } else {
        Reload(DVLB_FROMTOP);
      }
      break;
    case SB_BOTTOM:
      if (bottom_reached_) {
        SetTop(LastTop(), item_height_);
      } else {
        Reload(DVLB_FROMBOTTOM);
      }
      break;
    default:
      break;
  }
}

// Turns the thumb's share of the list into one of 676 two-letter prefixes. Position 499 of 1000
// gives 339, which is 13 * 26 + 1 and so "nb". The loop then steps back through earlier prefixes
// until the owner finds a match, and falls back to the top of the list.
void ReferenceListBox::AlphabeticThumb(int64_t position) {
  constexpr int kLetters = 26;
  const int64_t total = std::max<int64_t>(Total(), 1);
  for (int n = uint16_t((position + 1) * kLetters * kLetters / total + 1); n >= 0; --n) {
    const char prefix[] = {char('a' + n / kLetters), char('a' + n % kLetters), '\0'};
    DVLBFINDPREFIXBLOCK block{prefix, 0, DVLB_NOPOS, 0, nullptr};
    Call(DVLBCB_FINDPREFIX, &block);
    if (block.position != DVLB_NOPOS) {
      SetTopIndex(block.position, block.reload);
      return;
    }
  }
  Reload(DVLB_FROMTOP);
}

void ReferenceListBox::OnDestroy() {
  // Discards go out while the callback and window are still in place, so the owner can release the
  // data of each cached item.
  DropAll();
  ClearSelection(false);
  DiscardLookUp();
  if (search_timer_) OSKILLTIMER(window_, kSearchTimer);
  search_timer_ = false;
}

}  // namespace brevon::gadget

using brevon::gadget::ReferenceListBox;

LRESULT DVLISTBOX_WNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return brevon::ObjectWindowProc<ReferenceListBox>(window, message, wparam, lparam);
}
