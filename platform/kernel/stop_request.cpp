// SIGTERM and SIGINT as requests for an orderly stop.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>

#include "platform/clock.h"
#include "platform/module.h"
#include "platform/task.h"

namespace brevon::kernel {
namespace {

// A signal handler reaches these, so they cannot be library data.
std::atomic<int> requests;
std::atomic<int> wake_up{-1};

void OnStopSignal(int) {
  const int saved_errno = errno;
  ++requests;
  eventfd_write(wake_up, 1);
  errno = saved_errno;
}

/// Lets a request wake a sleeper, whenever and on whichever thread it arrives.
struct WakeUp {
  WakeUp() { wake_up = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }
  ~WakeUp() {
    close(wake_up.exchange(-1));
    requests = 0;
  }

  void Wait(uint32_t milliseconds) const {
    pollfd event{.fd = wake_up, .events = POLLIN};
    eventfd_t count;
    if (poll(&event, 1, std::min<uint32_t>(milliseconds, INT_MAX)) > 0)
      eventfd_read(wake_up, &count);
  }
};

}  // namespace
}  // namespace brevon::kernel

using namespace brevon;
using namespace brevon::kernel;

void CatchStopSignals() {
  LibraryData<WakeUp>();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void RequestStop() {
  LibraryData<WakeUp>();
  OnStopSignal(SIGTERM);
}

int StopRequests() { return requests; }

void SleepUntilStop(uint32_t milliseconds, int seen) {
  const WakeUp& waker = LibraryData<WakeUp>();
  const uint32_t start = GetTickCount();
  for (uint32_t slept = 0; slept < milliseconds && requests <= seen;
       slept = GetTickCount() - start) {
    if (IsClockFrozen()) return Sleep(milliseconds);
    waker.Wait(milliseconds - slept);
  }
}
