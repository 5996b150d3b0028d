// The fixture for tests of the custom controls. Link QWGADGET, QWISOLAT, QWDEFEND, USER, GDI and
// test_pixels.
#pragma once

#include "controls/gadgets.h"
#include "tests/support/client.h"
#include "tests/support/window_test.h"

namespace brevon::testing {

/// A started task with the classes registered, a frozen clock and a window to put controls in. In
/// the end no drawing object may be left.
class GadgetTest : public ClientTest {
 protected:
  GadgetTest() {
    FreezeAt(At(2027, 3, 8, 9));
    EXPECT_TRUE(REGISTERGADGETS(0));
  }
  ~GadgetTest() override {
    host_.handler = nullptr;
    DestroyWindow(host_.window());
    UNREGISTERGADGETS();
    EXPECT_EQ(LiveDrawingObjects(), objects_at_start_);
  }

  const size_t objects_at_start_ = LiveDrawingObjects();
  Host host_;
};

}  // namespace brevon::testing
