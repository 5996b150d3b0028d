// Blits, regions, contexts and device-independent bitmaps.
#include <random>
#include <set>

#include "tests/support/drawing_test.h"
#include "tests/support/picture_bytes.h"

namespace brevon::testing {
namespace {

// Supplies random pictures and rectangles. The fixed seed, with a new fixture for each test, makes
// a failing round come back in the next run.
class Raster : public DrawingTest {
 protected:
  int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  // Reaches from -4 to 26, so it may be empty, or stick out of a 16 by 16 picture on any side.
  RECT AnyRect() {
    return RECT::At({Between(-4, 14), Between(-4, 14)}, {Between(0, 12), Between(0, 12)});
  }

  MemoryDC Noise(SIZE size) {
    MemoryDC picture(nullptr, size);
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) SetPixel(picture.get(), x, y, Between(0, 0xFFFFFF));
    }
    return picture;
  }

  std::mt19937 random_{7};
};

// The three input bits select a row, and that bit of the table is the output. For 0xCC, rows 2, 3,
// 6 and 7 are set, exactly those where the source bit is 1, which makes it a plain copy.
Pixel ByTruthTable(int table, Pixel pattern, Pixel source, Pixel destination) {
  Pixel result = 0;
  for (int bit = 0; bit < 24; ++bit) {
    const int row = (pattern >> bit & 1) * 4 + (source >> bit & 1) * 2 + (destination >> bit & 1);
    result |= (table >> row & 1) << bit;
  }
  return result;
}

TEST_F(Raster, EveryOperationAgreesWithItsTruthTableClippedAndOverlapping) {
  const MemoryDC tile = Noise({8, 8});
  const Surface pattern = Snapshot(tile.get());
  const UniqueBrush brush(CreatePatternBrush(tile.bitmap()));
  for (int round = 0; round < 1024; ++round) {
    // The first 768 rounds go through the 256 tables three times. The other 256 repeat the plain
    // copy, 0xCC, with new rectangles.
    const int table = round < 768 ? round % 256 : SRCCOPY >> 16;
    const MemoryDC target = Noise({16, 16});
    const MemoryDC other = Noise({16, 16});
    // Two rounds in three copy the picture onto itself. As 256 leaves 1 when divided by 3, each
    // table meets the separate source once and the overlap twice.
    const HDC source = round % 3 ? target.get() : other.get();
    const Surface before = Snapshot(target.get());
    // Taken before the blit, as the expected colours must come from pixels that an overlapping
    // copy has not yet overwritten.
    const Surface from = Snapshot(source);
    const RECT area = AnyRect();
    const RECT hole = AnyRect();
    const POINT start{Between(-2, 10), Between(-2, 10)};
    const POINT origin{Between(0, 7), Between(0, 7)};

    SelectObject(target.get(), brush.get());
    SetBrushOrg(target.get(), origin.x, origin.y);
    ExcludeClipRect(target.get(), hole.left, hole.top, hole.right, hole.bottom);
    ASSERT_TRUE(BitBlt(target.get(), area.left, area.top, area.Width(), area.Height(), source,
                       start.x, start.y, table << 16));

    const Surface after = Snapshot(target.get());
    // Compares the rows with source bit 1 to the same rows with source bit 0. They differ for 0xCC
    // (0x33 against 0), so the source matters; for 0xF0 both are 0x30, so it does not.
    const bool uses_source = (table >> 2 & 0x33) != (table & 0x33);
    for (int index = 0; index < 256; ++index) {
      const POINT at{index % 16, index / 16};
      const POINT read = at - area.Origin() + start;
      const bool readable = from.Bounds().Contains(read);
      Pixel expected = before.Row(at.y)[at.x];
      // Where the source has no pixel, an operation that needs one leaves the target as it was.
      // One that does not need it still draws there.
      if (area.Contains(at) && !hole.Contains(at) && (readable || !uses_source)) {
        // The mask wraps negative distances too: -3 & 7 is 5, so the 8 by 8 tile also repeats to
        // the left of and above the brush origin.
        expected = ByTruthTable(table, pattern.Row((at.y - origin.y) & 7)[(at.x - origin.x) & 7],
                                readable ? from.Row(read.y)[read.x] : 0, expected);
      }
      ASSERT_EQ(after.Row(at.y)[at.x], expected) << "round " << round << ", pixel " << index;
    }
  }
}

