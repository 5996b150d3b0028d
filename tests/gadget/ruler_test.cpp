// TimeTracker and TimeSetter.
#include "controls/time_setter.h"
#include "platform/cursor.h"
#include "services/ids/pictures.h"
#include "services/resources.h"
#include "tests/gadget/time_test.h"

namespace brevon::testing {
namespace {

using Range = std::pair<OSDATETIME, OSDATETIME>;

// Windows gives the cursor's display count only as the result of changing it, so this raises it by
// one and lowers it again, and the second call returns the count as it stood before.
int CursorCount() {
  ShowCursor(true);
  return ShowCursor(false);
}

class TimeTrackerTest : public TimeTest {
 protected:
  // The base constructor has frozen the clock by now, so the control made here already starts from
  // the fixed time.
  TimeTrackerTest() { Make(TTS_NOFOCUS); }

  /// From 8:00, at 60 pixels an hour, with the range from 10:00 to 12:00.
  void Make(uint32_t style) {
    Create(kTimeTrackerClass, {80, 300}, style);
    // The view's top is set before `Resize`, which asks for that time and its position to find
    // where the ruler begins.
    Set(TT_SETVIEWTOP, Today(8));
    Resize(300);
    Send(TT_SETHOURS, 5);
    SetRange(Today(10), 120);
  }
  void Resize(int ruler_height) {
    // The position of the view's top is the space above the ruler. The window gets that space
    // twice, above and below, so the ruler itself is exactly `ruler_height` pixels: 300 over 5
    // hours gives 60 an hour, one pixel a minute.
    MoveWindow(control_, RECT::At({20, 20}, {80, ruler_height + 2 * Y(Ask(TT_GETVIEWTOP))}));
  }
  void SetRange(const OSDATETIME& start, int minutes) {
    Set(TT_MOVERANGE, start);
    // Minutes sit in the low word and hours in the high word, so a plain 120 means two hours.
    Send(TT_SETDURATION, 0, minutes);
    // Drops the notifications caused by the setup, so that a test's next `Told` holds only what
    // its own steps caused.
    Told();
  }
  void SetBusy(const std::vector<BUSYPERIOD>& periods) {
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(Send(TT_SETBUSY, periods.size(), ToParam(periods.data())), 1);
  }

  Range range() const { return {Ask(TT_GETSTART), Ask(TT_GETEND)}; }
  // The time goes in by address and the pixel comes back as the message's result. Times above the
  // view give positions above the ruler's top.
  int Y(const OSDATETIME& time) { return Set(TT_GETPOSITION, time); }
  POINT On(const OSDATETIME& time) { return {ClientRect(control_).right / 2 + 3, Y(time)}; }
  POINT DownButton() const {
    return {ClientRect(control_).right - 6, ClientRect(control_).bottom - 8};
  }
  /// `place` counts the columns of the strip from the left.
  COLORREF Strip(int place, const OSDATETIME& time) {
    // Columns are 8 pixels wide and are sampled at their fourth pixel, so place 1 reads x = 11.
    return ColorAt(control_, {8 * place + 3, Y(time)});
  }
};

// The clock says 14:37:20, which the control rounds down to 14:35 in its steps of five minutes. By
// default the hour starts there and the text shows the start; with `TTS_ENDTEXT` the hour ends
// there and the text belongs to the end, so typing 9:30 gives 8:30 to 9:30.
TEST_F(TimeTrackerTest, StartsAroundNow) {
  Create(kTimeTrackerClass, {200, 300});
  EXPECT_EQ(range(), Range(Today(14, 35), Today(15, 35)));
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(10));
  EXPECT_EQ(WindowText(control_), "2:35 PM");
  // A width of 200 was asked for, but the control takes its ideal width, which is the low word of
  // the answer.
  EXPECT_EQ(ClientRect(control_).right, LOWORD(Send(TT_GETIDEALSIZE)));

