// The ground for the tests of the time controls. It is Monday, 8 March 2027, 14:37:20.
#pragma once

#include "controls/time_tracker.h"
#include "tests/support/gadget_test.h"

namespace brevon::testing {

// The day is not checked, and tests use `March(32)` as a date that controls must refuse.
constexpr OSDATETIME March(uint8_t day, uint8_t hour = 0, uint8_t minute = 0) {
  return At(2027, 3, day, hour, minute);
}
constexpr OSDATETIME Today(uint8_t hour, uint8_t minute = 0) { return March(8, hour, minute); }

inline LRESULT Put(HWND window, uint16_t message, const OSDATETIME& time) {
  return SendMessage(window, message, 0, ToParam(&time));
}

// The check does not end the test, so a refused message gives back the empty time it started with.
inline OSDATETIME Get(HWND window, uint16_t message) {
  OSDATETIME time{};
  EXPECT_EQ(SendMessage(window, message, 0, ToParam(&time)), 1);
  return time;
}

inline constexpr COLORREF kBusyBlue = RGB(0, 0, 255);

class TimeTest : public GadgetTest {
 protected:
  using Codes = std::vector<uint16_t>;

  TimeTest() { FreezeAt(At(2027, 3, 8, 14, 37, 20)); }
  // Fails a test that leaves an error behind, so one that causes an error on purpose has to take
  // it itself.
  ~TimeTest() override { EXPECT_EQ(TakeError(), RV_Success); }

  void Create(const char* class_name, SIZE size, uint32_t style = 0) {
    // One control exists at a time, and a test may call this again to swap it for one of another
    // style or class.
    DestroyWindow(control_);
    control_ = host_.Add(class_name, 1, RECT::At({20, 20}, size), style);
    // Throws away what creation has sent.
    Told();
  }

  // Sends at once, without playing queued input.
  LRESULT Send(uint16_t message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendMessage(control_, message, wparam, lparam);
  }
  LRESULT Set(uint16_t message, const OSDATETIME& time) { return Put(control_, message, time); }
  /// These two play the queued input first.
  OSDATETIME Ask(uint16_t message) const {
    user::Settle();
    return Get(control_, message);
  }
  Codes Told() {
    Codes codes;
    for (const Notification& each : host_.Take()) codes.push_back(each.code);
    return codes;
  }

  HWND control_;
};

}  // namespace brevon::testing
