#include "controls/blit.h"

#include "foundation/error.h"
#include "tests/support/drawing_test.h"

namespace brevon::testing {
namespace {

using GadgetBlit = DrawingTest;

TEST_F(GadgetBlit, EachDrawsItsOwnWay) {
  const MemoryDC image = FromRows({"MR"});
  const HBITMAP bitmap = image.bitmap();
  const MemoryDC page = Blank({2, 6}, kGreen);
  const HDC dc = page.get();
  const RECT rows[] = {{0, 0, 2, 1}, {0, 1, 2, 2}, {0, 2, 2, 3}, {0, 3, 2, 4}, {0, 4, 2, 5}};
  const UniqueBitmap mask(GADUTILCREATEMASKBITMAP(dc, bitmap, kRed));

  EXPECT_TRUE(GADUTILMASKBLT(dc, 0, 5, 2, 1, image.get(), 0, 0, kMagenta));
  EXPECT_TRUE(GADUTILBITBLT(dc, &rows[0], bitmap));
  EXPECT_TRUE(GADUTILMONOBLT(dc, &rows[1], mask.get()));
  EXPECT_TRUE(GADUTILMASKBLTNOFLICKER(dc, &rows[2], bitmap, mask.get(), kMagenta));
  EXPECT_TRUE(GADUTILMASKBLTWITHFLICKER(dc, &rows[3], bitmap, nullptr, kMagenta));
  EXPECT_TRUE(GADUTILMASKBLTINVERTNOFLICKER(dc, &rows[4], bitmap, nullptr, kMagenta));
  EXPECT_EQ(ToRows(dc), (Rows{"MR", "#G", "MG", "GR", "GC", "GR"}));

  EXPECT_FALSE(GADUTILMASKBLT(dc, 0, 0, -2, 1, image.get(), 0, 0, kMagenta));
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Success);
}

}  // namespace
}  // namespace brevon::testing