// Each region is built in six steps next to a set of points that undergoes the same operations,
// and both must agree on every pixel, the bounds and the kind.
TEST_F(Raster, RegionsAgreeWithSetsOfPixels) {
  for (int round = 0; round < 100; ++round) {
    const UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    std::set<std::pair<int, int>> model;
    for (int step = 0; step < 6; ++step) {
      const RECT rect = AnyRect();
      const int mode = Between(RGN_AND, RGN_DIFF);
      const UniqueRegion operand(CreateRectRgnIndirect(&rect));
      // The region is both destination and first operand, so its old contents must be read before
      // they are replaced.
      const int kind = CombineRgn(region.get(), region.get(), operand.get(), mode);
      RECT bounds{};
      for (int index = 0; index < 32 * 32; ++index) {
        // The grid runs from -4 to 27 and thus covers every pixel that AnyRect can reach.
        const POINT at{index % 32 - 4, index / 32 - 4};
        // Takes the point out and tells whether it was there. It goes back in below if it belongs
        // to the result, so the set is updated in place.
        const bool a = model.erase({at.x, at.y});
        const bool b = rect.Contains(at);
        const bool inside = std::array{a && b, a || b, a != b, a && !b}[mode - RGN_AND];
        ASSERT_EQ(PtInRegion(region.get(), at.x, at.y), inside);
        if (!inside) continue;
        model.insert({at.x, at.y});
        bounds = bounds.Union(RECT::At(at, {1, 1}));
      }
      RECT box{};
      GetRgnBox(region.get(), &box);
      EXPECT_EQ(box, bounds);
      // A region is one rectangle exactly when it has as many pixels as its box.
      const bool whole = std::ssize(model) == box.Width() * box.Height();
      EXPECT_EQ(kind, model.empty() ? NULLREGION : whole ? SIMPLEREGION : COMPLEXREGION);
    }
  }
}

TEST_F(Raster, DepthsConvertByTextAndBackgroundColour) {
  const MemoryDC picture = FromRows({"RG.#"});
  const MemoryDC mask = MemoryDC::Monochrome(nullptr, {4, 1});
  SetBkColor(picture.get(), kGreen);
  // To monochrome, pixels in the source's background colour turn white and the rest black, so of
  // RG.# just the green one is white.
  BitBlt(mask.get(), 0, 0, 4, 1, picture.get(), 0, 0, SRCCOPY);
  EXPECT_EQ(ToRows(mask.get()), Rows{"#.##"});

  SetTextColor(picture.get(), kBlue);
  // In the other direction black becomes the text colour and white the background colour of the
  // target.
  BitBlt(picture.get(), 0, 0, 4, 1, mask.get(), 0, 0, SRCCOPY);
  EXPECT_EQ(ToRows(picture.get()), Rows{"BGBB"});

  // Set bits take the background colour, clear ones the text colour: 1010 gives GBGB. The second
  // byte fills the row up to 16 bits.
  const uint8_t stripes[] = {0b10100000, 0};
  const UniqueBitmap bits(CreateBitmap(4, 1, 1, 1, stripes));
  const UniqueBrush brush(CreatePatternBrush(bits.get()));
  const RECT all{0, 0, 4, 1};
  FillRect(picture.get(), &all, brush.get());
  EXPECT_EQ(ToRows(picture.get()), Rows{"GBGB"});
}

TEST_F(Raster, StretchesAndMirrors) {
  const MemoryDC source = FromRows({"RGB#"});
  const struct {
    int x, width, source_x, source_width;
    // A negative width runs leftwards from its start, so 3 with -4 covers pixels 3 to 0, and two
    // mirrorings cancel out. Shrinking drops pixels instead of mixing them. Where the source runs
    // out, as at -1 and -2 in the last case, the target stays white.
    const char* expected;
  } kCases[] = {{0, 4, 3, -4, "#BGR"}, {3, -4, 0, 4, "#BGR"}, {3, -4, 3, -4, "RGB#"},
                {0, 4, 1, 2, "GGBB"},  {1, 2, 0, 4, ".G#."},  {0, 4, 1, -4, "GR.."}};
  for (const auto& [x, width, source_x, source_width, expected] : kCases) {
    const MemoryDC target = Blank({4, 1});
    StretchBlt(target.get(), x, 0, width, 1, source.get(), source_x, 0, source_width, 1, SRCCOPY);
    EXPECT_EQ(ToRows(target.get()), Rows{expected});
  }
}

