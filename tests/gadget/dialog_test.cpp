// The controls in dialogs: registration, tabs, the gauge with its status box, and the gray look.

#include "platform/dialog.h"
#include "common/dialogs.h"
#include "common/launcher.h"
#include "common/status_box.h"
#include "controls/color_combo.h"
#include "controls/combo.h"
#include "controls/dialog_tab.h"
#include "controls/field_mapper.h"
#include "controls/free_time.h"
#include "controls/gas_gauge.h"
#include "controls/stop_watch.h"
#include "controls/tumbler.h"
#include "platform/dialog_template.h"
#include "tests/support/gadget_test.h"
#include "tests/support/process.h"

namespace brevon::testing {
namespace {

using ::testing::HasSubstr;
using namespace user;

enum : uint16_t {
  kTabs = 100,
  kShared,
  kFirstOnly,
  kSecondOnly,
  kGroup,
  kRadio1,
  kRadio2,
  kRadio3,
  kPicture
};
constexpr uint16_t kLabelString = 7;

const ResourceProvider kProvider([](ResourceSet& set) {
  set.Add(RT_STRING, kLabelString, AsBytes("Details"));
  set.Add(
      RT_DIALOG, "TABBED",
      DialogTemplate{.caption = "Tabs",
                     .box = {0, 0, 160, 100},
                     .items = {Control(kDialogTabClass, "", kTabs, {4, 4, 152, 92}, WS_TABSTOP)}}
          .Encode());
  set.Add(RT_DIALOG, "FIRST",
          DialogTemplate{.items = {GroupBox("Who", {10, 22, 140, 60}, kGroup),
                                   Label("One", {16, 34, 40, 8}, kShared),
                                   CheckBox("Remind", kFirstOnly, {16, 50, 60, 10})}}
              .Encode());
  set.Add(RT_DIALOG, "SECOND",
          DialogTemplate{.items = {EditField(kSecondOnly, {16, 50, 60, 12}),
                                   Label("Two", {16, 24, 40, 8}, kShared)}}
              .Encode());
  set.Add(RT_DIALOG, "BARE", DialogTemplate{.caption = "Bare", .box = {0, 0, 80, 40}}.Encode());
  set.Add(
      RT_DIALOG, "FIELDS",
      DialogTemplate{
          .caption = "Gray",
          .box = {900, 700, 220, 120},
          .items = {Label("&Name:", {6, 8, 30, 8}), EditField(kShared, {40, 6, 70, 12}),
                    CheckBox("&Remind", kFirstOnly, {6, 24, 50, 10}),
                    CheckBox("", kPicture, {66, 24, 40, 10}), GroupBox("Answer", {6, 38, 104, 48}),
                    RadioButton("Yes", kRadio1, {12, 48, 50, 10}, WS_GROUP),
                    RadioButton("No", kRadio2, {12, 60, 50, 10}),
                    RadioButton("Maybe", kRadio3, {12, 72, 50, 10}),
                    ListField(kSecondOnly, {120, 6, 94, 30}, WS_GROUP),
                    ComboField(1, {120, 40, 44, 50}),
                    ComboField(2, {170, 40, 44, 50}, CBS_DROPDOWN),
                    Control(kComboClass, "", 3, {120, 58, 44, 50}),
                    Control(kColorComboClass, "", 4, {170, 58, 44, 50}, kColorComboStyle),
                    Label("", {6, 92, 208, 2}, kNoId, SS_GRAYFRAME),
                    DefaultButton("OK", 5, {164, 100, 50, 14})}}
          .Encode());
});

class Dialogs : public GadgetTest {
 protected:
  Dialogs() {
    UIGRAYDIALOGINIT(host_.window());
    SetMessageBoxHandler([this](const MessageBoxRequest& box) {
      messages_ += box.text + '\n';
      return kSafeAnswer;
    });
  }

  void Open(const char* name) {
    dialog_ = CreateDialogParam(ThisModule(), name, host_.window(), nullptr, 0);
    SetWindowLong(dialog_, DWL_DLGPROC,
                  ToParam(+[](HWND dialog, uint16_t message, WPARAM id, LPARAM lparam) -> LRESULT {
                    return message == WM_COMMAND &&
                           SendMessage(GetParent(dialog), message, id, lparam);
                  }));
    ShowWindow(dialog_, SW_SHOW);
  }