  Create(kTimeTrackerClass, {200, 300}, TTS_ENDTEXT);
  EXPECT_EQ(range(), Range(Today(13, 35), Today(14, 35)));
  SetWindowText(control_, "9:30");
  EXPECT_EQ(range(), Range(Today(8, 30), Today(9, 30)));
  EXPECT_EQ(Told(), Codes{TTN_CHANGED});
}

// An edge that crosses the other pushes it along, and an edge more than a day away pulls the other
// after it. Setting the start to 6 March 9:00 brings the end from 8 March back to 7 March 9:00.
// Moving the range keeps its two hours, even from 31 March 23:00 into April.
TEST_F(TimeTrackerTest, KeepsTheRangeBetweenNothingAndADay) {
  const struct {
    uint16_t message;
    OSDATETIME time;
    Range expected;
  } cases[] = {
      {TT_SETSTART, Today(13, 7), {Today(13, 5), Today(13, 7)}},
      {TT_SETSTART, March(6, 9), {March(6, 9), March(7, 9)}},
      {TT_SETEND, Today(9, 7), {Today(9, 7), Today(9, 7)}},
      {TT_SETEND, March(10, 9, 9), {March(9, 9, 5), March(10, 9, 5)}},
      {TT_MOVERANGE, March(31, 23, 4), {March(31, 23), At(2027, 4, 1, 1)}},
  };
  for (const auto& [message, time, expected] : cases) {
    // Each case starts again from 10:00 to 12:00, because the expected pushes and pulls depend on
    // the edge that is not set.
    SetRange(Today(10), 120);
    EXPECT_EQ(Set(message, time), 1);
    EXPECT_EQ(range(), expected);
    EXPECT_EQ(Told(), Codes{TTN_CHANGED});
  }
  // 25 hours, in the high word, are cut to 24.
  Send(TT_SETDURATION, 0, MAKELONG(0, 25));
  EXPECT_EQ(Send(TT_GETDURATION), MAKELONG(0, 24));

  Make(TTS_KEEPINVIEW);
  // The view spans five hours, so an end at 15:00 needs a top of 10:00. The start at 7:00 then
  // lies above the view and becomes its top.
  Set(TT_SETEND, Today(15));
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(10));
  Set(TT_SETSTART, Today(7));
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(7));
}

TEST_F(TimeTrackerTest, RefusesWhatIsOutOfRange) {
  for (const auto& [message, value] : {std::pair(TT_SETHOURS, 0),
                                       {TT_SETHOURS, 25},
                                       {TT_SETGRANULARITY, 0},
                                       {TT_SETSHIFTGRANULARITY, 60}})
    EXPECT_EQ(Send(message, value), -1);
  EXPECT_EQ(Set(TT_SETSTART, March(32)), -1);
  EXPECT_EQ(Set(TT_MOVERANGE, kNoDateHigh), -1);
  const BUSYPERIOD bad{March(32), 60};
  EXPECT_EQ(Send(TT_ADDBUSY, 1, ToParam(&bad)), -1);
  SetWindowText(control_, "25:99");
  // Only the text is answered with a notification. This also shows that the messages refused above
  // sent none, since `Take` would have returned their codes here as well.
  EXPECT_EQ(Told(), Codes{TTN_ERROR});
  EXPECT_EQ(range(), Range(Today(10), Today(12)));
  EXPECT_EQ(WindowText(control_), "10:00 AM");
}

// 203 pixels over 8 hours are 25 each with 3 left over, and the first three hours take one more:
// 11:00 lies at 3 * 26 = 78. Above the view an hour counts 25, so 6:30 is 37 pixels higher, the
// half pixel being dropped.
TEST_F(TimeTrackerTest, SpreadsOddPixelsAndSurvivesTooFew) {
  Send(TT_SETHOURS, 8);
  Resize(203);
  const int top = Y(Today(8));
  EXPECT_EQ(Y(Today(11)) - top, 78);
  EXPECT_EQ(Y(Today(16)) - top, 203);
  EXPECT_EQ(Y(Today(6, 30)) - top, -37);

  // With 3 pixels for 8 hours most hours have no height, yet dragging and clicking must still end
  // in a change.
  Resize(3);
  user::Drag(control_, On(Today(11)), {40, top + 2});
  user::Click(control_, {40, top + 1});
  EXPECT_EQ(Told().back(), TTN_CHANGED);
}

