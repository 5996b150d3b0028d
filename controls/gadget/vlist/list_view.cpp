/*
 * Serves as the common engine of a list box that holds a window of items and asks its owner for
 * the rest through callbacks. Handle routes each window message to a handler; handlers change
 * top_, and the slots, the off-screen image and the scroll bar then follow it. Slot k stands for
 * position cache_base_ + k, so code that moves the base must move the slots too. Painting copies
 * the image when there is one and otherwise draws rows straight to the window. Owner callbacks can
 * re-enter the object, which is why guards and counters such as sizing_, range_guard_ and
 * deferring_ surround the steps that trigger them.
 */
#include "controls/gadget/vlist/list_view.h"

#include <algorithm>

#include "foundation/timer.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/scroll_bar.h"
#include "platform/text.h"

namespace brevon::gadget {

LRESULT ListView::Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      OnDestroy();
      StopAutoScroll();
      return 0;
    case WM_SIZE:
      // Size calls SetWindowPos, which sends another WM_SIZE before it returns. The flag drops
      // that nested message, so the fit to whole rows runs once.
      if (!sizing_) OnSize(LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_SETFONT:
      font_ = HFONT(wparam);
      OnSetFont(font_, LOWORD(lparam));
      return 0;
    case WM_GETFONT:
      return font_.value;
    case WM_GETDLGCODE:
      // Inside a dialog box, arrow keys and characters would otherwise be taken for dialog
      // navigation and not reach OnKey and OnChar.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(message == WM_SETFOCUS, HWND(wparam));
      return 0;
    case WM_KEYDOWN:
      OnKey(wparam);
      return 0;
    case WM_CHAR:
      OnChar(char(wparam), LOWORD(lparam));
      return 0;
    case WM_VSCROLL:
      OnScroll(wparam, LOWORD(lparam));
      return 0;
    case WM_LBUTTONDOWN:
      OnPress(MAKEPOINT(lparam), wparam);
      return 0;
    case WM_MOUSEMOVE:
      if (captured_) OnDrag(MAKEPOINT(lparam));
      return 0;
    case WM_LBUTTONUP:
      OnRelease();
      return 0;
    case WM_LBUTTONDBLCLK:
      if (HasStyle(VLBS_NOTIFY)) {
        VLBINDEXBLOCK block{uint32_t(top_ + RowAt(MAKEPOINT(lparam)))};
        Call(VLBCB_DBLCLK, &block);
      }
      return 0;
    case WM_TIMER:
      // Timers other than the auto-scroll one go on to HandleOther, where a derived box can run
      // its own.
      if (wparam != kScrollTimer) return HandleOther(message, wparam, lparam);
      DragToCursor();
      return 0;
    default:
      return HandleOther(message, wparam, lparam);
  }
}

// Repeats the last drag while the mouse rests outside the window and sends no moves of its own.
// The message goes back through Handle, so it reaches OnDrag only while captured_ is set.
// Coordinates are cut to 16 bits because a point above or left of the client area is negative and
// must fit its half of lparam.
void ListView::DragToCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(window_, &cursor);
  SendMessage(window_, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(uint16_t(cursor.x), uint16_t(cursor.y)));
}

void ListView::OnChar(char character, uint16_t repeat) {
  if (!HasStyle(VLBS_WANTKEYS)) return;
  VLBCHARBLOCK block{uint8_t(character), repeat};
  Call(VLBCB_CHAR, &block);
}

// Resets top_ even when the cache size is refused, but leaves callback_ and both sizes alone in
// that case. With 10 visible rows and a cache of 100, a fetch of 5 is raised to 10 and a fetch of
// 200 is cut to 100.
bool ListView::StartList(uint16_t cache, uint16_t fetch, VLISTBOX_CALLBACK callback) {
  top_ = 0;
  const uint16_t size = cache == kVListLargestCache ? kVListMaxCache : cache;
  if (size > kVListMaxCache) return false;
  cache_size_ = std::max(size, visible_rows_);
  // Fetching fewer than the visible rows would leave rows blank until the next resize.
  fetch_count_ = std::max(std::min(cache_size_, fetch), visible_rows_);
  callback_ = callback;
  return true;
}

