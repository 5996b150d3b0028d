// C++ objects that belong to a window.
#pragma once

#include <memory>
#include <utility>

#include "platform/window.h"

namespace brevon {

BRV_VISIBLE void SetWindowState(HWND window, const void* key, std::shared_ptr<void> state);
BRV_VISIBLE std::shared_ptr<void> GetWindowState(HWND window, const void* key);

template <typename T>
inline char state_key;

/// Gives the window a new `T`; it has at most one of each type. The window lets go of it after
/// WM_NCDESTROY, so it lives until the last call that holds it has returned.
template <typename T, typename... Args>
std::shared_ptr<T> AttachState(HWND window, Args&&... args) {
  auto state = std::make_shared<T>(std::forward<Args>(args)...);
  SetWindowState(window, &state_key<T>, state);
  return state;
}

/// Null when the window has no `T`, or is gone.
template <typename T>
std::shared_ptr<T> StateOf(HWND window) {
  return std::static_pointer_cast<T>(GetWindowState(window, &state_key<T>));
}

template <typename T>
void DetachState(HWND window) {
  SetWindowState(window, &state_key<T>, nullptr);
}

/// The window procedure of a class whose windows are objects of type `T`. One is made from the
/// window's handle at WM_NCCREATE, and its `Handle(message, wparam, lparam)` gets every message.
template <typename T>
LRESULT ObjectWindowProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const auto object = message == WM_NCCREATE ? AttachState<T>(window, window) : StateOf<T>(window);
  return object ? object->Handle(message, wparam, lparam)
                : DefWindowProc(window, message, wparam, lparam);
}

}  // namespace brevon
