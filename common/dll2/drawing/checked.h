// Turns the failure of a drawing call into a recorded error.
#pragma once

#include "foundation/error.h"

namespace brevon::common {

/// Passes `result` on, and records `code` when it is false or null.
template <typename T>
T Checked(T result, RV code = RV_GDIError) {
  if (!result) Fail(code);
  return result;
}

/// Records `code` and gives the null handle of any kind.
template <Argument... T>
std::nullptr_t FailWithNull(RV code, const T&... details) {
  Fail(code, details...);
  return nullptr;
}

}  // namespace brevon::common