TEST_F(TimeTrackerTest, ShowsBusyPeriodsSideBySideAndConflicts) {
  const int narrow = ClientRect(control_).right;
  const BUSYPERIOD periods[] = {{Today(8), 60, 1}, {Today(8, 30), 30, 2}, {Today(9), 60, 3}};
  // Added one at a time, a period keeps its column and a later one that overlaps goes to its left.
  // Period 2 (8:30 to 9:00) overlaps period 1 and adds a column; period 3 begins just as they end
  // and returns to the right column.
  for (const BUSYPERIOD& period : periods) Send(TT_ADDBUSY, period.id, ToParam(&period));
  EXPECT_EQ(ClientRect(control_).right, narrow + 8);
  EXPECT_EQ(Strip(1, Today(8, 15)), kBusyBlue);
  EXPECT_EQ(Strip(0, Today(8, 15)), kGray);
  EXPECT_EQ(Strip(0, Today(8, 45)), kBusyBlue);
  EXPECT_EQ(Strip(1, Today(9, 30)), kBusyBlue);
  EXPECT_EQ(Strip(1, Today(11)), kRangeIsFree);

  SetBusy({std::begin(periods), std::end(periods)});
  EXPECT_EQ(Strip(0, Today(8, 15)), kBusyBlue) << "given together, the first gives way";
  // The range is now 9:55 to 11:55 and shares five minutes with period 3. Removing that one is
  // enough to free it, as the other two end at 9:00.
  Set(TT_MOVERANGE, Today(9, 55));
  EXPECT_EQ(Strip(1, Today(11)), kRangeConflicts);
  Send(TT_REMOVEBUSY, 3);
  EXPECT_EQ(Send(TT_GETCONFLICTCOLOR), kRangeIsFree);

  // Nine more periods in the same hour would need a column each, but the strip stops at five more
  // than it began with. Clearing the periods takes the blue away and leaves the width.
  for (int i = 0; i < 9; ++i) Send(TT_ADDBUSY, 0, ToParam(&periods[0]));
  Send(TT_CLEARBUSY);
  EXPECT_EQ(ClientRect(control_).right, narrow + 5 * 8);
  EXPECT_EQ(CountPixels(ClientPixels(control_), kBusyBlue), 0);
}

TEST_F(TimeTrackerTest, WritesTheScaleInAColourThatCanBeRead) {
  const POINT edge{15, Y(Today(8, 10))};
  EXPECT_EQ(ColorAt(control_, edge), kBlack);
  Send(TT_SETBACKGROUND, 0, RGB(0, 0, 128));
  EXPECT_EQ(ColorAt(control_, edge), kWhite);
  // The neighbouring pixel is plain background, so the white one belongs to the lettering, which
  // has a hard edge here.
  EXPECT_EQ(ColorAt(control_, edge + POINT{1, 0}), RGB(0, 0, 128));
}

