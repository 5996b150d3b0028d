// What the two virtual list boxes share: the cache of slots, geometry, the off-screen image,
// smooth scrolling, the scroll bar's scale, painting, the owner's callback and the auto-scroll
// timer. Positions are 64-bit here, so that no arithmetic on them wraps; each box keeps to its
// own range at its exports.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "controls/gadget/core/gadget.h"
#include "controls/virtual_list.h"
#include "platform/draw/owners.h"

namespace brevon::gadget {

/// One cached item.
struct Slot {
  bool valid = false;
  bool selected = false;  ///< Kept by the reference box only.
  std::optional<std::string> text;
  std::string reference;
  intptr_t data = 0;
};

class ListView : public Gadget {
 public:
  explicit ListView(HWND window) : Gadget(window) {}
  virtual ~ListView() = default;

  /// The messages of both boxes, each passed to its handler; others go to the default procedure.
  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam);

  int64_t top() const { return top_; }
  /// The total that the scroll bar is scaled to.
  virtual int64_t Total() const = 0;

  // The cache: slot k holds the item at cache base + k.
  int64_t CacheEnd() const { return cache_base_ + std::ssize(slots_); }
  bool InCache(int64_t position) const {
    return has_cache_ && position >= cache_base_ && position < CacheEnd();
  }
  Slot* SlotAt(int64_t position) {
    return InCache(position) ? &slots_[position - cache_base_] : nullptr;
  }
  Slot* ValidSlot(int64_t position) {
    Slot* const slot = SlotAt(position);
    return slot && slot->valid ? slot : nullptr;
  }
  bool Visible(int64_t position) const {
    return position >= top_ && position < top_ + visible_rows_;
  }

 protected:
  static constexpr uint16_t kScrollTimer = 29;
  static constexpr int kScrollScale = 32000;
  /// The widest that supplying items far from the cache may make it.
  static constexpr int64_t kWidestCache = 0xFFFF;

  void Call(uint16_t code, void* block = nullptr) const {
    if (callback_) callback_(window_, code, block, owner_data_);
  }
  /// A request for items, inside which the owner supplies them.
  void Ask(uint16_t code, void* block) {
    ++asking_;
    Call(code, block);
    --asking_;
  }
  /// Whether the owner is answering a request: a resize that it causes only redraws, so that the
  /// request's caller still sees what the owner reported.
  bool Asking() const { return asking_ > 0; }
  void Failed() const { Call(VLBCB_FAILED); }
  /// `VLBCB_SELCHANGE`, with `VLBS_NOTIFY`.
  void TellSelectionChanged() const {
    VLBSELCHANGEBLOCK block{};
    if (HasStyle(VLBS_NOTIFY)) Call(VLBCB_SELCHANGE, &block);
  }

  // ---- Handlers ----

  virtual void OnDestroy() = 0;
  virtual void OnSize(int width, int height) = 0;
  virtual void OnSetFont(HFONT font, bool redraw) = 0;
  virtual void OnFocus(bool gained, HWND other) = 0;
  virtual void OnKey(uint16_t key) = 0;
  /// `VLBCB_CHAR`, with `VLBS_WANTKEYS`.
  virtual void OnChar(char character, uint16_t repeat);
  virtual void OnScroll(uint16_t request, uint16_t thumb) = 0;
  virtual void OnPress(POINT point, WPARAM keys) = 0;
  virtual void OnDrag(POINT point) = 0;
  virtual void OnRelease() = 0;
  /// Everything else, unless a box has more of its own.
  virtual LRESULT HandleOther(uint16_t message, WPARAM wparam, LPARAM lparam) {
    return Default(message, wparam, lparam);
  }

  /// Drops what a list had and takes the sizes of a new one. Gives false for a cache above the
  /// largest.
  bool StartList(uint16_t cache, uint16_t fetch, VLISTBOX_CALLBACK callback);
  /// `VLBCB_FILL`, for the visible rows or the known count when it is smaller.
  void Fill(std::optional<int64_t> count);

  // ---- The cache ----

  /// Sizes the slots to `size` at `base`, empty.
  void MakeCache(int64_t base, size_t size);
  /// Discards every valid slot (`VLBCB_DISCARD`) and forgets the cache.
  void DropCache();
  /// Discards every valid slot, keeping the window where it is.
  void EmptyCache();
  /// Moves the window of slots to start at `base`, discarding the slots that leave it.
  void MoveCache(int64_t base);
  /// Widens the cache to take `position`: at the front, or at the end. Gives false with
  /// `RV_OutOfGlobalMemory` where that would pass `kWidestCache` slots.
  bool WidenTo(int64_t position);
  /// `VLBCB_DISCARD` for the slot, which is emptied.
  void Discard(int64_t position, Slot& slot) const;
  /// Slots so far, for a cache that may not be allocated yet.
  void ResizeCache(size_t size);
  bool RowsCached() const;

  // ---- Geometry and the off-screen image ----

