// Windows, the queue, painting and input.

#include "tests/support/window_test.h"

#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/scroll_bar.h"
#include "platform/shell.h"
#include "platform/task.h"
#include "tests/support/process.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using namespace user;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

/// A window of one colour that notes its messages.
struct Probe {
  explicit Probe(HWND its_window) : window(its_window) {}

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    messages.push_back(message);
    if (on_message) on_message(message);
    if (message != WM_PAINT) return DefWindowProc(window, message, wparam, lparam);
    const Painting painting(window);
    painted = painting.rect();
    // Fills the whole client area and leaves the clipping to the paint DC, so a changed colour
    // shows only where the window was invalid.
    FillSolid(painting.dc(), ClientRect(window), color);
    return 0;
  }

  std::vector<uint16_t> Take(std::initializer_list<uint16_t> wanted) {
    Settle();
    std::erase_if(messages, [&](uint16_t message) { return !std::ranges::count(wanted, message); });
    return std::exchange(messages, {});
  }

  HWND window;
  COLORREF color = kRed;
  RECT painted{};
  std::vector<uint16_t> messages;
  // Static, so that it can be set before a window exists and sees even the messages of its
  // creation.
  static inline std::function<void(uint16_t)> on_message;
};

class Windows : public SiteTest {
 protected:
  Windows() {
    FreezeClock({2027, 3, 8});
    const WNDCLASS probe{
        .style = CS_DBLCLKS, .lpfnWndProc = ObjectWindowProc<Probe>, .lpszClassName = "Probe"};
    RegisterClass(&probe);
  }
  // Runs before host_ goes, whose destruction still sends messages to the probes; a hook left
  // behind would use locals of a test that has returned.
  ~Windows() override { Probe::on_message = nullptr; }

  // Class names match without regard to case. The shared pointer keeps the Probe readable after
  // its window has gone.
  std::shared_ptr<Probe> Add(const RECT& rect, uint32_t style = 0) {
    return StateOf<Probe>(host_.Add("probe", 1, rect, style));
  }

  Host host_;
};

