// The ground for tests of windows. Link USER, GDI and test_pixels.
#pragma once

#include <optional>

#include "platform/paint.h"
#include "platform/window_state.h"
#include "tests/support/pixels.h"
#include "tests/support/site_test.h"
#include "tests/support/user.h"

namespace brevon::testing {

/// What a control told its parent through WM_COMMAND.
struct Notification {
  uint16_t id;
  uint16_t code;

  friend bool operator==(const Notification&, const Notification&) = default;
  friend void PrintTo(const Notification& n, std::ostream* out) { *out << n.id << ":" << n.code; }
};
using Notifications = std::vector<Notification>;

/// A visible, white top-level window that notes its children's notifications.
class Host {
 public:
  /// Sees each message first; nothing leaves it to the host.
  using Handler = std::function<std::optional<LRESULT>(uint16_t message, WPARAM, LPARAM)>;

  explicit Host(SIZE client = {600, 400}, uint32_t style = WS_OVERLAPPEDWINDOW) {
    const WNDCLASS window_class{.style = CS_DBLCLKS,
                                .lpfnWndProc = Procedure,
                                .hbrBackground = GetSysColorBrush(COLOR_WINDOW),
                                .lpszClassName = "TestHost"};
    RegisterClass(&window_class);
    RECT rect = RECT::At({60, 60}, client);
    AdjustWindowRectEx(&rect, style, false, 0);
    window_ = CreateWindow("TestHost", "Test", style, rect.left, rect.top, rect.Width(),
                           rect.Height(), nullptr, nullptr, ThisModule());
    AttachState<Host*>(window_, this);
    ShowWindow(window_, SW_SHOW);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host() {
    handler = nullptr;
    DestroyWindow(window_);
  }

  HWND window() const { return window_; }

  HWND Add(const char* class_name, uint16_t id, const RECT& rect, uint32_t style = 0,
           const char* text = "") const {
    return CreateWindow(class_name, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                        rect.Width(), rect.Height(), window_, HMENU(id), ThisModule());
  }

  /// Plays the queued input, and gives the notifications since the last call.
  Notifications Take() {
    user::Settle();
    return std::exchange(notifications_, {});
  }

  Handler handler;

 private:
  static LRESULT Procedure(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (const auto host = StateOf<Host*>(window)) {
      if (message == WM_COMMAND) (*host)->notifications_.push_back({wparam, HIWORD(lparam)});
      const Handler handler = (*host)->handler;
      if (const auto result = handler ? handler(message, wparam, lparam) : std::nullopt)
        return *result;
    }
    return DefWindowProc(window, message, wparam, lparam);
  }

  HWND window_;
  Notifications notifications_;
};

/// What the window's client area shows, after the queued input and all painting.
inline Surface ClientPixels(HWND window) {
  user::Settle();
  const Surface whole = CaptureWindow(window);
  Surface client(ClientRect(window).Size());
  client.Copy(client.Bounds(), whole, WindowRectIn(window, window).Origin());
  return client;
}

inline COLORREF ColorAt(HWND window, POINT point) {
  return ToColor(ClientPixels(window).Row(point.y)[point.x]);
}

}  // namespace brevon::testing
