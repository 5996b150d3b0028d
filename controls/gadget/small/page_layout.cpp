/*
 * Shows a page of panels in miniature and lets the mouse drag its margins, panel size and inner
 * insets. Layout lengths stay in the caller's units, and ToPixels stretches them over the client
 * area for painting and hit testing alike. A press either takes hold of a grip or switches between
 * the whole page and a close-up. While a drag lasts, outline_ holds a value: moves then edit the
 * layout and notify the parent, and the full repaint waits for the button to come up.
 */
#include "controls/page_layout.h"

#include <cmath>
#include <optional>

#include "controls/gadget/core/gadget.h"
#include "platform/cursor.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

constexpr COLORREF kMarginColor = RGB(255, 0, 0);
constexpr COLORREF kPanelEdgeColor = RGB(0, 255, 255);
constexpr int kHandleReach = 3;

// Bits, so that a corner handle can name two edges at once.
enum Edge : uint8_t { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

/// Something that can be dragged, and the edges of its group's outline that move with it.
struct Grip {
  PAGEHITGROUP group;
  int16_t index;
  uint8_t edges;
  uint16_t cursor;
};

/// Where they overlap, a later one wins.
constexpr Grip kGrips[] = {
    {PGH_PANEL, 1, kBottom, ids::kHorizontalLineCursor},
    {PGH_PANEL, 0, kRight, ids::kVerticalLineCursor},
    {PGH_MARGIN, 0, kLeft, ids::kVerticalLineCursor},
    {PGH_MARGIN, 1, kTop, ids::kHorizontalLineCursor},
    {PGH_MARGIN, 2, kRight, ids::kVerticalLineCursor},
    {PGH_MARGIN, 3, kBottom, ids::kHorizontalLineCursor},
    {PGH_HANDLE, 0, kLeft | kTop, IDC_SIZENWSE},
    {PGH_HANDLE, 1, kTop, IDC_SIZENS},
    {PGH_HANDLE, 2, kRight | kTop, IDC_SIZENESW},
    {PGH_HANDLE, 3, kRight, IDC_SIZEWE},
    {PGH_HANDLE, 4, kRight | kBottom, IDC_SIZENWSE},
    {PGH_HANDLE, 5, kBottom, IDC_SIZENS},
    {PGH_HANDLE, 6, kLeft | kBottom, IDC_SIZENESW},
    {PGH_HANDLE, 7, kLeft, IDC_SIZEWE},
};

RECT Inside(const RECT& rect, const PAGESIDES& by) {
  return {rect.left + by.left, rect.top + by.top, rect.right - by.right, rect.bottom - by.bottom};
}

/// Rounded to the nearest, and kept within what a length can be.
int Scale(int value, int numerator, int denominator) {
  return denominator == 0 ? 0
                          : std::clamp<int64_t>(std::llround(1.0 * value * numerator / denominator),
                                                INT16_MIN, INT16_MAX);
}

// Clamps at both ends, so the result fits the layout's 16-bit fields: a length of -5 with a least
// of 0 becomes 0.
int16_t AtLeast(int length, int least) { return std::clamp<int>(length, least, INT16_MAX); }

class PageLayout : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_PAINT:
        Paint(Painting(window_));
        return 0;
      case WM_MOUSEMOVE:
        outline_ ? Drag(MAKEPOINT(lparam)) : HitTest(MAKEPOINT(lparam));
        return 0;
      case WM_LBUTTONDOWN:
        if (!outline_) Press(MAKEPOINT(lparam));
        return 0;
      case WM_LBUTTONUP:
        if (outline_) Release();
        return 0;
      case PGM_SETLAYOUT:
        layout_ = *FromParam<PAGELAYOUT>(lparam);
        Invalidate(true);
        return 0;
      case PGM_GETLAYOUT:
        *FromParam<PAGELAYOUT>(lparam) = layout_;
        return 0;
      case PGM_GETHIT:
        // The group is in the low word and the index in the high one; -1 goes with no hit.
        return hit_ ? MAKELONG(hit_->group, hit_->index) : MAKELONG(PGH_NONE, -1);
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  // ---- In the layout's units ----

  RECT Paper() const { return {0, 0, layout_.pageWidth, layout_.pageHeight}; }
  RECT Margins() const { return Inside(Paper(), layout_.margins); }

  // Spreads the panels so that the first touches one margin and the last the opposite one. Three
  // columns of 200 in a room of 800 have a pitch of 200 + (800 - 600) / 2 = 300 and start at 0,
  // 300 and 600. A single column or row has no gap to share out, and returning early for it avoids
  // dividing by zero.
  RECT Panel(int column, int row) const {
    const auto pitch = [](int room, int count, int size) {
      return count < 2 ? 0 : size + (room - count * size) / (count - 1);
    };
    const POINT offset{column * pitch(Margins().Width(), layout_.columns, layout_.panelWidth),
                       row * pitch(Margins().Height(), layout_.rows, layout_.panelHeight)};
    return RECT::At(Margins().Origin() + offset, {layout_.panelWidth, layout_.panelHeight});
  }

