// Blits, shaped regions, frames, and vertical and indented text.
#include "common/drawing.h"

#include "common/text_layout.h"
#include "foundation/error.h"
#include "tests/support/drawing_test.h"

namespace brevon::testing {
namespace {

using Blits = DrawingTest;
using Frames = DrawingTest;
using IndentedText = DrawingTest;

TEST_F(Blits, CentreWithoutClippingAndTileWithIt) {
  const MemoryDC image = FromRows({"RGBYC"});
  const MemoryDC page = Blank({8, 2});
  const RECT narrow{3, 0, 5, 1};
  const RECT wide{0, 1, 7, 2};
  // The image is wider than the rectangle and spills over both sides: it starts at 3 + (2 - 5) / 2
  // = 2, with the division rounding towards zero.
  EXPECT_TRUE(UIBITBLT(page.get(), &narrow, image.bitmap()));
  // Seven columns take one whole tile and two columns of the next; column 7 lies outside the
  // rectangle and stays white.
  EXPECT_TRUE(UITILEBITMAP(page.get(), &wide, image.bitmap()));
  EXPECT_EQ(ToRows(page.get()), (Rows{"..RGBYC.", "RGBYCRG."}));
}

TEST_F(Blits, LeaveOutExactlyTheKeyWhateverTheContextsColours) {
  const MemoryDC image = FromRows({"MR#.M"});
  // One step away from the key, this pixel must still be drawn. It shows up as '?' in the rows
  // below.
  SetPixel(image.get(), 4, 0, kMagenta - 1);
  const HBITMAP bitmap = image.bitmap();
  const UniqueBitmap mask(UICREATEMASKBITMAP(nullptr, bitmap, kMagenta));
  EXPECT_EQ(ToRows(mask.get()), Rows{".####"});

  const RECT all{0, 0, 7, 1};
  // The image is 5 wide in a rectangle of 7, so centring starts it at column 1, where UIMASKBLT is
  // told to put it. The third call passes red as its key, but the given mask decides, so the red
  // pixel stays. The fourth is given no key and still drops the magenta of pixel 0.
  const std::function<BOOL(HDC)> blits[] = {
      [&](HDC dc) { return UIMASKBLT(dc, 1, 0, 5, 1, image.get(), 0, 0, kMagenta); },
      [&](HDC dc) { return UIMASKBLTNOFLICKER(dc, &all, bitmap, nullptr, kMagenta); },
      [&](HDC dc) { return UIMASKBLTNOFLICKER(dc, &all, bitmap, mask.get(), kRed); },
      [&](HDC dc) { return UIMASKBLTNOFLICKERTLC(dc, &all, bitmap); },
      [&](HDC dc) { return UIMASKBLTWITHFLICKER(dc, &all, bitmap, nullptr, kMagenta); }};
  for (const auto& blit : blits) {
    const MemoryDC page = Blank({7, 1}, kGreen);
    // GDI uses these colours when it converts between monochrome and colour bitmaps. A blit that
    // relied on black and white being set would come out tinted, and one that set them has to put
    // them back.
    const ScopedColors colors(page.get(), kRed, kBlue);
    EXPECT_TRUE(blit(page.get()));
    EXPECT_EQ(ToRows(page.get()), Rows{"GGR#.?G"}) << &blit - blits;
    EXPECT_EQ(GetTextColor(page.get()), kRed);
    EXPECT_EQ(GetBkColor(page.get()), kBlue);
  }
  // The source context was passed to UIMASKBLT and must get its background colour back too.
  EXPECT_EQ(GetBkColor(image.get()), kWhite);
}

TEST_F(Blits, InvertingTwiceDrawsPressedAndThenNormal) {
  const MemoryDC image = FromRows({"MR#"});
  const UniqueBitmap mask(UICREATEMASKBITMAP(nullptr, image.bitmap(), kMagenta));
  const MemoryDC page = Blank({3, 1}, kBlue);
  const RECT all{0, 0, 3, 1};
  // Both calls take the same arguments but the effect alternates: red shows as cyan and black as
  // white, then both as themselves. The masked first pixel keeps the page's blue each time.
  for (const char* expected : {"BC.", "BR#"}) {
    UIMASKBLTINVERTNOFLICKER(page.get(), &all, image.bitmap(), mask.get(), 0);
    EXPECT_EQ(ToRows(page.get()), Rows{expected});
  }
}

TEST_F(Blits, MakeRecolouredCopies) {
  const MemoryDC image = FromRows({"MR.#"});
  EXPECT_EQ(ToRows(UniqueBitmap(UICHANGEBITMAPCOLOR(image.bitmap(), kRed, kGreen)).get()),
            Rows{"MG.#"});
  EXPECT_EQ(ToRows(UniqueBitmap(UICREATEDITHEREDBITMAP(image.get(), image.bitmap(), kBlue)).get()),
            Rows{"B#B#"});
  EXPECT_EQ(ToRows(image.get()), Rows{"MR.#"});

  // Only white is halved here. Gray goes up to white, and a dark colour is roughly doubled, with a
  // zero channel staying zero.
  EXPECT_EQ(UICALCHALFINTENSITY(kWhite), kGray);
  EXPECT_EQ(UICALCHALFINTENSITY(kGray), kWhite);
  EXPECT_EQ(UICALCHALFINTENSITY(RGB(10, 0, 3)), RGB(19, 0, 6));
}

TEST_F(Blits, AStaleBitmapFailsAndDrawsNothing) {
  // The temporary context dies at the end of this statement and takes its bitmap with it, which
  // leaves a handle to nothing.
  const HBITMAP stale = Blank({2, 2}).bitmap();
  const MemoryDC page = Blank({2, 1}, kGreen);
  const HDC dc = page.get();
  const RECT all{0, 0, 2, 1};
  const std::function<bool()> calls[] = {
      [&] { return UIBITBLT(dc, &all, stale); },
      [&] { return UITILEBITMAP(dc, &all, stale); },
      [&] { return UIMASKBLTNOFLICKERTLC(dc, &all, stale); },
      [&] { return UIMASKBLTWITHFLICKER(dc, &all, page.bitmap(), stale, 0); },
      [&] { return bool(UICREATEMASKBITMAP(dc, stale, 0)); },
      [&] { return bool(UICHANGEBITMAPCOLOR(stale, 0, 0)); },
      [&] { return bool(UICREATEDITHEREDBITMAP(dc, stale, 0)); },
      [&] { return bool(UICREATEBITMAPREGION(stale, 0, false)); }};
  for (const auto& call : calls) {
    EXPECT_FALSE(call()) << &call - calls;
    EXPECT_EQ(OSERRORGETERRORVALUE(), RV_GDIError) << &call - calls;
    // The first error is kept, so without this a call that raised nothing would pass on the error
    // of the one before.
    OSERRORCLEARERROR();
  }
  EXPECT_EQ(ToRows(dc), Rows{"GG"});
}

// Takes ownership of the region. Inverting it on a white page turns exactly its pixels black, so
// the rows show its shape.
Rows ShapeOf(HRGN made, SIZE size) {
  const UniqueRegion region(made);
  const MemoryDC page = Blank(size);
  InvertRgn(page.get(), region.get());
  return ToRows(page.get());
}

TEST_F(Frames, RegionsTakeTheShapeOfAPicture) {
  const MemoryDC image = FromRows({"..R..", ".RBRR", "....."});
  EXPECT_EQ(ShapeOf(UICREATEBITMAPREGION(image.bitmap(), kRed, false), {5, 2}),
            (Rows{"..#..", ".#.##"}));
  EXPECT_EQ(ShapeOf(UICREATEBITMAPREGION(image.bitmap(), kRed, true), {5, 2}),
            (Rows{"..#..", "##.#."}));
  // Only the left three columns and the upper two rows count; they are reflected to the right and
  // downwards. That is why the red at the end of row 1 is missing and the blank row 2 is filled.
  // With CLR_INVALID the white of the corner is left out, and red and blue both belong to the
  // shape.
  EXPECT_EQ(ShapeOf(UICREATEMIRROREDBITMAPREGION(image.bitmap(), CLR_INVALID), {5, 3}),
            (Rows{"..#..", ".###.", "..#.."}));
  EXPECT_EQ(
      ShapeOf(UICREATEROUNDRECTREGION(1, 1, 7, 6, 4, 4), {8, 7}),
      (Rows{"........", "..####..", ".######.", ".######.", ".######.", "..####..", "........"}));
  // Corners as large as the rectangle leave no straight edge, so the shape must equal an ellipse.
  EXPECT_EQ(ShapeOf(UICREATEROUNDRECTREGION(0, 0, 15, 11, 15, 11), {15, 11}),
            ShapeOf(CreateEllipticRgn(0, 0, 15, 11), {15, 11}));
}

TEST_F(Frames, LieOnTheEdges) {
  // Being static, it can be used by the lambdas below without a capture, even by address.
  static constexpr RECT kAll{0, 0, 6, 5};
  const auto drawn = [](auto draw) {
    const MemoryDC page = Blank(kAll.Size(), kGreen);
    draw(page.get());
    return ToRows(page.get());
  };
  // Two frames, each one pixel thick, leave a middle of 2 by 1 pixels, which keeps the page's
  // green: the trough is not filled.
  EXPECT_EQ(drawn([](HDC dc) { UITROUGHRECT(dc, &kAll); }),
            (Rows{"++++++", "+.....", "+.GG+.", "+.+++.", "......"}));
  EXPECT_EQ(drawn([](HDC dc) {
              UIFRAMEANDFILLRECT(dc, &kAll, GetStockObject(LTGRAY_BRUSH),
                                 GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_BRUSH));
            }),
            (Rows{".....#", ".----#", ".----#", ".----#", "######"}));
  EXPECT_EQ(drawn([](HDC dc) { DRAW3DFRAME(dc, &kAll, kRed, kBlue, kFrameTop | kFrameRight); }),
            (Rows{"RRRRRB", "GGGGGB", "GGGGGB", "GGGGGB", "GGGGGB"}));
  // The short bottom edge ends two pixels before the right side. It is drawn over the left edge,
  // so the shared corner is blue.
  EXPECT_EQ(drawn([](HDC dc) {
              DRAW3DFRAME(dc, &kAll, kRed, kBlue, kFrameLeft | kFrameBottom | kFrameShortBottom);
            }),
            (Rows{"RGGGGG", "RGGGGG", "RGGGGG", "RGGGGG", "BBBBGG"}));
}

class VerticalText : public DrawingTest {
 protected:
  // Drawing needs a registered user, so each test holds one from here until the destructor gives
  // it up.
  VerticalText() { UIVERTDRAWTEXTINIT(); }
  ~VerticalText() override { UICLEANUPVERTDRAWTEXT(); }

