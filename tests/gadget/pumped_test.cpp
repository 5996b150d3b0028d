// The controls that stand on the event pump: the button bar and the Tumbler.
#include <random>

#include "controls/button_bar.h"
#include "controls/tumbler.h"
#include "foundation/error_display.h"
#include "foundation/intl.h"
#include "platform/dialog.h"
#include "services/ids/pictures.h"
#include "tests/support/drawing_test.h"
#include "tests/support/gadget_test.h"

namespace brevon::testing {
namespace {

// Registers the bar's window procedure under a class name of its own, so that host_.Add can create
// bars. A button is known by its bitmap's id, both in messages and in what the host is told.
class ButtonBar : public GadgetTest {
 protected:
  ButtonBar() {
    const WNDCLASS bar_class{
        .lpfnWndProc = GADBBARWNDPROC, .cbWndExtra = 6, .lpszClassName = "Bar"};
    RegisterClass(&bar_class);
  }

  void Add(uint16_t id, uint32_t class_id) const { SendMessage(bar_, BB_ADDBUTTON, id, class_id); }
  // Empties the host's log after the click, so the result holds just what came since the last
  // Take.
  Notifications Click(int x) {
    user::Click(bar_, {x, 3});
    return host_.Take();
  }

  // Both strips are 72 by 22.
  static constexpr uint16_t kYes = ids::kFirstBarButtonBitmap;
  static constexpr uint16_t kNo = ids::kSecondBarButtonBitmap;
  HWND bar_;
};

TEST_F(ButtonBar, LaysItsButtonsOutAndFitsThem) {
  // kYes answers at 22 although kNo is added first: BBS_FIRSTBUTTON brings a button of its own at
  // the left, followed by a gap from 23 to 29. The added kNo covers 30 to 53, and the added kYes
  // starts at 54.
  bar_ = host_.Add("Bar", 7, {10, 10, 20, 20}, WS_BORDER | BBS_FIRSTBUTTON | BBS_FIT);
  Add(kNo, PUMPCLASS_BUTTON);
  Add(kYes, PUMPCLASS_BUTTON);
  // Class 77 yields no button: the one before it, 24 wide from 54, already reaches the right edge
  // of the fitted width.
  Add(kNo, 77);
  EXPECT_EQ(ClientRect(bar_).Size(), (SIZE{76, 20}));
  const std::pair<int, Notifications> clicks[] = {
      {22, {{kYes, 0}}}, {23, {}}, {29, {}}, {30, {{kNo, 0}}}, {53, {{kNo, 0}}}, {54, {{kYes, 0}}}};
  for (const auto& [x, expected] : clicks) EXPECT_EQ(Click(x), expected) << x;

  const HWND child =
      CreateWindow("Button", "Go", WS_CHILD | WS_VISIBLE, 80, 0, 40, 30, bar_, HMENU(5));
  // The bar grows to the child's far edges, 80 + 40 = 120 by 30. A click on the child then reaches
  // the host under the child's id, 5.
  SendMessage(bar_, BB_MAKEROOM, child.value);
  EXPECT_EQ(ClientRect(bar_).Size(), (SIZE{120, 30}));
  EXPECT_EQ(Click(90), (Notifications{{5, BN_CLICKED}}));

  // Turns an error into a notification from the window that the error names as its owner. Id 7 in
  // the result shows that this is the bar.
  UIERRORREGISTERCALLBACK(0, [](HWND owner, OSERRORINFO* error) -> BOOL {
    return NotifyParent(owner, error->rv), true;
  });
  Add(9999, PUMPCLASS_BUTTON);
  EXPECT_EQ(host_.Take(), (Notifications{{7, RV_UserError}}));
}

TEST_F(ButtonBar, ARadioButtonSwitchesItselfAndACheckButtonIsSwitched) {
  bar_ = host_.Add("Bar", 7, {10, 10, 200, 40});
  Add(kYes, PUMPCLASS_CHECKBUTTON);
  Add(kNo, PUMPCLASS_RADIOBUTTON);
  const auto on = [&](uint16_t id) { return SendMessage(bar_, BB_ISON, id); };
  // A check button reports its click but stays off until BB_SETON switches it.
  EXPECT_EQ(Click(5), (Notifications{{kYes, 0}}));
  EXPECT_EQ(on(kYes), 0);
  const Rows off = ToRows(ClientPixels(bar_));
  SendMessage(bar_, BB_SETON, kYes, true);
  EXPECT_EQ(on(kYes), 1);
  EXPECT_FALSE(ToRows(ClientPixels(bar_)) == off);

  // The radio button goes on by itself and releases the check button that was on. Clicking it
  // again changes and reports nothing, and the unknown id 99 reads as off.
  EXPECT_EQ(Click(30), (Notifications{{kNo, 0}}));
  EXPECT_EQ(Click(30), Notifications{});
  EXPECT_EQ((std::vector{on(kYes), on(kNo), on(99)}), (std::vector<LRESULT>{0, 1, 0}));
}

class Tumbler : public GadgetTest {
 protected:
  // Replaces the tumbler of an earlier case and gives its field the focus, so that keys reach it.
  // The last Take drops what the set-up reported, which Changes() could otherwise count.
  void Create(const TUMBLERRANGE& range, uint32_t style = 0) {
    DestroyWindow(tumbler_);
    tumbler_ = host_.Add(kTumblerClass, kId, {10, 10, 110, 50}, WS_BORDER | TUS_STANDARD | style);
    field_ = GetDlgItem(tumbler_, 1);
    SendMessage(tumbler_, TU_SETRANGE, 0, ToParam(&range));
    SetFocus(field_);
    host_.Take();
  }

