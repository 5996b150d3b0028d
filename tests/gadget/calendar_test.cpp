// DateTracker and FreeTime.
#include "controls/date_tracker.h"
#include "controls/free_time.h"
#include "foundation/intl.h"
#include "platform/scroll_bar.h"
#include "tests/gadget/time_test.h"

namespace brevon::testing {
namespace {

class DateTrackerTest : public TimeTest {
 protected:
  DateTrackerTest() { Create(kDateTrackerClass, {500, 10}); }

  OSDATETIME date() const { return Ask(DTM_GETDATE); }
  POINT Cell(int column, int row, int rows = 5) const {
    constexpr int kGridTop = 37;
    const RECT client = ClientRect(control_);
    return {client.right * (2 * column + 1) / 14,
            kGridTop + (client.bottom - kGridTop) * (2 * row + 1) / (2 * rows)};
  }
};

TEST_F(DateTrackerTest, KeysStepThroughTheCalendar) {
  const struct {
    OSDATETIME from;
    uint16_t key;
    uint16_t modifier;
    OSDATETIME to;
  } cases[] = {
      {March(1), VK_LEFT, 0, At(2027, 2, 28)},
      {March(8), VK_RIGHT, 0, March(9)},
      {March(8), VK_UP, 0, March(1)},
      {March(30), VK_DOWN, 0, At(2027, 4, 6)},
      {March(31), VK_PRIOR, 0, At(2027, 2, 28)},
      {March(8), VK_NEXT, VK_CONTROL, At(2028, 3, 8)},
      {At(1999, 1, 1), VK_HOME, 0, March(8)},
      {At(2200, 12, 31), VK_RIGHT, 0, At(2200, 12, 31)},
  };
  SetFocus(control_);
  EXPECT_EQ(Told(), Codes{DTN_SETFOCUS});
  for (const auto& [from, key, modifier, to] : cases) {
    Set(DTM_SETDATE, from);
    user::Press(key, modifier);
    EXPECT_EQ(date(), to);
    EXPECT_EQ(Told(), from == to ? Codes{} : Codes{DTN_CHANGED});
  }
  user::Press(VK_RETURN);
  EXPECT_EQ(Told(), Codes{DTN_CHOSEN});

  ShowWindow(control_, SW_HIDE);
  Set(DTM_SETDATE, March(8));
  Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(date(), March(9));
}

TEST_F(DateTrackerTest, ReadsATextAndTakesTodayForNonsense) {
  SetWindowText(control_, "July 4 2030");
  SetWindowText(control_, "");
  EXPECT_EQ(Told(), Codes{DTN_CHANGED});
  EXPECT_EQ(Set(DTM_SETDATE, March(32)), DTN_ERROR);
  EXPECT_EQ(date(), At(2030, 7, 4));

  SetWindowText(control_, "45/45/45");
  EXPECT_EQ(Told(), (Codes{DTN_CHANGED, DTN_ERROR}));
  EXPECT_EQ(date(), March(8));
  EXPECT_EQ(WindowText(control_), "45/45/45");
}

TEST_F(DateTrackerTest, TheMousePicksTheDayThatIsShown) {
  user::Click(control_, Cell(3, 2));
  EXPECT_EQ(Told(), (Codes{DTN_CHANGED, DTN_CHOSEN}));
  EXPECT_EQ(WindowText(control_), "3/17/2027");

  // The page does not turn under the mouse.
  user::MouseDown(control_, Cell(0, 0));
  EXPECT_EQ(date(), At(2027, 2, 28));
  user::MouseMove(control_, Cell(6, 4));
  user::MouseUp(control_, Cell(6, 4));
  EXPECT_EQ(date(), At(2027, 4, 3));

  OSDATETIMESETWEEKSTART(kMonday);
  Set(DTM_SETDATE, At(2027, 2, 10));
  user::Click(control_, Cell(6, 3, 4));
  EXPECT_EQ(date(), At(2027, 2, 28));
  Set(DTM_SETDATE, At(2027, 5, 10));
  user::Click(control_, Cell(0, 5, 6));
  EXPECT_EQ(date(), At(2027, 5, 31));
}

TEST_F(DateTrackerTest, AHeldArrowRepeatsSlowlyAndThenFast) {
  const POINT next{ClientRect(control_).right - 7, 10};
  user::MouseDown(control_, next);
  user::Wait(990);
  EXPECT_EQ(date(), At(2027, 4, 8));
  user::Wait(900);
  EXPECT_NEAR(Told().size(), 5, 1);
  user::Wait(500);
  Told();
  user::Wait(550);
  EXPECT_EQ(Told().size(), 10u);
  user::MouseUp(control_, next);
  user::Wait(300);
  EXPECT_EQ(Told(), Codes{});

  Set(DTM_SETDATE, March(8));
  user::MouseDown(control_, Cell(1, 1));
  user::MouseMove(control_, {-5, 50});
  user::MouseMove(control_, {-6, 50});
  user::Wait(300);
  user::MouseUp(control_, {-6, 50});
  EXPECT_EQ(date(), At(2027, 1, 8));
}

TEST_F(DateTrackerTest, TurnsItsOwnPageWhateverAnotherShows) {
  const HWND other = host_.Add(kDateTrackerClass, 2, {300, 20, 400, 100});
  Put(other, DTM_SETDATE, March(31));
  SendMessage(other, WM_KEYDOWN, VK_RIGHT);
  Set(DTM_SETDATE, March(31));
  const Rows march = ToRows(ClientPixels(control_));
  Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_NE(ToRows(ClientPixels(control_)), march);
  EXPECT_EQ(ToRows(ClientPixels(control_)), ToRows(ClientPixels(other)));
}

class FreeTimeTest : public TimeTest {
 protected:
  static constexpr int kWidth = 203;  // Of the grid.

