// Invalid regions, and the painting that makes them valid again.

#include "platform/draw/owners.h"
#include "platform/draw/region.h"
#include "platform/paint.h"
#include "platform/window/core/painting.h"
#include "platform/window/core/screen.h"

namespace brevon::window {
namespace {

/// Invalidates or validates `area`, given in client coordinates, as `RedrawWindow` flags say.
void Mark(Window& window, const Region& area, uint16_t flags) {
  const Region inside = area & window.ClientBounds();
  if (flags & RDW_VALIDATE) {
    window.update -= inside;
    // With nothing left to paint, a pending erase has no purpose either.
    if (window.update.Empty()) window.needs_erase = false;
  } else if (window.parent) {
    // The whole window in client coordinates. With the client area at (4, 24), its corner is (-4,
    // -24). The desktop has no parent and records nothing for itself, but its children are still
    // visited below.
    const RECT whole = window.Bounds().Moved(-window.frame.client.Origin());
    // The frame is due only if the area touches the window outside its client area.
    if ((flags & RDW_FRAME) && !((area & whole) - inside).Empty()) window.needs_frame = true;
    if ((flags & RDW_ERASE) && !inside.Empty()) window.needs_erase = true;
    window.update |= inside;
  }

  // Without WS_CLIPCHILDREN the parent draws over its children, so they must be painted again too.
  // A validation goes down to them only with RDW_ALLCHILDREN.
  const bool shares_pixels = (flags & RDW_INVALIDATE) && !window.Has(WS_CLIPCHILDREN);
  if ((flags & RDW_NOCHILDREN) || !(shares_pixels || (flags & RDW_ALLCHILDREN))) return;
  for (const HWND handle : window.children) {
    const WindowRef child = Find(handle);
    if (!child->Has(WS_VISIBLE) || !child->redraw || !inside.Intersects(child->rect)) continue;
    // The parent will paint over the child, frame and all.
    Mark(*child, inside.Moved(-(child->rect.Origin() + child->frame.client.Origin())),
         flags | RDW_FRAME | RDW_ERASE);
  }
}

void PaintFrameIfDue(Window& window) {
  // The flag is cleared before the message, so that a request made while the frame is painted is
  // kept for later.
  if (std::exchange(window.needs_frame, false)) SendMessage(window.handle, WM_NCPAINT, 1);
}

/// Returns whether erasing was due and the window left it undone.
bool EraseIfDue(Window& window, HDC dc) {
  // A zero answer means that the window did not erase its background.
  return std::exchange(window.needs_erase, false) &&
         !SendMessage(window.handle, WM_ERASEBKGND, dc.value);
}

void EraseNow(Window& window) {
  PaintFrameIfDue(window);
  if (!window.needs_erase) return;
  // The update region stays as it is: erasing early does not replace the WM_PAINT to come.
  const UniqueDC dc(CreateWindowDC(window.handle, false, window.update));
  // An erase left undone is due again, so BeginPaint tries once more and can report it in
  // `fErase`.
  if (EraseIfDue(window, dc.get())) window.needs_erase = true;
}

void PaintTree(HWND handle, bool with_children) {
  const WindowRef window = Find(handle);
  if (!window || !IsDrawable(*window)) return;
  PaintFrameIfDue(*window);
  // SendPaint looks the handle up again, so a window destroyed while its frame was painted gets no
  // message.
  if (!window->update.Empty()) SendPaint(handle);
  if (!with_children) return;
  for (const HWND child : ChildWindows(handle)) PaintTree(child, true);
}

}  // namespace

HWND NextToPaint(HWND handle, HTASK task) {
  const WindowRef window = Find(handle);
  // A window that cannot be drawn rules out those inside it as well.
  if (!window || !IsDrawable(*window)) return nullptr;
  // A window of another task is passed over, but its children are still searched.
  if (window->task == task) {
    PaintFrameIfDue(*window);
    if (!window->update.Empty()) return handle;
  }
  for (const HWND child : ChildWindows(handle)) {
    if (const HWND next = NextToPaint(child, task)) return next;
  }
  return nullptr;
}

void SendPaint(HWND handle) {
  const WindowRef window = Find(handle);
  if (!window) return;
  // BeginPaint sets this again. If the procedure never calls it, the update region would stay and
  // NextToPaint would return the same window for ever, hence the validation below.
  window->paint_begun = false;
  SendMessage(handle, WM_PAINT);
  if (!window->paint_begun) ValidateRect(handle, nullptr);
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN region, uint16_t flags) {
  const WindowRef window = handle ? Find(handle) : TheDesktop().root;
  if (!window) return false;
  // Invalidating a window that cannot be drawn records nothing, whereas validating works on a
  // hidden one too.
  if ((flags & RDW_VALIDATE) || ((flags & RDW_INVALIDATE) && IsDrawable(*window))) {
    const Region* given = FindRegion(region);
    const RECT whole = window->Bounds().Moved(-window->frame.client.Origin());
    // A region takes precedence over a rectangle; with neither, the whole window counts, frame
    // included.
    Mark(*window, given ? *given : Region(rect ? *rect : whole), flags);
  }
  // Full painting takes precedence over RDW_ERASENOW, since BeginPaint erases as well.
  if (flags & RDW_UPDATENOW) {
    PaintTree(window->handle, !(flags & RDW_NOCHILDREN));
    PresentSoon();
  } else if ((flags & RDW_ERASENOW) && IsDrawable(*window)) {
    EraseNow(*window);
  }
  return true;
}

void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  // A null window stands for the desktop, and RDW_ALLCHILDREN carries the mark down to the visible
  // windows on it.
  RedrawWindow(window, rect, nullptr,
               RDW_INVALIDATE | (erase ? RDW_ERASE : 0) | (window ? 0 : RDW_ALLCHILDREN));
}

void InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

void ValidateRect(HWND window, const RECT* rect) {
  RedrawWindow(window, rect, nullptr, RDW_VALIDATE);
}
void ValidateRgn(HWND window, HRGN region) { RedrawWindow(window, nullptr, region, RDW_VALIDATE); }

void UpdateWindow(HWND window) {
  // RedrawWindow would take null for the desktop and paint the windows on it.
  if (window) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW);
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL erase) {
  const WindowRef window = Find(handle);
  if (window && erase) EraseNow(*window);
  if (rect) *rect = window ? window->update.Bounds() : RECT{};
  return window && !window->update.Empty();
}

int GetUpdateRgn(HWND handle, HRGN region, BOOL erase) {
  const WindowRef window = Find(handle);
  if (window && erase) EraseNow(*window);
  Region* result = FindRegion(region);
  if (!window || !result) return RGN_ERROR;
  *result = window->update;
  return result->Kind();
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  *paint = {};
  const WindowRef window = Find(handle);
  if (!window) return nullptr;
  window->paint_begun = true;
  PaintFrameIfDue(*window);
  // Must be read before the next line empties the update region.
  paint->rcPaint = window->update.Bounds();
  // The context is limited to the old update region, and the window counts as valid from here on.
  // What is invalidated during painting thus leads to another WM_PAINT.
  paint->hdc = CreateWindowDC(handle, false, std::exchange(window->update, Region()));
  // True asks the caller to erase the background itself.
  paint->fErase = EraseIfDue(*window, paint->hdc);
  return paint->hdc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) { ReleaseDC(window, paint->hdc); }

void ScrollWindow(HWND handle, int dx, int dy, const RECT* rect, const RECT* clip) {
  const WindowRef window = Find(handle);
  if (!window) return;
  const POINT by{dx, dy};
  const RECT limit = clip ? clip->Intersection(window->ClientBounds()) : window->ClientBounds();
  const Region source = rect ? rect->Intersection(limit) : limit;

  const DrawArea area = AreaOf(*window, false);
  const Region visible = area.visible.Moved(-area.origin);
  // Only pixels that can be seen and are up to date are worth copying, and only where they land
  // inside the visible part and the limit.
  const Region copied = ((source & visible) - window->update).Moved(by) & visible & limit;
  if (area.surface) area.surface->Copy(copied.Moved(area.origin), *area.surface, by);

  // Children move along only when the whole client area scrolls.
  if (!rect) {
    for (const HWND child : ChildWindows(handle)) {
      MoveWindow(child, WindowRectIn(child, handle).Moved(by),
                 WindowStyle(handle) & WS_CLIPCHILDREN ? 1 : 0);
    }
  }
  // What the copy did not supply must be painted. Scrolling 100 rows up by 10 fills rows 0 to 90
  // and leaves 90 to 100. The target of pixels that were still waiting for paint is included, as
  // they were not copied.
  const Region uncovered = ((source | source.Moved(by)) & limit) - copied;
  if (IsDrawable(*window)) Mark(*window, uncovered, RDW_INVALIDATE | RDW_ERASE);
}
