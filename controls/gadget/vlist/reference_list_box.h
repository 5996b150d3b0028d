// QwDVListBox: a virtual list of items that the owner knows by reference and can only walk.
//
// Positions are the box's own. The owner may renumber them (re-basing) when it learns where its
// list begins or ends; every position that the box holds moves with it, so that references and
// positions stay paired. The caret, the selection and the anchor are kept by reference.
#pragma once

#include <set>

#include "controls/gadget/vlist/list_view.h"

namespace brevon::gadget {

/// An item that the box follows by reference.
struct Tracked {
  bool valid = false;  ///< Whether `reference` may be used.
  int64_t position = DVLB_NOPOS;
  std::string reference;
};

class ReferenceListBox : public ListView {
 public:
  using ListView::ListView;

  // ---- The list ----
  BOOL Initialize(uint32_t count, uint16_t cache, uint16_t fetch, uint16_t reference_size,
                  VLISTBOX_CALLBACK callback, intptr_t data);
  BOOL Supply(int64_t position, const void* reference, const char* text, intptr_t data,
              bool with_text);
  BOOL SetCount(uint32_t count);
  int64_t Total() const override { return Known() ? count_ : items_seen_; }
  void SetAbsoluteTop(int64_t position);
  void SetAbsoluteBottom(int64_t position);
  void ReportPastTop() { past_top_ = true; }
  void ReportPastBottom() { past_bottom_ = true; }
  BOOL SetTopIndex(int64_t position, bool reload) {
    return reload ? Reload(position) : SetTop(position, 1);
  }
  BOOL IsCached(int64_t position) const;
  std::optional<int64_t> FindInCache(std::string_view reference) const;
  /// The item at `position`, asking the owner for it with `fetching`; null when it cannot be had.
  Slot* GetItem(int64_t position, bool fetching);
  /// The item for the exports that read one: null also for an empty list or past a known count.
  Slot* ItemForCaller(int64_t position);
  BOOL RepaintAll() {
    if (!PaintImage()) return false;
    Invalidate(!HasImage());
    return true;
  }
  BOOL RepaintItem(int64_t position) {
    RedrawItem(position);
    return true;
  }
  std::string_view AsReference(const void* reference) const {
    return {static_cast<const char*>(reference), reference_size_};
  }
  uint16_t reference_size() const { return reference_size_; }

  // ---- Selection and caret ----
  int64_t CurrentPosition() const { return multiple_ ? DVLB_NOPOS : current_.position; }
  BOOL SetCurrent(int64_t position);
  const Tracked* Current() const { return !multiple_ && current_.valid ? &current_ : nullptr; }
  BOOL SetCurrentRef(const void* reference);
  int64_t CaretPosition() const override { return caret_.position; }
  BOOL SetCaret(int64_t position);
  const Tracked& Caret() const { return caret_; }
  BOOL SetCaretRef(const void* reference);
  BOOL SetCaretRefAndReload(const void* reference, bool drop);
  BOOL IsSelectedAt(int64_t position) {
    const Slot* const item = GetItem(position, true);
    return item && item->selected;
  }
  BOOL SetSelectedAt(uint16_t mode, int64_t position);
  BOOL IsSelectedRef(const void* reference) const {
    return multiple_ && selection_.contains(AsReference(reference));
  }
  BOOL SetSelectedRef(uint16_t mode, std::string_view reference);
  uint32_t SelectionCount() const { return selection_.size(); }
  BOOL CopySelection(void* references) const;
  BOOL SetSelection(uint32_t count, const void* references);

 private:
  static constexpr uint16_t kSearchTimer = 28;
  static constexpr int kMaxRebases = 5;
  static constexpr size_t kSearchLength = 20;

  static bool IsSpecial(int64_t position) { return position == DVLB_NOPOS; }
  bool Known() const { return count_ != -1; }
  bool CanPaint() const override { return redraw_ && painting_; }
  bool WantsImage() const override { return HasStyle(VLBS_OFFSCREEN); }
  int64_t RowsToDraw() const override { return Total() == 0 ? 0 : visible_rows_; }
  void DrawItem(HDC dc, int64_t position, const RECT& row) override;
  bool Exists(int64_t position) const {
    return !(top_reached_ && position < 0) && !(bottom_reached_ && position >= Total()) &&
           !(Known() && position >= count_);
  }
  /// Count minus the visible rows: with a known count never above the top of the list.
  int64_t LastTop() const {
    const int64_t last = Total() - visible_rows_;
    return Known() ? std::max<int64_t>(last, 0) : last;
  }
  int64_t Clamped(int64_t top) const;