TEST_F(Windows, LiveThroughTheirMessagesInOrder) {
  const auto probe = Add({0, 0, 50, 50});
  const HWND window = probe->window;
  // A timer and a posted message are both outstanding when the window goes; neither may reach it,
  // although Wait lets the timer fall due.
  SetTimer(window, 1, 1);
  PostMessage(window, WM_USER);
  EXPECT_FALSE(UnregisterClass("Probe", nullptr));
  DestroyWindow(host_.window());
  Wait(10);
  EXPECT_THAT(
      probe->Take({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY,
                   WM_USER, WM_TIMER}),
      ElementsAre(WM_NCCREATE, WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(window) || PostMessage(window, WM_USER) || GetActiveWindow());
  EXPECT_EQ(probe.use_count(), 1);
  EXPECT_TRUE(UnregisterClass("Probe", nullptr));
}

TEST_F(Windows, MayBeDestroyedInsideAnyMessage) {
  // Run n destroys the host during the probe's nth message. The loop ends after the first run that
  // has fewer messages than its number: if run 61 sees 60, at becomes 62 and 60 >= 61 fails.
  for (int at = 1, seen = 1; seen >= at - 1; ++at) {
    const Host host;
    seen = 0;
    Probe::on_message = [&](uint16_t) {
      if (++seen == at) DestroyWindow(host.window());
    };
    const HWND window = host.Add("Probe", 1, {0, 0, 80, 80}, WS_BORDER | WS_VSCROLL);
    // From here on the window may be gone already, and the calls must put up with a dead handle.
    SetFocus(window);
    MoveWindow(window, {5, 5, 90, 90});
    DoubleClick(window, {5, 5});
    Drag(window, {75, 20}, {75, 50});
    Press('A');
    Settle();
    SetParent(window, nullptr);
    DestroyWindow(window);
    Probe::on_message = nullptr;
    EXPECT_FALSE(IsWindow(window) || IsWindow(GetCapture()));
  }
}

TEST_F(Windows, QueueGivesPostsThenPaintsThenTimers) {
  const auto probe = Add({0, 0, 50, 50});
  SetTimer(probe->window, 1, 100);
  Sleep(250);
  PostMessage(probe->window, WM_USER);
  // Two periods of 100 have passed in the 250, but the timer gives one message. The post was made
  // last and still comes first.
  EXPECT_THAT(probe->Take({WM_USER, WM_PAINT, WM_TIMER}), ElementsAre(WM_USER, WM_PAINT, WM_TIMER));

  MSG message;
  const uint32_t before = GetTickCount();
  ASSERT_TRUE(GetMessage(&message));
  // The period starts again when the timer message is taken: at 250 the next is due at 350, not at
  // 300.
  EXPECT_EQ(message.time - before, 100);

  // A post goes to the queue of the task that owns the window, so the new task finds nothing in
  // its own.
  SwitchTask(CreateTask());
  PostMessage(probe->window, WM_USER);
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(RegisterWindowMessage("Help"), RegisterWindowMessage("HELP"));
}

TEST_F(Windows, NeitherAnIgnoredNorAnEndlessPaintStarvesInput) {
  host_.handler = [](uint16_t message, WPARAM, LPARAM) {
    return message == WM_PAINT ? std::optional(0) : std::nullopt;
  };
  const auto probe = Add({0, 0, 50, 50});
  Probe::on_message = [&](uint16_t message) {
    // Each erase makes the window invalid again, so the paints would go on for ever. Only the step
    // queued below stops them, and it must get its turn.
    if (message == WM_ERASEBKGND) InvalidateRect(probe->window, nullptr, true);
  };
  Then([] { Probe::on_message = nullptr; });
  Settle();
  EXPECT_FALSE(GetUpdateRect(host_.window(), nullptr, false));
}

TEST_F(Windows, AStopRequestEndsModalLoopsAndThenCloses) {
  RequestStop();
  MSG message;
  // A modal loop gets no message and so ends; the top-level window closes when the ordinary queue
  // is played.
  EXPECT_FALSE(GetModalMessage(&message));
  Settle();
  EXPECT_FALSE(IsWindow(host_.window()));
}

TEST_F(Windows, OverlappingSiblingsShowInZOrder) {
  const auto upper = Add({10, 10, 50, 50}, WS_CLIPSIBLINGS);
  const auto lower = Add({30, 30, 70, 70}, WS_CLIPSIBLINGS);
  lower->color = kBlue;
  // The siblings overlap from 30 to 50 both ways, and the one created first lies on top.
  EXPECT_EQ(ColorAt(host_.window(), {40, 40}), kRed);
  SetWindowPos(upper->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ColorAt(host_.window(), {40, 40}), kBlue);
  EXPECT_EQ(WindowFromPoint(MapPoint(host_.window(), nullptr, {40, 40})), lower->window);

  ShowWindow(lower->window, SW_HIDE);
  EXPECT_EQ(CountPixels(ClientPixels(host_.window()), kBlue), 0);
  EXPECT_EQ(BoundsOf(ClientPixels(host_.window()), kRed), (RECT{10, 10, 50, 50}));

  // The return value is the former parent. The position is kept but now counts from the screen, so
  // the square leaves the host's client area.
  EXPECT_EQ(SetParent(upper->window, nullptr), host_.window());
  EXPECT_EQ(CountPixels(ClientPixels(host_.window()), kRed), 0);
  EXPECT_EQ(BoundsOf(CaptureWindow(nullptr), kRed), (RECT{10, 10, 50, 50}));
}

TEST_F(Windows, PaintOnlyWhatIsInvalid) {
  const auto probe = Add({0, 0, 40, 40});
  Settle();
  probe->color = kBlue;
  const RECT part{0, 20, 40, 30};
  InvalidateRect(probe->window, &part, false);
  EXPECT_EQ(BoundsOf(ClientPixels(probe->window), kBlue), part);

  probe->color = kBlack;
  ScrollWindow(probe->window, 0, -15, nullptr, nullptr);
  // The blue band moves from rows 20-30 up to 5-15 as copied pixels. Only the 15 rows uncovered at
  // the bottom, 25 to 40, are painted, in black.
  EXPECT_EQ(BoundsOf(ClientPixels(probe->window), kBlue), part.Moved({0, -15}));
  EXPECT_EQ(probe->painted, (RECT{0, 25, 40, 40}));

  SendMessage(host_.window(), WM_SETREDRAW, false);
  FillSolid(WindowDC(probe->window).get(), part, kWhite);
  InvalidateRect(probe->window, nullptr, true);
  SendMessage(host_.window(), WM_SETREDRAW, true);
  // With redraw off, neither the white fill nor the invalidation takes effect. Red is still on
  // rows 0 to 5 and 15 to 25, which makes 15 rows of 40 pixels.
  EXPECT_EQ(CountPixels(ClientPixels(probe->window), kRed), 40 * 15);
}

TEST_F(Windows, InputFollowsTheFocusAndTheCapture) {
  const auto first = Add({0, 0, 50, 50});
  const auto second = Add({50, 0, 100, 50});
  SetFocus(first->window);
  HWND during_kill;
  Probe::on_message = [&](uint16_t message) {
    if (message == WM_KILLFOCUS) during_kill = GetFocus();
  };
  SetFocus(second->window);
  Probe::on_message = nullptr;
  // The focus has already moved when the old window hears that it lost it.
  EXPECT_EQ(during_kill, second->window);

  Type("a");
  DoubleClick(first->window, {5, 5});
  // A queued step, because a capture set at once would also take the double click queued before
  // it.
  Then([&] { SetCapture(second->window); });
  Click(first->window);
  const auto kInput = {WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
  EXPECT_THAT(first->Take(kInput), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK));
  EXPECT_THAT(second->Take(kInput), ElementsAre(WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN));
}

TEST_F(Windows, KeyStateAndMessagePosAreThoseOfTheMessageBeingRead) {
  const auto probe = Add({20, 30, 70, 80});
  std::vector<std::pair<bool, POINT>> seen;
  Probe::on_message = [&](uint16_t message) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
      seen.emplace_back(IsKeyDown(VK_SHIFT),
                        MapPoint(nullptr, probe->window, MAKEPOINT(GetMessagePos())));
  };
  Click(probe->window, {7, 9}, VK_SHIFT);
  MouseDown(probe->window, {3, 4});
  MouseUp(probe->window, {3, 4});
  Settle();
  // The input is all queued first, yet each entry shows the shift key and the position as they
  // were for that message, not as they are at the end.
  const auto kSeen = {std::pair(true, POINT{7, 9}), std::pair(true, POINT{7, 9}),
                      std::pair(false, POINT{3, 4}), std::pair(false, POINT{3, 4})};
  EXPECT_THAT(seen, ::testing::ElementsAreArray(kSeen));
  EXPECT_FALSE(IsKeyDown(VK_SHIFT) || IsKeyDown(VK_LBUTTON));
}

