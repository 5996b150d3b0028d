// The questions about passwords: the one place where access control meets the user. A file that is
// opened without an owner window never asks: its questions are answered as cancelled.
#pragma once

#include <string>
#include <string_view>

#include "portdb/types.h"

namespace brevon::portdb {

/// In place of a button.
inline constexpr int16_t kDialogFailed = -1;

enum class PasswordPrompt {
  kEnter,   ///< The password of a file, or a new one.
  kVerify,  ///< The new one again.
  kLegacy,  ///< The password of a file of the earlier format.
};

struct TypedPassword {
  int16_t button;  ///< `IDOK`, `IDCANCEL` or `kDialogFailed`, which records `RV_UserError`.
  std::string text;
};

/// Asks in a modal dialog over `owner`; without an owner, the answer is Cancel. A `caption` that is
/// not empty replaces the dialog's own, as the file's name for `kLegacy`.
TypedPassword AskPassword(HWND owner, PasswordPrompt prompt, std::string_view caption = {});

/// Returns the button. It runs under the write lock, and may set a password or switch itself off
/// in the header's image.
int16_t WarnOfNoPassword(HWND owner, File& file);

}  // namespace brevon::portdb