  // ---- Positions and the cache (reference_list_box.cpp) ----
  void Shift(int64_t delta, bool shift_seen);
  void ClearReports();
  bool Rebased() const { return rebase_delta_ != 0; }
  void Recentre();
  void Fetch();
  int32_t RunPosition(int64_t first, int64_t last) const;
  void DropAll();
  void DiscardLookUp();
  bool SetTop(int64_t top, int stroke);
  bool Reload(int64_t position);
  enum class Move { kScroll, kReload, kJump };
  /// The rounds after a new top: follows re-basing and a count that became known. Gives the end
  /// to jump to after a report of running past it, or 0.
  int32_t Settle(int64_t top, int64_t& old_top, Move move);
  void OnSize(int width, int height) override;
  void OnSetFont(HFONT font, bool redraw) override;
  LRESULT HandleOther(uint16_t message, WPARAM wparam, LPARAM lparam) override;
  void OnScroll(uint16_t request, uint16_t thumb) override;
  void AlphabeticThumb(int64_t position);
  void OnDestroy() override;

  // ---- Selection and input (reference_selection.cpp) ----
  struct Location {
    int64_t position = DVLB_NOPOS;
    bool reload = false;
  };
  Location Locate(std::string_view reference);
  /// Makes `tracked` follow the reference (none: nothing), located in the cache or by the owner.
  Location PointAt(Tracked& tracked, const void* reference);
  void MarkCached(std::string_view reference, bool selected);
  bool Add(std::string_view reference, int64_t position);
  void Remove(std::string_view reference);
  void ClearSelection(bool repaint);
  void SelectRun(int64_t from, int64_t to, uint16_t mode);
  void SelectFromAnchor();
  /// Points `tracked` at the item at `position`, read with fetching. Gives false when it cannot be.
  bool ReadInto(Tracked& tracked, int64_t position);
  /// The common end of the caret and selection calls: brings the new item into view.
  void ShowMoved(int64_t old_position, const Location& now);
  void Suspend() { painting_ = false; }
  void Resume();
  void OnKey(uint16_t key) override;
  /// Where a moving key takes the caret from `caret`; nothing at an end it cannot pass. Home and
  /// End load that end of the list first.
  std::optional<CaretStep> KeyStep(uint16_t key, int64_t caret, uint32_t style);
  /// The extended selection after the caret has moved from `old_caret` by a key.
  void ExtendByKey(uint16_t key, int64_t old_caret);
  void OnSpace();
  /// The caret's item after it moved: read, and in single selection, selected.
  bool TakeCaretItem();
  void OnChar(char character, uint16_t repeat) override;
  void Search();
  void OnPress(POINT point, WPARAM keys) override;
  void OnDrag(POINT point) override;
  void OnRelease() override;
  void OnFocus(bool gained, HWND other) override;

  bool multiple_ = false;
  uint16_t reference_size_ = 0;
  int64_t count_ = 0;
  int64_t items_seen_ = 0;
  Tracked caret_;
  Tracked current_;
  Tracked anchor_;
  std::set<std::string, std::less<>> selection_;  /// Ascending by unsigned bytes.
  Slot look_up_;
  int64_t look_up_position_ = DVLB_NOPOS;
  int64_t rebase_delta_ = 0;
  bool top_reached_ = false;
  bool bottom_reached_ = false;
  bool jumping_top_ = false;
  bool jumping_bottom_ = false;
  bool past_top_ = false;
  bool past_bottom_ = false;
  bool absolute_top_ = false;
  bool absolute_bottom_ = false;
  bool redraw_ = true;
  bool painting_ = true;
  bool search_timer_ = false;
  std::string search_;
  uint16_t reload_count_ = 0;
  bool skip_character_ = false;
};

}  // namespace brevon::gadget
