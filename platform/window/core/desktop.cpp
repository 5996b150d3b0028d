// The desktop, and questions about the tree of windows.

#include "platform/window/core/desktop.h"

#include "platform/input.h"
#include "platform/module.h"
#include "platform/text.h"
#include "platform/window/core/screen.h"

namespace brevon::window {
namespace {

/// The name that `GetClassName` gives the desktop window.
constexpr std::string_view kDesktopClass = "#32769";

/// The deepest window at `point`, which is in the client coordinates of `parent`.
HWND DescendantAt(const Window& parent, POINT point) {
  // The first child in the list that contains the point decides, so the list runs from the topmost
  // window down, and siblings further back are not considered.
  for (const HWND handle : parent.children) {
    const WindowRef child = Find(handle);
    if (!child->Has(WS_VISIBLE) || !child->rect.Contains(point)) continue;
    if (child->Has(WS_DISABLED)) {
      // A disabled top-level window still blocks what lies behind it, whereas a disabled child is
      // passed over in favour of a sibling or the parent.
      if (child->IsTopLevel()) return nullptr;
      continue;
    }
    const POINT inside = point - child->rect.Origin();
    if (!child->frame.client.Contains(inside)) return handle;
    // Both origins are taken off in turn. With the child at (20, 10) and its client area at (4,
    // 24), the point (50, 60) becomes (30, 50) in the child and (26, 26) in its client area.
    const HWND deeper = DescendantAt(*child, inside - child->frame.client.Origin());
    return deeper ? deeper : handle;
  }
  return nullptr;
}

}  // namespace

Desktop::Desktop() : root(std::make_shared<Window>()) {
  root->handle = windows.Add(root);
  root->window_class =
      std::make_shared<WindowClass>(WindowClass{.name = std::string(kDesktopClass)});
  root->style = WS_VISIBLE | WS_CLIPCHILDREN;
  // The desktop has no frame and starts at (0, 0), so its client coordinates are screen
  // coordinates. WindowFromPoint relies on this when it passes its point on unchanged.
  root->frame.client = root->rect = RECT::At({}, ScreenSize());
}

Desktop::~Desktop() {
  // All handles go stale first, since the destructor of a window's state may still use one.
  root->children.clear();
  // Holds the window states until the loop has removed every handle; they are released at the end
  // of this body, while the members of Desktop still exist.
  std::vector<WindowRef> abandoned;
  for (const HWND handle : windows.Handles()) abandoned.push_back(windows.Remove(handle));
}

Desktop& TheDesktop() { return LibraryData<Desktop>(); }

// A null handle is common in programs without windows, and must not connect them to the display.
WindowRef Find(HWND window) { return window ? TheDesktop().windows.Share(window) : nullptr; }

Window& RootOf(Window& window) {
  // Stops one level below the desktop, the only window expected to have no parent. The desktop
  // itself is returned unchanged.
  return window.parent && window.parent->parent ? RootOf(*window.parent) : window;
}

bool IsWithin(HWND window, HWND ancestor) {
  // The search starts with the window itself, so a window is within itself; IsChild excludes that
  // case. A null or stale handle gives false.
  for (WindowRef each = Find(window); each; each = each->parent) {
    if (each->handle == ancestor) return true;
  }
  return false;
}

POINT WindowOrigin(const Window& window) {
  // Works together with ClientOrigin, each calling the other up to the desktop. A child at (10,
  // 10) in a window at (100, 50) whose client area starts at (4, 24) has its origin at (114, 84).
  return window.rect.Origin() + (window.parent ? ClientOrigin(*window.parent) : POINT{});
}

POINT ClientOrigin(const Window& window) {
  return WindowOrigin(window) + window.frame.client.Origin();
}

bool IsDrawable(const Window& window) {
  // One hidden ancestor, or one with redraw switched off, is enough to stop drawing in everything
  // below it.
  return window.Has(WS_VISIBLE) && window.redraw && (!window.parent || IsDrawable(*window.parent));
}

void NotifyAncestors(const Window& child, uint16_t event, LPARAM detail) {
  for (WindowRef each = Find(child.handle); each && each->Has(WS_CHILD); each = each->parent) {
    // A window with this style ends the chain, so ancestors further up are not told either.
    if (each->ex_style & WS_EX_NOPARENTNOTIFY) return;
    SendMessage(each->parent->handle, WM_PARENTNOTIFY, event, detail);
  }
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

BOOL IsWindowVisible(HWND handle) {
  WindowRef window = Find(handle);
  while (window && window->Has(WS_VISIBLE) && window->parent) window = window->parent;
  // The climb stops early at a hidden window, which still has a parent; only reaching the desktop
  // counts as visible.
  return window && !window->parent;
}

BOOL IsWindowEnabled(HWND handle) {
  return IsWindow(handle) && !(WindowStyle(handle) & WS_DISABLED);
}
BOOL IsIconic(HWND window) { return (WindowStyle(window) & WS_MINIMIZE) != 0; }
BOOL IsChild(HWND parent, HWND window) { return window != parent && IsWithin(window, parent); }

HWND GetDesktopWindow() { return TheDesktop().root->handle; }

HWND GetParent(HWND handle) {
  const WindowRef window = Find(handle);
  if (!window || !window->parent) return nullptr;
  if (!window->IsTopLevel()) return window->parent->handle;
  // A top-level window reports its owner rather than the desktop, and only if it is a popup whose
  // owner still exists.
  return window->Has(WS_POPUP) && IsWindow(window->owner) ? window->owner : nullptr;
}

HWND GetWindow(HWND handle, uint16_t relation) {
  const WindowRef window = Find(handle);
  if (!window) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  // Children and owner can be asked of the desktop too, but what follows needs siblings, which it
  // lacks.
  if (!window->parent) return nullptr;

  const auto& siblings = window->parent->children;
  const auto place = std::ranges::find(siblings, handle);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      // The comparison with the last sibling keeps place[1] inside the list, as the one with the
      // first does for place[-1].
      return handle == siblings.back() ? nullptr : place[1];
    case GW_HWNDPREV:
      return handle == siblings.front() ? nullptr : place[-1];
    default:
      return nullptr;
  }
}

HWND FindWindow(const char* class_name, const char* text) {
  for (const HWND window : TheDesktop().root->children) {
    // A null class name or text matches any window. Only top-level windows are searched, from the
    // front of the list.
    if ((!class_name || HasClass(window, class_name)) && (!text || Find(window)->text == text))
      return window;
  }
  return nullptr;
}

HWND WindowFromPoint(POINT point) { return DescendantAt(*TheDesktop().root, point); }

HTASK GetWindowTask(HWND handle) {
  const WindowRef window = Find(handle);
  return window ? window->task : nullptr;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  const bool was_disabled = WindowStyle(window) & WS_DISABLED;
  // Nothing is sent if the state is already as wanted. Disabling an enabled window compares false
  // with true and goes on. The result is the former disabled state, not success.
  if (was_disabled == !enable) return was_disabled;
  // Sent while the window is still enabled, so that it can end a mouse operation; DefWindowProc
  // releases the capture here.
  if (!enable) SendMessage(window, WM_CANCELMODE);
  SetStyleBits(window, WS_DISABLED, !enable);
  // GetFocus can return null, so without the test of window a null handle would count as focused.
  if (!enable && window && GetFocus() == window) SetFocus(nullptr);
  // Comes after the style change, since controls repaint on this message and look up the new
  // state.
  SendMessage(window, WM_ENABLE, enable != 0);
  return was_disabled;
}

std::vector<HWND> brevon::ChildWindows(HWND handle) {
  const WindowRef window = Find(handle);
  // Returns a copy, so a caller can go through it while windows are created or destroyed.
  return window ? window->children : std::vector<HWND>();
}
