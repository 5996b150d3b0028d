// The grid, the page layout, the stopwatch and the viewers.

#include "controls/combo.h"
#include "controls/page_layout.h"
#include "controls/stop_watch.h"
#include "controls/viewers.h"
#include "controls/waffle.h"
#include "foundation/timer.h"
#include "platform/controls.h"
#include "platform/scroll_bar.h"
#include "tests/support/gadget_test.h"

namespace brevon::testing {
namespace {

using ::testing::Contains;
using namespace user;

// Ten rows of four columns give cells 0 to 39, counted along the rows. A column's id is one more
// than its place in the row, so id 2 heads the cells 1, 5, 9 and so on.
class Grids : public GadgetTest {
 protected:
  Grids() {
    for (uint16_t id = 1; id <= 4; ++id) {
      WAFFLECOLUMN column{
          .id = id, .width = id == 1 ? uint16_t{5} : kFlexibleWidth, .hasList = id == 2};
      EXPECT_EQ(Send(WFM_ADDCOLUMN, 0, ToParam(&column)), 1);
    }
    Send(WFM_SETROWS, 10);
    SetFocus(grid_);
  }

  // Plays the queued input first, so a message sees the grid as the keys and clicks before it have
  // left it.
  LRESULT Send(uint16_t message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    Settle();
    return SendMessage(grid_, message, wparam, lparam);
  }
  std::string Text(uint16_t cell) const {
    char text[kWaffleTextSize];
    Send(WFM_GETTEXT, cell, ToParam(text));
    return text;
  }
  HWND Header(uint16_t id) const { return HWND(Send(WFM_GETHEADER, id)); }