// A known count of 3 with 10 visible rows asks for 3 items; an unknown count asks for all 10.
void ListView::Fill(std::optional<int64_t> count) {
  VLBFILLBLOCK fill{uint16_t(count && *count < visible_rows_ ? *count : visible_rows_),
                    fetch_count_};
  Ask(VLBCB_FILL, &fill);
}

// ---- The cache ----

void ListView::MakeCache(int64_t base, size_t size) {
  slots_.assign(size, Slot());
  cache_base_ = base;
  has_cache_ = true;
}

// The text pointer in the block refers to the slot's own string, so it holds only during the
// callback: the slot is reset right after it.
void ListView::Discard(int64_t position, Slot& slot) const {
  if (slot.valid) {
    VLBDISCARDBLOCK block{uint32_t(position), slot.data, slot.text ? slot.text->c_str() : nullptr};
    Call(VLBCB_DISCARD, &block);
  }
  slot = Slot();
}

void ListView::EmptyCache() {
  // The owner may supply or look up from inside a discard: walk by position, not by iterator.
  for (int64_t position = cache_base_; has_cache_ && position < CacheEnd(); ++position)
    if (Slot* const slot = ValidSlot(position)) Discard(position, *slot);
}

void ListView::DropCache() {
  EmptyCache();
  slots_.clear();
  has_cache_ = false;
}

// Slides the window in two passes: slots that fall outside are discarded under their old
// positions, then the survivors move. With 10 slots, going from base 100 to 103 discards 100 to
// 102, moves slots 3 to 9 down to 0 to 6 and clears the last three.
void ListView::MoveCache(int64_t base) {
  if (!has_cache_ || base == cache_base_) {
    cache_base_ = base;
    return;
  }
  const int64_t size = std::ssize(slots_);
  for (int64_t k = 0; k < size; ++k) {
    const int64_t position = cache_base_ + k;
    if (position < base || position >= base + size) Discard(position, slots_[k]);
  }
  const int64_t shift = base - cache_base_;
  if (std::abs(shift) >= size) {
    std::ranges::fill(slots_, Slot());
  } else if (shift > 0) {
    std::move(slots_.begin() + shift, slots_.end(), slots_.begin());
    // Moving a Slot copies its valid flag and data, so without this reset the vacated slots would
    // still pass for cached items.
    std::fill(slots_.end() - shift, slots_.end(), Slot());
  } else {
    std::move_backward(slots_.begin(), slots_.end() + shift, slots_.end());
    std::fill(slots_.begin(), slots_.begin() - shift, Slot());
  }
  cache_base_ = base;
}

// Fills the gap up to the position with empty slots. A cache of 100 to 149 asked for 160 grows to
// 61 slots, and asked for 90 it gets 10 new ones in front. Growth may reallocate slots_, so Slot
// pointers taken earlier no longer hold.
bool ListView::WidenTo(int64_t position) {
  if (InCache(position)) return true;
  const int64_t widened = std::max(CacheEnd(), position + 1) - std::min(cache_base_, position);
  if (widened > kWidestCache) return Fail(RV_OutOfGlobalMemory, widened);
  if (position < cache_base_) {
    slots_.insert(slots_.begin(), cache_base_ - position, Slot());
    cache_base_ = position;
  } else {
    slots_.resize(position - cache_base_ + 1);
  }
  // Keeps the nominal size in step with the real one; the kWidestCache check above ensures that it
  // fits 16 bits.
  cache_size_ = uint16_t(slots_.size());
  return true;
}

// Shrinking discards the surplus from the end while the slots still exist; growing adds empty
// slots.
void ListView::ResizeCache(size_t size) {
  if (!has_cache_ || size == slots_.size()) return;
  for (int64_t k = std::ssize(slots_) - 1; k >= int64_t(size); --k)
    Discard(cache_base_ + k, slots_[k]);
  slots_.resize(size);
}

bool ListView::RowsCached() const {
  for (int64_t position = top_; position < top_ + visible_rows_; ++position) {
    if (!InCache(position) || !slots_[position - cache_base_].valid) return false;
  }
  return true;
}