  /// From 8:00, with Monday from 10:00 to 11:00 proposed.
  FreeTimeTest() {
    Create(kFreeTimeClass, {300, 340});
    scale_ = HWND(Send(FT_GETTIMESCALE));
    MoveWindow(control_, RECT::At({20, 20}, {kWidth + ClientRect(scale_).right, 340}));
    Put(scale_, TT_SETVIEWTOP, Today(8));
    Set(FT_SETSTART, Today(10));
    Send(FT_ADDPERSON, 1, ToParam("Bea"));
    Send(FT_ADDPERSON, 2, ToParam("Al"));
    Told();
  }

  void AddBusy(uint16_t person, const BUSYPERIOD& period) {
    ASSERT_EQ(Send(FT_ADDBUSY, person, ToParam(&period)), 1);
  }
  bool Conflict() const { return Send(FT_HASCONFLICT); }
  int Y(const OSDATETIME& time) const {
    return WindowRectIn(scale_, control_).top + Put(scale_, TT_GETPOSITION, time);
  }
  /// Without the strip of the time scale.
  RECT GridBounds(COLORREF color) const {
    Surface grid = ClientPixels(control_);
    grid.Resize({kWidth, grid.size().cy}, 0);
    return BoundsOf(grid, color);
  }

  HWND scale_;
};

TEST_F(FreeTimeTest, DrawsEverybodysPeriodsInTheColumnsOfTheirDays) {
  AddBusy(1, {March(9, 9), 60, 7});
  AddBusy(2, {March(9, 9, 30), 90, 8});
  EXPECT_EQ(GridBounds(kBusyBlue), (RECT{42, Y(Today(9)), 82, Y(Today(11))}));
  Send(FT_REMOVEBUSY, 2, 7);
  Send(FT_REMOVEBUSY, 1, 7);
  EXPECT_EQ(GridBounds(kBusyBlue).top, Y(Today(9, 30)));
  Send(FT_REMOVEPERSON, 2);

  AddBusy(1, {March(11, 15), 20 * 60});
  EXPECT_EQ(GridBounds(kBusyBlue), (RECT{124, Y(Today(15)), 163, Y(Today(16))}));
  Send(FT_CLEARBUSY, 1);
  AddBusy(1, {March(7, 14), 19 * 60});
  EXPECT_EQ(GridBounds(kBusyBlue), (RECT{0, Y(Today(8)) + 1, 41, Y(Today(9))}));

  const BUSYPERIOD saturday{March(13, 9), 60};
  Send(FT_SETBUSYCOUNT, 1, 1);
  Send(FT_SETBUSY, 1, ToParam(&saturday));
  EXPECT_TRUE(GridBounds(kBusyBlue).Empty()) << "what was replaced is gone";
  Send(FT_SETWEEKENDS, true);
  EXPECT_EQ(GridBounds(kBusyBlue).left, 5 * 29 + 1);
}

TEST_F(FreeTimeTest, ConflictsFollowEveryChangeAtOnce) {
  const BUSYPERIOD clash{Today(10, 30), 60};
  AddBusy(1, {Today(10), 60, 0, 0, kBusyShownOnly});
  EXPECT_FALSE(Conflict());
  AddBusy(2, clash);
  EXPECT_TRUE(Conflict());
  Send(FT_SETLEFTOUT, 2, true);
  EXPECT_TRUE(Conflict());
  Send(FT_SETFILTER, true);
  EXPECT_FALSE(Conflict());
  EXPECT_EQ(GridBounds(kBusyBlue).bottom, Y(Today(11, 30)));
  Send(FT_SETFILTER, false);
  EXPECT_TRUE(Conflict());
  Send(FT_SETUNAVAILABLE, 2, true);
  EXPECT_FALSE(Conflict());
  Send(FT_SETBUSY, 1, ToParam(&clash));
  EXPECT_TRUE(Conflict());

  Send(FT_SETBUSYCOUNT, 1, 5000);
  Send(FT_SETLEFTOUT, 1, false);
  EXPECT_TRUE(Conflict()) << "a count without its periods reads nothing";
  Send(FT_SETBUSYCOUNT, 1, 0);
  AddBusy(1, {Today(15), 60});
  EXPECT_TRUE(Conflict()) << "a smaller count drops nothing that is held";
}

TEST_F(FreeTimeTest, SearchesForTheWholeGroupOnceDrawingIsBackOn) {
  Send(WM_SETREDRAW, false);
  AddBusy(1, {Today(10), 40 * 1440});
  AddBusy(2, {At(2027, 4, 1, 10), 20 * 1440});
  EXPECT_FALSE(Conflict());
  Send(WM_SETREDRAW, true);
  AddBusy(2, {At(2027, 4, 21, 9), 7 * 1440 + 120});

  FREETIMEREQUEST request{kNoDateHigh, 9 * 60, 17 * 60};
  EXPECT_EQ(Send(FT_FINDFREETIME, 0, ToParam(&request)), 0);
  EXPECT_EQ(Ask(FT_GETSTART), At(2027, 4, 28, 11));
  EXPECT_EQ(Ask(FT_GETFIRSTDAY), At(2027, 4, 26));
}

TEST_F(FreeTimeTest, StepsThroughTheWeeksWithTheProposedTime) {
  const COLORREF bar = SendMessage(scale_, TT_GETBACKGROUND);
  Set(FT_SETSTART, March(10, 13));
  EXPECT_EQ(Told(), (Codes{FTN_CHANGED, FTN_VIEWCHANGED}));
  Send(WM_HSCROLL, SB_PAGEDOWN);
  Send(WM_HSCROLL, SB_LINEUP);
  EXPECT_EQ(Ask(FT_GETFIRSTDAY), March(29));
  EXPECT_EQ(Ask(FT_GETSTART), March(31, 13));
  EXPECT_EQ(GridBounds(bar), (RECT{101, Y(March(31, 13)) + 2, 105, Y(March(31, 14)) - 1}));
  Send(FT_SETDURATION, 0, MAKELONG(0, 2));
  EXPECT_EQ(GridBounds(bar).bottom, Y(March(31, 15)) - 1);

  Set(FT_SETFIRSTDAY, March(17, 5));
  EXPECT_EQ(Ask(FT_GETFIRSTDAY), March(15));
  EXPECT_TRUE(GridBounds(bar).Empty());
  Set(FT_SETFIRSTDAY, March(21));
  EXPECT_EQ(Ask(FT_GETFIRSTDAY), March(22));

  Told();
  user::Click(control_, {50, 100});
  user::Click(control_, {50, 5});
  EXPECT_EQ(Told(), Codes{FTN_CLICKED});
}

TEST_F(FreeTimeTest, GivesEachPersonAColumnInOrderAndScrollsThem) {
  Send(FT_SETVIEW, FTV_PEOPLE);
  AddBusy(2, {Today(8, 30), 30});
  AddBusy(1, {March(9, 8, 30), 30});
  const auto busy_left = [&] {
    const Surface pixels = ClientPixels(control_);
    const Pixel* row = pixels.Row(Y(Today(8, 45)));
    return std::find(row, row + kWidth, ToPixel(kBusyBlue)) - row;
  };
  EXPECT_EQ(busy_left(), 0);
  Send(FT_SETCLASS, 2, kRoomClass);
  const int second = busy_left();
  EXPECT_GT(second, 10);
  EXPECT_LT(second, 30);
  EXPECT_EQ(Send(FT_GETCLASS, 2), kRoomClass);
  EXPECT_EQ(Send(FT_GETCLASS, 3), kNoSuchPerson);
  Send(FT_SETUNAVAILABLE, 1, true);
  EXPECT_EQ(ColorAt(control_, {5, Y(Today(8, 45))}), kLightGray);

  const HWND scroll_bar = WindowFromPoint(MapPoint(control_, nullptr, {50, 335}));
  EXPECT_EQ(scroll_bar, control_) << "a disabled bar is passed over";
  for (int id = 10; id < 40; ++id) Send(FT_ADDPERSON, id, ToParam("Extra"));
  EXPECT_EQ(busy_left(), kWidth);
  Send(WM_HSCROLL, SB_THUMBPOSITION, 500);
  const int last = busy_left();
  EXPECT_GT(last, kWidth - 2 * second);
  EXPECT_LT(last, kWidth);
  Send(FT_SETCLASS, 2, 0);
  Send(FT_SETORDER, FTO_CLASS);
  for (int page = 0; page < 3; ++page) Send(WM_HSCROLL, SB_PAGEUP);
  EXPECT_EQ(busy_left(), 0);
}

}  // namespace
}  // namespace brevon::testing
