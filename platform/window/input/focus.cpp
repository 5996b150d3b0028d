// Which windows have the activation, the focus and the capture.

#include "platform/window/input/focus.h"

#include "platform/input.h"
#include "platform/owner.h"

namespace brevon::window {
namespace {

bool CanBeActive(HWND handle) {
  const WindowRef window = Find(handle);
  return window && !window->dying && window->Has(WS_VISIBLE) &&
         !(window->style & (WS_CHILD | WS_DISABLED));
}

// The owner comes first, then the first top-level window that can take the activation; null if
// there is none.
HWND Successor(const Window& window) {
  if (CanBeActive(window.owner)) return window.owner;
  const auto& stack = TheDesktop().root->children;
  const auto found = std::ranges::find_if(stack, CanBeActive);
  return found == stack.end() ? nullptr : *found;
}

}  // namespace

void GiveUpInput(const Window& window) {
  if (IsWithin(GetCapture(), window.handle)) ReleaseCapture();
  // The activation goes first, as it can take the focus along to the successor. The check of the
  // focus below then deals with a focus that stayed behind.
  if (GetActiveWindow() == window.handle) SetActiveWindow(Successor(window));
  if (IsWithin(GetFocus(), window.handle))
    SetFocus(window.IsTopLevel() ? nullptr : window.parent->handle);
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

HWND GetFocus() { return TheDesktop().focus; }
HWND GetActiveWindow() { return TheDesktop().active; }
HWND GetCapture() { return TheDesktop().capture; }

HWND SetCapture(HWND window) {
  return std::exchange(TheDesktop().capture, IsWindow(window) ? window : nullptr);
}
void ReleaseCapture() { SetCapture(nullptr); }

HWND SetFocus(HWND handle) {
  Desktop& desktop = TheDesktop();
  if (handle) {
    const WindowRef window = Find(handle);
    if (!window || window->Has(WS_DISABLED)) return nullptr;
    if (const Window& root = RootOf(*window); root.parent && !root.Has(WS_CHILD)) {
      // Keeps SetActiveWindow from giving the focus to the top-level window itself, which would
      // send it focus messages just before `handle` gets the focus.
      const ScopedValue chosen(desktop.focus_is_chosen, true);
      SetActiveWindow(root.handle);
    }
    // Handlers of the activation messages may have destroyed the window, so it is checked again.
    if (!IsWindow(handle)) return nullptr;
  }
  const HWND old = std::exchange(desktop.focus, handle);
  if (old == handle) return old;
  SendMessage(old, WM_KILLFOCUS, handle.value);
  // The handler of WM_KILLFOCUS may have set another focus; `handle` must not then be told that it
  // has it.
  if (desktop.focus == handle) SendMessage(handle, WM_SETFOCUS, old.value);
  return old;
}

HWND SetActiveWindow(HWND handle) {
  Desktop& desktop = TheDesktop();
  const WindowRef window = Find(handle);
  // Null is allowed and leaves no window active.
  if (handle && (!window || !window->IsTopLevel())) return nullptr;
  const HWND old = std::exchange(desktop.active, handle);
  if (old == handle) return old;

  SendMessage(old, WM_NCACTIVATE, false);
  SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(handle, 0));
  // A handler that activated another window in the meantime has completed its own change, so this
  // one stops.
  if (desktop.active != handle) return old;
  RaiseTopLevel(handle);
  if (!old) SendMessage(handle, WM_ACTIVATEAPP, true);
  SendMessage(handle, WM_NCACTIVATE, true);
  SendMessage(handle, WM_ACTIVATE, WA_ACTIVE, MAKELONG(old, 0));
  // Only fills a gap: a handler of WM_ACTIVATE may already have put the focus inside, and a
  // calling SetFocus is about to set it.
  if (desktop.active == handle && !desktop.focus_is_chosen && !IsWithin(desktop.focus, handle))
    SetFocus(handle);
  return old;
}
