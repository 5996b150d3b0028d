// The soft timers of one task.
#pragma once

#include <array>

#include "foundation/timer.h"

namespace brevon::isolat {

/// Up to `kCapacity` timers on one platform timer, which runs only while one of them does.
class SoftTimers {
 public:
  static constexpr size_t kCapacity = 20;

  /// False when all are in use.
  bool Set(HWND window, uint16_t id, uint16_t milliseconds, OSTIMERPROC callback);
  /// False when there is no such timer.
  bool Kill(HWND window, uint16_t id);
  void KillAll();

  /// Fires each timer that is due, once. A callback may set and kill timers.
  void Tick();

 private:
  struct Timer {
    HWND window;
    uint16_t id = 0;
    uint32_t interval = 0;
    uint32_t period_start = 0;  ///< In ticks.
    OSTIMERPROC callback = nullptr;

    bool InUse() const { return window || callback; }
  };

  void StopMasterIfIdle();

  std::array<Timer, kCapacity> timers_;
  uint16_t master_ = 0;
};

}  // namespace brevon::isolat
