// QwCombo, QwListBox and the colour combo box.

#include "controls/combo.h"

#include "controls/color_combo.h"
#include "controls/time_tracker.h"
#include "platform/controls.h"
#include "tests/support/gadget_test.h"

namespace brevon::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;
using namespace user;

constexpr uint16_t kCombo = 1;
constexpr uint16_t kDropDown = 7;

class Combos : public GadgetTest {
 protected:
  void Make(QWCOMBOKIND kind, uint32_t style = 0, int top = 10) {
    combo_ = host_.Add(kComboClass, kCombo, RECT::At({10, top}, {120, 120}), style);
    ASSERT_EQ(SendMessage(combo_, QCM_SETDROPDOWN, kind | kDropDown << 8,
                          kind == QCK_LISTBOX ? LBS_NOTIFY : 0),
              1);
    edit_ = HWND(SendMessage(combo_, QCM_GETEDIT));
    list_ = HWND(SendMessage(combo_, QCM_GETDROPDOWN));
    // Only a list takes items: the same message means something else to a time control.
    if (kind != QCK_LISTBOX && kind != QCK_QWLISTBOX) return;
    for (const char* item : {"Red", "Green", "Blue"})
      SendMessage(list_, LB_ADDSTRING, 0, ToParam(item));
  }

  void ClickButton() const { Click(combo_, {112, 10}); }
  bool Dropped() const { return SendMessage(combo_, QCM_ISDROPPED); }
  void ExpectDropped(bool dropped) {
    Then([=, this] { EXPECT_EQ(Dropped(), dropped); });
  }

  HWND combo_;
  HWND edit_;
  HWND list_;
};

TEST_F(Combos, DropsOntoTheDesktopAndComesBackToItsPlace) {
  const HWND before = host_.Add("Static", 2, {0, 0, 5, 5});
  Make(QCK_LISTBOX, QCS_CLOSEONCHOICE);
  const HWND group = host_.Add("Button", 3, {0, 0, 200, 200}, BS_GROUPBOX);
  const HWND after = host_.Add("Static", 4, {0, 0, 5, 5});
  const RECT closed = WindowRect(combo_);
  const LPARAM host_procedure = GetWindowLong(host_.window(), GWL_WNDPROC);

  ClickButton();
  Then([&] {
    EXPECT_FALSE(GetParent(combo_));
    EXPECT_EQ(WindowRect(list_).top, closed.bottom - 1);
    SaveScreenshot(CaptureWindow(nullptr), "combo");
    Press(VK_DOWN);
    ExpectDropped(true);
    Click(list_, {10, 40});
  });
  ExpectDropped(false);
  const Notifications told = host_.Take();
  EXPECT_THAT(told, Contains(Notification{kCombo, QCN_DROPCHANGE}).Times(2));
  EXPECT_THAT(told, Contains(Notification{kDropDown, LBN_SELCHANGE}).Times(2));
  EXPECT_EQ(WindowText(edit_), "Blue");
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(WindowRect(combo_), closed);
  EXPECT_EQ(ChildWindows(host_.window()), (std::vector{before, combo_, after, group}));
  EXPECT_EQ(GetWindowLong(host_.window(), GWL_WNDPROC), host_procedure);
}

TEST_F(Combos, DropsUpwardsAtTheBottomOfTheScreen) {
  MoveWindow(host_.window(), {0, 400, 400, 768});
  Make(QCK_LISTBOX, 0, 300);
  const RECT edit = WindowRect(edit_);
  Then([&] {
    EXPECT_EQ(WindowRect(edit_), edit);
    EXPECT_LT(WindowRect(list_).bottom, edit.top);
  });
  EXPECT_EQ(SendMessage(combo_, QCM_SHOWDROPDOWN, true), 1);
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(WindowRect(edit_), edit);
}

TEST_F(Combos, EveryWayOutCloses) {
  Make(QCK_QWLISTBOX);
  const std::function<void()> ways[] = {[] { Press(VK_ESCAPE); },
                                        [] { Press(VK_TAB); },
                                        [] { Press(VK_UP, VK_MENU); },
                                        [&] { ClickButton(); },
                                        [&] { Click(edit_); },
                                        [&] { Click(host_.window(), {300, 300}); },
                                        [&] { SetFocus(host_.window()); }};
  for (const auto& leave : ways) {
    SetFocus(edit_);
    Press(VK_DOWN, VK_MENU);
    ExpectDropped(true);
    Then(leave);
    ExpectDropped(false);
    Settle();
  }

  Then([&] { DestroyWindow(combo_); });
  SendMessage(combo_, QCM_SHOWDROPDOWN, true);
  Make(QCK_LISTBOX);
  Then([&] { DestroyWindow(host_.window()); });
  SendMessage(combo_, QCM_SHOWDROPDOWN, true);
  EXPECT_EQ(ChildWindows(GetDesktopWindow()).size(), 0);
}

