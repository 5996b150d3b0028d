// The fixture of tests that draw. Link test_pixels.
#pragma once

#include "tests/support/pixels.h"
#include "tests/support/site_test.h"

inline void PrintTo(const POINT& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}
inline void PrintTo(const SIZE& size, std::ostream* out) { *out << size.cx << " by " << size.cy; }
inline void PrintTo(const RECT& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace brevon::testing {

inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kMagenta = RGB(255, 0, 255);

/// Fails a test that leaves a context or a drawing object behind.
class DrawingTest : public SiteTest {
 protected:
  ~DrawingTest() override { EXPECT_EQ(LiveDrawingObjects(), objects_at_start_); }

 private:
  size_t objects_at_start_ = LiveDrawingObjects();
};

}  // namespace brevon::testing