TEST_F(Windows, TheCursorTakesTheShapeThatTheWindowUnderItAsksFor) {
  const HWND edit = host_.Add("Edit", 2, {10, 10, 110, 30});
  const auto shape_at = [](HWND window, POINT point) {
    MouseMove(window, point);
    Settle();
    return GetCursor();
  };
  EXPECT_EQ(shape_at(edit, {5, 5}), LoadCursor(nullptr, IDC_IBEAM));
  // The client is 600 by 400, so this point lies on the lower right corner of the frame; the next
  // is in the caption.
  EXPECT_EQ(shape_at(host_.window(), {602, 402}), LoadCursor(nullptr, IDC_SIZENWSE));
  EXPECT_EQ(shape_at(host_.window(), {300, -10}), LoadCursor(nullptr, IDC_ARROW));

  // A parent that answers for its children keeps the shape that it chose.
  host_.handler = [](uint16_t message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_SETCURSOR) return std::nullopt;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    return true;
  };
  EXPECT_EQ(shape_at(edit, {6, 6}), LoadCursor(nullptr, IDC_WAIT));
}

/// Each window that the hook saw, in order.
std::vector<HWND> hooked;
// Hooks and window procedures are plain functions that cannot capture, so their results live in
// globals that the test resets.
void NoteCreation(HWND window, const CREATESTRUCT*) { hooked.push_back(window); }

WNDPROC stock_button;
int presses;
LRESULT CountingButton(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN) ++presses;
  return CallWindowProc(stock_button, window, message, wparam, lparam);
}
// Returns nonzero for WM_NCCREATE alone and swallows the rest, so a button with it does not react
// to a click.
LRESULT DeafButton(HWND, uint16_t message, WPARAM, LPARAM) { return message == WM_NCCREATE; }