// ---- Geometry and the off-screen image ----

void ListView::Size(int width, int height) {
  if (sizing_) return;
  const ScopedValue guard(sizing_, true);
  {
    const WindowDC dc(window_);
    const Selection font(dc.get(), font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    if (!dc || !GetTextMetrics(dc.get(), &metrics)) Fail(RV_GDIError);
    text_indent_ = metrics.tmAveCharWidth;
    int item_height = metrics.tmHeight + metrics.tmInternalLeading;
    if (HasStyle(VLBS_OWNERDRAW)) {
      VLISTBOX_MEASUREITEM measure{dc.get(), 0, uint16_t(width), uint16_t(item_height), 0};
      // The block starts with the height taken from the font, so an owner that leaves it alone, or
      // sets zero, gets that height.
      Call(VLBCB_MEASURE, &measure);
      if (measure.height) item_height = measure.height;
    }
    // RowAt, DrawRows and the row count below divide by this height, so it must not be zero.
    item_height_ = std::max(item_height, 1);
  }
  // Partial rows are dropped: a height of 105 with 16-pixel items gives 6 rows, and the window is
  // then cut to 96 pixels of client height.
  visible_rows_ = std::max(height, 0) / item_height_;
  // A size of zero means that no list was started, and it stays zero. Otherwise the cache has to
  // hold at least one screenful.
  if (cache_size_) cache_size_ = std::max(cache_size_, visible_rows_);
  fetch_count_ = std::max(visible_rows_, fetch_count_);
  if (has_cache_ && slots_.size() < cache_size_) ResizeCache(cache_size_);
  AfterSize();

  RECT rect{0, 0, width, visible_rows_ * item_height_};
  AdjustWindowRectEx(&rect, WindowStyle(window_), false, 0);
  int minimum = 0;
  int maximum = 0;
  GetScrollRange(window_, SB_VERT, &minimum, &maximum);
  // The bar shares its outer line with a border, when there is one.
  const bool framed = HasStyle(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
  // AdjustWindowRectEx allows for borders but not for a scroll bar, so its width is added when the
  // range shows that there is one.
  if (maximum > minimum)
    rect.right += GetSystemMetrics(SM_CXVSCROLL) - (framed ? GetSystemMetrics(SM_CXBORDER) : 0);
  SetWindowPos(window_, nullptr, 0, 0, rect.Width(), rect.Height(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ListView::MakeImage() {
  // The old image goes first, so a failure or an empty client area leaves none and painting falls
  // back to drawing directly.
  image_ = MemoryDC();
  const SIZE size = Client().Size();
  if (!WantsImage() || size.cx <= 0 || size.cy <= 0) return true;
  const WindowDC window_dc(window_);
  if (!window_dc) return Fail(RV_GDIError);
  image_ =
      MemoryDC(window_dc.get(),
               UniqueBitmap(CreateBitmap(size.cx, size.cy, GetDeviceCaps(window_dc.get(), PLANES),
                                         GetDeviceCaps(window_dc.get(), BITSPIXEL), nullptr)));
  if (!image_) return Fail(RV_GDIError);
  const RECT all = Client();
  // A bitmap created without bits has undefined contents.
  FillRect(image_.get(), &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  return true;
}

bool ListView::PaintImage() {
  if (!image_) return true;
  if (!CanPaint()) {
    // The image now lags behind the items; Paint redraws it before the next copy.
    image_stale_ = true;
    return true;
  }
  image_stale_ = false;
  DrawRows(image_.get(), Client());
  return true;
}

void ListView::Repaint(bool erase_without_image) {
  PaintImage();
  Invalidate(!image_ && erase_without_image);
}

RECT ListView::RowRect(int64_t row) const {
  const RECT client = Client();
  return {client.left, int(row * item_height_), client.right, int((row + 1) * item_height_)};
}

void ListView::DrawRows(HDC dc, const RECT& area) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
  const int64_t rows = RowsToDraw();
  const Selection font(dc, font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
  // Starts at the row that contains the top of the area. With 16-pixel rows, an area from 40 to 70
  // draws rows 2, 3 and 4.
  for (int64_t row = std::max<int64_t>(area.top / item_height_, 0);
       row < rows && row * item_height_ < area.bottom; ++row) {
    const RECT rect = RowRect(row);
    DrawItem(dc, top_ + row, rect);
  }
}

void ListView::DrawSlot(HDC dc, int64_t position, const Slot& slot, const RECT& row, bool selected,
                        int indent) const {
  const bool focus = HasFocus() && position == CaretPosition();
  if (HasStyle(VLBS_OWNERDRAW)) {
    VLISTBOX_DRAWITEM item{uint32_t(position),
                           0,
                           uint16_t((selected ? VLBDS_SELECTED : 0) | (focus ? VLBDS_FOCUS : 0)),
                           dc,
                           row,
                           slot.data,
                           slot.text ? slot.text->c_str() : nullptr};
    Call(VLBCB_DRAW, &item);
    return;
  }
  const ScopedColors colors(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT),
                            GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (slot.text) {
    // ETO_OPAQUE fills the whole row with the background colour, so the highlight covers more than
    // the text. A selected item without text needs the separate fill below.
    ExtTextOut(dc, row.left + indent, row.top, ETO_OPAQUE | ETO_CLIPPED, &row, slot.text->c_str(),
               slot.text->size(), nullptr);
  } else if (selected) {
    FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  // DrawFocusRect inverts pixels, so a second call on the same row would erase the frame. That is
  // why callers clear the row before drawing.
  if (focus) DrawFocusRect(dc, &row);
}

void ListView::EndDeferring() {
  // Cleared before the loop, or RedrawItem would queue the positions again. The exchange empties
  // the queue first, so the loop does not walk a vector that changes under it.
  deferring_ = false;
  for (const int64_t position : std::exchange(deferred_, {})) RedrawItem(position);
}

bool ListView::RedrawItem(int64_t position) {
  if (deferring_) {
    deferred_.push_back(position);
    return true;
  }
  if (!has_cache_ || !Visible(position)) return true;
  const RECT row = RowRect(position - top_);
  if (!CanPaint()) {
    image_stale_ = static_cast<bool>(image_);
    InvalidateRect(window_, &row, false);
    return true;
  }
  const auto draw = [&](HDC dc) {
    FillRect(dc, &row, GetSysColorBrush(COLOR_WINDOW));
    const Selection font(dc, font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
    DrawItem(dc, position, row);
  };
  if (image_) {
    draw(image_.get());
    InvalidateRect(window_, &row, false);
    return true;
  }
  const WindowDC dc(window_);
  if (!dc) return Fail(RV_GDIError);
  draw(dc.get());
  // The row is already up to date on screen, so a pending paint need not draw it again.
  ValidateRect(window_, &row);
  return true;
}

void ListView::Paint() {
  const Painting painting(window_);
  if (!CanPaint()) return;
  if (image_) {
    if (image_stale_) PaintImage();
    const RECT& area = painting.rect();
    BitBlt(painting.dc(), area.left, area.top, area.Width(), area.Height(), image_.get(), area.left,
           area.top, SRCCOPY);
  } else {
    DrawRows(painting.dc(), painting.rect());
  }
}

// Expects top_ and the slots to be at their new state while the screen still shows old_top. A move
// of a full screen or more shares no rows with the old view, so it is repainted instead of
// scrolled.
bool ListView::ShowScroll(int64_t old_top, int stroke) {
  const int64_t distance = std::abs(top_ - old_top);
  if (distance == 0) return true;
  if (!image_) {
    if (distance < visible_rows_ && CanPaint() && !WantsImage()) {
      ScrollWindow(window_, 0, int((old_top - top_) * item_height_), nullptr, nullptr);
    } else {
      Invalidate(true);
    }
    return true;
  }
  if (distance >= visible_rows_ || !CanPaint()) {
    PaintImage();
    Invalidate(false);
    return true;
  }
  const RECT client = Client();
  const int width = client.Width();
  const int height = client.Height();
  const int pixels = int(distance * item_height_);
  const bool up = top_ > old_top;
  BitBlt(image_.get(), 0, up ? -pixels : pixels, width, height, image_.get(), 0, 0, SRCCOPY);
  DrawRows(image_.get(), client);
  const WindowDC dc(window_);
  if (!dc) return Fail(RV_GDIError);
  for (int covered = 0; covered < pixels;) {
    // A stroke of zero would never finish the loop, hence the minimum of 1. One 16-pixel row at
    // stroke 5 takes steps of 5, 5, 5 and 1.
    const int step = std::min(std::max(stroke, 1), pixels - covered);
    covered += step;
    if (up) {
      BitBlt(dc.get(), 0, 0, width, height - step, dc.get(), 0, step, SRCCOPY);
      // The uncovered strip comes from the finished image. In that example the first step copies
      // from height - 16, the top of the new last row, and the last from height - 1.
      BitBlt(dc.get(), 0, height - step, width, step, image_.get(), 0,
             height - step + covered - pixels, SRCCOPY);
    } else {
      BitBlt(dc.get(), 0, step, width, height - step, dc.get(), 0, 0, SRCCOPY);
      BitBlt(dc.get(), 0, 0, width, step, image_.get(), 0, pixels - covered, SRCCOPY);
    }
  }
  return true;
}

// ---- The scroll bar ----

void ListView::UpdateScrollRange() {
  if (range_guard_) return;
  {
    // Changing the range can show or hide the bar, which resizes the client area and can lead back
    // here. The guard ends before the position is set.
    const ScopedValue guard(range_guard_, true);
    const int64_t span = ScrollSpan();
    SetScrollRange(window_, SB_VERT, 0, span <= 0 ? 0 : int(std::min<int64_t>(span, kScrollScale)),
                   true);
  }
  UpdateScrollPosition();
}

void ListView::UpdateScrollPosition() {
  const int64_t span = ScrollSpan();
  const int64_t top = std::max<int64_t>(top_, 0);
  // Longer lists are scaled to kScrollScale: with a span of 64000, a top of 16000 gives position
  // 8000, and TopAtThumb(8000) gives 16000 again. Scaling rounds down, so neighbouring tops can
  // share a position.
  const int position = span <= 0              ? 0
                       : span <= kScrollScale ? int(std::min(top, span))
                                              : int(std::min(top, span) * kScrollScale / span);
  if (position == scroll_position_) return;
  scroll_position_ = position;
  SetScrollPos(window_, SB_VERT, position, true);
}

int64_t ListView::TopAtThumb(int thumb) const {
  const int64_t span = ScrollSpan();
  if (span <= 0) return 0;
  return span <= kScrollScale ? thumb : int64_t(thumb) * span / kScrollScale;
}

// ---- Mouse ----

void ListView::StartAutoScroll() {
  if (!timer_) timer_ = OSSETTIMER(window_, kScrollTimer, 1, nullptr);
}

void ListView::StopAutoScroll() {
  if (timer_) OSKILLTIMER(window_, kScrollTimer);
  timer_ = false;
}

void ListView::Capture() {
  SetCapture(window_);
  captured_ = true;
}

bool ListView::ReleaseIfCaptured() {
  if (!captured_) return false;
  // Cleared before the release, which sends a message to this window. Capture may already belong
  // to another window, so it is released only if still held here.
  captured_ = false;
  if (GetCapture() == window_) ReleaseCapture();
  return true;
}

// With top_ at 20 and 10 visible rows, a point above gives 19, one in row 3 gives 23 and one below
// gives 30. The result may lie outside the view, so the caller has to scroll to it.
std::optional<int64_t> ListView::DragTarget(POINT point, int64_t caret, bool stop_above,
                                            bool stop_below, std::optional<int64_t> end) {
  const int64_t row = RowAt(point);
  if (row < 0) {
    StartAutoScroll();
    if (stop_above) return std::nullopt;
    return top_ - 1;
  }
  if (row < visible_rows_) {
    StopAutoScroll();
    const int64_t item = top_ + row;
    if ((end && item >= *end) || item == caret) return std::nullopt;
    return item;
  }
  StartAutoScroll();
  if (stop_below) return std::nullopt;
  return top_ + visible_rows_;
}

}  // namespace brevon::gadget