TEST_F(Raster, AWindowContextFollowsItsTarget) {
  struct Target : DrawTarget {
    explicit Target(DrawArea& given) : area(given) {}
    const DrawArea& Area() override { return area; }
    // A reference, so that changes the test makes to its area reach the context without a call.
    DrawArea& area;
  };
  const auto surface = std::make_shared<Surface>(SIZE{5, 2}, ToPixel(kWhite));
  DrawArea area{surface, {1, 1}, RECT{0, 0, 3, 9}};
  const UniqueDC dc(CreateTargetDC(std::make_unique<Target>(area)));
  // Discards what has been noted so far, so that the next call reports just the red fill.
  surface->TakeDamage();

  FillSolid(dc.get(), {0, 0, 9, 9}, kRed);
  // The fill starts at the origin (1, 1). The visible part ends it at x 3 and the surface at y 2.
  EXPECT_EQ(surface->TakeDamage(), (RECT{1, 1, 3, 2}));
  area.origin = {4, 0};
  area.visible = surface->Bounds();
  // The clip is in the context's own coordinates: with the origin now at (4, 0) it leaves the one
  // pixel there.
  IntersectClipRect(dc.get(), 0, 0, 1, 1);
  FillSolid(dc.get(), {-9, -9, 9, 9}, kBlue);
  EXPECT_EQ(ToRows(*surface), (Rows{"....B", ".RR.."}));

  // Without a surface, drawing still succeeds, but there is no colour to read.
  area = {};
  EXPECT_TRUE(Ellipse(dc.get(), 0, 0, 5, 5));
  EXPECT_EQ(GetPixel(dc.get(), 0, 0), CLR_INVALID);
}

TEST_F(Raster, SavedStateComesBackAndDeletedObjectsServeOn) {
  const MemoryDC picture = Blank({3, 1});
  const HDC dc = picture.get();
  const HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(dc, red);
  const int level = SaveDC(dc);
  // Deletion ends the handle's use for selecting, while the context that holds the brush, and its
  // saved state, can go on filling with it.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_FALSE(SelectObject(dc, red));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  IntersectClipRect(dc, 0, 0, 1, 1);
  SaveDC(dc);
  // Going back to the first level drops the second save as well, so the restore after it finds
  // nothing.
  EXPECT_TRUE(RestoreDC(dc, level));
  EXPECT_FALSE(RestoreDC(dc, -1));
  PatBlt(dc, 0, 0, 3, 1, PATCOPY);
  EXPECT_EQ(ToRows(dc), Rows{"RRR"});

  const PALETTEENTRY entries[] = {{0, 0, 255}, {0, 255, 0}};
  const UniquePalette palette(CreatePalette(entries));
  SelectPalette(dc, palette.get(), false);
  SetPixel(dc, 0, 0, PALETTEINDEX(1));
  // An explicit colour is shown as it is, although magenta is not among the palette's two entries.
  SetPixel(dc, 1, 0, PALETTERGB(255, 0, 255));
  EXPECT_EQ(ToRows(dc), Rows{"GMR"});
  // Squared distances decide: 55² + 90² = 11125 to green, against 200² + 165² = 67225 to blue.
  EXPECT_EQ(GetNearestPaletteIndex(palette.get(), RGB(0, 200, 90)), 1);
}

