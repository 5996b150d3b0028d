// Dialogs and the stock controls.

#include <random>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/menu.h"
#include "platform/scroll_bar.h"
#include "tests/support/window_test.h"
#include "tests/support/x_server.h"

namespace brevon::testing {
namespace {

using namespace user;

// Starting at 100 keeps these ids clear of IDOK (1) and IDCANCEL (2), by which EveryControlProc
// tells the closing buttons from the fields.
enum : uint16_t {
  kName = 100,
  kSecret,
  kCheck,
  kThreeState,
  kFirst,
  kSecond,
  kList,
  kChoice,
  kCombo,
  kSimple,
  kBar
};

// The order of the items is the tab order, and a label's access key leads to the field after it,
// so moving an item changes what the key presses in the tests reach.
Bytes EveryControl() {
  return DialogTemplate{
      .caption = "Every control",
      .box = {20, 20, 280, 150},
      .items = {Label("&Name:", {6, 8, 40, 8}), EditField(kName, {48, 6, 90, 12}),
                Label("&Password:", {6, 24, 40, 8}),
                EditField(kSecret, {48, 22, 90, 12}, ES_PASSWORD),
                CheckBox("&Remind me", kCheck, {6, 40, 60, 10}),
                PushButton("Pri&vate", kThreeState, {76, 40, 60, 10}, BS_AUTO3STATE),
                GroupBox("Answer", {6, 54, 132, 26}),
                RadioButton("&Accept", kFirst, {12, 65, 50, 10}, WS_GROUP | WS_TABSTOP),
                RadioButton("&Decline", kSecond, {76, 65, 50, 10}),
                ListField(kList, {6, 86, 132, 40}, LBS_SORT | LBS_USETABSTOPS | WS_GROUP),
                ComboField(kChoice, {146, 6, 72, 70}),
                ComboField(kCombo, {146, 24, 72, 70}, CBS_DROPDOWN),
                ComboField(kSimple, {146, 42, 72, 60}, CBS_SIMPLE),
                Control("ScrollBar", "", kBar, {6, 132, 212, 10}),
                DefaultButton("OK", IDOK, {226, 6, 48, 14}),
                PushButton("Cancel", IDCANCEL, {226, 24, 48, 14})}}
      .Encode();
}

/// Leaves a summary of the fields in the text that its parameter points to.
LRESULT EveryControlProc(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // Kept for WM_COMMAND, which arrives in a later call and needs the string to write to. The
    // string must outlive the dialog.
    SetWindowLong(dialog, DWL_USER, lparam);
    // LBS_SORT orders these without regard to case: ann, Bob, Cleo, Dora, Emil, Fay. An index of 2
    // in the summary therefore means Cleo.
    for (const char* name : {"Dora\t4", "ann\t1", "Bob\t2", "Cleo\t3", "Emil\t5", "Fay\t6"})
      SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, ToParam(name));
    for (const uint16_t id : {kChoice, kCombo, kSimple}) {
      for (const char* name : {"Daily", "Weekly", "Monthly"})
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, ToParam(name));
      SendDlgItemMessage(dialog, id, CB_SETCURSEL, 0);
    }
    return true;
  }
  // Cancel passes as well as OK, so the summary is written either way. Notifications from the
  // fields stop here.
  if (message != WM_COMMAND || wparam > IDCANCEL) return false;
  std::string& summary = *FromParam<std::string>(GetWindowLong(dialog, DWL_USER));
  for (const uint16_t id : {kName, kSecret, kChoice, kCombo})
    summary += WindowText(GetDlgItem(dialog, id)) + '|';
  // One digit for each button: 0 is off, 1 is on and 2 is the third state of kThreeState.
  for (const uint16_t id : {kCheck, kThreeState, kFirst, kSecond})
    summary += std::to_string(IsDlgButtonChecked(dialog, id));
  summary += Format("|%d", SendDlgItemMessage(dialog, kList, LB_GETCURSEL));
  EndDialog(dialog, wparam);
  return true;
}

