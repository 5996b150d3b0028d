/*
 * Lays out, paints and hit-tests the part of a window around its client area, and follows the
 * mouse when it is pressed there. LayOutFrame works out the rectangles; painting, hit-testing and
 * tracking read them from window.frame, so that must be up to date first. They are relative to the
 * window's top left corner, while the tracking functions take screen points. HitTestFrame names
 * the part under a point, and TrackFrame takes that part to choose what a drag does.
 */
#include "platform/window/chrome/frame.h"

#include "platform/draw/font.h"
#include "platform/draw/icon.h"
#include "platform/draw/region.h"
#include "platform/draw/shapes.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/window/chrome/look.h"
#include "platform/window/chrome/menu_bar.h"
#include "platform/window/chrome/scroll_bar.h"
#include "platform/window/input/mouse_tracker.h"

namespace brevon::window {
namespace {

// Dragging cannot size a window below this; other callers of MoveWindow are not held to it here.
constexpr SIZE kSmallestWindow{120, 70};

/// The cross on the close box: how far inside the box it lies, and how wide its strokes are.
constexpr int kCrossInset = 6;
constexpr int kCrossStroke = 2;

/// The edges that each part of a sizing frame drags.
struct Grip {
  int part;
  // Each side is 1 if it follows the mouse and 0 if it stays. TrackGrip multiplies by these, and
  // SizingPart looks a grip up by them.
  RECT edges;
  StockCursor cursor;
};

// The caption drags all four edges at once, which moves the window without changing its size.
constexpr Grip kGrips[] = {
    {HTLEFT, {1, 0, 0, 0}, IDC_SIZEWE},       {HTRIGHT, {0, 0, 1, 0}, IDC_SIZEWE},
    {HTTOP, {0, 1, 0, 0}, IDC_SIZENS},        {HTBOTTOM, {0, 0, 0, 1}, IDC_SIZENS},
    {HTTOPLEFT, {1, 1, 0, 0}, IDC_SIZENWSE},  {HTBOTTOMRIGHT, {0, 0, 1, 1}, IDC_SIZENWSE},
    {HTTOPRIGHT, {0, 1, 1, 0}, IDC_SIZENESW}, {HTBOTTOMLEFT, {1, 0, 0, 1}, IDC_SIZENESW},
    {HTCAPTION, {1, 1, 1, 1}, IDC_ARROW},
};

const Grip* GripOf(int part) {
  const auto found = std::ranges::find(kGrips, part, &Grip::part);
  return found == std::end(kGrips) ? nullptr : found;
}

int FrameThickness(const Window& window) {
  if (window.Has(WS_THICKFRAME)) return kFrameWidth;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. The comparison picks windows with the dialog
  // frame bit alone; one with a full caption has both bits and gets the thin border below.
  if ((window.ex_style & WS_EX_DLGMODALFRAME) || (window.style & WS_CAPTION) == WS_DLGFRAME)
    return kFrameWidth + kBorder;
  return window.Has(WS_BORDER) ? kBorder : 0;
}

/// Scroll bars share their outer line with the window's border.
void LayOutScrollBars(const Window& window, FrameLayout& frame) {
  RECT& client = frame.client;
  // Without a border there is no line to share, and the bars stay within the client area.
  const int shared = frame.thickness > 0 ? kBorder : 0;
  const RECT outer = client.Inflated(shared, shared);
  // A bar is left out when the window has no room for more than the bar itself.
  const bool vertical = window.Has(WS_VSCROLL) && outer.Width() > kScrollBarWidth;
  const bool horizontal = window.Has(WS_HSCROLL) && outer.Height() > kScrollBarWidth;
  // Both client edges are set before either bar is placed, because each bar ends at the edge that
  // the other one has moved. The corner between two bars is left to the background.
  if (vertical) client.right = outer.right - kScrollBarWidth;
  if (horizontal) client.bottom = outer.bottom - kScrollBarWidth;
  if (vertical)
    frame.scroll_bars[SB_VERT] = {client.right, outer.top, outer.right,
                                  horizontal ? client.bottom + kBorder : outer.bottom};
  if (horizontal)
    frame.scroll_bars[SB_HORZ] = {outer.left, client.bottom,
                                  vertical ? client.right + kBorder : outer.right, outer.bottom};
}

void PaintCaption(HDC dc, const Window& window) {
  const FrameLayout& frame = window.frame;
  const bool active = GetActiveWindow() == window.handle;
  Outline(dc, frame.caption);
  RECT bar = frame.caption.Inflated(-kBorder, -kBorder);
  if (!frame.close_box.Empty()) {
    // The coloured bar stops at the close box, or the fill below would paint over it.
    bar.right = frame.close_box.left;
    Outline(dc, frame.close_box);
    DrawFace(dc, frame.close_box.Inflated(-kBorder, -kBorder), false);
    const RECT cross = frame.close_box.Inflated(-kCrossInset, -kCrossInset);
    // Each step paints one row of both diagonals. In a cross 8 wide, the steps run from 0 to 6,
    // and the last stroke from the left covers columns 6 and 7, ending exactly at the right edge.
    for (int step = 0; step < cross.Width() - 1; ++step) {
      constexpr SIZE kStroke{kCrossStroke, 1};
      Fill(dc, RECT::At({cross.left + step, cross.top + step}, kStroke), COLOR_BTNTEXT);
      Fill(dc, RECT::At({cross.right - kCrossStroke - step, cross.top + step}, kStroke),
           COLOR_BTNTEXT);
    }
  }
  Fill(dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  DrawLabel(dc, window.text, bar, active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT,
            DT_CENTER | DT_NOPREFIX);
}

int SizingPart(const Window& window, POINT point) {
  // The inset makes each corner grip reach kCaptionHeight along both of its edges, so corners are
  // easier to hit than the frame is thick. A point near the top left gives {1, 1, 0, 0}, which is
  // HTTOPLEFT; a combination that no grip has gives HTBORDER.
  const RECT middle = window.Bounds().Inflated(-kCaptionHeight, -kCaptionHeight);
  const RECT edges{point.x < middle.left, point.y < middle.top, point.x >= middle.right,
                   point.y >= middle.bottom};
  const auto found = std::ranges::find(kGrips, edges, &Grip::edges);
  return found == std::end(kGrips) ? HTBORDER : found->part;
}

void TrackGrip(const Window& window, const Grip& grip, POINT start) {
  // A copy, since MoveWindow changes window.rect during the drag. Each step is worked out from
  // this and the whole distance from the start, so rounding or refused steps do not add up.
  const RECT from = window.rect;
  for (MouseTracker mouse(window.handle); mouse.Next();) {
    const POINT by = mouse.point() - start;
    // Dragging HTLEFT by 10 to the right adds 10 to the left edge alone, and the window gets 10
    // narrower.
    const RECT to{from.left + by.x * grip.edges.left, from.top + by.y * grip.edges.top,
                  from.right + by.x * grip.edges.right, from.bottom + by.y * grip.edges.bottom};
    // A plain move passes whatever the size, so a window that is already smaller can still be
    // moved. A step that would make it too small is skipped, and the window keeps its last size.
    if (to.Size() == from.Size() ||
        (to.Width() >= kSmallestWindow.cx && to.Height() >= kSmallestWindow.cy))
      MoveWindow(window.handle, to);
  }
}

void TrackCloseBox(const Window& window) {
  MouseTracker mouse(window.handle);
  while (mouse.Next()) continue;
  // Sliding off the box before letting go cancels the close. The command is posted, so it is
  // handled after this function is done with the window.
  if (mouse.released() && window.frame.close_box.Contains(mouse.point() - WindowOrigin(window)))
    PostMessage(window.handle, WM_SYSCOMMAND, SC_CLOSE);
}

}  // namespace

FrameLayout LayOutFrame(const Window& window) {
  FrameLayout frame{.thickness = FrameThickness(window)};
  // The client area starts as all that lies inside the frame; caption, menu bar and scroll bars
  // then each cut their part from it, in that order.
  RECT& client = frame.client = window.Bounds().Inflated(-frame.thickness, -frame.thickness);
  if (window.Has(WS_CAPTION)) {
    // Widened by kBorder on the left, top and right, so that the caption's outline falls on the
    // innermost line of the frame.
    frame.caption = RECT::At(client.Origin() - POINT{kBorder, kBorder},
                             {client.Width() + 2 * kBorder, kCaptionHeight});
    client.top = frame.caption.bottom;
    if (window.Has(WS_SYSMENU))
      frame.close_box = RECT::At({frame.caption.right - kCaptionHeight, frame.caption.top},
                                 {kCaptionHeight, kCaptionHeight});
  }
  if (window.menu) {
    frame.menu_bar = RECT::At(client.Origin(), {client.Width(), kMenuBarHeight});
    // Leaves a line of kBorder between the menu bar and the client area.
    client.top = frame.menu_bar.bottom + kBorder;
  }
  LayOutScrollBars(window, frame);
  // A window smaller than its own frame gets an empty client area, not one with negative size.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return frame;
}

void UpdateFrame(HWND window) {
  // The flags make the call ignore the zero position and size; it only has the frame worked out
  // again.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void PaintFrame(Window& window) {
  const FrameLayout& frame = window.frame;
  if (frame.client == window.Bounds() || !IsDrawable(window)) return;
  const WindowDC context(window.handle, WindowDC::kWholeWindow);
  const HDC dc = context.get();
  // Must come before any painting: the fills below cover the whole window and would wipe out the
  // client area.
  ExcludeClipRect(dc, frame.client.left, frame.client.top, frame.client.right, frame.client.bottom);

  const RECT inside = window.Bounds().Inflated(-frame.thickness, -frame.thickness);
  // The backgrounds go first, since the outlines, caption, menu bar and scroll bars are drawn over
  // them.
  if (frame.thickness > kBorder) {
    DrawFace(dc, window.Bounds().Inflated(-kBorder, -kBorder), false);
    if (window.Has(WS_THICKFRAME)) Outline(dc, inside.Inflated(kBorder, kBorder));
  } else {
    Fill(dc, inside, COLOR_BTNFACE);
  }
  if (frame.thickness > 0) Outline(dc, window.Bounds());
  if (!frame.caption.Empty()) PaintCaption(dc, window);
  if (!frame.menu_bar.Empty()) PaintMenuBar(dc, window);
  for (const int bar : {SB_HORZ, SB_VERT}) ScrollBar(window, bar).Draw(dc);
}

int HitTestFrame(const Window& window, POINT point) {
  const FrameLayout& frame = window.frame;
  if (!window.Bounds().Contains(point)) return HTNOWHERE;
  // The first match wins. The close box lies within the caption, so it has to come before it.
  // Parts that the window lacks are empty and match no point.
  const std::pair<RECT, int> parts[] = {{frame.client, HTCLIENT},
                                        {frame.close_box, HTSYSMENU},
                                        {frame.caption, HTCAPTION},
                                        {frame.menu_bar, HTMENU},
                                        {frame.scroll_bars[SB_VERT], HTVSCROLL},
                                        {frame.scroll_bars[SB_HORZ], HTHSCROLL}};
  for (const auto& [rect, part] : parts) {
    if (rect.Contains(point)) return part;
  }
  return window.Has(WS_THICKFRAME) ? SizingPart(window, point) : HTBORDER;
}

HCURSOR FrameCursor(int part) {
  return LoadCursor(nullptr, GripOf(part) ? GripOf(part)->cursor : IDC_ARROW);
}

// Parts with a grip, the caption among them, drag the window; a part that is not named here, such
// as HTBORDER, does nothing.
void TrackFrame(Window& window, int part, POINT screen_point) {
  if (const Grip* grip = GripOf(part)) return TrackGrip(window, *grip, screen_point);
  if (part == HTSYSMENU) return TrackCloseBox(window);
  if (part == HTMENU) return TrackMenuByMouse(window, screen_point);
  if (part == HTHSCROLL || part == HTVSCROLL)
    ScrollBar(window, part == HTVSCROLL ? SB_VERT : SB_HORZ).Track(screen_point);
}

void SendSize(const Window& window) {
  SendMessage(window.handle, WM_SIZE, SIZE_RESTORED,
              MAKELONG(window.frame.client.Width(), window.frame.client.Height()));
}

void SendMove(const Window& window) {
  // WM_MOVE reports the corner of the client area, not that of the window, so the client's offset
  // is added.
  const POINT origin = window.rect.Origin() + window.frame.client.Origin();
  SendMessage(window.handle, WM_MOVE, 0, MAKELONG(origin.x, origin.y));
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

void AdjustWindowRectEx(RECT* rect, uint32_t style, BOOL has_menu, uint32_t ex_style) {
  // Large enough for a frame to fit with room to spare, so LayOutFrame does not clamp the client
  // area and the margins come out true.
  constexpr int kRoomy = 1000;
  // Lays out a trial window and adds its margins to the rectangle. If the client came out as {4,
  // 24, 996, 996}, then {0, 0, 300, 200} would become {-4, -24, 304, 204}. Scroll bar styles are
  // removed, so the result leaves no room for them.
  const RECT client = LayOutFrame({.style = style & ~(WS_HSCROLL | WS_VSCROLL),
                                   .ex_style = ex_style,
                                   .menu = HMENU(has_menu),
                                   .rect = {0, 0, kRoomy, kRoomy}})
                          .client;
  *rect = {rect->left - client.left, rect->top - client.top, rect->right + kRoomy - client.right,
           rect->bottom + kRoomy - client.bottom};
}

// Empty both for an unknown window and for one without a caption.
RECT brevon::CaptionRect(HWND handle) {
  const WindowRef window = Find(handle);
  return window ? window->frame.caption : RECT{};
}
