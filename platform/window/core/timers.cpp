/*
 * Keeps the timers of all tasks in one list and makes WM_TIMER messages from them on demand.
 * Nothing is queued when a timer falls due: the message loop asks DueTimer, and TimeToNextTimer
 * tells it how long it may wait. Taking a message starts its timer over.
 */
#include <vector>

#include "platform/clock.h"
#include "platform/module.h"
#include "platform/task.h"
#include "platform/window.h"
#include "platform/window/core/queue.h"

namespace brevon::window {
namespace {

struct Timer {
  // The signed difference survives the wrap of the tick count: due at 5 and asked at 0xFFFFFFFB,
  // 10 ms are left. An overdue timer gives a negative number.
  int32_t TimeLeft() const { return static_cast<int32_t>(due - GetTickCount()); }
  MSG Message() const { return MakeMessage(window, WM_TIMER, id, ToParam(callback)); }

  HWND window;
  uint16_t id;
  HTASK task;
  uint16_t interval;
  uint32_t due;
  TIMERPROC callback;
};

using Timers = std::vector<Timer>;

Timer* FindTimer(HWND window, uint16_t id) {
  for (Timer& timer : LibraryData<Timers>()) {
    if (timer.window == window && timer.id == id) return &timer;
  }
  return nullptr;
}

Timer* NextTimer(const Filter& filter) {
  Timer* next = nullptr;
  for (Timer& timer : LibraryData<Timers>()) {
    if (timer.task != GetCurrentTask() || !filter.Wants(timer.Message())) continue;
    // On a tie the timer that was set first wins.
    if (!next || timer.TimeLeft() < next->TimeLeft()) next = &timer;
  }
  return next;
}

}  // namespace

std::optional<MSG> DueTimer(const Filter& filter, bool take) {
  Timer* timer = NextTimer(filter);
  if (!timer || timer->TimeLeft() > 0) return std::nullopt;
  // Counts from now, not from the old due time. A 100 ms timer taken 250 ms late gives one
  // message, not several to catch up.
  if (take) timer->due = GetTickCount() + timer->interval;
  return timer->Message();
}

std::optional<uint32_t> TimeToNextTimer(const Filter& filter) {
  const Timer* timer = NextTimer(filter);
  return timer ? std::optional<uint32_t>(std::max(timer->TimeLeft(), 0)) : std::nullopt;
}

TIMERPROC TimerCallback(const MSG& message) {
  const Timer* timer = FindTimer(message.hwnd, message.wParam);
  // Null if the timer was killed, or was set again with another callback, after the message was
  // made.
  return timer && ToParam(timer->callback) == message.lParam ? timer->callback : nullptr;
}

void KillTimersOf(HWND window) {
  std::erase_if(LibraryData<Timers>(), [&](const Timer& timer) { return timer.window == window; });
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

uint16_t SetTimer(HWND window, uint16_t id, uint16_t milliseconds, TIMERPROC callback) {
  if (window && !IsWindow(window)) return 0;
  if (window) {
    // Setting a timer that exists replaces it.
    KillTimer(window, id);
  } else {
    // Without a window the caller's id is ignored and the lowest free one is used: with 1 and 2
    // running, 3.
    for (id = 1; FindTimer(nullptr, id);) ++id;
  }
  // With an interval of 0 the timer would be due again as soon as it was taken.
  const uint16_t interval = std::max<uint16_t>(milliseconds, 1);
  const HTASK task = window ? GetWindowTask(window) : GetCurrentTask();
  LibraryData<Timers>().push_back(
      {window, id, task, interval, GetTickCount() + interval, callback});
  // 0 means failure, so a window's timer with id 0 reports 1, though it keeps 0 as its id.
  return std::max<uint16_t>(id, 1);
}

BOOL KillTimer(HWND window, uint16_t id) {
  return std::erase_if(LibraryData<Timers>(), [&](const Timer& timer) {
           return timer.window == window && timer.id == id;
         }) > 0;
}
