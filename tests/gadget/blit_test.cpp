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

TEST_F(GadgetBlit, CentresAndInvertsBackOnTheNextCall) {
  const MemoryDC image = FromRows({"RRB"});
  const HBITMAP bitmap = image.bitmap();
  const MemoryDC page = Blank({4, 3});
  const HDC dc = page.get();

  // Wider than its rectangle, it starts before it: at (1 - 3) / 2.
  const RECT narrow{0, 0, 1, 1};
  EXPECT_TRUE(GADUTILBITBLT(dc, &narrow, bitmap));
  const RECT row{0, 1, 4, 2};
  EXPECT_TRUE(GADUTILMASKBLTINVERTNOFLICKER(dc, &row, bitmap, nullptr, kBlue));
  EXPECT_EQ(ToRows(bitmap), Rows{"CCY"});
  const UniqueBitmap mask(GADUTILCREATEMASKBITMAP(dc, bitmap, RGB(255, 255, 0)));
  const Rows mask_rows = ToRows(mask.get());
  const RECT last{0, 2, 4, 3};
  EXPECT_TRUE(GADUTILMASKBLTINVERTNOFLICKER(dc, &last, bitmap, mask.get(), 0));
  EXPECT_EQ(ToRows(bitmap), Rows{"RRB"});
  EXPECT_EQ(ToRows(mask.get()), mask_rows) << "the caller's mask stays as it was";
  EXPECT_EQ(ToRows(dc), (Rows{"RB..", "CC..", "RR.."}));
}

}  // namespace
}  // namespace brevon::testing