TEST_F(TimeTrackerTest, DragsEachMarkAndJumpsToAClickedHour) {
  Make(TTS_NOFOCUS | TTS_NOTIFYDRAG);
  // Pressing inside the range moves all of it. 28 minutes up would put the start at 9:32, which
  // becomes 9:30.
  user::Drag(control_, On(Today(11)), On(Today(10, 32)));
  EXPECT_EQ(range(), Range(Today(9, 30), Today(11, 30)));
  EXPECT_EQ(Told(), (Codes{TTN_RANGECHANGING, TTN_RANGECHANGING, TTN_CHANGED}));
  // Pressing on an edge moves that edge alone: first the start, then the end.
  user::Drag(control_, On(Today(9, 30)), On(Today(8, 45)));
  user::Drag(control_, On(Today(11, 30)), On(Today(12, 10)));
  EXPECT_EQ(range(), Range(Today(8, 45), Today(12, 10)));

  user::MouseDown(control_, On(Today(8, 45)));
  // The start is dragged past the end at 12:10 and stops there, which leaves a range of no length.
  user::MouseMove(control_, On(Today(12, 50)));
  // Keeps what the drag steps have drawn, to compare it with a full repaint.
  const Surface dragged = ClientPixels(control_);
  InvalidateRect(control_, nullptr, true);
  EXPECT_EQ(ToRows(dragged), ToRows(ClientPixels(control_))) << "a step leaves no trail";
  // The release carries the point 0, 0, and the range stays as the last move left it.
  user::MouseUp(control_, {});
  EXPECT_EQ(range(), Range(Today(12, 10), Today(12, 10)));

  // 8:40 lies outside the range, and the click brings the start to the nearest hour, 9:00.
  user::Click(control_, On(Today(8, 40)));
  EXPECT_EQ(Ask(TT_GETSTART), Today(9));
}

TEST_F(TimeTrackerTest, ScrollsFasterAndFasterWhileAnEdgeIsPushedOut) {
  user::MouseDown(control_, On(Today(12)));
  // The view ends at 13:00 and the pointer is at 13:20. The end goes one step of five minutes
  // beyond the view at once, and the timer does the rest.
  user::MouseMove(control_, On(Today(13, 20)));
  EXPECT_EQ(range().second, Today(13, 5));

  std::vector<OSDATETIME> ends;
  host_.handler = [&](uint16_t message, WPARAM, LPARAM) {
    // Reads with `Get`, not `Ask`, because `Ask` would play the queued input from within the
    // notification.
    if (message == WM_COMMAND) ends.push_back(Get(control_, TT_GETEND));
    return std::nullopt;
  };
  user::Wait(1200);
  Told();
  // The handler writes to a local vector, so it is taken off before the release sends more
  // notifications.
  host_.handler = nullptr;
  ASSERT_GE(ends.size(), 19u);
  // From 13:05 the first six notifications add one hour, the next six two hours and the next seven
  // five hours, so the steps grow while the button is held.
  EXPECT_EQ(ends[5], Today(14, 5));
  EXPECT_EQ(ends[11], Today(16, 5));
  EXPECT_EQ(ends[18], Today(21, 5));

  user::MouseUp(control_, {});
  // Nothing but the two codes of the release arrives in this time, which shows that the timer has
  // stopped.
  user::Wait(200);
  EXPECT_EQ(Told(), (Codes{TTN_SCROLLED, TTN_CHANGED}));
}

// The last time of a day is 23:55, so with five hours in view the top can go no lower than 18:55,
// however long the button is held. One click scrolls half an hour.
TEST_F(TimeTrackerTest, StaysWithinItsDay) {
  Make(TTS_NOFOCUS | TTS_DAYBOUND);
  user::Click(control_, DownButton());
  EXPECT_EQ(Told(), (Codes{TTN_SCROLLED, TTN_VIEWCHANGED}));
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(8, 30));
  user::MouseDown(control_, DownButton());
  user::Wait(3000);
  user::MouseUp(control_, DownButton());
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(18, 55));

  SetRange(Today(21, 55), 120);
  user::MouseMove(control_, On(Today(22, 55)));
  // Plays the queued mouse move, without which the cursor would not be set yet.
  Told();
  // The range ends at 23:55 and can only go up, and the cursor says so.
  EXPECT_EQ(GetCursor(), RESOURCELOADCURSOR(RESOURCEGETHANDLE(), ids::kMoveRangeUpCursor));
  user::Drag(control_, On(Today(22, 55)), On(Today(23, 30)));
  EXPECT_EQ(range().second, Today(23, 55));

  // A whole day in view leaves one possible top, midnight, and the button has nothing to scroll.
  Send(TT_SETHOURS, 24);
  user::Click(control_, DownButton());
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(0));
}