  // Initialised before the constructor's body runs, which already sends messages to it.
  HWND grid_ = host_.Add(kWaffleClass, 1, {0, 0, 357, 100});
};

TEST_F(Grids, SharesItsWidthAndKeepsTheCurrentCellInItsRows) {
  EXPECT_LT(ClientRect(grid_).bottom, 100);
  // The fixed column takes 40 pixels and the flexible ones 100 each. The last header reaches the
  // window's edge at 357 and so covers the 17 pixels beside its column too.
  EXPECT_EQ(WindowRectIn(Header(3), grid_).left, 40 + 100);
  EXPECT_EQ(WindowRectIn(Header(4), grid_).right, 357);
  // A cell outside the grid keeps its column and goes to the nearest row: 45 is in column 1 and
  // becomes 36 + 1, and -1 is in column 3 and becomes 3.
  for (const auto& [asked, cell] : {std::pair(45, 37), {-1, 3}, {39, 39}}) {
    Send(WFM_SETCELL, asked);
    EXPECT_EQ(Send(WFM_GETCELL), cell);
    EXPECT_TRUE(ClientRect(grid_).Contains(WindowRectIn(GetFocus(), grid_).Origin()));
  }
  // Starts at 39. Right would lead to 40, which the same rule turns into 36. Page up goes back
  // three rows to 24, and Left from the start of a row goes to the end of the one above.
  for (const auto& [key, cell] :
       {std::pair(VK_RIGHT, 36), {VK_PRIOR, 24}, {VK_UP, 20}, {VK_LEFT, 19}}) {
    Press(key);
    EXPECT_THAT(host_.Take(), Contains(Notification{1, WFN_CELLCHANGE}));
    EXPECT_EQ(Send(WFM_GETCELL), cell);
  }
  Press(VK_HOME, VK_SHIFT);
  Settle();
  // With the first row in view again, the point lies in the second row and third column: 4 + 2 =
  // 6.
  Click(grid_, {150, 50});
  EXPECT_EQ(Send(WFM_GETCELL), 6);
}

TEST_F(Grids, StoresWhatIsTypedAndMovesItWithItsRow) {
  Send(WFM_STORETEXT, 2, ToParam("ab"));
  // A cell holds 127 characters, and the last three typed are dropped.
  Type(std::string(130, 'x'));
  Press(VK_DOWN);
  Type("c");
  // Taking the focus away ends the typing in cell 4, so that "c" is in the grid before it is read.
  Then([&] { SetFocus(host_.window()); });
  EXPECT_EQ(Text(0), std::string(127, 'x'));
  std::string row(Send(WFM_GETROWSIZE, 0), '?');
  Send(WFM_GETROWTEXTS, 0, ToParam(row.data()));
  // Each text has its terminator and the row ends with one more, 132 bytes in all. The text stored
  // first comes first, although its cell is further right.
  EXPECT_EQ(row, std::string("ab") + '\0' + Text(0) + '\0' + '\0');

  // The current cell is 4, so the new row goes in above "c" and moves it to cell 8. Deleting the
  // first row brings it back to 4 and takes "ab" away.
  Send(WFM_INSERTROW);
  EXPECT_EQ(Text(8) + '|' + Text(4), "c|");
  EXPECT_EQ(Send(WFM_GETLASTROW), 2);
  Send(WFM_SETCELL, 0);
  Send(WFM_DELETEROW);
  EXPECT_EQ(Text(4) + '|' + Text(2), "c|");

  // The inner brackets make a string out of the zero first; "one" + '\0' would only be pointer
  // arithmetic. The second text has one character more than a cell holds.
  const std::string list = "one" + ('\0' + std::string(128, 'y')) + '\0';
  for (const uint16_t message : {WFM_STORECOLUMN, WFM_SETCOLUMN}) {
    EXPECT_EQ(Send(message, 1, ToParam(list.c_str())), -1);
    EXPECT_EQ(TakeError(), RV_Failure);
    // The texts are stored in order until one does not fit, so the first stays although the
    // message fails.
    EXPECT_EQ(Text(1) + '|' + Text(5), "one|");
  }
}

TEST_F(Grids, HeadersFillTheCurrentCell) {
  for (const char* name : {"Ann", "Bob"}) Send(WFM_ADDCHOICE, 2, ToParam(name));
  // Column 2 was made with a list and cannot be given the date tracker.
  EXPECT_EQ(Send(WFM_SETDROPDOWN, 2, QCK_DATETRACKER), -1);
  const auto drop = [&](uint16_t id) { Click(Header(id), {ClientRect(Header(id)).right - 5, 5}); };
  drop(2);
  Press(VK_DOWN);
  Press(VK_RETURN);
  Settle();
  drop(3);
  Press(VK_RIGHT);
  Press(VK_RETURN);
  // The queued keys are played first, then the current cell moves away from the one the headers
  // have filled.
  Send(WFM_SETCELL, 0);
  EXPECT_EQ(Text(1), "Bob");
  EXPECT_THAT(Text(2), ::testing::StartsWith("3/9/"));

  // With its list gone the header has no window for the choice, and the message must not end up at
  // the host instead.
  SendMessage(Header(2), QCM_SETDROPDOWN, QCK_NONE);
  bool broadcast = false;
  host_.handler = [&](uint16_t message, WPARAM, LPARAM) {
    broadcast |= message == LB_ADDSTRING;
    return std::nullopt;
  };
  Send(WFM_ADDCHOICE, 2, ToParam("Cleo"));
  EXPECT_FALSE(broadcast);
}

using SmallControls = GadgetTest;

TEST_F(SmallControls, APageIsLaidOutByDragging) {
  const HWND page = host_.Add(kPageClass, 1, {0, 0, 200, 200});
  PAGELAYOUT layout{.leading = {7, 8},
                    .columns = 3,
                    .rows = 1,
                    .margins = {30, 40, 30, 40},
                    .insets = {20, 20, 20, 20},
                    .pageWidth = 400,
                    .pageHeight = 400,
                    .panelWidth = 100,
                    .panelHeight = 200,
                    .smallestMargins = {10, 10, 12, 10}};
  SendMessage(page, PGM_SETLAYOUT, 0, ToParam(&layout));
  // The page is drawn at half size. Inside the margins 340 units are left, three panels take 300
  // and the two gaps 20 each, so the third panel starts at 30 + 240. Its inset ends 80 further on,
  // at 350, or pixel 175.
  EXPECT_EQ(BoundsOf(ClientPixels(page), kGray).right, (30 + 240 + 80) / 2);
  const auto drag = [&](POINT from, POINT to) {
    Drag(page, from, to);
    EXPECT_THAT(host_.Take(), Contains(Notification{1, PGN_CHANGE}));
    SendMessage(page, PGM_GETLAYOUT, 0, ToParam(&layout));
  };
  // The point is the inner lower right corner of the first panel. 5 pixels right and 10 up are 10
  // and 20 units, which take the right inset from 20 to 10 and the bottom one from 20 to 40.
  drag({55, 110}, {60, 100});
  EXPECT_EQ(std::pair(+layout.insets.right, +layout.insets.bottom), std::pair(10, 40));
  // 65 pixels are 130 units, far more than the margin of 30, so it stops at its smallest value,
  // 12.
  drag({185, 190}, {250, 190});
  EXPECT_EQ(layout.margins.right, 12);
  // The panel's right edge goes 126 units left, past its width of 100, and the width stops at 0
  // instead of wrapping.
  drag({65, 190}, {2, 190});
  EXPECT_EQ(std::pair(+layout.panelWidth, +layout.leading[1]), std::pair(0, 8));

  // Pixel 181 is unit 362, next to the bottom margin's line at 360; margins count left, top,
  // right, bottom, so it is number 3.
  MouseMove(page, {100, 181});
  Settle();
  EXPECT_EQ(SendMessage(page, PGM_GETHIT), MAKELONG(PGH_MARGIN, 3));
  Click(page, {150, 190});
  EXPECT_EQ(ColorAt(page, {30 * 200 / 42 + 1, 195}), RGB(0, 255, 255));
}

TEST_F(SmallControls, AStopWatchFollowsTheClockAcrossItsWrap) {
  // The millisecond count wraps to zero about one and a half seconds into the wait, between the
  // first and second tick.
  FreezeClock({2027, 3, 8}, UINT32_MAX - 1500);
  const HWND watch = host_.Add(kStopWatchClass, 1, {0, 0, 80, 80});
  const auto elapsed = [&] {
    STOPWATCHTIME time{};
    SendMessage(watch, SWM_GETTIME, 0, ToParam(&time));
    return Format("%d:%d:%d", time.hours, time.minutes, time.seconds);
  };
  Click(watch);
  Wait(3100);
  EXPECT_EQ(host_.Take(), Notifications(3, {1, SWN_TICK}));
  EXPECT_EQ(elapsed(), "0:0:3");

  SendMessage(watch, SWM_STOP);
  STOPWATCHTIME time{6, 0, 0};
  SendMessage(watch, SWM_SETTIME, 0, ToParam(&time));
  const Rows at_six = ToRows(ClientPixels(watch));
  // 30 hours put the hands where 6 do, so the pictures match while the text still tells them
  // apart. The wait also shows that a stopped watch does not count.
  time.hours = 30;
  SendMessage(watch, SWM_SETTIME, 0, ToParam(&time));
  Wait(2000);
  EXPECT_EQ(ToRows(ClientPixels(watch)), at_six);
  EXPECT_EQ(elapsed(), "30:0:0");

  // Stopped by its owner, it starts again at the next click, from zero.
  Click(watch);
  Wait(1100);
  EXPECT_EQ(host_.Take(), Notifications(1, {1, SWN_TICK}));
  EXPECT_EQ(elapsed(), "0:0:1");
  Click(watch);
  Settle();

  // With no timer to be had it does not count as running, so the next click tries again.
  uint16_t timers = 0;
  while (OSSETTIMER(host_.window(), ++timers, 60'000, nullptr)) continue;
  Click(watch);
  Settle();
  // Clears the error left by the attempts to get a timer, before one is given back for the next
  // click.
  OSERRORCLEARERROR();
  OSKILLTIMER(host_.window(), 1);
  Click(watch);
  Wait(1100);
  // Had the failed click counted as running, this second one would have stopped the watch and
  // there would be no tick.
  EXPECT_EQ(host_.Take(), Notifications(1, {1, SWN_TICK}));
  EXPECT_NE(ToRows(ClientPixels(watch)), at_six);
}

TEST_F(SmallControls, SuperTextScrollsItsParentsContent) {
  host_.handler = [](uint16_t message, WPARAM, LPARAM lparam) {
    if (auto* size = FromParam<MEASUREITEMSTRUCT>(lparam); message == WM_MEASUREITEM)
      std::tie(size->itemWidth, size->itemHeight) = std::pair(95, 150);
    if (auto* item = FromParam<DRAWITEMSTRUCT>(lparam); message == WM_DRAWITEM)
      FillSolid(item->hDC, RECT{0, 140, 10, 150}.Moved(item->rcItem.Origin()), kBlack);
    return std::nullopt;
  };
  const HWND text = host_.Add(kSuperTextClass, 1, {0, 0, 100, 100});
  // The content is 95 wide and would fit in 100, but its height needs a vertical bar of 17 pixels.
  // Only 83 are left, so the horizontal bar is needed as well.
  EXPECT_EQ(ClientRect(text), (RECT{0, 0, 83, 83}));
  for (const uint16_t code : {SB_LINEDOWN, SB_THUMBTRACK}) SendMessage(text, WM_VSCROLL, code, 40);
  // One line is 16 pixels, and the thumb message after it moves nothing.
  EXPECT_EQ(GetScrollPos(text, SB_VERT), 16);
  SendMessage(text, WM_VSCROLL, SB_PAGEDOWN);
  // The position stops at 150 - 83 = 67, which puts the mark, drawn at 140, at 73.
  EXPECT_EQ(BoundsOf(ClientPixels(text), kBlack), (RECT{0, 73, 10, 83}));

  MoveWindow(text, {0, 0, 200, 200});
  EXPECT_EQ(ClientRect(text).right, 200);
  // With room for everything the bars go away and the content returns to its top.
  EXPECT_EQ(BoundsOf(ClientPixels(text), kBlack).top, 140);
}

TEST_F(SmallControls, ABitmapIsCentredWithOrWithoutItsBackground) {
  const MemoryDC picture = FromRows({"GR", "RG"});
  // Two pixels centred in four leave one on each side. In the transparent style the green is left
  // out, the colour of the picture's top left corner.
  for (const auto& [style, row] : {std::pair(0u, ".GR."), {QBS_TRANSPARENT, "..R."}}) {
    const HWND control = host_.Add(kBitmapClass, 1, {0, 0, 4, 4}, style);
    SendMessage(control, QBM_SETBITMAP, picture.bitmap().value);
    EXPECT_EQ(ToRows(ClientPixels(control))[1], row);
    EXPECT_EQ(SendMessage(control, QBM_GETBITMAP), picture.bitmap().value);
    DestroyWindow(control);
  }
  // The control only borrows the bitmap; destroying the control leaves it to its owner.
  EXPECT_TRUE(IsGDIObject(picture.bitmap()));
}

}  // namespace
}  // namespace brevon::testing
