// What a window carries for its users: text, words, properties and attached objects.

#include "platform/text.h"
#include "platform/window/core/desktop.h"
#include "platform/window_state.h"

using namespace brevon;
using namespace brevon::window;

void SetWindowText(HWND window, const char* text) {
  SendMessage(window, WM_SETTEXT, 0, ToParam(text));
}

int GetWindowText(HWND window, char* text, int size) {
  if (!text || size <= 0) return 0;
  text[0] = '\0';
  return SendMessage(window, WM_GETTEXT, std::min(size, UINT16_MAX), ToParam(text));
}

int GetWindowTextLength(HWND window) { return SendMessage(window, WM_GETTEXTLENGTH); }

std::string brevon::WindowText(HWND window) {
  std::string text(std::max(GetWindowTextLength(window), 0), '\0');
  GetWindowText(window, text.data(), text.size() + 1);
  text.resize(TextIn(text).size());
  return text;
}

intptr_t GetWindowLong(HWND handle, int index) {
  const WindowRef window = Find(handle);
  if (!window) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return ToParam(window->procedure);
    case GWW_HINSTANCE:
      return window->module.value;
    case GWW_ID:
      return window->id;
    case GWL_STYLE:
      return window->style;
    case GWL_EXSTYLE:
      return window->ex_style;
    default:
      return window->extra.contains(index) ? window->extra[index] : 0;
  }
}

intptr_t SetWindowLong(HWND handle, int index, intptr_t value) {
  const WindowRef window = Find(handle);
  if (!window || !window->parent) return 0;
  const intptr_t old = GetWindowLong(handle, index);
  switch (index) {
    case GWL_WNDPROC:
      window->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWW_HINSTANCE:
      window->module = HINSTANCE(value);
      break;
    case GWW_ID:
      window->id = value;
      break;
    case GWL_STYLE:
      window->style = value;
      ++TheDesktop().layout_version;
      break;
    case GWL_EXSTYLE:
      window->ex_style = value;
      break;
    default:
      if (index >= 0 && index < window->window_class->info.cbWndExtra) window->extra[index] = value;
  }
  return old;
}

BOOL SetProp(HWND handle, const char* name, intptr_t value) {
  const WindowRef window = Find(handle);
  if (window) window->properties[ToUpper(name)] = value;
  return window != nullptr;
}

intptr_t GetProp(HWND handle, const char* name) {
  const WindowRef window = Find(handle);
  if (!window) return 0;
  const auto found = window->properties.find(ToUpper(name));
  return found == window->properties.end() ? 0 : found->second;
}

intptr_t RemoveProp(HWND handle, const char* name) {
  const intptr_t value = GetProp(handle, name);
  if (const WindowRef window = Find(handle)) window->properties.erase(ToUpper(name));
  return value;
}

void brevon::SetWindowState(HWND handle, const void* key, std::shared_ptr<void> state) {
  const WindowRef window = Find(handle);
  if (!window) return;
  const auto old = GetWindowState(handle, key);  // Its destructor runs once the list is in order.
  std::erase_if(window->states, [key](const auto& entry) { return entry.first == key; });
  if (state) window->states.emplace_back(key, std::move(state));
}

std::shared_ptr<void> brevon::GetWindowState(HWND handle, const void* key) {
  if (const WindowRef window = Find(handle)) {
    for (const auto& [its_key, state] : window->states) {
      if (its_key == key) return state;
    }
  }
  return nullptr;
}