TEST_F(TimeTrackerTest, ArrowKeysMoveTheRangeOrOneEdgeAndScroll) {
  SetFocus(control_);
  // The plain key moves both edges to 10:05 and 12:05, Shift takes the start back to 10:00 and
  // Control takes the end on to 12:10.
  user::Press(VK_DOWN);
  user::Press(VK_UP, VK_SHIFT);
  user::Press(VK_DOWN, VK_CONTROL);
  EXPECT_EQ(range(), Range(Today(10), Today(12, 10)));
  SetRange(Today(8), 60);
  user::Press(VK_UP);
  EXPECT_EQ(range(), Range(Today(7, 55), Today(8, 55)));
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(7, 55));
  // The range now lies below the view. The key scrolls just far enough for its end, 16:05, to be
  // at the bottom, five hours below 11:05.
  SetRange(Today(15), 60);
  user::Press(VK_DOWN);
  EXPECT_EQ(range(), Range(Today(15, 5), Today(16, 5)));
  EXPECT_EQ(Ask(TT_GETVIEWTOP), Today(11, 5));
}

TEST_F(TimeTrackerTest, LosingTheFocusOrItsLifeEndsADrag) {
  Make(0);
  const int cursor_count = CursorCount();
  user::MouseDown(control_, On(Today(11)));
  user::Then([&] { SetFocus(host_.window()); });
  // The drag is finished as a change before the loss of focus is reported.
  EXPECT_EQ(Told(), (Codes{TTN_SETFOCUS, TTN_CHANGED, TTN_KILLFOCUS}));
  EXPECT_FALSE(GetCapture());

  // More often than there are soft timers.
  for (int i = 0; i < 25; ++i) {
    Make(TTS_NOFOCUS | TTS_LIVETEXT);
    // The button is still down from the round before, whose window was destroyed during its drag.
    user::MouseUp(control_, {});
    user::MouseDown(control_, On(Today(12)));
    // 13:20 is below the view, so the window is destroyed while it is scrolling by timer, and each
    // round would leave a timer behind if destruction did not stop it.
    user::MouseMove(control_, On(Today(13, 20)));
    ASSERT_EQ(Told(), (Codes{TTN_SCROLLED, TTN_CHANGED}));
    DestroyWindow(control_);
  }
  // Compared with the count from before the first drag, so a cursor hidden and never shown again
  // would be noticed.
  EXPECT_EQ(CursorCount(), cursor_count);
}

