// Lines, shapes, text and metafiles.
#include "platform/draw/metafile.h"
#include "tests/support/drawing_test.h"
#include "tests/support/picture_bytes.h"

namespace brevon::testing {
namespace {

using Figures = DrawingTest;
using Text = DrawingTest;
using Metafile = DrawingTest;

// One shape with the pen to draw it and the picture it must give. The rows also set the size of
// the canvas, so blank margins in them check that nothing spills over.
struct Figure {
  int pen_style;
  int pen_width;
  void (*draw)(HDC);
  Rows expected;
};

const POINT kTriangle[] = {{0, 0}, {4, 0}, {0, 4}};
const POINT kCorner[] = {{0, 0}, {4, 0}, {4, 3}};
const RECT kBox{0, 0, 5, 3};

// Lines leave out their end point: LineTo to (4, 0) from the origin covers pixels 0 to 3. The
// dotted pen runs three on and three off, with the gaps in the background colour. A rectangle
// stops before its right and bottom edges, whichever corner is given first.
const Figure kFigures[] = {
    {PS_SOLID, 1, [](HDC dc) { LineTo(dc, 4, 0); }, {"####."}},
    {PS_SOLID, 1, [](HDC dc) { MoveTo(dc, 9003, 9003), LineTo(dc, 0, 0); }, {"...", ".#.", "..#"}},
    {PS_SOLID, 1, [](HDC dc) { LineTo(dc, 6, 2); }, {"##.....", "..###..", ".....#."}},
    {PS_DOT, 1, [](HDC dc) { LineTo(dc, 8, 0); }, {"###GGG##."}},
    {PS_SOLID, 1, [](HDC dc) { Polyline(dc, kCorner, 3); }, {"#####", "....#", "....#", "....."}},
    {PS_SOLID,
     3,
     [](HDC dc) { MoveTo(dc, 2, 2), LineTo(dc, 5, 2); },
     {"........", ".######.", ".######.", ".######.", "........"}},
    {PS_SOLID, 1, [](HDC dc) { Rectangle(dc, 4, 3, 0, 0); }, {"####.", "#RR#.", "####."}},
    {PS_NULL, 1, [](HDC dc) { Rectangle(dc, 0, 0, 3, 3); }, {"RR.", "RR.", "..."}},
    {PS_INSIDEFRAME,
     2,
     [](HDC dc) { Rectangle(dc, 0, 0, 5, 5); },
     {"#####.", "#####.", "##R##.", "#####.", "#####."}},
    {PS_SOLID,
     1,
     [](HDC dc) { Ellipse(dc, 0, 0, 7, 5); },
     {".#####.", "#RRRRR#", "#RRRRR#", "#RRRRR#", ".#####."}},
    {PS_SOLID,
     1,
     [](HDC dc) { Polygon(dc, kTriangle, 3); },
     {"#####", "#RR#.", "#R#..", "##...", "#...."}},
    {PS_SOLID,
     1,
     [](HDC dc) { FrameRect(dc, &kBox, GetStockObject(GRAY_BRUSH)); },
     {"+++++", "+...+", "+++++"}},
    {PS_SOLID, 1, [](HDC dc) { DrawFocusRect(dc, &kBox); }, {"#.#.#", ".....", "#.#.#"}},
};

// NOT (pen XOR white) is the pen colour, and NOT (pen XOR pen) is white, so drawing a figure twice
// must clear it. This also demands that a figure touches each pixel once: a corner drawn by two
// segments would already be white again after the first pass.
TEST_F(Figures, CoverTheirPixelsAndUndoThemselvesWithXor) {
  const UniqueBrush red(CreateSolidBrush(kRed));
  for (const Figure& figure : kFigures) {
    SCOPED_TRACE(&figure - kFigures);
    const MemoryDC picture = Blank({int(figure.expected[0].size()), int(figure.expected.size())});
    const UniquePen pen(CreatePen(figure.pen_style, figure.pen_width, kBlack));
    const HDC dc = picture.get();
    SelectObject(dc, pen.get());
    SelectObject(dc, red.get());
    SetBkColor(dc, kGreen);
    SetROP2(dc, R2_NOTXORPEN);
    figure.draw(dc);
    EXPECT_EQ(ToRows(dc), figure.expected);

    if (figure.expected[0][0] == '+') continue;  // A frame is not mixed.
    // A line starts at the current position and moves it. Without going back, the second LineTo to
    // (4, 0) would start at its own end and undo nothing.
    MoveTo(dc, 0, 0);
    figure.draw(dc);
    EXPECT_EQ(CountPixels(Snapshot(dc), kWhite), picture.size().cx * picture.size().cy);
  }
}

TEST_F(Figures, HatchGapsFollowTheBackgroundMode) {
  const MemoryDC picture = Blank({6, 2});
  const UniqueBrush hatch(CreateHatchBrush(HS_VERTICAL, kRed));
  SetBkColor(picture.get(), kGreen);
  for (const int mode : {TRANSPARENT, OPAQUE}) {
    // TRANSPARENT is 1 and OPAQUE is 2, so the modes fill rows 0 and 1. The hatch line falls on
    // column 4 in both, and the gaps are left white or painted green.
    const RECT row{0, mode - 1, 6, mode};
    SetBkMode(picture.get(), mode);
    FillRect(picture.get(), &row, hatch.get());
  }
  EXPECT_EQ(ToRows(picture.get()), (Rows{"....R.", "GGGGRG"}));
}

/// The bounds of the black pixels that `draw` leaves on white.
RECT InkOf(const std::function<void(HDC)>& draw) {
  const MemoryDC page = Blank({200, 100});
  draw(page.get());
  return BoundsOf(Snapshot(page.get()), kBlack);
}

TEST_F(Text, StaysInItsCellInEveryFont) {
  // Two of the characters lie above 0x7F. The space after each hexadecimal escape also ends it, as
  // a digit there would be read as part of it.
  const std::string_view kSample = "Quick jumps: caf\xE9 \x80 0123";
  const MemoryDC sheet = Blank({300, 130});
  int y = 0;
  // A positive height asks for the whole cell, a negative one for the characters without their
  // internal leading, so -11 gives a cell of 13. Zero picks the default height, 16.
  for (const auto& [height, weight, cell] : {std::tuple{11, FW_NORMAL, 11},
                                             {-11, FW_NORMAL, 13},
                                             {13, FW_BOLD, 13},
                                             {16, FW_NORMAL, 16},
                                             {0, FW_BOLD, 16},
                                             {26, FW_NORMAL, 26}}) {
    const LOGFONT description{.lfHeight = height, .lfWeight = weight};
    const UniqueFont font(CreateFontIndirect(&description));
    const MemoryDC page = Blank({300, 40});
    SelectObject(page.get(), font.get());
    // Opaque text paints its cell in the background colour, which makes the cell measurable as the
    // bounds of the green pixels.
    SetBkColor(page.get(), kGreen);
    TextOut(page.get(), 3, 4, kSample);

    const Surface pixels = Snapshot(page.get());
    const RECT extent = RECT::At({3, 4}, GetTextExtent(page.get(), kSample));
    EXPECT_EQ(extent.Height(), cell);
    EXPECT_EQ(BoundsOf(pixels, kGreen), extent);
    // The union grows beyond the extent as soon as one black pixel lies outside the cell.
    EXPECT_EQ(BoundsOf(pixels, kBlack).Union(extent), extent);
    EXPECT_GT(CountPixels(pixels, kBlack), 150);
    SelectObject(sheet.get(), font.get());
    // exchange hands over the old y and moves it on by the cell and a gap of 4. The last line
    // starts at 89 and ends at 115, inside the sheet's 130.
    TextOut(sheet.get(), 3, std::exchange(y, y + cell + 4), kSample);
  }
  SaveScreenshot(Snapshot(sheet.get()), "fonts");
}

TEST_F(Text, IsAlignedClippedAndTabbed) {
  // Expected results are this ink moved by some distance, so the blank margins inside the glyph's
  // cell cancel out.
  const RECT plain = InkOf([](HDC dc) { TextOut(dc, 0, 0, "H"); });
  const SIZE cell = GetTextExtent(Blank({1, 1}).get(), "H");
  const auto laid_out = [](const char* text, uint16_t format) {
    return InkOf([&](HDC dc) { DrawText(dc, text, {10, 10, 110, 50}, format); });
  };
  // The box is 40 high and the cell 16, so the text starts at 10 + (40 - 16) / 2 = 22.
  EXPECT_EQ(laid_out("H", DT_RIGHT | DT_VCENTER | DT_SINGLELINE), plain.Moved({110 - cell.cx, 22}));
  // CR and LF together make a single line break: the H stands one line down, at 10 + 16 = 26.
  EXPECT_EQ(laid_out("\r\nH", DT_CENTER), plain.Moved({10 + (100 - cell.cx) / 2, 26}));
  EXPECT_EQ(laid_out("\tH", DT_EXPANDTABS),
            plain.Moved({10 + 8 * GetTextExtent(Blank({1, 1}).get(), "x").cx, 10}));
  // The ampersand vanishes and underlines the H, and the underline reaches 2 pixels below the
  // letter.
  EXPECT_EQ(laid_out("&H", 0).bottom, plain.bottom + 10 + 2);
  // Three lines need 48 pixels from 10 on, so the third is cut at the bottom of the box unless
  // DT_NOCLIP is given.
  EXPECT_EQ(laid_out("H\nH\nH", 0).bottom, 50);
  EXPECT_GT(laid_out("H\nH\nH", DT_NOCLIP).bottom, 50);

  EXPECT_EQ(InkOf([](HDC dc) { SetTextAlign(dc, TA_RIGHT | TA_BOTTOM), TextOut(dc, 50, 50, "H"); }),
            plain.Moved({50 - cell.cx, 50 - cell.cy}));
  const int stops[] = {30, 70};
  // Stops count from the tab origin, the last argument: the second tab leads to 5 + 70 = 75.
  EXPECT_EQ(InkOf([&](HDC dc) { TabbedTextOut(dc, 5, 0, "\t\tH", -1, 2, stops, 5); }),
            plain.Moved({75, 0}));
  // A single stop repeats at its multiples, so the two tabs lead to 30 and then to 60.
  EXPECT_EQ(GetTabbedTextExtent(Blank({1, 1}).get(), "H\t\tH", -1, 1, stops).cx, 60 + cell.cx);
}

TEST_F(Text, WrapsBetweenWords) {
  const MemoryDC page = Blank({1, 1});
  const auto width = [&](const char* text) { return GetTextExtent(page.get(), text).cx; };
  const struct {
    const char* text;
    int room;
    // With exactly enough room for two words there are 2 lines of 16; one pixel less makes 3. A
    // word wider than the room is not broken but widens the rectangle. An empty line counts, &&
    // shows as one ampersand, and a single one takes no width.
    SIZE expected;
  } kCases[] = {{"one two three", width("one two"), {width("one two"), 32}},
                {"one two three", width("one two") - 1, {width("three"), 48}},
                {"unbreakable", 5, {width("unbreakable"), 16}},
                {"a\n\nb && &c", 100, {width("b & c"), 48}}};
  for (const auto& [text, room, expected] : kCases) {
    RECT rect{2, 3, 2 + room, 4};
    EXPECT_EQ(DrawText(page.get(), text, -1, &rect, DT_WORDBREAK | DT_CALCRECT), expected.cy);
    EXPECT_EQ(rect, RECT::At({2, 3}, expected)) << text;
  }
}

TEST_F(Metafile, DrawsWithItsOwnObjectsAndLeavesTheContextAlone) {
  using enum MetafileBuilder::Function;
  MetafileBuilder builder;
  // Colours are stored as two words, low word first: 0x00FF in the low word is red, in the high
  // word blue. The brush takes slot 0 and the pen slot 1.
  builder.Add(kCreateBrush, {0, 0x00FF, 0, 0}).Add(kCreatePen, {PS_SOLID, 0, 0, 0, 0x00FF});
  builder.Add(kDeleteObject, {0}).Add(kCreateBrush, {0, 0xFF00, 0, 0});  // Takes slot 0 again.
  // There is no slot 77, and the records after it must still be played.
  builder.Add(kSelectObject, {0}).Add(kSelectObject, {1}).Add(kSelectObject, {77});
  // More records that must do no harm: a restore without a save, a save that is never undone, an
  // unknown function, and a polygon that claims 900 points but holds one.
  builder.Add(kRestoreDC, {-1}).Add(kSaveDC, {}).Add(0x7777, {1}).Add(kPolygon, {900, 1, 1});
  // Parameters come last one first: bottom 3, right 4, top 0, left 0. The pixel is black at x 5, y
  // 2. The second rectangle lacks two parameters and draws nothing.
  builder.Add(kRectangle, {3, 4, 0, 0}).Add(kSetPixel, {0, 0, 2, 5}).Add(kRectangle, {9, 9});
  // The first two words form 0x00CC0020, SRCCOPY. The closing 2, 2, 0, 4 put a 2 by 2 picture at x
  // 4, y 0.
  builder.Add(kStretchDib, {0x20, 0xCC, 0, 2, 2, 0, 0, 2, 2, 0, 4}, SmallDib());
  const Unique<HMETAFILE, DeleteMetaFile> metafile(SetMetaFileBits(builder.Bits()));

  const MemoryDC picture = Blank({6, 3});
  EXPECT_TRUE(PlayMetaFile(picture.get(), metafile.get()));
  EXPECT_EQ(ToRows(picture.get()), (Rows{"BBBBRG", "BGGBBR", "BBBB.#"}));
  // The previous pen is the stock one again, so playing has put back what it found.
  EXPECT_EQ(SelectObject(picture.get(), GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  // Level 1 means that no saved state is left over from the metafile's unmatched save.
  EXPECT_EQ(SaveDC(picture.get()), 1);
}

}  // namespace
}  // namespace brevon::testing
