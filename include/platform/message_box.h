// Message boxes.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

inline constexpr uint16_t MB_OK = 0;
inline constexpr uint16_t MB_OKCANCEL = 1;
inline constexpr uint16_t MB_ABORTRETRYIGNORE = 2;
inline constexpr uint16_t MB_YESNOCANCEL = 3;
inline constexpr uint16_t MB_YESNO = 4;
inline constexpr uint16_t MB_RETRYCANCEL = 5;
inline constexpr uint16_t MB_TYPEMASK = 0x000F;
inline constexpr uint16_t MB_ICONHAND = 0x0010;
inline constexpr uint16_t MB_ICONSTOP = MB_ICONHAND;
inline constexpr uint16_t MB_ICONQUESTION = 0x0020;
inline constexpr uint16_t MB_ICONEXCLAMATION = 0x0030;
inline constexpr uint16_t MB_ICONINFORMATION = 0x0040;
inline constexpr uint16_t MB_ICONMASK = 0x00F0;
inline constexpr uint16_t MB_DEFBUTTON2 = 0x0100;
inline constexpr uint16_t MB_DEFBUTTON3 = 0x0200;
inline constexpr uint16_t MB_SYSTEMMODAL = 0x1000;
inline constexpr uint16_t MB_TASKMODAL = 0x2000;

inline constexpr int16_t IDOK = 1;
inline constexpr int16_t IDCANCEL = 2;
inline constexpr int16_t IDABORT = 3;
inline constexpr int16_t IDRETRY = 4;
inline constexpr int16_t IDIGNORE = 5;
inline constexpr int16_t IDYES = 6;
inline constexpr int16_t IDNO = 7;

/// Returns the button chosen. With no display it prints to standard error and takes the box's safe
/// answer: Cancel, No, Abort or OK, and never Retry.
BRV_EXPORT int16_t MessageBox(HWND owner, const char* text, const char* caption, uint16_t flags);

/// This platform has no speaker.
inline void MessageBeep(uint16_t) {}

namespace brevon {

struct MessageBoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  uint16_t flags;
};

// What a handler may answer in place of a button; 0 makes the box fail.
inline constexpr int16_t kSafeAnswer = -1;
inline constexpr int16_t kShowBox = -2;  ///< Even off-screen, for queued input to answer.

/// Lets a test answer every box, until the modules are stopped.
BRV_VISIBLE void SetMessageBoxHandler(std::function<int16_t(const MessageBoxRequest&)> handler);

}  // namespace brevon