class Controls : public SiteTest {
 protected:
  Controls() { FreezeClock({2027, 3, 8}); }

  // The input has to be queued before this call, which returns only when the dialog has ended,
  // with the id given to EndDialog.
  int16_t RunDialog() {
    return DialogBoxIndirectParam(nullptr, EveryControl(), host_.window(), EveryControlProc,
                                  ToParam(&summary_));
  }
  static HWND Item(uint16_t id) { return GetDlgItem(GetActiveWindow(), id); }

  Host host_;
  std::string summary_;
};

TEST_F(Controls, ADialogCanBeFilledInByKeysAlone) {
  Type("Ann");
  Press(VK_TAB);
  Type("s3cret");
  // Alt+V moves to the three-state button and takes it from 0 to 1; the space then takes it to 2.
  Press('V', VK_MENU);
  Press(VK_SPACE);
  Press(VK_TAB, VK_SHIFT);
  Press(VK_SPACE);
  // A button has the focus, not an edit, so the letter alone works as the access key of Accept.
  // The right arrow then moves the choice on to Decline, which gives the digits 01.
  Press('A');
  Press(VK_RIGHT);
  Press(VK_TAB);
  Type("c");
  Press(VK_TAB);
  Press(VK_F4);
  Press(VK_END);
  Then([] { SaveScreenshot(CaptureWindow(nullptr), "every-control"); });
  Press(VK_RETURN);  // This one only closes the list.
  Press(VK_TAB);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(RunDialog(), IDOK);
  EXPECT_EQ(summary_, "Ann|s3cret|Monthly|Weekly|1201|2");
  EXPECT_TRUE(IsWindowEnabled(host_.window()));
  EXPECT_EQ(LiveDrawingObjects(), 0);
}

TEST_F(Controls, ADialogCanBeFilledInByTheMouse) {
  // The controls exist only once the dialog is up, so the clicks are queued from a step that runs
  // inside its loop.
  Then([] {
    for (const uint16_t id : {kCheck, kSecond, kFirst, kChoice}) Click(Item(id));
    Click(Item(kChoice), {10, 40});
    Click(Item(kCombo), {ClientRect(Item(kCombo)).right - 5, 5});
    // Hovering marks a row but does not choose it, so kCombo stays at Daily.
    MouseMove(Item(kCombo), {10, 40});
    Click(Item(kName));  // Closes the list with nothing chosen.
    Drag(Item(kList), {5, 5}, {5, 20});
    Drag(Item(IDOK), {5, 5}, {5, -50});
    Click(Item(IDCANCEL));
  });
  EXPECT_EQ(RunDialog(), IDCANCEL);
  EXPECT_EQ(summary_, "||Weekly|Daily|1010|1");
}

TEST_F(Controls, ADialogThatNobodyAnswersIsCancelled) {
  std::vector<HWND> idle;
  // An idle dialog tells its owner so. A wparam of 0 stands for a dialog box, as opposed to a
  // menu, and the low word of lparam is its handle.
  host_.handler = [&](uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ENTERIDLE && wparam == 0) idle.push_back(HWND(LOWORD(lparam)));
    return std::nullopt;
  };
  HWND dialog{};
  Then([&] { dialog = GetActiveWindow(); });
  EXPECT_EQ(RunDialog(), IDCANCEL);
  EXPECT_THAT(idle, ::testing::ElementsAre(dialog));
  // A template that is one byte short must fail with -1, which cannot be confused with a button's
  // id.
  Bytes cut = EveryControl();
  cut.pop_back();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, cut, nullptr, EveryControlProc, 0), -1);
  const Bytes unknown = DialogTemplate{.items = {Control("NoSuchClass", "", 1, {})}}.Encode();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, unknown, nullptr, EveryControlProc, 0), -1);
}