TEST_F(Combos, AListIsATextAndATextIsAList) {
  Make(QCK_QWLISTBOX);
  char buffer[32];
  EXPECT_EQ(SendMessage(combo_, QCM_GETTEXT, sizeof buffer, ToParam(buffer)), 1);
  EXPECT_EQ(SendMessage(combo_, QCM_SETTEXT, 0, ToParam("Blue\0Other\0Red\0")), 15);
  EXPECT_EQ(SendMessage(list_, LB_GETSELCOUNT), 2);
  SendMessage(list_, LB_SETSEL, true, 1);
  SendMessage(list_, LB_SETSEL, false, 0);
  EXPECT_EQ(WindowText(edit_), "Blue;Other;Green");

  SetWindowText(edit_, "Red; Green;Blue");
  EXPECT_EQ(SendMessage(combo_, QCM_GETTEXT, SendMessage(combo_, QCM_GETTEXTSIZE), ToParam(buffer)),
            15);
  EXPECT_EQ(std::string(buffer, 16), std::string("Red\0Green\0Blue\0\0", 16));

  const std::string long_text(400, 'x');
  SetWindowText(list_, long_text.c_str());
  SendMessage(list_, LB_SETSEL, true, 0);
  EXPECT_EQ(WindowText(list_), long_text + ";Red");
}

TEST_F(Combos, RefusesWhatItCannotBe) {
  Make(QCK_LISTBOX);
  EXPECT_EQ(SendMessage(combo_, QCM_SETINSET, 0xFFFF), -1);
  EXPECT_EQ(SendMessage(combo_, QCM_SETINSET, 1, 0), 1);
  EXPECT_EQ(WindowRectIn(list_, combo_).left, GetSystemMetrics(SM_CXVSCROLL));
  SendMessage(combo_, QCM_SETDROPHEIGHT, 0xFFFF);
  EXPECT_NEAR(WindowRect(list_).Height(), 365, 8);
  EXPECT_EQ(SendMessage(combo_, QCM_SETDROPDOWN, 8), -1);
  EXPECT_EQ(SendMessage(combo_, QCM_SETDROPDOWN, QCK_NONE), 1);
  EXPECT_EQ(SendMessage(combo_, QCM_GETDROPDOWN), 0xFFFF);
  EXPECT_EQ(SendMessage(combo_, QCM_SHOWDROPDOWN, true), 1);
}

TEST_F(Combos, TheSystemFontIsNotForcedOnTheDropDown) {
  // A time control keeps its own font, and would take the system font for an error.
  const Notification refused{kDropDown, TTN_ERROR};
  for (const QWCOMBOKIND kind : {QCK_TIMETRACKER, QCK_TIMESETTER, QCK_QWLISTBOX}) {
    SCOPED_TRACE(+kind);
    Make(kind);
    const HFONT font = HFONT(SendMessage(list_, WM_GETFONT));
    EXPECT_THAT(host_.Take(), Not(Contains(refused)));
    EXPECT_EQ(SendMessage(combo_, QCM_SETBOXHEIGHT, 30), 1);
    EXPECT_EQ(WindowRect(combo_).Height(), 30);
    EXPECT_EQ(host_.Take(), Notifications{});
    EXPECT_EQ(HFONT(SendMessage(list_, WM_GETFONT)), font);
    DestroyWindow(combo_);
  }
}

class ColorCombos : public GadgetTest {
 protected:
  int Entry() const { return SendMessage(combo_, KQPAL_GETENTRY); }

  HWND combo_ = host_.Add(kColorComboClass, kCombo, {10, 10, 90, 100}, kColorComboStyle);
};

TEST_F(ColorCombos, ShowsTheNearestEntry) {
  EXPECT_EQ(host_.Take(), (Notifications{{kCombo, CBN_SELCHANGE}}));
  for (const auto& [color, entry] : {std::pair(kWhite, 15), {kBlack, 255}, {RGB(250, 3, 0), 129}}) {
    KQPALSETRGB(combo_, color);
    EXPECT_EQ(Entry(), entry);
  }
  COLORREF color = 0;
  EXPECT_EQ(KQPALGETRGB(combo_, &color), 0);
  EXPECT_EQ(color, PALETTERGB(255, 0, 0));
  EXPECT_EQ(ColorAt(combo_, {20, 10}), RGB(255, 0, 0));

  SendMessage(combo_, KQPAL_SETENTRY, 0, 300);
  EXPECT_EQ(KQPALGETRGB(combo_, &color), -1);
  EXPECT_EQ(ColorAt(combo_, {20, 10}), kWhite);
}

TEST_F(ColorCombos, KeysWalkTheGridRoundItsEdges) {
  SetFocus(combo_);
  for (const auto& [key, entry] :
       {std::pair(VK_UP, 240), {VK_LEFT, 255}, {VK_DOWN, 159}, {VK_DOWN, 15}, {VK_RIGHT, 0}}) {
    Press(key);
    EXPECT_THAT(host_.Take(), Contains(Notification{kCombo, CBN_SELCHANGE}));
    EXPECT_EQ(Entry(), entry);
  }
}

TEST_F(ColorCombos, AClickInTheGridChoosesAndCloses) {
  Click(combo_);
  Wait(750);
  Settle();
  const HWND list = FindWindow("ComboLBox", nullptr);
  const Surface lit = ClientPixels(list);
  SaveScreenshot(CaptureWindow(nullptr), "color-combo");
  Wait(360);
  EXPECT_NE(ToRows(ClientPixels(list)), ToRows(lit));

  Drag(list, {5, 5}, {25, 5});
  Settle();
  EXPECT_EQ(Entry(), 129);
  EXPECT_FALSE(IsWindowVisible(list) || GetCapture());

  Click(combo_);
  Click(host_.window(), {400, 300});
  Settle();
  EXPECT_EQ(Entry(), 129);
  EXPECT_FALSE(IsWindowVisible(list) || GetCapture());
}

}  // namespace
}  // namespace brevon::testing