  HWND Item(uint16_t id) const { return GetDlgItem(dialog_, id); }
  bool Usable(uint16_t id) const { return IsWindowVisible(Item(id)) && IsWindowEnabled(Item(id)); }

  HWND OpenTabs() {
    Open("TABBED");
    EXPECT_TRUE(TAB_ADDDIALOGTAB(Item(kTabs), "General", 1, ThisModule(), "FIRST"));
    EXPECT_TRUE(TAB_ADDDIALOGTAB(Item(kTabs), kLabelString, 2, ThisModule(), "SECOND"));
    EXPECT_EQ(host_.Take(), kChange);
    return Item(kTabs);
  }

  /// Tabs over the host window, which holds one button: the controls of the lists.
  HWND ListTabs() {
    dialog_ = host_.window();
    if (!Item(kShared)) host_.Add("Button", kShared, {10, 40, 90, 60});
    return host_.Add(kDialogTabClass, kTabs, {0, 0, 300, 100});
  }

  static constexpr uint16_t kList[] = {kShared, 0};
  const Notifications kChange{{kTabs, TABN_CHANGING}, {kTabs, TABN_CHANGED}};
  HWND dialog_;
  std::string messages_;
};

TEST_F(Dialogs, RegistrationsAreCounted) {
  WNDCLASS info;
  EXPECT_TRUE(REGISTERGADGETS(0));
  EXPECT_EQ(UNREGISTERGADGETS(), 1);
  EXPECT_TRUE(GetClassInfo(nullptr, kColorComboClass, &info));
  EXPECT_EQ(UNREGISTERGADGETS(), 0);
  EXPECT_FALSE(GetClassInfo(nullptr, kGasGaugeClass, &info) ||
               GetClassInfo(nullptr, kColorComboClass, &info));
  EXPECT_EQ(UNREGISTERGADGETS(), -1);
}

using Registration = ClientTest;

TEST_F(Registration, StopsAtAClassThatIsThereAlready) {
  const WNDCLASS taken{
      .style = CS_GLOBALCLASS, .lpfnWndProc = DefWindowProc, .lpszClassName = kFreeTimeClass};
  ASSERT_TRUE(RegisterClass(&taken));
  EXPECT_FALSE(REGISTERGADGETS(0));
  EXPECT_EQ(TakeError(), RV_UserError);
  WNDCLASS info;
  for (const char* name : {kStopWatchClass, kDialogTabClass, kGasGaugeClass, kFieldMapperClass})
    EXPECT_TRUE(GetClassInfo(nullptr, name, &info)) << name;
  for (const char* name : {kTextListClass, kComboClass, kTimeTrackerClass, kTumblerClass})
    EXPECT_FALSE(GetClassInfo(nullptr, name, &info)) << name;

  // Each try again fails at the first class, and makes no brush for it.
  const size_t objects = LiveDrawingObjects();
  EXPECT_FALSE(REGISTERGADGETS(0));
  EXPECT_EQ(LiveDrawingObjects(), objects);
  EXPECT_EQ(UNREGISTERGADGETS(), -1);
}

TEST_F(Dialogs, TabsSwitchPagesAndShareControls) {
  const HWND tabs = OpenTabs();
  EXPECT_EQ(ChildWindows(dialog_),
            (std::vector{Item(kShared), Item(kFirstOnly), tabs, Item(kGroup), Item(kSecondOnly)}));
  EXPECT_FALSE(Usable(kSecondOnly));
  Click(Item(kFirstOnly));
  host_.Take();
  EXPECT_TRUE(IsDlgButtonChecked(dialog_, kFirstOnly));
  SetFocus(tabs);
  const Rows first_page = ToRows(ClientPixels(Item(kGroup)));
  SaveScreenshot(CaptureWindow(dialog_), "tabs");

  EnableWindow(Item(kShared), false);
  DoubleClick(tabs, {100, 10});
  EXPECT_EQ(host_.Take(), kChange);
  EXPECT_EQ(TAB_GETCURRENTTAB(tabs), 2);
  EXPECT_EQ(WindowText(Item(kShared)), "Two");
  EXPECT_TRUE(Usable(kSecondOnly) && !Usable(kFirstOnly) && !IsWindowEnabled(Item(kShared)));

  EnableWindow(Item(kShared), true);
  EnableWindow(Item(kSecondOnly), false);
  Press(VK_LEFT);
  EXPECT_EQ(ToRows(ClientPixels(Item(kGroup))), first_page);
  TAB_SETCURRENTTABEX(tabs, kLastTab);
  EXPECT_FALSE(IsWindowEnabled(Item(kSecondOnly)));
}

TEST_F(Dialogs, TabsCanBeHiddenChangedAndMissing) {
  const HWND tabs = OpenTabs();
  TAB_HIDETAB(tabs, 2);
  SetFocus(tabs);
  Press(VK_RIGHT);
  TAB_SETCURRENTTAB(tabs, 1);
  EXPECT_EQ(host_.Take(), (Notifications{{kTabs, TABN_CHANGING}}));
  EXPECT_EQ(TAB_GETTABFROMPOSITION(tabs, 1), 2);
  EXPECT_EQ(TAB_GETTABFROMPOSITION(tabs, 2), -1);

  EXPECT_FALSE(TAB_TRANSMOGRIFYDIALOGTAB(tabs, 999, 1, 5, ThisModule(), "SECOND"));
  EXPECT_EQ(TakeError(), RV_StringNonExistant);
  EXPECT_FALSE(TAB_ADDDIALOGTAB(tabs, "None", 3, ThisModule(), "MISSING"));
  EXPECT_EQ(TakeError(), RV_UserError);
  EXPECT_TRUE(Usable(kFirstOnly));
  EXPECT_TRUE(TAB_TRANSMOGRIFYDIALOGTAB(tabs, "Other", 1, 5, ThisModule(), "SECOND"));
  EXPECT_EQ(host_.Take(), kChange);
  EXPECT_TRUE(TAB_GETCURRENTTAB(tabs) == 5 && Usable(kSecondOnly) && !Usable(kFirstOnly));

  TAB_SETCURRENTTAB(tabs, 42);
  EXPECT_TRUE(TAB_GETCURRENTTAB(tabs) == -1 && !Usable(kShared));
}

TEST_F(Dialogs, AControlInSeveralListsComesBackEnabled) {
  const HWND tabs = ListTabs();
  TAB_ADDEXCLUSIONTAB(tabs, "Without", 1, kList);
  TAB_ADDINCLUSIONTAB(tabs, "With", 2, kList, 0);
  TAB_ADDINCLUSIONTAB(tabs, "Also", 3, kList, 0);
  TAB_ADDINCLUSIONTAB(tabs, "Empty", 4, kList + 1, 0);
  EXPECT_FALSE(IsWindowVisible(Item(kShared)));
  for (const int16_t id : {2, 3, 4, 3, 1}) {
    TAB_SETCURRENTTAB(tabs, id);
    EXPECT_EQ(Usable(kShared), id == 2 || id == 3) << id;
  }

  TAB_SETCURRENTTAB(tabs, 2);
  host_.Take();
  Click(Item(kShared));  // It lies beneath the tabs.
  EXPECT_EQ(host_.Take(), (Notifications{{kShared, BN_CLICKED}}));

  // Hidden once by each list added: only the first hiding says what the application had.
  DestroyWindow(tabs);
  const HWND again = ListTabs();
  TAB_ADDINCLUSIONTAB(again, "Empty", 1, kList + 1, 0);
  TAB_ADDINCLUSIONTAB(again, "With", 2, kList, 0);
  TAB_ADDINCLUSIONTAB(again, "Also", 3, kList, 0);
  for (const int16_t id : {1, 2, 1, 3}) {
    TAB_SETCURRENTTAB(again, id);
    EXPECT_EQ(Usable(kShared), id != 1) << id;
  }
}

TEST_F(Dialogs, AnExclusionTabKeepsWhatTheApplicationDisabled) {
  const HWND tabs = ListTabs();
  TAB_ADDEXCLUSIONTAB(tabs, "Without", 1, kList);
  TAB_ADDINCLUSIONTAB(tabs, "With", 2, kList, 0);
  TAB_SETCURRENTTAB(tabs, 2);
  EXPECT_TRUE(Usable(kShared));
  EnableWindow(Item(kShared), false);
  TAB_SETCURRENTTAB(tabs, 1);
  TAB_SETCURRENTTAB(tabs, 2);
  EXPECT_TRUE(IsWindowVisible(Item(kShared)));
  EXPECT_FALSE(IsWindowEnabled(Item(kShared)));

  EnableWindow(Item(kShared), true);
  TAB_SETCURRENTTAB(tabs, 1);
  TAB_SETCURRENTTAB(tabs, 2);
  EXPECT_TRUE(Usable(kShared));
}

TEST_F(Dialogs, TheGaugeFillsByTheWidthOfItsRange) {
  const HWND gauge = host_.Add(kGasGaugeClass, 1, {0, 0, 200, 20});
  const auto filled = [&](GASGAUGERANGE range, uint32_t value) {
    SendMessage(gauge, GG_SETRANGE, 0, ToParam(&range));
    SendMessage(gauge, GG_SETVALUE, 0, value);
    return BoundsOf(ClientPixels(gauge), RGB(0, 0, 255)).right;
  };
  EXPECT_EQ(filled({100, 300}, 100), 100);
  EXPECT_EQ(filled({0, 200}, 300), 200);
  EXPECT_EQ(filled({0, 4'000'000'000}, 1'000'000'000), 50);
  EXPECT_EQ(filled({5, 5, 25}, 1), 50);
}

TEST_F(Dialogs, AStatusBoxNotesCancelAndClosesAtItsMaximum) {
  EXPECT_FALSE(STATUSBOX(nullptr, "", 0, 1, 2));
  EXPECT_EQ(TakeError(), RV_Failure);
  const HWND other = STATUSBOX(nullptr, "", 0, 1, STATUS_SIMPLE | STATUS_HIDDEN);
  const HWND box = STATUSBOX(host_.window(), "Repairing the calendar of Ann Lee", 0, 50,
                             STATUS_CANCEL | STATUS_AUTOCLOSE);
  STATUSVALUE(box, 30);
  SaveScreenshot(CaptureWindow(box), "status-box");
  Click(GetDlgItem(box, IDCANCEL));
  Settle();
  EXPECT_TRUE(STATUSCANCELED(box) && !STATUSCANCELED(other) && !IsWindowVisible(other) &&
              !IsWindowEnabled(host_.window()));

  STATUSVALUE(box, 50);
  EXPECT_TRUE(!IsWindow(box) && IsWindowEnabled(host_.window()));
  SendMessage(other, WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_TRUE(STATUSCANCELED(other) && STATUSCLOSE(other) && !STATUSCLOSE(other));
}

TEST_F(Dialogs, TheLookIsGraySunkenAndCentred) {
  Open("FIELDS");
  const MemoryDC picture = FromRows({"..RRRR..", "RRRRRRRR", "RRRRRRRR", "..RRRR.."});
  EXPECT_TRUE(UIBITMAPCHECKBOX(Item(kPicture), picture.bitmap()) &&
              !UIBITMAPCHECKBOX(Item(kShared), picture.bitmap()));
  EXPECT_NEAR(
      WindowRectIn(dialog_, host_.window()).left + WindowRectIn(dialog_, host_.window()).right, 600,
      1);
  const RECT edit = WindowRectIn(Item(kShared), dialog_);
  EXPECT_EQ(ColorAt(dialog_, {2, 2}), kLightGray);
  EXPECT_EQ(ColorAt(dialog_, edit.Origin() - POINT{1, 1}), kGray);
  EXPECT_EQ(ColorAt(dialog_, {edit.right, edit.bottom}), kWhite);
  EXPECT_EQ(CountPixels(ClientPixels(Item(kPicture)), RGB(255, 0, 0)), 24);

  host_.Take();
  Click(Item(kRadio1));
  Click(Item(kRadio3));
  Drag(Item(kRadio2), {5, 5}, {5, 200});
  Then([&] { SetFocus(Item(kFirstOnly)); });
  Press(VK_SPACE);
  EXPECT_THAT(host_.Take(),
              ::testing::IsSupersetOf(Notifications{
                  {kRadio1, BN_CLICKED}, {kRadio3, BN_CLICKED}, {kFirstOnly, BN_CLICKED}}));
  EXPECT_EQ(UIGETCURRENTRADIOBUTTON(dialog_, kRadio1, kRadio3), kRadio3);
  EXPECT_TRUE(IsDlgButtonChecked(dialog_, kFirstOnly));
  SaveScreenshot(CaptureWindow(dialog_), "gray-dialog");

  EXPECT_TRUE(UIGRAYDIALOGUNINIT(host_.window()) && !UIGRAYDIALOGUNINIT(host_.window()));
  InvalidateRect(dialog_, nullptr, true);
  EXPECT_EQ(ColorAt(dialog_, {2, 2}), kLightGray);
  Open("FIELDS");
  EXPECT_EQ(ColorAt(dialog_, {2, 2}), kWhite);
}

TEST_F(Dialogs, ADialogIsDressedOnlyOnceItHasAControl) {
  Open("BARE");
  EXPECT_NE(GetWindowLong(dialog_, GWL_WNDPROC), ToParam(UIDIALOGSUBCLASSPROC));
  EXPECT_EQ(ColorAt(dialog_, {2, 2}), kWhite);
  DestroyWindow(dialog_);
  Open("FIELDS");
  EXPECT_EQ(GetWindowLong(dialog_, GWL_WNDPROC), ToParam(UIDIALOGSUBCLASSPROC));
}

TEST_F(Dialogs, LengthsAreReadAsTheyAreWritten) {
  Open("FIELDS");
  const std::tuple<const char*, bool, int> kCases[] = {
      {"2", true, 200},   {"2.", true, 200}, {"2.100", true, 210},
      {".5cm", true, 50}, {"1", false, 254}, {"99999999999", true, 65535}};
  for (const auto& [text, metric, length] : kCases) {
    SetDlgItemText(dialog_, kShared, text);
    EXPECT_EQ(GETDLGITEMREAL(dialog_, kShared, metric), length) << text;
  }
  site_.Write("WIN.INI", "[intl]\nsDecimal=,\n");
  SETDLGITEMREAL(dialog_, kShared, 5, true);
  EXPECT_EQ(WindowText(Item(kShared)), "0,05");
  for (uint16_t length = 0; length < 9000; length += 97) {
    SETDLGITEMREAL(dialog_, kShared, length, false);
    ASSERT_EQ(GETDLGITEMREAL(dialog_, kShared, false), length);
  }
}

TEST_F(Dialogs, RangeChecksSayWhatIsAllowed) {
  for (const char* text : {"", "10", "10.00", "9.99"})
    EXPECT_TRUE(RANGEISREALVALID(nullptr, text, 1, 10)) << text;
  EXPECT_TRUE(RANGEISUINTVALID(nullptr, "", 0, 1) && RANGEISTIMEVALID(nullptr, "00:00:00") &&
              RANGEISDATEVALID(nullptr, "2/29/2028"));
  EXPECT_EQ(messages_, "");
  for (const char* text : {"10.5", "1.2.3", "0.9", "4294967297"})
    EXPECT_FALSE(RANGEISREALVALID(nullptr, text, 1, 10)) << text;
  for (const char* text : {"12a", "4294967297"})
    EXPECT_FALSE(RANGEISUINTVALID(nullptr, text, 1, 70000)) << text;
  EXPECT_FALSE(RANGEISTIMEVALID(nullptr, "25:99") || RANGEISDATEVALID(nullptr, "2/30/2028"));
  EXPECT_THAT(messages_, ::testing::AllOf(HasSubstr("from 1 to 70000"), HasSubstr("23:59:59"),
                                          HasSubstr("12/12/2100")));
}

TEST_F(Dialogs, TheLauncherStartsProgramsOrSaysWhyNot) {
  EXPECT_TRUE(CUSTOMLAUNCH(nullptr, ("touch " + site_.Path("made")).c_str(), SW_SHOW));
  EXPECT_TRUE(Eventually([&] { return site_.Exists("made"); }));
  site_.Write("VANTOR.INI", "[Vantor Applications]\nMail=true --ignored\nText=made\n");
  EXPECT_TRUE(VANTORLAUNCH(nullptr, "Mail", "missing", SW_SHOW) &&
              VANTORLAUNCH(nullptr, "Other", "true", SW_SHOW));
  Type("/bin/true");
  Press(VK_RETURN);
  EXPECT_TRUE(VANTORLAUNCH(host_.window(), "Other", "missing", SW_SHOW));
  EXPECT_EQ(messages_, "");

  EXPECT_FALSE(VANTORLAUNCH(nullptr, "Text", "", SW_SHOW) ||
               VANTORLAUNCH(nullptr, "Other", "missing", SW_SHOW));
  EXPECT_FALSE(CUSTOMLAUNCH(nullptr, ("true " + std::string(123, 'x')).c_str(), SW_SHOW));
  EXPECT_THAT(messages_,
              ::testing::AllOf(HasSubstr("made"), HasSubstr("missing"), HasSubstr("true xx")));
}

}  // namespace
}  // namespace brevon::testing