TEST_F(Controls, AnEditSelectsReplacesLimitsAndMasks) {
  const HWND edit = host_.Add("Edit", 1, {0, 0, 60, 22}, WS_BORDER, "one two");
  SendMessage(edit, EM_LIMITTEXT, 9);
  SetFocus(edit);
  Press(VK_RIGHT, VK_CONTROL);
  Press(VK_END, VK_SHIFT);
  Type("three!");
  Press(VK_HOME);
  Press(VK_DELETE);
  Press(VK_BACK);
  // Typing t replaces the selected "two" and h, r, e, e follow, which makes five changes and nine
  // characters, so the limit refuses the exclamation mark. Delete is the sixth change. Backspace
  // at the start of the text changes nothing and reports nothing.
  EXPECT_THAT(host_.Take(), ::testing::Contains(Notification{1, EN_CHANGE}).Times(6));
  EXPECT_EQ(WindowText(edit), "ne three");

  SendMessage(edit, EM_SETREADONLY, true);
  Type("x");
  EXPECT_EQ(host_.Take(), Notifications());

  const HWND first = host_.Add("Edit", 2, {0, 30, 60, 50}, ES_PASSWORD, "abc");
  const HWND second = host_.Add("Edit", 3, {0, 60, 60, 80}, ES_PASSWORD, "W i");
  // Masked texts of equal length must look the same whatever their letters; the count below rules
  // out two empty fields.
  EXPECT_EQ(ToRows(ClientPixels(first)), ToRows(ClientPixels(second)));
  EXPECT_GT(CountPixels(ClientPixels(first), kBlack), 0);
}

TEST_F(Controls, AListKeepsWholeRowsAndScrollsOnlyWhenItMust) {
  const HWND list = host_.Add("ListBox", 1, {0, 0, 100, 75},
                              WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL);
  // Inside the border 73 pixels are left, room for four whole rows of 16, so the client is 64
  // high. The width of 98 shows that there is no scroll bar yet; twenty items bring one that takes
  // 16.
  EXPECT_EQ(ClientRect(list), (RECT{0, 0, 98, 64}));
  for (int i = 0; i < 20; ++i)
    SendMessage(list, LB_ADDSTRING, 0, ToParam(Format("Item %d", i).c_str()));
  EXPECT_EQ(ClientRect(list).right, 82);

  Click(list, {5, 20});
  // With rows of 16 pixels the three clicks fall on items 1, 3 and 2. Shift extends the selection
  // from 1 to 3, and Control takes 2 out again.
  Click(list, {5, 50}, VK_SHIFT);
  Click(list, {5, 35}, VK_CONTROL);
  Click(list, {90, 60});  // The scroll bar's lower arrow.
  EXPECT_THAT(host_.Take(), ::testing::Contains(Notification{1, LBN_SELCHANGE}).Times(3));
  std::vector<int> selected(20);
  selected.resize(SendMessage(list, LB_GETSELITEMS, selected.size(), ToParam(selected.data())));
  EXPECT_EQ(selected, (std::vector{1, 3}));
  // The arrow scrolled by one, so the top row is now item 1, which is selected.
  EXPECT_EQ(ColorAt(list, {78, 8}), GetSysColor(COLOR_HIGHLIGHT));
  // The search starts after the given index and ignores case, so it meets Item 10 before it would
  // come round to Item 1.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 1, ToParam("ITEM 1")), 10);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 20), LB_ERR);
}