  // For panels, this runs from the margins' corner to the far edge of the first panel, but only in
  // a direction that has more than one; otherwise the margin's own edge remains.
  RECT Outline(PAGEHITGROUP group) const {
    if (group == PGH_HANDLE) return Inside(Panel(0, 0), layout_.insets);
    RECT outline = Margins();
    if (group == PGH_PANEL && layout_.columns > 1) outline.right = Panel(0, 0).right;
    if (group == PGH_PANEL && layout_.rows > 1) outline.bottom = Panel(0, 0).bottom;
    return outline;
  }

  /// What is stretched over the client area.
  SIZE Extent() const {
    const PAGESIDES& margins = layout_.margins;
    return close_up_ ? SIZE{margins.left + margins.right + layout_.panelWidth,
                            margins.top + margins.bottom + layout_.panelHeight}
                     : Paper().Size();
  }

  // ---- In pixels ----

  RECT ToPixels(const RECT& rect) const {
    // Across and down are scaled separately, so the picture fills the client area and does not
    // keep the page's proportions.
    const auto x = [this](int value) { return Scale(value, Client().right, Extent().cx); };
    const auto y = [this](int value) { return Scale(value, Client().bottom, Extent().cy); };
    return {x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
  }

  /// The grip's square, or its line across the page; empty for one that this layout lacks.
  RECT Mark(const Grip& grip) const {
    // The panel grips sit in the gap after the first column or row, so a layout with just one of
    // them has no such grip.
    if (grip.group == PGH_PANEL && (grip.edges == kRight ? layout_.columns : layout_.rows) < 2)
      return {};
    const RECT r = ToPixels(Outline(grip.group));
    const POINT at{grip.edges & kLeft    ? r.left
                   : grip.edges & kRight ? r.right
                                         : r.left + r.Width() / 2,
                   grip.edges & kTop      ? r.top
                   : grip.edges & kBottom ? r.bottom
                                          : r.top + r.Height() / 2};
    // An empty rectangle grown by 3 on each side makes a square of 6 by 6 pixels centred on the
    // point.
    if (grip.group == PGH_HANDLE) return RECT::At(at, {}).Inflated(kHandleReach, kHandleReach);
    const RECT paper = ToPixels(Paper());
    return grip.edges & (kLeft | kRight) ? RECT{at.x, paper.top, at.x + 1, paper.bottom}
                                         : RECT{paper.left, at.y, paper.right, at.y + 1};
  }

  void Paint(const Painting& painting) {
    const HDC dc = painting.dc();
    FillRect(dc, &painting.rect(), ControlBrush(window_, dc, CTLCOLOR_STATIC));
    const auto frame = [dc](const RECT& rect) {
      FrameRect(dc, &rect, GetStockObject(BLACK_BRUSH));
    };
    FillSolid(dc, ToPixels(Paper()), kWhite);
    frame(ToPixels(Paper()));
    for (const PAGEHITGROUP group : {PGH_MARGIN, PGH_PANEL}) {
      for (const Grip& grip : kGrips) {
        if (grip.group == group)
          FillSolid(dc, Mark(grip), group == PGH_MARGIN ? kMarginColor : kPanelEdgeColor);
      }
    }
    // More panels than pixels cannot be told apart.
    for (int row = 0; row < std::min<int>(layout_.rows, Client().bottom); ++row) {
      for (int column = 0; column < std::min<int>(layout_.columns, Client().right); ++column) {
        frame(ToPixels(Panel(column, row)));
        if (const RECT inner = ToPixels(Inside(Panel(column, row), layout_.insets)); !inner.Empty())
          FillSolid(dc, inner, kGray);
      }
    }
    for (const Grip& grip : kGrips) {
      if (const RECT square = Mark(grip); grip.group == PGH_HANDLE) InvertRect(dc, &square);
    }
    // Painting has covered the inverted outline, so during a drag it is drawn again; otherwise the
    // next InvertOutline would leave a trace instead of erasing one. Outside a drag the hit is
    // forgotten, and PGM_GETHIT reports none until the mouse is next tested.
    outline_ ? DrawFocusRect(dc, &*outline_) : void(hit_ = nullptr);
  }

  // ---- The mouse ----

  void HitTest(POINT point) {
    hit_ = nullptr;
    for (const Grip& grip : kGrips) {
      const RECT mark = Mark(grip);
      const bool upright = grip.edges & (kLeft | kRight);
      // A line is one pixel thick, so its zone gets one more on either side, three in all; handles
      // are used as they are.
      const RECT zone =
          grip.group == PGH_HANDLE || mark.Empty() ? mark : mark.Inflated(upright, !upright);
      // On a tiny inner area, a handle in the middle of an edge holds against the corners after it.
      if (zone.Contains(point) && !(hit_ && hit_->group == PGH_HANDLE && hit_->index % 2 == 1))
        hit_ = &grip;
    }
    ShowCursorOfHit();
  }

  void ShowCursorOfHit() const {
    const uint16_t id = hit_ ? hit_->cursor : uint16_t{IDC_ARROW};
    // System cursors have numbers from IDC_ARROW upwards; smaller ones are the program's own
    // pictures.
    SetCursor(id >= IDC_ARROW ? LoadCursor(nullptr, id) : SharedCursor(id));
  }

  // Tests again rather than relying on hit_, which a repaint may have cleared since the last move.
  // On a hit it captures the mouse, so that the moves and the release arrive even from outside the
  // window.
  void Press(POINT point) {
    HitTest(point);
    if (!hit_) {
      close_up_ = !close_up_;
      return Invalidate(true);
    }
    SetCapture(window_);
    drag_extent_ = Extent();
    outline_ = ToPixels(Outline(hit_->group));
    InvertOutline();
  }

  void InvertOutline() const { DrawFocusRect(WindowDC(window_).get(), &*outline_); }

  // Depends on Press having set hit_ and outline_. The outline is inverted once to erase it at its
  // old place and once more to show it at the new one, so the two calls must enclose the changes
  // to the edges.
  void Drag(POINT point) {
    ShowCursorOfHit();
    InvertOutline();
    if (hit_->edges & kLeft) outline_->left = point.x;
    if (hit_->edges & kTop) outline_->top = point.y;
    if (hit_->edges & kRight) outline_->right = point.x;
    if (hit_->edges & kBottom) outline_->bottom = point.y;
    InvertOutline();

    // Pixels back to layout units: in a client area 200 wide that shows an extent of 850, x = 100
    // becomes 425.
    const POINT at{Scale(point.x, drag_extent_.cx, Client().right),
                   Scale(point.y, drag_extent_.cy, Client().bottom)};
    const RECT panel = Panel(0, 0);
    if (hit_->group == PGH_MARGIN)
      MoveSides(layout_.margins, Paper(), layout_.smallestMargins, at, hit_->edges);
    if (hit_->group == PGH_PANEL && hit_->edges == kRight)
      layout_.panelWidth = AtLeast(at.x - panel.left, 0);
    if (hit_->group == PGH_PANEL && hit_->edges == kBottom)
      layout_.panelHeight = AtLeast(at.y - panel.top, 0);
    // A pointer at coordinate 0 leaves the insets of that direction alone, so a corner handle
    // dragged to x = 0 changes only its upper or lower side.
    const uint8_t ignored = (at.x == 0 ? kLeft | kRight : 0) | (at.y == 0 ? kTop | kBottom : 0);
    if (hit_->group == PGH_HANDLE) MoveSides(layout_.insets, panel, {}, at, hit_->edges & ~ignored);
    // Sent for each move, with layout_ already updated, so a parent that asks with PGM_GETLAYOUT
    // gets the values of the moment.
    Notify(PGN_CHANGE);
  }

  /// Makes those sides the distances from `to` to the edges of `outer`.
  static void MoveSides(PAGESIDES& sides, const RECT& outer, const PAGESIDES& least, POINT to,
                        uint8_t edges) {
    if (edges & kLeft) sides.left = AtLeast(to.x - outer.left, least.left);
    if (edges & kTop) sides.top = AtLeast(to.y - outer.top, least.top);
    if (edges & kRight) sides.right = AtLeast(outer.right - to.x, least.right);
    if (edges & kBottom) sides.bottom = AtLeast(outer.bottom - to.y, least.bottom);
  }

  // Emptying outline_ is what ends the drag. The repaint then wipes the inverted outline and shows
  // the page with its new layout.
  void Release() {
    ReleaseCapture();
    outline_.reset();
    Invalidate(true);
  }

  PAGELAYOUT layout_{};
  bool close_up_ = false;
  const Grip* hit_ = nullptr;
  std::optional<RECT> outline_;  ///< During a drag, in pixels.
  SIZE drag_extent_{};           ///< The scale must not follow the drag, as it would in a close-up.
};

const GadgetClass kClass({.name = kPageClass,
                          .style = kAligned,
                          .procedure = GADPAGEWNDPROC,
                          .background = kWindowColor});

}  // namespace
}  // namespace brevon::gadget

LRESULT GADPAGEWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return brevon::ObjectWindowProc<brevon::gadget::PageLayout>(window, message, wparam, lparam);
}
