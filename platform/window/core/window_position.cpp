// Moving, sizing, stacking, showing and reparenting windows.

#include "platform/input.h"
#include "platform/paint.h"
#include "platform/window/chrome/frame.h"
#include "platform/window/core/desktop.h"
#include "platform/window/input/focus.h"

namespace brevon::window {
namespace {

constexpr uint16_t kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
constexpr uint16_t kStayPut = SWP_NOMOVE | SWP_NOSIZE;

/// Lets whatever lay under a child be painted again. Top-level windows damage nothing.
void Uncover(const Window& window) {
  if (!window.IsTopLevel() && window.Has(WS_VISIBLE))
    RedrawWindow(window.parent->handle, &window.rect, nullptr, kRedrawAll);
}

/// Fills in what the request leaves as it is, and flags what it would not change.
void Complete(WINDOWPOS& position, const Window& window) {
  const POINT origin =
      position.flags & SWP_NOMOVE ? window.rect.Origin() : POINT{position.x, position.y};
  const SIZE size = position.flags & SWP_NOSIZE
                        ? window.rect.Size()
                        : SIZE{std::max(position.cx, 0), std::max(position.cy, 0)};
  position = {window.handle, position.hwndInsertAfter, origin.x, origin.y, size.cx, size.cy,
              position.flags};
  if (origin == window.rect.Origin()) position.flags |= SWP_NOMOVE;
  if (size == window.rect.Size()) position.flags |= SWP_NOSIZE;
  position.flags &= ~(window.Has(WS_VISIBLE) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
}

/// Returns whether the order changed.
bool Restack(const Window& window, HWND after) {
  auto& siblings = window.parent->children;
  const bool named = after != HWND_TOP && after != HWND_BOTTOM;
  if (named && (after == window.handle || !std::ranges::count(siblings, after))) return false;
  const std::vector<HWND> old = siblings;
  std::erase(siblings, window.handle);
  siblings.insert(named               ? std::ranges::find(siblings, after) + 1
                  : after == HWND_TOP ? siblings.begin()
                                      : siblings.end(),
                  window.handle);
  return siblings != old;
}

void Apply(Window& window, const WINDOWPOS& position) {
  const uint16_t flags = position.flags;
  const bool restacked = !(flags & SWP_NOZORDER) && Restack(window, position.hwndInsertAfter);
  const bool moved = restacked || !(flags & SWP_NOMOVE);
  const bool reshaped =
      !(flags & SWP_NOSIZE) || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW));
  const bool redraws =
      window.IsTopLevel() ? reshaped : (moved || reshaped) && !(flags & SWP_NOREDRAW);
  const bool in_place = !moved && (flags & SWP_NOSIZE) && !(flags & SWP_HIDEWINDOW);

  if (redraws && !in_place) Uncover(window);
  window.rect = RECT::At({position.x, position.y}, {position.cx, position.cy});
  window.frame = LayOutFrame(window);
  window.update &= window.ClientBounds();
  if (flags & SWP_SHOWWINDOW) window.style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) window.style &= ~WS_VISIBLE;
  ++TheDesktop().layout_version;
  if (redraws) RedrawWindow(window.handle, nullptr, nullptr, kRedrawAll);
}

}  // namespace

void RaiseTopLevel(HWND handle) {
  const WindowRef window = Find(handle);
  if (!window || !window->IsTopLevel()) return;
  Restack(*window, HWND_TOP);
  auto& stack = window->parent->children;
  for (const HWND other : std::vector(stack.rbegin(), stack.rend())) {
    if (Find(other)->owner == handle) RaiseTopLevel(other);
  }
  // A child of the desktop is some control's drop-down, and stays above all.
  std::ranges::stable_partition(stack, [](HWND each) { return Find(each)->Has(WS_CHILD); });
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

BOOL SetWindowPos(HWND handle, HWND after, int x, int y, int width, int height, uint16_t flags) {
  const WindowRef window = Find(handle);
  if (!window || !window->parent) return false;
  WINDOWPOS position{handle, after, x, y, width, height, flags};
  Complete(position, *window);
  SendMessage(handle, WM_WINDOWPOSCHANGING, 0, ToParam(&position));
  if (!IsWindow(handle)) return false;
  Complete(position, *window);

  const RECT old_client = window->frame.client;
  Apply(*window, position);
  if (position.flags & SWP_HIDEWINDOW) GiveUpInput(*window);
  const bool activates =
      window->IsTopLevel() && !window->Has(WS_CHILD) && !(flags & (SWP_NOACTIVATE | SWP_NOZORDER));
  if (activates && window->Has(WS_VISIBLE)) SetActiveWindow(handle);

  SendMessage(handle, WM_WINDOWPOSCHANGED, 0, ToParam(&position));
  if (!(position.flags & SWP_NOMOVE)) SendMove(*window);
  if (!(position.flags & SWP_NOSIZE) || old_client.Size() != window->frame.client.Size())
    SendSize(*window);
  return true;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND handle, int command) {
  const WindowRef window = Find(handle);
  if (!window) return false;
  const bool was_visible = window->Has(WS_VISIBLE);
  const bool show = command != SW_HIDE;
  if (show != was_visible) SendMessage(handle, WM_SHOWWINDOW, show);

  uint16_t flags = kStayPut | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (!show || !window->IsTopLevel()) flags |= SWP_NOZORDER;
  if (command == SW_SHOWNA || command == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
  if (show != was_visible || !(flags & SWP_NOZORDER))
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, flags);
  return was_visible;
}

HWND SetParent(HWND handle, HWND parent_handle) {
  Desktop& desktop = TheDesktop();
  const WindowRef window = Find(handle);
  const WindowRef parent = parent_handle ? Find(parent_handle) : desktop.root;
  if (!window || !parent || parent->dying || IsWithin(parent->handle, handle)) return nullptr;

  Uncover(*window);
  const WindowRef old = std::exchange(window->parent, parent);
  std::erase(old->children, handle);
  parent->children.insert(parent->children.begin(), handle);
  window->surface.reset();
  ++desktop.layout_version;
  RedrawWindow(handle, nullptr, nullptr, kRedrawAll);
  return old->handle;
}

void GetWindowRect(HWND handle, RECT* rect) {
  const WindowRef window = Find(handle);
  *rect = window ? RECT::At(WindowOrigin(*window), window->rect.Size()) : RECT{};
}

void GetClientRect(HWND handle, RECT* rect) {
  const WindowRef window = Find(handle);
  *rect = window ? window->ClientBounds() : RECT{};
}

void ClientToScreen(HWND handle, POINT* point) {
  if (const WindowRef window = Find(handle)) *point = *point + ClientOrigin(*window);
}

void ScreenToClient(HWND handle, POINT* point) {
  if (const WindowRef window = Find(handle)) *point = *point - ClientOrigin(*window);
}