// 12 March 2027 is a Friday, and each search begins from a range of 10:00 to 11:00 within days of
// 9:00 to 17:00. The first busy pair leaves 11:02 to 12:00, 58 minutes, so the hour goes to 13:00.
// A period of 420 minutes fills the rest of the Friday. A limit on the 15th at 12:00 excludes the
// morning of that day too.
TEST_F(TimeTrackerTest, FindsFreeTime) {
  const struct {
    const char* what;
    std::vector<BUSYPERIOD> busy;
    OSDATETIME limit;
    bool longest_gap;
    bool weekends;
    LRESULT result;
    Range expected;
  } cases[] = {
      {"the next slot", {}, kNoDateHigh, false, false, 0, {March(12, 11), March(12, 12)}},
      {"past a gap that is too short",
       {{March(12, 10), 62}, {March(12, 12), 60}},
       kNoDateHigh,
       false,
       false,
       0,
       {March(12, 13), March(12, 14)}},
      {"after the weekend",
       {{March(12, 10), 420}, {March(15, 9), 30}},
       kNoDateHigh,
       false,
       false,
       0,
       {March(15, 9, 30), March(15, 10, 30)}},
      {"in the weekend",
       {{March(12, 10), 420}},
       kNoDateHigh,
       false,
       true,
       0,
       {March(13, 9), March(13, 10)}},
      {"nothing before the limit",
       {{March(12, 10), 420}},
       March(15, 12),
       false,
       false,
       1,
       {March(12, 10), March(12, 11)}},
      {"nor beyond it after a long period",
       {{March(12, 10), 3 * 1440}},
       March(14),
       false,
       true,
       1,
       {March(12, 10), March(12, 11)}},
      {"the longest gap, which is not inside a period",
       {{March(12, 14, 40), 140}, {March(12, 10), 240}, {March(12, 10, 30), 10}},
       March(13),
       true,
       false,
       1,
       {March(12, 14), March(12, 14, 40)}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    SetRange(March(12, 10), 60);
    SetBusy(each.busy);
    FREETIMEREQUEST request{each.limit, 9 * 60, 17 * 60, 7, each.longest_gap, each.weekends};
    EXPECT_EQ(Send(TT_FINDFREETIME, 0, ToParam(&request)), each.result);
    EXPECT_EQ(range(), each.expected);
    // Result 1 covers two outcomes: nothing was found and the range stays, or only a gap shorter
    // than the range was found and taken, here 14:00 to 14:40. `found` tells them apart.
    EXPECT_EQ(request.found, each.expected.first != March(12, 10));
    EXPECT_EQ(Told().back(), each.result == 0 ? TTN_SCROLLED : TTN_CHANGED);
    if (each.limit == March(13)) {
      EXPECT_EQ(request.limit, March(12, 23, 55));
    }
  }
  // Left by the weekend case, the last one that found a full slot; the cases after it do not
  // scroll.
  EXPECT_EQ(Ask(TT_GETVIEWTOP), March(13, 9));
}

using RulerTest = TimeTest;

TEST_F(RulerTest, NewSurfacesDeriveTheirTextColourUnderTheLcdOptionInForce) {
  // The option outlives the test, so it is put back on every way out.
  const ScopeExit restore([] { GADGETS_LCDOPTION(false); });
  // The new height of 341 differs from the 321 it is created with, so the control really changes
  // size.
  const auto resize = [](HWND control) { MoveWindow(control, RECT::At({20, 20}, {200, 341})); };
  const auto show_again = [](HWND control) {
    ShowWindow(control, SW_HIDE);
    ShowWindow(control, SW_SHOW);
  };
  const auto same_font = [](HWND control) {
    SendMessage(control, WM_SETFONT, SendMessage(control, WM_GETFONT), true);
  };
  // The tracker has surfaces while it is shown, the setter makes them for each font.
  const struct {
    const char* name;
    uint16_t set_background;
    int scale_left;
    void (*rebuild)(HWND);
  } cases[] = {{kTimeTrackerClass, TT_SETBACKGROUND, 15, resize},
               {kTimeTrackerClass, TT_SETBACKGROUND, 15, show_again},
               {kTimeSetterClass, TS_SETBACKGROUND, 5, resize},
               {kTimeSetterClass, TS_SETBACKGROUND, 5, same_font}};
  for (int i = 0; const auto& [name, set_background, scale_left, rebuild] : cases) {
    SCOPED_TRACE(std::string(name) + ", case " + std::to_string(i++));
    // Turned off again before each control is made, because the case before left it on.
    GADGETS_LCDOPTION(false);
    Create(name, {200, 321});
    Send(set_background, 0, RGB(0, 0, 129));
    const POINT edge{scale_left, 150};
    EXPECT_EQ(ColorAt(control_, edge), kWhite);
    GADGETS_LCDOPTION(true);
    // A repaint alone keeps the colour; only the rebuilding step below makes the control derive it
    // again, and the same blue then gets black text.
    InvalidateRect(control_, nullptr, true);
    EXPECT_EQ(ColorAt(control_, edge), kWhite);  // Derived before the option changed.
    rebuild(control_);
    EXPECT_EQ(ColorAt(control_, edge), kBlack);
  }
}

class TimeSetterTest : public TimeTest {
 protected:
  /// With labels 11 pixels high, the ruler starts at 49 and has 30 pixels an hour.
  TimeSetterTest() { Create(kTimeSetterClass, {200, 49 + 240 + 32}); }

  // At 30 pixels an hour a minute is half a pixel: 10:20 lies at 49 + 60 + 10 = 119. Hours before
  // 8 give points above the ruler, which the drag test uses to scroll.
  POINT On(int hour, int minute = 0) const {
    return {ClientRect(control_).right / 2, 49 + (hour - 8) * 30 + minute / 2};
  }
};

TEST_F(TimeSetterTest, TakesTimesFromMessagesTextsAndKeys) {
  EXPECT_EQ(Ask(TS_GETTIME), Today(14, 35));
  EXPECT_EQ(WindowText(control_), "2:35 PM");
  EXPECT_EQ(Send(TS_SETHOURS, 25), -1);
  EXPECT_EQ(Send(TS_SETGRANULARITY, 0), -1);
  // The text changes only the time of day: 9:44 becomes 9:40 and the date stays 20 March, while
  // "25:99" changes nothing.
  Set(TS_SETTIME, March(20, 3, 4));
  SetWindowText(control_, "9:44");
  SetWindowText(control_, "25:99");
  EXPECT_EQ(Told(), (Codes{TSN_CHANGED, TSN_CHANGED, TSN_ERROR}));
  EXPECT_EQ(Ask(TS_GETTIME), March(20, 9, 40));
  EXPECT_EQ(Ask(TS_GETVIEWTOP), Today(8));

  // Steps of one minute let 15:58 in unrounded. The key then adds five minutes without aligning to
  // the step, and the eight hours in view move on by three minutes to end at 16:03.
  Send(TS_SETGRANULARITY, 1);
  Set(TS_SETTIME, Today(15, 58));
  Send(TS_SETGRANULARITY, 5);
  SetFocus(control_);
  user::Press(VK_DOWN);
  EXPECT_EQ(Ask(TS_GETTIME), Today(16, 3));
  EXPECT_EQ(Ask(TS_GETVIEWTOP), Today(8, 3));
}

TEST_F(TimeSetterTest, DragsItsMarkerAndScrollsBeyondTheRuler) {
  Set(TS_SETTIME, Today(12));
  user::Drag(control_, On(12), On(10, 20));
  EXPECT_EQ(Ask(TS_GETTIME), Today(10, 20));
  EXPECT_TRUE(BoundsOf(ClientPixels(control_), kWhite).Contains(On(10, 20)));
  // Shift coarsens the step: a drag to 11:50 stops at 11:30.
  user::KeyDown(VK_SHIFT);
  user::Drag(control_, On(10, 20), On(11, 50));
  user::KeyUp(VK_SHIFT);
  EXPECT_EQ(Ask(TS_GETTIME), Today(11, 30));

  user::MouseDown(control_, On(11, 30));
  user::MouseMove(control_, On(7));
  // As soon as the pointer leaves the ruler the time goes one step past the view's top.
  EXPECT_EQ(Ask(TS_GETTIME), Today(7, 55));
  Told();
  user::Wait(200);
  const int ticks = Told().size();
  ASSERT_GE(ticks, 3);
  user::MouseUp(control_, On(7));
  user::Wait(200);
  // Each notification stands for ten minutes. The expected time is made from the minute field
  // alone, so it holds for up to five ticks. The second wait shows that the release ended the
  // scrolling.
  EXPECT_EQ(Ask(TS_GETTIME), Today(7, 55 - 10 * ticks));
  EXPECT_EQ(Ask(TS_GETVIEWTOP), Ask(TS_GETTIME));
}

TEST_F(TimeSetterTest, AHeldButtonLooksPressedAndRepeats) {
  const POINT button{On(8).x, ClientRect(control_).bottom - 12};
  const COLORREF normal = ColorAt(control_, button);
  user::MouseDown(control_, button);
  // Pressed, the button has all its colour bits inverted.
  EXPECT_EQ(ColorAt(control_, button), normal ^ kWhite);
  user::Wait(350);
  user::MouseUp(control_, button);
  // Round brackets make a vector of three equal codes; braces would make one of two different
  // values.
  EXPECT_EQ(Told(), Codes(3, TSN_CHANGED));
  EXPECT_EQ(Ask(TS_GETVIEWTOP), Today(10));
  EXPECT_EQ(ColorAt(control_, button), normal);
}

}  // namespace
}  // namespace brevon::testing
