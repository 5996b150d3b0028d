// The questions about passwords: the one place where access control meets the user.
#pragma once

#include <string>
#include <string_view>

#include "portdb/types.h"

namespace brevon::portdb {

/// In place of a button.
inline constexpr int16_t kDialogFailed = -1;

enum class PasswordPrompt {
  kEnter,
  kVerify,
  kLegacyFile,  ///< The password of a 1.x file, which the caption names: `ids::kLegacyPassword`.
};

struct TypedPassword {
  int16_t button;  ///< `IDOK`, `IDCANCEL` or `kDialogFailed`.
  std::string text;
};

/// A `caption` that is not empty replaces the dialog's own.
TypedPassword AskPassword(HWND owner, PasswordPrompt prompt, std::string_view caption = {});

/// Returns the button. It runs under the write lock, and may set a password or switch itself off
/// in the header's image.
int16_t WarnOfNoPassword(HWND owner, File& file);

}  // namespace brevon::portdb
