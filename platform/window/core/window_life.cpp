// Creating and destroying windows.

#include "platform/menu.h"
#include "platform/module.h"
#include "platform/paint.h"
#include "platform/task.h"
#include "platform/text.h"
#include "platform/window/chrome/frame.h"
#include "platform/window/core/desktop.h"
#include "platform/window/core/queue.h"
#include "platform/window/input/focus.h"

namespace brevon::window {
namespace {

using CreationHooks = std::vector<std::pair<HTASK, CREATEHOOKPROC>>;

RECT InitialRect(const CREATESTRUCT& creation) {
  const SIZE screen = TheDesktop().root->rect.Size();
  const bool overlapped = !(creation.style & (WS_CHILD | WS_POPUP));
  POINT origin{creation.x, creation.y};
  SIZE size{std::max(creation.cx, 0), std::max(creation.cy, 0)};
  if (creation.x == CW_USEDEFAULT)
    origin = overlapped ? POINT{screen.cx / 8, screen.cy / 8} : POINT{};
  if (creation.cx == CW_USEDEFAULT && overlapped) size = {screen.cx * 3 / 4, screen.cy / 2};
  return RECT::At(origin, size);
}

/// Makes a hidden window and puts it into the tree; null when that cannot be done.
WindowRef AddWindow(const CREATESTRUCT& creation) {
  Desktop& desktop = TheDesktop();
  const bool is_child = creation.style & WS_CHILD;
  const WindowRef relative = Find(creation.hwndParent);
  const auto window_class = FindClass(TextOrEmpty(creation.lpszClass));
  if (!window_class || (is_child && !relative) || (relative && relative->dying)) return nullptr;

  auto window = std::make_shared<Window>();
  window->handle = desktop.windows.Add(window);
  if (!window->handle) return nullptr;
  window->window_class = window_class;
  window->procedure = window_class->info.lpfnWndProc;
  window->module = creation.hInstance;
  window->task = GetCurrentTask();
  window->style = creation.style & ~WS_VISIBLE;
  window->ex_style = creation.dwExStyle;
  window->rect = InitialRect(creation);
  window->parent = is_child ? relative : desktop.root;
  auto& siblings = window->parent->children;
  siblings.insert(is_child ? siblings.end() : siblings.begin(), window->handle);
  if (is_child) {
    window->id = creation.hMenu.value;
  } else {
    window->menu = creation.hMenu;
    if (relative && relative != desktop.root) window->owner = RootOf(*relative).handle;
    if (!window->Has(WS_POPUP)) window->style |= WS_CAPTION;
  }
  window->frame = LayOutFrame(*window);
  return window;
}

/// Parents hear of their end while their children still exist.
void SendDestroy(HWND handle) {
  const WindowRef window = Find(handle);
  window->dying = true;
  SendMessage(handle, WM_DESTROY);
  for (const HWND child : ChildWindows(handle)) {
    if (const WindowRef each = Find(child); each && !each->dying) SendDestroy(child);
  }
}

void RemoveWindow(HWND handle) {
  const WindowRef window = Find(handle);
  if (!window) return;
  window->dying = true;
  while (!window->children.empty()) RemoveWindow(window->children.front());
  // The procedure is taken away first, so that a removal begun inside this message sends no second.
  CallWindowProc(std::exchange(window->procedure, DefWindowProc), handle, WM_NCDESTROY, 0, 0);

  Desktop& desktop = TheDesktop();
  if (!desktop.windows.Remove(handle)) return;
  std::erase(window->parent->children, handle);
  ++desktop.layout_version;
  for (HWND* role : {&desktop.focus, &desktop.active, &desktop.capture}) {
    if (*role == handle) *role = nullptr;
  }
  ForgetQueued(handle);
  DestroyMenu(window->menu);
  window->states.clear();
}

}  // namespace
}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

HWND CreateWindowEx(uint32_t ex_style, const char* class_name, const char* text, uint32_t style,
                    int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE module,
                    void* parameter) {
  CREATESTRUCT creation{parameter, module, menu,  parent, height,     width,
                        y,         x,      style, text,   class_name, ex_style};
  const WindowRef window = AddWindow(creation);
  if (!window) return nullptr;
  const HWND handle = window->handle;
  creation.x = window->rect.left;
  creation.y = window->rect.top;
  creation.cx = window->rect.Width();
  creation.cy = window->rect.Height();

  for (const auto& [task, hook] : CreationHooks(LibraryData<CreationHooks>())) {
    if (task == window->task) hook(handle, &creation);
  }
  if (!SendMessage(handle, WM_NCCREATE, 0, ToParam(&creation))) {
    RemoveWindow(handle);
    return nullptr;
  }
  window->frame = LayOutFrame(*window);
  if (static_cast<int16_t>(SendMessage(handle, WM_CREATE, 0, ToParam(&creation))) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  SendSize(*window);
  SendMove(*window);
  NotifyAncestors(*window, WM_CREATE, MAKELONG(handle, window->id));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
  const WindowRef window = Find(handle);
  if (!window || !window->parent) return false;
  if (std::exchange(window->dying, true)) return true;

  NotifyAncestors(*window, WM_DESTROY, MAKELONG(handle, window->id));
  SetWindowPos(handle, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  for (const HWND other : ChildWindows(GetDesktopWindow())) {
    if (GetWindow(other, GW_OWNER) == handle) DestroyWindow(other);
  }
  GiveUpInput(*window);
  if (IsWindow(handle)) SendDestroy(handle);
  RemoveWindow(handle);
  return true;
}

void AddCreationHook(CREATEHOOKPROC hook) {
  LibraryData<CreationHooks>().emplace_back(GetCurrentTask(), hook);
}

BOOL RemoveCreationHook(HTASK task, CREATEHOOKPROC hook) {
  auto& hooks = LibraryData<CreationHooks>();
  const auto found = std::ranges::find(hooks, std::pair(task, hook));
  if (found == hooks.end()) return false;
  hooks.erase(found);
  return true;
}
