// Work that probes for errors, or clears them, while an older one may be pending.
#pragma once

#include <optional>

#include "foundation/error.h"

namespace brevon::portdb {

/// Takes the pending error, if there is one, out of the record until the end of the scope. It then
/// returns in place of any later one, since the first error wins.
class [[nodiscard]] ErrorAside {
 public:
  ErrorAside() {
    if (OSERRORGETERRORVALUE() == RV_Success) return;
    saved_ = *OSERRORGETERRORINFO();
    OSERRORCLEARERROR();
  }
  ErrorAside(const ErrorAside&) = delete;
  ErrorAside& operator=(const ErrorAside&) = delete;
  ~ErrorAside() {
    if (saved_) *OSERRORGETERRORINFO() = *saved_;
  }

 private:
  std::optional<OSERRORINFO> saved_;
};

/// Runs `attempt` and, if it fails and `mend` succeeds, runs it again. Only the last failure
/// counts.
bool TryTwice(auto attempt, auto mend) {
  const ErrorAside aside;
  if (attempt()) return true;
  OSERRORCLEARERROR();
  return mend() && attempt();
}

}  // namespace brevon::portdb