TEST_F(Controls, AnOwnerMeasuresSortsDrawsAndFreesItsItems) {
  std::vector<intptr_t> deleted;
  // Has to be set before the list is added, which asks for its item height while it is being
  // created.
  host_.handler = [&](uint16_t message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (message == WM_MEASUREITEM) FromParam<MEASUREITEMSTRUCT>(lparam)->itemHeight = 10;
    if (message == WM_DELETEITEM) deleted.push_back(FromParam<DELETEITEMSTRUCT>(lparam)->itemData);
    if (const auto* item = FromParam<DRAWITEMSTRUCT>(lparam); message == WM_DRAWITEM)
      FillSolid(item->hDC, item->rcItem, item->itemData);
    if (const auto* pair = FromParam<COMPAREITEMSTRUCT>(lparam); message == WM_COMPAREITEM)
      return pair->itemData1 < pair->itemData2 ? -1 : 1;
    return std::nullopt;
  };
  const HWND list = host_.Add("ListBox", 1, {0, 0, 50, 50}, LBS_OWNERDRAWFIXED | LBS_SORT);
  for (const COLORREF color : {kGray, kBlack, kLightGray})
    SendMessage(list, LB_ADDSTRING, 0, color);
  // Sorted by value the colours are black, gray, light gray; with rows of 10 pixels, gray fills 10
  // to 20.
  EXPECT_EQ(BoundsOf(ClientPixels(list), kGray), (RECT{0, 10, 50, 20}));
  DestroyWindow(list);
  EXPECT_THAT(deleted, ::testing::UnorderedElementsAre(kBlack, kGray, kLightGray));
}

TEST_F(Controls, SurviveRandomInput) {
  constexpr uint16_t kKeys[] = {VK_TAB,   VK_UP,   VK_DOWN,   VK_LEFT, VK_NEXT, VK_END,
                                VK_SPACE, VK_BACK, VK_DELETE, VK_F4,   'A',     'W'};
  std::mt19937 random(1);
  for (int step = 0; step < 1500; ++step) {
    Then([&] {
      const POINT point{static_cast<int>(random() % 360), static_cast<int>(random() % 240)};
      const auto kind = static_cast<InputEvent::Kind>(random() % 5);
      random() % 3 ? Mouse(kind, GetActiveWindow(), point)
                   : Press(kKeys[random() % std::size(kKeys)], random() % 4 ? 0 : VK_SHIFT);
      if (random() % 50 == 0) SendMessage(Item(kList), LB_DELETESTRING, random() % 4);
      Sleep(40);
    });
  }
  RunDialog();
  // A click on OK or Cancel can end the dialog early. The remaining steps refer to the local
  // random, so they have to run before it goes away.
  Settle();
  EXPECT_EQ(LiveDrawingObjects(), 0);
}

using RealScreen = SiteTest;

TEST_F(RealScreen, AMenuAndADialogAnswerARealMouseAndKeyboard) {
  // Must come before the child, which needs DISPLAY in its environment.
  const XServer server(site_);
  Child program([this] {
    std::string summary;
    Host host;
    SetMenu(host.window(),
            LoadMenuIndirect(EncodeMenu({{.text = "&File", .items = {{"&Ask", 1}}}})));
    host.handler = [&](uint16_t message, WPARAM, LPARAM) {
      // The dialog runs within the menu command, and its result becomes the quit code that the
      // child returns.
      if (message == WM_COMMAND)
        PostQuitMessage(DialogBoxIndirectParam(nullptr, EveryControl(), host.window(),
                                               EveryControlProc, ToParam(&summary)));
      return std::nullopt;
    };
    MSG message;
    while (GetMessage(&message)) DispatchMessage(&message);
    site_.Write("summary", summary);
    return message.wParam;
  });

  const RECT window = XServer::Await("^Test$");
  XServer::Click(window.Origin() + POINT{20, 32});
  XServer::Click(window.Origin() + POINT{30, 50});
  const RECT dialog = XServer::Await("^Every control$");
  ASSERT_FALSE(dialog.Empty());
  XServer::Click(dialog.Origin() + POINT{120, 42});
  XServer::Do({"type", "Ann Lee"});
  XServer::Click(dialog.Origin() + POINT{22, 96});
  XServer::Do({"key", "alt+d", "Tab", "Down", "Down", "Return"});
  EXPECT_EQ(program.Wait(), IDOK);
  // The second click in the dialog checks Remind me and Alt+D picks Decline, hence 1001. Both
  // combos were left at Daily.
  EXPECT_EQ(site_.Read("summary"), "Ann Lee||Daily|Daily|1001|1");
}

}  // namespace
}  // namespace brevon::testing
