// The keyboard and the mouse: focus, activation, capture, key state, and input that tests queue.
#pragma once

#include <functional>

#include "platform/message.h"

// The keys of letters and digits are their upper-case characters.
inline constexpr uint16_t VK_LBUTTON = 0x01;
inline constexpr uint16_t VK_RBUTTON = 0x02;
inline constexpr uint16_t VK_CANCEL = 0x03;
inline constexpr uint16_t VK_MBUTTON = 0x04;
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F2 = 0x71;
inline constexpr uint16_t VK_F4 = 0x73;
inline constexpr uint16_t VK_F8 = 0x77;
inline constexpr uint16_t VK_F10 = 0x79;
/// Any key that only types a character.
inline constexpr uint16_t VK_OTHER = 0xFF;

// Bits in the lParam of a key message.
inline constexpr LPARAM KF_ALTDOWN = 1 << 29;
inline constexpr LPARAM KF_REPEAT = 1 << 30;

// The wParam of a mouse message.
inline constexpr uint16_t MK_LBUTTON = 0x01;
inline constexpr uint16_t MK_RBUTTON = 0x02;
inline constexpr uint16_t MK_SHIFT = 0x04;
inline constexpr uint16_t MK_CONTROL = 0x08;
inline constexpr uint16_t MK_MBUTTON = 0x10;

// The wParam of WM_ACTIVATE, and the answers to WM_MOUSEACTIVATE.
inline constexpr uint16_t WA_INACTIVE = 0;
inline constexpr uint16_t WA_ACTIVE = 1;
inline constexpr uint16_t MA_ACTIVATE = 1;
inline constexpr uint16_t MA_NOACTIVATE = 3;

/// During WM_KILLFOCUS this already names the window that gets the focus.
BRV_EXPORT HWND GetFocus();
/// Activates the window's top-level window too. Returns the window that had the focus.
BRV_EXPORT HWND SetFocus(HWND window);

/// The top-level window that the user works in; null when there is none.
BRV_EXPORT HWND GetActiveWindow();
/// Activates a top-level window (null: none) and raises it. Returns the window that was active, or
/// null for a handle that is stale or not top-level.
BRV_EXPORT HWND SetActiveWindow(HWND window);

/// Returns the window that had the capture.
/// While a window has the capture, all mouse input goes to it.
BRV_EXPORT HWND SetCapture(HWND window);
BRV_EXPORT void ReleaseCapture();
BRV_EXPORT HWND GetCapture();

/// Negative when the key or button was down at the last message taken.
BRV_EXPORT int16_t GetKeyState(int key);
/// Negative when it is down now; bit 0 says that it was pressed since the last such call.
BRV_EXPORT int16_t GetAsyncKeyState(int key);
/// `kKeyboardStateSize` bytes, with `kKeyStateDown` set for what is down. `SetKeyboardState`
/// changes what `GetKeyState` says.
BRV_EXPORT void GetKeyboardState(uint8_t* keys);
BRV_EXPORT void SetKeyboardState(const uint8_t* keys);

namespace brevon {

/// The keyboard state has one byte for each key, in which this bit says that the key is down.
inline constexpr size_t kKeyboardStateSize = 256;
inline constexpr uint8_t kKeyStateDown = 0x80;

inline bool IsKeyDown(int key) { return GetKeyState(key) < 0; }

/// Makes `GetKeyState` say that the key is down or up, leaving the other keys as they are.
inline void SetKeyStateDown(int key, bool down) {
  uint8_t keys[kKeyboardStateSize];
  GetKeyboardState(keys);
  uint8_t& state = keys[static_cast<uint8_t>(key)];
  state = down ? state | kKeyStateDown : state & ~kKeyStateDown;
  SetKeyboardState(keys);
}

/// One thing that a person does.
struct InputEvent {
  enum Kind { kMove, kPress, kDoublePress, kRelease, kWheel };

  Kind kind;
  uint16_t key = 0;    ///< A key, or a mouse button. For the wheel, VK_UP or VK_DOWN.
  POINT point{};       ///< For the mouse: on the screen.
  char character = 0;  ///< What a key types; 0 leaves it to a US keyboard.
};

/// Queues input as a patient person gives it: each event when no other message is ready.
BRV_VISIBLE void QueueInput(const InputEvent& event);

/// Queues a look at the screen between two events, also inside a modal loop. Input that `step`
/// queues comes before the input that was waiting behind it.
BRV_VISIBLE void QueueInputStep(std::function<void()> step);

/// Whether windows appear on a real screen. The first call connects to it.
BRV_VISIBLE bool HasDisplay();

}  // namespace brevon