  // Settles first, so that queued input has taken effect. The cast restores the sign: 65535
  // becomes -1.
  int Value() const {
    user::Settle();
    return static_cast<int16_t>(GetDlgItemInt(host_.window(), kId, nullptr, true));
  }
  int64_t Changes() { return std::ranges::count(host_.Take(), Notification{kId, EN_CHANGE}); }

  static constexpr uint16_t kId = 9;
  static constexpr POINT kUp{90, 4};
  static constexpr POINT kDown{90, 14};
  HWND tumbler_;
  HWND field_;
};

TEST_F(Tumbler, StepsToMultiplesWithinItsRange) {
  // A range is minimum, maximum, value and step. From 12 by 5 the value goes up to 20 or down to
  // 10; from 95 it stops at the maximum, 99, though that is no multiple. A step of 0 works as 1,
  // and a maximum of 100'000 still ends at 32767.
  const struct {
    TUMBLERRANGE range;
    int up;
    int down;
  } cases[] = {{{0, 99, 12, 5}, 20, 10}, {{0, 99, 95, 5}, 99, 90},
               {{0, 99, 3, 5}, 10, 0},   {{0, 99, 3, 0}, 4, 2},
               {{-5, 5, 0, 1}, 1, -1},   {{0, 100'000, 32767, 1}, 32767, 32766}};
  for (const auto& [range, up, down] : cases) {
    Create(range);
    user::Click(tumbler_, kUp);
    EXPECT_EQ(Value(), up);
    // One change is reported even at 32767, where the value cannot move.
    EXPECT_EQ(Changes(), 1);
    Create(range);
    user::Press(VK_DOWN);
    EXPECT_EQ(Value(), down);
    EXPECT_EQ(Changes(), 1);
  }
}

TEST_F(Tumbler, AHeldArrowOrKeyNotifiesOnceAtItsRelease) {
  Create({0, 99, 50, 1});
  EXPECT_EQ(WindowRect(tumbler_).Height(), 20);
  const Rows idle = ToRows(ClientPixels(tumbler_));
  user::MouseDown(tumbler_, kDown);
  // Holding the arrow repeats the step: three fit into this wait, from 50 to 47.
  user::Wait(445);
  EXPECT_EQ(Value(), 47);
  EXPECT_EQ(Changes(), 0);
  SaveScreenshot(CaptureWindow(tumbler_), "tumbler_pressed");
  user::MouseUp(tumbler_, kDown);
  EXPECT_EQ(Changes(), 1);

  user::KeyDown(VK_ADD);
  EXPECT_EQ(Value(), 48);
  EXPECT_EQ(Changes(), 0);
  user::KeyUp(VK_ADD);
  // From 48 the value runs 49, 50, 49, 50. Four releases and that of VK_ADD make five changes, and
  // the picture matches the idle one because the value is 50 again.
  user::Type("++-+");
  EXPECT_EQ(Changes(), 5);
  EXPECT_TRUE(ToRows(ClientPixels(tumbler_)) == idle);

  EnableWindow(tumbler_, false);
  EXPECT_EQ(ColorAt(tumbler_, kDown - POINT{0, 1}), kGray);
}

TEST_F(Tumbler, LeavingTheFieldBringsItsTextIntoRange) {
  // Text that is no number becomes the minimum. "-1" ends at the maximum while the minimum is not
  // negative; with a minimum of -9 the sign counts and "-4" stays.
  const struct {
    int minimum;
    const char* typed;
    const char* kept;
  } cases[] = {{5, "x", "5"},   {5, "2", "5"},    {5, "70", "60"}, {5, "-1", "60"},
               {5, "33", "33"}, {-9, "-4", "-4"}, {-9, "7", "7"}};
  for (const auto& [minimum, typed, kept] : cases) {
    Create({minimum, 60, 10, 5});
    SetWindowText(field_, typed);
    SetFocus(host_.window());
    EXPECT_EQ(WindowText(field_), kept) << typed;
    const Notifications told = host_.Take();
    EXPECT_EQ(Notifications(told.end() - 2, told.end()),
              (Notifications{{kId, EN_CHANGE}, {kId, EN_KILLFOCUS}}));
  }
}

TEST_F(Tumbler, ShowsTimesAndAnswersMinutesOnEitherClock) {
  for (const OSCLOCK clock : {kClock12Hour, kClock24Hour}) {
    OSINTLSETTINGS settings;
    OSDATETIMEGETINTLSETTINGS(&settings);
    settings.iTime = clock;
    OSDATETIMESETINTLSETTINGS(&settings);

    Create({0, 1439, 90, 30}, TUS_DURATION);
    EXPECT_EQ(WindowText(field_), clock == kClock12Hour ? "01h 30m" : "01:30");
    EXPECT_EQ(WindowText(tumbler_), "90");

    Create({0, 1439, 13 * 60 + 30, 30}, TUS_TIMEOFDAY);
    SetFocus(tumbler_);
    // The field holds five characters, which cuts the twelve-hour text short, yet the value is
    // still the full 810 minutes.
    EXPECT_EQ(WindowText(field_), clock == kClock12Hour ? "01h 3" : "13:30");
    EXPECT_EQ(Value(), 13 * 60 + 30);
    SendMessage(field_, WM_KEYDOWN, VK_UP);
    SendMessage(field_, WM_KEYUP, VK_UP);
    SetFocus(host_.window());
    EXPECT_EQ(Value(), 14 * 60) << "neither a step nor leaving the field loses the afternoon";

    SetFocus(tumbler_);
    user::Type("9:5");
    user::Then([&] { SetFocus(host_.window()); });
    EXPECT_EQ(Value(), 9 * 60 + 5);
    EXPECT_EQ(WindowText(field_), clock == kClock12Hour ? "09h 0" : "09:05");
  }
}

TEST_F(Tumbler, MayBeDestroyedByItsOwnNotification) {
  host_.handler = [&](uint16_t message, WPARAM, LPARAM lparam) {
    // The capture is held while the arrow is pressed, so updates during Create do not destroy the
    // window.
    if (message == WM_COMMAND && HIWORD(lparam) == EN_UPDATE && GetCapture())
      DestroyWindow(tumbler_);
    return std::nullopt;
  };
  // More than there are soft timers, so one that is left running shows.
  for (int round = 0; round < 25; ++round) {
    Create({0, 99, 0, 1});
    ASSERT_TRUE(tumbler_);
    user::MouseDown(tumbler_, kUp);
    user::Wait(400);
    user::MouseUp(tumbler_, kUp);
    user::Settle();
    ASSERT_FALSE(IsWindow(tumbler_));
  }
}

TEST_F(ButtonBar, AndTheTumblerSurviveRandomInputAndMessages) {
  UIERRORREGISTERCALLBACK(0, [](HWND, OSERRORINFO*) -> BOOL { return true; });
  std::mt19937 random(3);
  const auto below = [&](int bound) { return static_cast<int>(random() % bound); };
  const auto one_of = [&](std::initializer_list<uint16_t> values) {
    return values.begin()[below(values.size())];
  };
  HWND control;
  host_.handler = [&](uint16_t message, WPARAM, LPARAM) {
    if (message == WM_COMMAND && below(20) == 0) DestroyWindow(control);
    return std::nullopt;
  };
  for (int step = 0; step < 3000; ++step) {
    if (!IsWindow(control) || below(100) == 0) {
      DestroyWindow(control);
      control = host_.Add(below(2) ? "Bar" : kTumblerClass, 9, {0, 0, 60, 30}, below(64) | 1);
      ASSERT_TRUE(control);
    }
    // The minimum may exceed the maximum, and the value may lie outside both.
    const TUMBLERRANGE range{below(99) - 50, below(99'999) - 9, int16_t(random()),
                             uint16_t(below(9))};
    const uint16_t id =
        one_of({0, kYes, kNo, ids::kSpinUpBitmap, ids::kSpinDownBitmap, control.value});
    const uint16_t message =
        one_of({BB_ADDBUTTON, TU_SETRANGE, BB_ISON, BB_MAKEROOM, WM_ENABLE, WM_SIZE});
    if (below(4) == 0) {
      // TU_SETRANGE reads through its parameter, so it must get the address of a live range; the
      // other messages get a small number.
      SendMessage(control, message, id,
                  message == TU_SETRANGE ? ToParam(&range) : PUMPCLASS_BUTTON + below(5));
    }
    user::Mouse(static_cast<InputEvent::Kind>(below(4)), control, {below(70), below(25)});
    user::Press(one_of({VK_UP, VK_DOWN, VK_ADD, VK_SUBTRACT, VK_BACK, '7', 'H'}));
    if (below(9) == 0) user::Then([&] { SetFocus(below(2) ? control : host_.window()); });
    if (below(30) == 0) user::Wait(400);
    user::Settle();
  }
  // The handler refers to locals of this test, which end before host_ does.
  host_.handler = nullptr;
}

}  // namespace
}  // namespace brevon::testing
