/*
 * Supplies ticks, date and sleep either from the host's clocks or, after FreezeClock, from a
 * stopped clock. The stopped clock advances just when Sleep adds to `elapsed`; ticks and date are
 * both derived from that sum, so they stay in step and no real time passes.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>
#include <optional>

#include "platform/module.h"

namespace brevon::kernel {
namespace {

constexpr int kMillisecondsPerSecond = 1000;
constexpr int kNanosecondsPerMillisecond = 1'000'000;
constexpr int kTmBaseYear = 1900;

struct FrozenClock {
  time_t start;  ///< The local time at which it was stopped, counted as if it were UTC.
  uint32_t start_ticks;
  // In milliseconds, with 64 bits so that the date keeps going after the 32-bit ticks wrap at
  // about 49.7 days.
  uint64_t elapsed = 0;
};

std::optional<FrozenClock>& Frozen() { return LibraryData<std::optional<FrozenClock>>(); }

DOSDATETIME FromTm(const tm& time, int milliseconds) {
  return {.year = static_cast<uint16_t>(time.tm_year + kTmBaseYear),
          .month = static_cast<uint8_t>(time.tm_mon + 1),
          .day = static_cast<uint8_t>(time.tm_mday),
          .hour = static_cast<uint8_t>(time.tm_hour),
          .minute = static_cast<uint8_t>(time.tm_min),
          .second = static_cast<uint8_t>(time.tm_sec),
          .hundredths = static_cast<uint8_t>(milliseconds / 10)};
}

}  // namespace
}  // namespace brevon::kernel

using namespace brevon::kernel;

uint32_t GetTickCount() {
  if (const auto& frozen = Frozen()) return frozen->start_ticks + frozen->elapsed;
  timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  // The result is cut to 32 bits and wraps around, so callers should compare ticks by unsigned
  // difference.
  return now.tv_sec * kMillisecondsPerSecond + now.tv_nsec / kNanosecondsPerMillisecond;
}

DOSDATETIME DosGetDateTime() {
  tm time;
  if (const auto& frozen = Frozen()) {
    // `start` already holds local time, so gmtime_r must split it; localtime_r would apply the
    // time zone twice. After 1500 ms this adds one second and leaves 50 hundredths.
    const time_t now = frozen->start + frozen->elapsed / kMillisecondsPerSecond;
    return FromTm(*gmtime_r(&now, &time), frozen->elapsed % kMillisecondsPerSecond);
  }
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return FromTm(*localtime_r(&now.tv_sec, &time), now.tv_nsec / kNanosecondsPerMillisecond);
}

void Sleep(uint32_t milliseconds) {
  if (auto& frozen = Frozen()) {
    frozen->elapsed += milliseconds;
    return;
  }
  // nanosleep puts the remaining time back into `left`, so a sleep broken by a signal goes on for
  // the rest instead of starting over.
  timespec left{.tv_sec = milliseconds / kMillisecondsPerSecond,
                .tv_nsec = milliseconds % kMillisecondsPerSecond * kNanosecondsPerMillisecond};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) continue;
}

void FreezeClock(DOSDATETIME now, uint32_t ticks) {
  tm time{.tm_sec = now.second,
          .tm_min = now.minute,
          .tm_hour = now.hour,
          .tm_mday = now.day,
          .tm_mon = now.month - 1,
          .tm_year = now.year - kTmBaseYear};
  Frozen() = FrozenClock{.start = timegm(&time), .start_ticks = ticks};
}

BOOL IsClockFrozen() { return Frozen().has_value(); }
