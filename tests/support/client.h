// The fixture for tests of the libraries above the foundation: a site with a started client task.
#pragma once

#include <optional>

#include "foundation/datetime.h"
#include "foundation/instance.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "tests/support/site_test.h"

inline void PrintTo(const OSDATETIME& value, std::ostream* out) {
  *out << brevon::Format("%d-%02d-%02d %02d:%02d:%02d+%d", value.year, value.month, value.day,
                         value.hour, value.minute, value.second, value.hourBias);
}

namespace brevon::testing {

constexpr OSDATETIME At(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 0,
                        uint8_t minute = 0, uint8_t second = 0) {
  return {year, month, day, hour, minute, second, 0};
}

/// Stops the clock at `now`, until the system is restarted. `Sleep` moves it on.
inline void FreezeAt(const OSDATETIME& now) {
  FreezeClock({now.year, now.month, now.day, now.hour, now.minute, now.second, 0});
}

/// The pending error, which is cleared. Its details stay in the record.
inline RV TakeError() {
  const RV code = OSERRORGETERRORVALUE();
  OSERRORCLEARERROR();
  return code;
}

class ClientTest : public SiteTest {
 protected:
  ClientTest() { Start(); }

  /// As a new run of the program, which reads its settings again.
  void Restart() {
    client_.reset();
    site_.Restart();
    Start();
  }

 private:
  void Start() { EXPECT_TRUE(client_.emplace()); }

  std::optional<ClientTask> client_;
};

}  // namespace brevon::testing