TEST_F(Raster, MappingModesScaleAndTurnTheAxes) {
  const MemoryDC picture = Blank({1, 1});
  const HDC dc = picture.get();
  const std::pair<int, int> kUnitsPerInch[] = {{MM_LOMETRIC, 254},
                                               {MM_HIMETRIC, 2540},
                                               {MM_LOENGLISH, 100},
                                               {MM_HIENGLISH, 1000},
                                               {MM_TWIPS, 1440}};
  for (const auto& [mode, inch] : kUnitsPerInch) {
    SetMapMode(dc, mode);
    // These modes have fixed scales, so this must change nothing.
    SetWindowExt(dc, 5, 5);
    POINT point{inch, 2 * inch};
    LPtoDP(dc, &point, 1);
    // An inch is 96 pixels, and y grows upwards in these modes, hence the minus.
    EXPECT_EQ(point, (POINT{96, -192})) << mode;
  }
  // Window 10 by 10 on viewport 40 by 20 scales by 4 and 2. The isotropic mode takes the smaller
  // for both: (15 - 5) * 2 + 1 = 21, against (15 - 5) * 4 + 1 = 41.
  for (const auto& [mode, expected] :
       {std::pair{MM_ISOTROPIC, POINT{21, 22}}, {MM_ANISOTROPIC, {41, 22}}}) {
    SetMapMode(dc, mode);
    SetWindowOrg(dc, 5, 5);
    SetViewportOrg(dc, 1, 2);
    SetWindowExt(dc, 10, 10);
    SetViewportExt(dc, 40, 20);
    POINT point{15, 15};
    LPtoDP(dc, &point, 1);
    EXPECT_EQ(point, expected);
    DPtoLP(dc, &point, 1);
    EXPECT_EQ(point, (POINT{15, 15}));
  }
}

TEST_F(Raster, DibsOfEveryDepthShowTheirPixels) {
  const auto dib = [](uint16_t depth, uint32_t compression, const Bytes& bits) {
    const DibHeader header{.width = 3,
                           .height = 2,
                           .bit_count = depth,
                           .compression = compression,
                           .image_size = static_cast<uint32_t>(bits.size()),
                           .colors_used = 2};
    return PackedDib(header, {0xFF0000, 0x0000FF}, bits);
  };
  // Rows are stored from the bottom up and padded to 4 bytes. 0x20 starts with the bits 001, red
  // red blue, the lower row. The RLE8 bits skip two pixels, which stay index 0, and cut a run of
  // 200 at the row's end; the RLE4 bits end in a run below the last row.
  const Bytes kDibs[] = {dib(1, BI_RGB, {0x20, 0, 0, 0, 0xA0, 0, 0, 0}),
                         dib(4, BI_RGB, {0x00, 0x10, 0, 0, 0x10, 0x10, 0, 0}),
                         dib(8, BI_RGB, {0, 0, 1, 0, 1, 0, 1, 0}),
                         dib(24, BI_RGB, {0,   0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0,
                                          255, 0, 0,   0, 0, 255, 255, 0, 0, 0, 0, 0}),
                         dib(8, BI_RLE8, {0, 2, 2, 0, 200, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}),
                         dib(4, BI_RLE4, {0, 3, 0x00, 0x10, 0, 0, 3, 0x10, 0, 0, 9, 0x11})};
  for (const Bytes& bytes : kDibs) {
    const UniqueBitmap bitmap(CreateDIBitmap(bytes));
    EXPECT_EQ(ToRows(bitmap.get()), (Rows{"BRB", "RRB"})) << &bytes - kDibs;
    EXPECT_EQ(ToRows(UniqueBitmap(CreateDIBitmap(GetDIBits(bitmap.get()))).get()),
              ToRows(bitmap.get()));
    // One byte less than the header calls for must be refused, in the compressed forms too.
    EXPECT_FALSE(CreateDIBitmap(ByteView(bytes).first(bytes.size() - 1)));
  }
}

TEST_F(Raster, StockCursorsAndIconsHaveTransparentParts) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  const IconImage& image = *ImageOf(arrow);
  // Opaque black at the hot spot, while the top right corner has alpha 0.
  EXPECT_EQ(image.pixels[image.hot_spot.y * image.size.cx + image.hot_spot.x], 0xFF000000);
  EXPECT_EQ(image.pixels[image.size.cx - 1], 0);
  EXPECT_FALSE(LoadCursor(nullptr, 1));

  const MemoryDC picture = Blank({32, 32}, kGreen);
  DrawIcon(picture.get(), 0, 0, LoadIcon(nullptr, IDI_HAND));
  EXPECT_EQ(GetPixel(picture.get(), 0, 0), kGreen);
  EXPECT_EQ(GetPixel(picture.get(), 16, 5), kRed);
}

}  // namespace
}  // namespace brevon::testing