TEST_F(Windows, ClassesHooksAndPropertiesServeTheWindowsTheyName) {
  hooked.clear();
  presses = 0;
  WNDCLASS button{};
  ASSERT_TRUE(GetClassInfo(nullptr, "BUTTON", &button));
  // CountingButton passes each message on to stock_button, which therefore has to be set before a
  // window of the class is created.
  stock_button = std::exchange(button.lpfnWndProc, CountingButton);
  button.lpszClassName = "CountingButton";
  ASSERT_TRUE(RegisterClass(&button));

  AddCreationHook(NoteCreation);
  const HWND counting = host_.Add("CountingButton", 7, {0, 0, 60, 20}, BS_PUSHBUTTON, "Go");
  EXPECT_TRUE(RemoveCreationHook(GetCurrentTask(), NoteCreation));
  EXPECT_FALSE(RemoveCreationHook(GetCurrentTask(), NoteCreation));
  const HWND plain = host_.Add("Button", 8, {0, 30, 60, 50}, BS_PUSHBUTTON, "Stop");
  EXPECT_EQ(hooked, std::vector{counting});

  // The superclass keeps the stock behaviour; a subclass comes before either.
  Click(counting);
  EXPECT_EQ(host_.Take(), (Notifications{{7, BN_CLICKED}}));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(SubclassWindow(plain, DeafButton), stock_button);
  Click(plain);
  EXPECT_EQ(host_.Take(), Notifications{});
  EXPECT_EQ(SubclassWindow(plain, stock_button), DeafButton);
  Click(plain);
  EXPECT_EQ(host_.Take(), (Notifications{{8, BN_CLICKED}}));

  EXPECT_TRUE(SetProp(counting, "QwOffset", 12) && SetProp(plain, "QwOffset", 13));
  // Property names match without regard to case, and 0 stands for a missing one.
  EXPECT_EQ(GetProp(counting, "QWOFFSET"), 12);
  EXPECT_EQ(RemoveProp(counting, "qwoffset"), 12);
  EXPECT_EQ(GetProp(counting, "QwOffset"), 0);
  EXPECT_EQ(GetProp(plain, "QwOffset"), 13);
  DestroyWindow(plain);
  EXPECT_FALSE(SetProp(plain, "QwOffset", 1) || GetProp(plain, "QwOffset"));
  DestroyWindow(counting);
  EXPECT_TRUE(UnregisterClass("CountingButton", nullptr));
}

TEST_F(Windows, FramesMoveSizeScrollAndClose) {
  const HWND window = host_.window();
  const RECT before = WindowRect(window);
  Drag(window, {100, -10}, {130, 10});
  // Drag turns client coordinates into screen ones when it is called, so the move has to take
  // effect before the next drag is worked out.
  Settle();
  Drag(window, {602, 402}, {552, 302});
  Settle();
  EXPECT_EQ(
      WindowRect(window),
      (RECT{before.left, before.top, before.right - 50, before.bottom - 100}.Moved({30, 20})));

  std::vector<std::pair<int, int>> reports;
  host_.handler = [&](uint16_t message, WPARAM code, LPARAM lparam) {
    if (message == WM_VSCROLL) reports.emplace_back(code, LOWORD(lparam));
    return std::nullopt;
  };
  SetScrollRange(window, SB_VERT, 0, 10, true);
  EXPECT_EQ(ClientRect(window).right, 534);
  MouseDown(window, {540, 295});
  Wait(420);
  MouseUp(window, {540, 295});
  Drag(window, {540, 20}, {540, 500});
  Settle();
  using P = std::pair<int, int>;
  // Holding the arrow for 420 ms gives one step and two repeats. The drag is reported at its
  // midpoint, y 260, as 9; past the end of the bar it stays at 10, the top of the range.
  EXPECT_THAT(reports, ElementsAre(P(SB_LINEDOWN, 0), P(SB_LINEDOWN, 0), P(SB_LINEDOWN, 0),
                                   P(SB_ENDSCROLL, 0), P(SB_THUMBTRACK, 9), P(SB_THUMBTRACK, 10),
                                   P(SB_THUMBPOSITION, 10), P(SB_ENDSCROLL, 0)));

  Click(window, {540, -10});
  Settle();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Windows, MenusAnswerTheMouseAndTheKeys) {
  const HWND window = host_.window();
  SetMenu(window, LoadMenuIndirect(EncodeMenu(
                      {{.text = "&Agent", .items = {{"&Start", 1}, {"S&top", 2}, {}, {"E&xit", 3}}},
                       {.text = "&View", .items = {{"&Details", 4, MF_CHECKED}}}})));
  host_.handler = [&](uint16_t message, WPARAM menu, LPARAM) {
    if (message == WM_INITMENU) EnableMenuItem(HMENU(menu), 2, MF_GRAYED);
    return std::nullopt;
  };
  Click(window, {10, -10});
  Click(window, {20, 25});  // Grayed, so the menu stays.
  MouseMove(window, {20, 8});
  Then([] { SaveScreenshot(CaptureWindow(nullptr), "menu"); });
  Click(window, {20, 8});
  Press('A', VK_MENU);
  // Up goes round to the last item, Exit, so Return sends 3.
  Press(VK_UP);
  Press(VK_RETURN);
  Press(VK_F10);
  Press(VK_RIGHT);
  Press('D');
  Click(window, {10, -10});
  Click(window, {300, 300});
  EXPECT_EQ(host_.Take(), (Notifications{{1, 0}, {3, 0}, {4, 0}}));
  // Only the host is left on the desktop, so no popup window stays behind.
  EXPECT_EQ(ChildWindows(GetDesktopWindow()).size(), 1);
}

