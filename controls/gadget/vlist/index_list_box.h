// QwVListBox: a virtual list whose items the owner numbers from 0. An open count (-1) sets no
// end: the list is as long as the items supplied so far.
#pragma once

#include "controls/gadget/vlist/list_view.h"

namespace brevon::gadget {

class IndexListBox : public ListView {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFF;  ///< No item, as a selection or a caret.
  static constexpr uint32_t kOpen = 0xFFFFFFFF;  ///< As the count: not known yet.

  using ListView::ListView;
  LRESULT HandleOther(uint16_t message, WPARAM wparam, LPARAM lparam) override;

  // ---- Exports ----
  BOOL Initialize(uint32_t count, uint16_t cache, uint16_t fetch, VLISTBOX_CALLBACK callback,
                  intptr_t data);
  BOOL Supply(uint32_t index, const char* text, intptr_t data, bool with_text);
  BOOL SetCount(uint32_t count);
  uint32_t Count() const { return count_; }
  uint32_t CurrentSelection() const { return IsMultiple() ? kNone : current_; }
  BOOL SetCurrentSelection(uint32_t index);
  uint32_t Caret() const { return caret_; }
  BOOL SetCaret(uint32_t index);
  BOOL SetSelected(uint16_t on, uint32_t index);
  BOOL IsSelected(int64_t index) const;
  uint32_t SelectionCount() const { return selection_.size(); }
  BOOL CopySelection(uint32_t* indexes) const;
  BOOL SetSelection(uint32_t count, const uint32_t* indexes);
  BOOL SetTopIndex(uint32_t index) { return SetTop(index, 1); }
  intptr_t ItemData(uint32_t index);
  BOOL IsCached(uint32_t index) const;
  BOOL CopyText(uint32_t index, char* buffer);
  uint32_t TextLength(uint32_t index);
  int64_t Total() const override { return Known() ? count_ : items_seen_; }

 private:
  bool Known() const { return count_ != kOpen; }
  bool IsMultiple() const { return HasStyle(VLBS_EXTENDEDSEL | VLBS_MULTIPLESEL); }
  bool IsSingle() const { return !IsMultiple(); }
  int64_t CaretPosition() const override { return caret_; }
  int64_t RowsToDraw() const override;
  void DrawItem(HDC dc, int64_t position, const RECT& row) override;

  // ---- The cache ----
  void Recentre();
  /// Asks for the missing runs around the visible rows. Gives whether it asked.
  bool Fetch();
  /// The item, from its slot or from the owner. Gives false when it cannot be had.
  bool LookUp(uint32_t index, Slot& item);
  void DiscardLookUp();
  int64_t Clamped(int64_t top) const;
  bool SetTop(int64_t top, int stroke);

  // ---- Geometry ----
  void OnSize(int width, int height) override;
  void OnDestroy() override;
  void OnSetFont(HFONT, bool redraw) override;

  // ---- Selection ----
  void Select(int64_t index, bool on);
  /// Selects every item between the anchor and the caret. A range too long for one memory block
  /// leaves the selection as it was.
  bool SelectRange();
  void ExtendTo(int64_t from, int64_t to);
  void TextFromSelection();
  /// `VLBCB_SELCHANGE` and the parent's notification of a new selection.
  void SelectionMoved();
  void OnSetText(const char* text);

  // ---- Input ----
  void OnFocus(bool gained, HWND other) override;
  void OnScroll(uint16_t request, uint16_t thumb) override;
  void OnKey(uint16_t key) override;
  CaretStep KeyStep(uint16_t key, int64_t caret) const;
  /// Moves the caret from `caret` by a key, and the selection with it as the style says, and
  /// scrolls it into view. Gives false when drawing failed.
  bool MoveCaret(uint16_t key, int64_t caret, CaretStep step);
  void OnSpace();
  void OnPress(POINT point, WPARAM keys) override;
  void OnDrag(POINT point) override;
  void OnRelease() override;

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

}  // namespace brevon::gadget
