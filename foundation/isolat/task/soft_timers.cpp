/*
 * Runs the timers of a task from one platform timer, the master. Set fills a free slot and starts
 * the master if it is not running; each master tick looks up the current task's instance, whose
 * Tick compares every slot with the clock. Whatever clears slots ends with StopMasterIfIdle, so
 * the master stops once the last slot is free.
 */
#include "foundation/isolat/task/soft_timers.h"

#include <algorithm>
#include <utility>

#include "foundation/error.h"
#include "foundation/isolat/task/instance.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/window.h"

namespace brevon::isolat {
namespace {

constexpr uint16_t kMasterInterval = 55;  // ms

void OnMasterTimer(HWND, uint16_t, uint16_t, uint32_t) {
  if (const auto instance = CurrentInstance()) instance->timers.Tick();
}

}  // namespace

bool SoftTimers::Set(HWND window, uint16_t id, uint16_t milliseconds, OSTIMERPROC callback) {
  // At least 1, because Tick takes a remainder by the interval and would otherwise divide by zero.
  const Timer timer{window, id, std::max<uint32_t>(milliseconds, 1), GetTickCount(), callback};
  const auto slot = std::find_if_not(timers_.begin(), timers_.end(), std::mem_fn(&Timer::InUse));
  if (slot == timers_.end() || !timer.InUse()) return false;

  if (master_ && milliseconds < kMasterInterval) KillTimer(nullptr, std::exchange(master_, 0));
  if (!master_) master_ = SetTimer(nullptr, 0, kMasterInterval, OnMasterTimer);
  if (master_) *slot = timer;
  return master_ != 0;
}

bool SoftTimers::Kill(HWND window, uint16_t id) {
  bool found = false;
  for (Timer& timer : timers_) {
    if (timer.InUse() && timer.window == window && timer.id == id) {
      timer = {};
      found = true;
    }
  }
  StopMasterIfIdle();
  return found;
}

void SoftTimers::KillAll() {
  timers_ = {};
  StopMasterIfIdle();
}

void SoftTimers::Tick() {
  for (Timer& timer : timers_) {
    // Read for each timer: a callback may have set this one since the tick began.
    const uint32_t now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps past 32 bits.
    const uint32_t elapsed = now - timer.period_start;
    if (!timer.InUse() || elapsed < timer.interval) continue;

    // With an interval of 50 and 130 elapsed the remainder is 30: the timer fires once for the two
    // periods gone by, and is next due in 20, still in step.
    const uint32_t remainder = elapsed % timer.interval;
    // Stored before the callback runs, since the callback may clear this slot or set it anew.
    timer.period_start = now - remainder;
    // Without a window the callback is called directly and told how late it is; with one, a
    // message is posted and the callback is not used.
    if (!timer.window) {
      timer.callback(nullptr, WM_TIMER, timer.id, remainder);
    } else if (IsWindow(timer.window)) {
      PostMessage(timer.window, WM_TIMER, timer.id, 0);
    } else {
      timer = {};
    }
  }
  StopMasterIfIdle();
}

void SoftTimers::StopMasterIfIdle() {
  if (master_ && std::none_of(timers_.begin(), timers_.end(), std::mem_fn(&Timer::InUse))) {
    KillTimer(nullptr, std::exchange(master_, 0));
  }
}

}  // namespace brevon::isolat

using namespace brevon;
using namespace brevon::isolat;

BOOL OSSETTIMER(HWND window, uint16_t id, uint16_t milliseconds, OSTIMERPROC callback) {
  const auto instance = CurrentInstance();
  return (instance && instance->timers.Set(window, id, milliseconds, callback)) || Fail(RV_Failure);
}

BOOL OSKILLTIMER(HWND window, uint16_t id) {
  const auto instance = CurrentInstance();
  return (instance && instance->timers.Kill(window, id)) || Fail(RV_Warning);
}

void OSTIMERREINCARNATEMASTERTIMER() {}
BOOL OSTIMERTESTREINCARNATE(uint16_t, uint16_t, uint16_t) { return true; }