TEST_F(Windows, MessageBoxesNeverWaitForNobody) {
  EXPECT_EQ(MessageBox(nullptr, "Again?", "Test", MB_RETRYCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, "Sure?", "Test", MB_YESNO), IDNO);

  SetMessageBoxHandler([](const MessageBoxRequest&) { return kShowBox; });
  // The box has no Cancel button, so running out of input comes out as No.
  EXPECT_EQ(MessageBox(host_.window(), "Sure?", "Test", MB_YESNO), IDNO);
  Then([&] {
    EXPECT_FALSE(IsWindowEnabled(host_.window()));
    SaveScreenshot(CaptureWindow(GetActiveWindow()), "message-box");
  });
  Press('R');
  EXPECT_EQ(MessageBox(host_.window(),
                       "Somebody else is writing to the file C:\\users\\ann.brv. Try again once "
                       "they have finished.",
                       "Brevon", MB_RETRYCANCEL | MB_ICONEXCLAMATION),
            IDRETRY);
  EXPECT_EQ(GetFocus(), host_.window());
}

using Shell = SiteTest;

TEST_F(Shell, StartsProgramsWithoutAShell) {
  // A shell would split or expand this name. The file must appear under exactly these characters.
  const std::string odd_name = site_.Path("a b;$(x)");
  EXPECT_EQ(ShellExecute(nullptr, nullptr, ("touch \"" + odd_name + '"').c_str(), nullptr, nullptr,
                         SW_SHOW),
            kShellStarted);
  // The program runs on its own, so its file may appear only after the call has returned.
  EXPECT_TRUE(Eventually([&] { return site_.Exists(odd_name); }));
  EXPECT_EQ(ShellExecute(nullptr, nullptr, "no-such-program", nullptr, nullptr, SW_SHOW),
            kShellFileNotFound);
  EXPECT_EQ(ShellExecute(nullptr, nullptr, "C:\\nowhere\\program", nullptr, nullptr, SW_SHOW),
            kShellPathNotFound);
  // The file exists by now, but touch made it without the right to execute.
  EXPECT_EQ(ShellExecute(nullptr, nullptr, odd_name.c_str(), nullptr, nullptr, SW_SHOW),
            kShellAccessDenied);
}

TEST_F(Shell, LetsTheUserPickAFile) {
  site_.Write("users/a.txt", "");
  site_.Write("users/b.brv", "");
  char path[128] = "";
  // The filter is a description and its patterns, each ended by a null; the literal's own final
  // null closes the list. nFilterIndex counts from 1.
  OPENFILENAME request{.lpstrFilter = "Calendars\0*.org;*.BRV\0",
                       .nFilterIndex = 1,
                       .lpstrFile = path,
                       .nMaxFile = sizeof path,
                       .Flags = OFN_FILEMUSTEXIST};
  Type("users");
  Press(VK_RETURN);
  Type("missing");
  Press(VK_RETURN);
  Press(VK_TAB);
  // The filter hides a.txt and matches without regard to case, so b.brv is the file on offer.
  Press(VK_DOWN);
  Then([] { SaveScreenshot(CaptureWindow(GetActiveWindow()), "open-file"); });
  Press(VK_RETURN);
  ASSERT_TRUE(GetOpenFileName(&request));
  EXPECT_STREQ(path, "C:\\users\\b.brv");
  // With no input left the dialog is cancelled; an error code of 0 tells that from a failure.
  EXPECT_FALSE(GetOpenFileName(&request) || CommDlgExtendedError());
}

}  // namespace
}  // namespace brevon::testing