  // A count of -1 takes the whole string, and a null font leaves the page's default font selected.
  // The pixels are copied out because the page ends with the call.
  static Surface Draw(const char* text, int count, const RECT& rect, uint16_t flags,
                      int16_t direction, HFONT font = nullptr) {
    const MemoryDC page = Blank({60, 80});
    SelectObject(page.get(), font);
    EXPECT_TRUE(UIVERTDRAWTEXT(page.get(), text, count, &rect, flags, direction));
    return Snapshot(page.get());
  }
  static RECT Ink(const Surface& page) { return BoundsOf(page, kBlack); }

  static constexpr RECT kPage{0, 0, 60, 80};
};

TEST_F(VerticalText, IsUprightTextTurnedEitherWay) {
  const MemoryDC page = Blank({80, 16});
  TextOut(page.get(), 0, 0, "Hello");
  const Rows upright = ToRows(page.get());
  // Here the count ends the text after "Hello"; in the next call the zero byte does so, before the
  // count of 9 is reached.
  const Rows down = ToRows(Draw("Hello, more", 5, kPage, 0, kVertTopDown));
  const Rows up = ToRows(Draw("Hello\0more", 9, kPage, 0, kVertBottomUp));
  for (int x = 0; x < 80; ++x) {
    for (int y = 0; y < 16; ++y) {
      // Turned clockwise, the upright pixel (0, 0) lands in column 15 of row 0; turned the other
      // way, in column 0 of row 79.
      ASSERT_EQ(down[x][15 - y], upright[y][x]) << x << ", " << y;
      ASSERT_EQ(up[79 - x][y], upright[y][x]) << x << ", " << y;
    }
  }
}

TEST_F(VerticalText, IsPlacedByItsFlagsAndStopsAtTheEdge) {
  const int length = GetTextExtent(Blank({1, 1}).get(), "HH").cx;
  const RECT plain = Ink(Draw("HH", -1, kPage, 0, kVertTopDown));
  // A column of text is 16 wide, so centring it on 60 moves it by 22, and aligning it right by 44.
  EXPECT_EQ(Ink(Draw("HH", -1, kPage, kVertCenterColumn | kVertCenterText, kVertTopDown)),
            plain.Moved({22, (80 - length) / 2}));
  EXPECT_EQ(Ink(Draw("HH", -1, kPage, kVertRight | kVertBottom, kVertTopDown)),
            plain.Moved({44, 80 - length}));
  // The rectangle is narrower than the column, which therefore starts at 20 + (10 - 16) / 2 = 17,
  // outside the left edge.
  EXPECT_EQ(Ink(Draw("HH", -1, {20, 0, 30, 80}, kVertCenterColumn | kVertUnlimited, kVertTopDown)),
            plain.Moved({17, 0}));
  // The third H is cut through at the edge, not left out as a whole.
  EXPECT_EQ(Ink(Draw("HHHH", -1, {0, 0, 60, length + 4}, 0, kVertTopDown)).bottom, length + 4);
  EXPECT_TRUE(Ink(Draw("HH", -1, kPage, 0, 2)).Empty());
}

TEST_F(VerticalText, ServesTenFontsWhileItHasAUser) {
  const LOGFONT description{.lfHeight = 12};
  std::vector<UniqueFont> fonts;
  const auto shows = [&](const UniqueFont& font) {
    return !Ink(Draw("H", -1, kPage, 0, kVertTopDown, font.get())).Empty();
  };
  // The vector keeps the fonts alive, so each handle is a new one. The eleventh finds no place:
  // the call still succeeds but leaves no ink.
  for (int count = 1; count <= 11; ++count) {
    EXPECT_EQ(shows(fonts.emplace_back(CreateFontIndirect(&description))), count <= 10);
  }
  // Giving up one font makes room for the eleventh and leaves the others usable.
  UITRASHVERTFONT(fonts[0].get());
  EXPECT_TRUE(shows(fonts[5]));
  EXPECT_TRUE(shows(fonts[10]));

  // The first call ends the fixture's use and the second finds no user. The count must not drop
  // below zero, so the next init returns 1, which the destructor then balances.
  UICLEANUPVERTDRAWTEXT();
  UICLEANUPVERTDRAWTEXT();
  EXPECT_FALSE(shows(fonts[5]));
  EXPECT_EQ(UIVERTDRAWTEXTINIT(), 1);
}

TEST_F(IndentedText, BreaksTheFirstLineAtAWord) {
  const int room = GetTextExtent(Blank({1, 1}).get(), "one two").cx;
  const struct {
    const char *text, *first, *rest;
  } kCases[] = {{"one two three", "one two", "three"},
                {"one  ", "one", ""},
                {"one \n\r\n\n two", "one", " two"},
                {"  unbreakable word", "", "unbreakable word"}};
  for (const auto& [text, first, rest] : kCases) {
    const MemoryDC actual = Blank({200, 60});
    const MemoryDC expected = Blank({200, 60});
    RECT rect{0, 0, 200, 60};
    // The indent leaves just enough room for "one two". The first line is 20 high with its text at
    // the bottom, at 20 - 16 = 4, and the rest starts at 20. The result counts 16 for each line of
    // text, without the extra 4.
    EXPECT_EQ(DRAWTEXTWITHINDENT(actual.get(), text, 1, &rect, DT_WORDBREAK, 20, 200 - room, false),
              *rest ? 32 : 16);
    TextOut(expected.get(), 200 - room, 4, first);
    TextOut(expected.get(), 0, 20, rest);
    EXPECT_TRUE(ToRows(actual.get()) == ToRows(expected.get())) << text;
  }
}

TEST_F(IndentedText, Measures) {
  const MemoryDC page = Blank({1, 1});
  const struct {
    const char* text;
    bool empty_has_height;
    int height, bottom;
  } kCases[] = {
      {"", false, 0, 9}, {"", true, 16, 21}, {"a\nb\nc", false, 48, 53}, {"a", false, 16, 21}};
  for (const auto& [text, empty_has_height, height, bottom] : kCases) {
    RECT rect{0, 5, 100, 9};
    // The bottom becomes the top plus the height, as in 5 + 48 = 53, but an empty text without
    // height leaves it at 9.
    EXPECT_EQ(DRAWTEXTWITHINDENT(page.get(), text, -1, &rect, DT_CALCRECT, 0, 10, empty_has_height),
              height);
    EXPECT_EQ(rect, (RECT{0, 5, 100, bottom})) << text;
  }
}

}  // namespace
}  // namespace brevon::testing