  /// Takes the item height from the font (or the owner), fits whole rows in `height` and resizes
  /// the window to them.
  void Size(int width, int height);
  /// Builds the image of the client area anew. Gives false with `RV_GDIError`.
  bool MakeImage();
  bool HasImage() const { return static_cast<bool>(image_); }
  /// Draws every row into the image; nothing without one. Gives false when drawing failed.
  bool PaintImage();
  void Repaint(bool erase_without_image);
  /// Draws the item again where it shows. Gives false when a context cannot be had.
  bool RedrawItem(int64_t position);
  /// Holds back item redraws while the top moves: drawn on the old rows they would be scrolled
  /// to the wrong place. `EndDeferring` draws them where they show now.
  void Defer() { deferring_ = true; }
  void EndDeferring();
  void Paint();
  /// Shows the move from `old_top` to the current top, `stroke` pixels at a time.
  bool ShowScroll(int64_t old_top, int stroke);

  /// Clears `area` and draws the rows that meet it.
  void DrawRows(HDC dc, const RECT& area);
  RECT RowRect(int64_t row) const;
  /// Draws an item whose row has just been cleared.
  void DrawSlot(HDC dc, int64_t position, const Slot& slot, const RECT& row, bool selected,
                int indent) const;
  virtual void DrawItem(HDC dc, int64_t position, const RECT& row) = 0;
  virtual int64_t CaretPosition() const = 0;
  /// How many rows from the top are drawn.
  virtual int64_t RowsToDraw() const = 0;
  /// Whether anything may be drawn now.
  virtual bool CanPaint() const { return true; }
  /// Whether the box keeps an off-screen image.
  virtual bool WantsImage() const { return true; }
  virtual void AfterSize() {}

  // ---- The scroll bar ----

  void UpdateScrollRange();
  void UpdateScrollPosition();
  /// The top that a scroll-box position stands for.
  int64_t TopAtThumb(int thumb) const;
  int64_t ScrollSpan() const { return Total() - visible_rows_; }

  // ---- Mouse ----

  int64_t RowAt(POINT point) const {
    return point.y >= 0 ? point.y / item_height_ : -1 - (-1 - point.y) / item_height_;
  }
  void StartAutoScroll();
  /// What the auto-scroll timer does: the list follows the mouse while it is held outside.
  void DragToCursor();
  void StopAutoScroll();
  /// Where a drag to `point` takes the caret, or nothing; starts and stops the auto-scroll timer.
  /// Past the top nothing moves with `stop_above`, past the bottom with `stop_below`, and no
  /// visible row at or past `end` is taken.
  std::optional<int64_t> DragTarget(POINT point, int64_t caret, bool stop_above, bool stop_below,
                                    std::optional<int64_t> end);
  void Capture();
  bool ReleaseIfCaptured();

  /// The items whose state changes when the caret of an extended selection moves from `from` to
  /// `to`, the anchor at `anchor`: `flip(i)` for each, so that the range from the anchor follows
  /// the caret, which ends selected.
  template <typename IsSelected, typename Set>
  static void Extend(int64_t anchor, int64_t from, int64_t to, IsSelected is_selected, Set set) {
    const bool grows = std::abs(to - anchor) > std::abs(from - anchor);
    for (int64_t i = std::min(from, to); i <= std::max(from, to); ++i) {
      if (i == anchor || (i == from && grows)) continue;
      if (is_selected(i) && i != to) {
        set(i, false);
      } else if (!is_selected(i)) {
        set(i, true);
      }
    }
  }

  VLISTBOX_CALLBACK callback_ = nullptr;
  intptr_t owner_data_ = 0;
  HFONT font_{};
  uint16_t item_height_ = 1;
  uint16_t visible_rows_ = 0;
  int sized_height_ = 0;
  int text_indent_ = 0;  ///< The font's average character width.
  uint16_t cache_size_ = 0;
  uint16_t fetch_count_ = 0;
  int64_t top_ = 0;
  int64_t cache_base_ = 0;
  std::vector<Slot> slots_;
  bool has_cache_ = false;
  bool captured_ = false;
  bool timer_ = false;
  bool sizing_ = false;
  bool image_stale_ = false;
  int asking_ = 0;
  bool deferring_ = false;
  std::vector<int64_t> deferred_;  ///< Positions, moved along with a renumbering.

 private:
  MemoryDC image_;
  bool range_guard_ = false;
  int scroll_position_ = -1;
};

/// The modes of `VLISTBOX_SETSEL`, `DVLISTBOX_SETSELREF` and of a run to select.
enum SelectMode : uint16_t { kDeselect = 0, kSelect = 1, kToggle = 2 };

/// Where a key takes the caret, and by how many pixels at a time the list scrolls to show it.
struct CaretStep {
  int64_t next;
  int stroke;
};

/// The keys that move the caret: Home, End, Page Up, Page Down, Up and Down.
inline bool IsMovingKey(uint16_t key) {
  constexpr uint16_t kMovingKeys[] = {VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN};
  return std::ranges::count(kMovingKeys, key) > 0;
}

/// Whether the style asks for one of the multiple-selection modes; extended holds over toggling.
inline bool IsExtended(uint32_t style) { return style & VLBS_EXTENDEDSEL; }
inline bool IsToggling(uint32_t style) { return !IsExtended(style) && style & VLBS_MULTIPLESEL; }

}  // namespace brevon::gadget
