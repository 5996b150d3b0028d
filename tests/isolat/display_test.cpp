// The error display, help, the wait cursor and soft timers.
#include <map>
#include <set>

#include "foundation/error_display.h"
#include "foundation/timer.h"
#include "foundation/wait.h"
#include "platform/cursor.h"
#include "platform/draw/font.h"
#include "platform/file.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/task.h"
#include "platform/window.h"
#include "services/help.h"
#include "services/ids/dates.h"
#include "services/ids/errors.h"
#include "services/resources.h"
#include "tests/support/client.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// What the tests' plain functions have seen.
struct Log {
  std::vector<std::string> lines;
};
// Notes go through library data and not through a capture, because the callbacks that write them
// are plain function pointers.
void Note(const std::string& line) { LibraryData<Log>().lines.push_back(line); }
// The exchange leaves the list empty, so a call returns just what was noted since the last one.
std::vector<std::string> TakeNotes() { return std::exchange(LibraryData<Log>().lines, {}); }

// The fixture answers message boxes itself. A test sets answer_ before it provokes an error, then
// looks in boxes_ for what would have been on screen.
class DisplayTest : public ClientTest {
 protected:
  DisplayTest() {
    // The timer tests expect exact remainders such as 45 ms, so the clock must not run on by
    // itself.
    FreezeAt(At(1995, 6, 15));
    SetMessageBoxHandler([this](const MessageBoxRequest& box) {
      boxes_.push_back(box);
      return answer_;
    });
  }

  // The text serves as both class name and title, which is why a box owned by such a window can be
  // recognised by its caption. Without a parent the window is a popup, otherwise a child.
  static HWND MakeWindow(const char* text, HWND parent = nullptr,
                         WNDPROC procedure = DefWindowProc) {
    const WNDCLASS window_class{.lpfnWndProc = procedure, .lpszClassName = text};
    RegisterClass(&window_class);
    return CreateWindow(text, text, WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP), 0, 0, 50, 50,
                        parent);
  }

  /// The text of the box that the pending error brings up; empty when there is none.
  std::string Shown() {
    // Boxes from earlier calls are dropped first, so an empty list afterwards proves that this
    // error stayed silent.
    boxes_.clear();
    const int16_t button = UIHANDLEERROR(nullptr);
    // A silent error must still report IDCANCEL. Tests in which a callback or an information box
    // changes the result therefore call UIHANDLEERROR directly.
    EXPECT_EQ(button, boxes_.empty() ? IDCANCEL : answer_);
    EXPECT_EQ(TakeError(), RV_Success);
    return boxes_.empty() ? "" : boxes_.back().text;
  }

  std::vector<MessageBoxRequest> boxes_;
  int16_t answer_ = IDOK;
};

// Each code gets the same filled-in record, so a sentence can differ only by which details its
// code makes use of. For example, number is 0x4001, which code 4 must print as 16385.
TEST_F(DisplayTest, EveryCodeShowsASentenceWithItsDetailsOrNothing) {
  std::set<int> silent = {0, 1, 7, 51, 52, 54, 55, 56, 67, 69, 70, 72, 73, 77, 79, 80, 86};
  // Both ends of a range belong to it: {9, 13} adds 9, 10, 11, 12 and 13.
  for (const auto& [first, last] : {std::pair{9, 13}, {28, 36}, {39, 43}, {45, 47}, {58, 65}}) {
    for (int code = first; code <= last; ++code) silent.insert(code);
  }
  // The expected details are regular expressions, hence the escaped dots and brackets.
  std::map<int, std::string> details = {
      {3, "2"},       {4, "16385"},   {21, "Lock violation"}, {44, "limited access"},
      {53, "FRERR_"}, {71, "Third."}, {97, "DMLERR_BUSY"},    {150, "ErrorNo \\(150\\)"}};
  for (int code : {2, 16, 18, 19, 20, 24, 25, 38, 57, 68, 81, 82, 87, 88, 89, 90, 98}) {
    details[code] = "ann\\.brv";
  }
  for (int code : {14, 15, 22, 23, 26, 37, 91, 95, 100}) {
    details[code] = OSERRORGETRVERRORSTRING(static_cast<RV>(code));
  }

  for (int code = 0; code <= 150; ++code) {
    // These two codes need arguments of their own, such as a window and a string number, and have
    // separate checks further down.
    if (code == RV_FreetimeError || code == RV_InformationBox) continue;
    *OSERRORGETERRORINFO() = {.rv = static_cast<RV>(code),
                              .pending = true,
                              .text = "ann.brv",
                              .number = 0x4001,
                              .value = 2,
                              .low = 1,
                              .high = 3,
                              .dosError = kDosLockViolation,
                              .text3 = "Third."};
    const std::string text = Shown();
    SCOPED_TRACE(std::to_string(code) + ": " + text);
    ASSERT_EQ(text.empty(), silent.contains(code));
    // A leftover %, ~ or @ would mean that a placeholder reached the user unfilled.
    EXPECT_EQ(text.find_first_of("%~@"), std::string::npos);
    // The out-of-memory text is what a message falls back to when its box cannot be shown, so
    // meeting it here would hide a failure.
    EXPECT_NE(text, SystemString(ids::kOutOfMemory));
    if (details.contains(code)) {
      EXPECT_THAT(text, ::testing::ContainsRegex(details[code]));
    }
  }
}

// One code can lead to several sentences. For RV_ExecuteError the number 2 gives the reason "not
// found", while 1 and 93 give the sentence without a reason.
TEST_F(DisplayTest, DetailsChooseTheMessage) {
  Fail(RV_ForceOSError, kDosTooManyFiles, "a.brv");
  EXPECT_THAT(Shown(),
              HasSubstr("a.brv could not be opened because too many files are open. Close"));
  Fail(RV_ForceOSError, kDosLockViolation, "b.brv");  // A lock violation keeps no file name.
  EXPECT_EQ(Shown(), "The operating system reported an error: Lock violation (33). ");
  Fail(RV_ExecuteError, "VIM.DLL", 2);
  EXPECT_EQ(Shown(), "VIM.DLL could not be started because it was not found.");
  for (const int code : {1, 93}) {
    Fail(RV_ExecuteError, "VIM.DLL", code);
    EXPECT_EQ(Shown(), "VIM.DLL could not be started.");
  }
  Fail(RV_AccessViolation, 2, 3);
  EXPECT_EQ(Shown(), "You have read access to this file, but the operation needs write access.");
  // Only the second number differs from the case above: 3 brings up a box, 6 stays silent.
  Fail(RV_AccessViolation, 2, 6);
  EXPECT_EQ(Shown(), "");

  // The setting takes effect without a restart, since WIN.INI is read afresh.
  site_.Write("WIN.INI", "[Defensive]\nShowUIRVFailure=1\n");
  Fail(RV_Failure);
  EXPECT_THAT(Shown(), HasSubstr("RV_Failure"));
  Fail(RV_FreetimeError, 1, 2);  // No plug-in is current.
  // The result is 0 here and not IDCANCEL, so Shown() would not fit.
  EXPECT_EQ(UIHANDLEERROR(nullptr), 0);
}

// The caption is the owner's title unless something overrides it: the second argument of
// UIHANDLEERROREX gives "Brevon", and a context string gives its own text.
TEST_F(DisplayTest, CaptionsAndButtons) {
  const HWND window = MakeWindow("Planner");
  answer_ = IDRETRY;
  Fail(RV_ForceOSError, kDosSharingViolation, "a.brv");
  EXPECT_EQ(UIHANDLEERRORRETRY(window), IDRETRY);
  EXPECT_THAT(boxes_.back().text, HasSubstr("a.brv is in use"));
  EXPECT_EQ(boxes_.back().caption, "Planner");
  EXPECT_EQ(boxes_.back().flags, MB_RETRYCANCEL | MB_ICONHAND);

  Fail(RV_BadPassword);
  UIHANDLEERROREX(window, true);
  EXPECT_EQ(boxes_.back().caption, "Brevon");
  Fail(RV_LinkSelf);
  OSERRORSETCONTEXT(RESOURCEGETHANDLE(), ids::kToday);
  UIHANDLEERROR(window);
  EXPECT_EQ(boxes_.back().caption, "Today");

  // A destroyed owner must not be passed on. The box then has no owner and is task modal instead,
  // so that it still blocks the program's other windows.
  DestroyWindow(window);
  Fail(RV_LinkSelf);
  UIHANDLEERROREX(window, true);
  EXPECT_EQ(boxes_.back().caption, "Brevon Error");
  EXPECT_EQ(boxes_.back().owner, nullptr);
  EXPECT_EQ(boxes_.back().flags, MB_ICONINFORMATION | MB_TASKMODAL);
}

// The first callback returns true for RV_LinkSelf, which ends the matter without a box. For other
// errors it returns false, and the display goes on with the message function it has put into the
// record.
TEST_F(DisplayTest, ATasksOldestCallbackSeesItsErrorsFirst) {
  UIERRORREGISTERCALLBACK(0, [](HWND, OSERRORINFO* error) -> BOOL {
    // An error raised while another is being displayed must not start a second display; it is
    // dropped and answered with IDCANCEL.
    Fail(RV_NoFile, "dropped while the display runs");
    EXPECT_EQ(UIHANDLEERROR(nullptr), IDCANCEL);
    error->messageFunc = [](HWND, HINSTANCE, const char*, uint16_t id, uint16_t, ArgList args) {
      Note(std::to_string(id) + args[0].Text());
      return IDIGNORE;
    };
    return error->rv == RV_LinkSelf;
  });
  // This later callback handles nothing. Were it asked in place of the first, RV_LinkSelf would
  // bring up a box.
  UIERRORREGISTERCALLBACK(0, [](HWND, OSERRORINFO*) -> BOOL { return false; });
  Fail(RV_LinkSelf);
  EXPECT_EQ(Shown(), "");
  Fail(RV_FileExists, "a.brv");
  // The replacement function's IDIGNORE comes back as the result, and the note joins string number
  // 11008 to the first argument, "a.brv".
  EXPECT_EQ(UIHANDLEERROR(nullptr), IDIGNORE);
  EXPECT_THAT(TakeNotes(), ElementsAre("11008a.brv"));

  // Callbacks belong to the task that registered them, so the same error is shown in a new task.
  const HTASK own = SwitchTask(CreateTask());
  Fail(RV_LinkSelf);
  EXPECT_NE(Shown(), "");
  SwitchTask(own);
  UIERRORUNREGISTERCALLBACK(0);
  Fail(RV_LinkSelf);
  EXPECT_NE(Shown(), "");
}

TEST_F(DisplayTest, AClientCanRefuseBoxesInTheBackground) {
  const HWND back = MakeWindow("back"), front = MakeWindow("front");
  SetActiveWindow(front);
  const auto show = [](HWND owner) {
    Fail(RV_LinkSelf);
    return UIHANDLEERROR(owner);
  };
  EXPECT_EQ(show(back), IDOK);
  // The flag survives the next Fail, which show() calls before displaying.
  OSERRORGETERRORINFO()->noBoxWhenInactive = true;
  EXPECT_EQ(show(back), IDCANCEL);
  // A child counts as active when its top window is the active one.
  EXPECT_EQ(show(MakeWindow("child", front)), IDOK);
}

// The box is answered with IDOK, yet the caller gets IDCANCEL. Focus moves to the field named in
// the error, and the button that had it before is sent a mouse release.
TEST_F(DisplayTest, AnInformationBoxLeadsToItsField) {
  const HWND dialog = MakeWindow("dialog");
  const HWND button = MakeWindow("clicked", dialog), field = MakeWindow("field", dialog);
  SetFocus(button);
  Fail(RV_InformationBox, field, ids::kNoPrinter);
  EXPECT_EQ(UIHANDLEERROR(dialog), IDCANCEL);
  EXPECT_EQ(boxes_.at(0).text, "No printer is connected.");
  EXPECT_EQ(GetFocus(), field);
  MSG message;
  EXPECT_TRUE(PeekMessage(&message, button, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
}

TEST_F(DisplayTest, MessagesFallBackWhenBoxesFail) {
  EXPECT_EQ(_OSMESSAGE(nullptr, RESOURCEGETHANDLE(), "", 0xFFF0, MB_OK), 0);
  EXPECT_EQ(TakeError(), RV_StringNonExistant);

  // MessageBox returns 0 when it cannot show a box. Three attempts follow: the text as asked, the
  // same text system modal, and last the out-of-memory text. When that fails too, the answer is
  // IDCANCEL.
  answer_ = 0;
  EXPECT_EQ(_OSMESSAGE(nullptr, RESOURCEGETHANDLE(), "", ids::kOrdinalFormat, MB_YESNO, 2, "nd"),
            IDCANCEL);
  ASSERT_EQ(boxes_.size(), 3u);
  EXPECT_EQ(boxes_[1].text, "2nd");
  EXPECT_EQ(boxes_[1].flags, MB_YESNO | MB_SYSTEMMODAL);
  EXPECT_EQ(boxes_[2].text, SystemString(ids::kOutOfMemory));
}

// The field does not know the help message, so its parent, the dialog, is asked. The viewer
// accepts a topic only if its owner is the top window, which proves that the owner is not the
// field or the dialog.
TEST_F(DisplayTest, HelpAsksUpTheChainOfParents) {
  const HWND top = MakeWindow("top");
  const HWND dialog = MakeWindow(
      "dialog", top, [](HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        // The message number is registered at run time, so it can't be a case label. The return
        // value, 460, becomes the topic's context.
        if (message != RegisterWindowMessage(kHelpMessage)) {
          return DefWindowProc(window, message, wparam, lparam);
        }
        *FromParam<OSHELPREQUEST>(lparam) = {RESOURCEGETHANDLE(), ids::kNoon, true};
        return 460;
      });
  // No viewer is set yet, and that alone makes this fail: the same call succeeds below, with
  // command 3 and no context or file.
  EXPECT_FALSE(OSHELP(top));
  EXPECT_EQ(TakeError(), RV_UserError);

  SetHelpViewer([top](const HelpTopic& topic) {
    Note(Format("%d %ld %s %d", topic.command, topic.context, topic.file, topic.extended));
    return topic.owner == top;
  });
  EXPECT_TRUE(OSHELP(MakeWindow("field", dialog)));
  EXPECT_TRUE(OSHELP(top));
  EXPECT_THAT(TakeNotes(), ElementsAre("1 460 Noon 1", "3 0  0"));
}

TEST_F(DisplayTest, AnEmptyTextTakesNoRoom) {
  RECT rect{1, 2, 30, 40};
  // The rectangle shrinks to its top left corner: right becomes 1 like left, and bottom becomes 2
  // like top.
  EXPECT_EQ(DRAWTEXT(nullptr, "", -1, &rect, DT_CALCRECT), 0);
  EXPECT_EQ(rect, (RECT{1, 2, 1, 2}));
}

// ShowCursor returns the count after its change, so one step up and one down reads the count
// without altering it: from 0 it goes to 1, and 0 is returned.
int CursorShowCount() {
  ShowCursor(true);
  return ShowCursor(false);
}

TEST_F(DisplayTest, TheWaitCursorNestsAndTurnsThroughEightFrames) {
  const HCURSOR before = GetCursor();
  const int shown = CursorShowCount();
  {
    const WaitCursor outer;
    std::set<HCURSOR> frames;
    for (int turn = 0; turn < 20; ++turn) {
      const HCURSOR frame = GetCursor();
      frames.insert(frame);
      // At 499 ms a nested wait must neither turn the cursor nor end the outer wait. One more
      // millisecond makes the 500 after which OSREWAIT may turn it.
      Sleep(499);
      { const WaitCursor inner; }
      EXPECT_EQ(GetCursor(), frame);
      Sleep(1);
      OSREWAIT(true);
    }
    // Twenty turns go round the eight frames more than twice, so an extra frame would show up.
    EXPECT_EQ(frames.size(), 8u);
    EXPECT_FALSE(frames.contains(before));
  }
  EXPECT_EQ(GetCursor(), before);
  EXPECT_EQ(CursorShowCount(), shown);
}

TEST_F(DisplayTest, EscapeAsksWhetherToGoOn) {
  const HWND window = MakeWindow("window");
  SetFocus(window);
  const auto press_escape = [] {
    QueueInput({InputEvent::kPress, VK_ESCAPE});
    QueueInput({InputEvent::kRelease, VK_ESCAPE});
    DispatchPendingMessages();
  };
  const HCURSOR before = GetCursor();
  const int shown = CursorShowCount();
  press_escape();  // Too early to count.
  OSWAIT();
  OSWAIT();
  // False means that the work should go on, true that the user wants to stop.
  EXPECT_FALSE(OSREWAIT(true));
  press_escape();
  // With false as argument OSREWAIT does not ask, even though Escape was pressed during the wait.
  EXPECT_FALSE(OSREWAIT(false));
  EXPECT_THAT(boxes_, IsEmpty());

  PostMessage(window, WM_CHAR, 'x');
  PostMessage(window, WM_USER);
  answer_ = IDYES;
  EXPECT_FALSE(OSREWAIT(true));
  EXPECT_NE(GetCursor(), before);
  MSG message;
  // The typed character is gone from the queue, while the WM_USER posted after it is kept.
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER);

  press_escape();
  answer_ = IDNO;
  // Stopping ends both nested waits at once: the cursor is back before OSUNWAIT runs, and that
  // late call must leave the show count alone.
  EXPECT_TRUE(OSREWAIT(true));
  EXPECT_EQ(GetCursor(), before);
  OSUNWAIT();
  EXPECT_EQ(CursorShowCount(), shown);
}

// The remainder is the number of milliseconds by which the timer fired after its latest tick.
void NoteTimer(HWND, uint16_t, uint16_t id, uint32_t remainder) {
  Note(Format("%d+%ld", id, remainder));
}

/// The notes of the timers that fire when the message loop runs after so many milliseconds.
std::vector<std::string> After(uint32_t milliseconds) {
  Sleep(milliseconds);
  DispatchPendingMessages();
  return TakeNotes();
}

// Timer 1 ticks at multiples of 1000 ms. At 1045 it fires 45 late. At 3500 the ticks of 2000 and
// 3000 have both passed, but it fires once, with 500 left over.
TEST_F(DisplayTest, ASoftTimerFiresOncePerTickAndKeepsItsPhase) {
  OSSETTIMER(nullptr, 1, 1000, NoteTimer);
  EXPECT_THAT(After(990), IsEmpty());
  EXPECT_THAT(After(55), ElementsAre("1+45"));
  EXPECT_THAT(After(2455), ElementsAre("1+500"));

  Sleep(400);  // What passed before a timer was set does not count for it.
  // Set at 3900, this timer is due at 4200. At 4000 only timer 1 fires, and at 4204 this one is 4
  // ms late.
  OSSETTIMER(nullptr, 2, 300, NoteTimer);
  EXPECT_THAT(After(100), ElementsAre("1+0"));
  // An interval of 0 does not fire at once: 54 ms later there is still nothing.
  OSSETTIMER(nullptr, 3, 0, NoteTimer);
  EXPECT_THAT(After(54), IsEmpty());
  EXPECT_THAT(After(150), ElementsAre("2+4", "3+0"));
}

TEST_F(DisplayTest, SoftTimersAreLimitedAndEndWithTheirWindow) {
  const HWND window =
      MakeWindow("timed", nullptr, [](HWND timed, uint16_t message, WPARAM id, LPARAM lparam) {
        if (message == WM_TIMER) Note(std::to_string(id));
        return DefWindowProc(timed, message, id, lparam);
      });
  // A repeated id makes another timer and does not replace the first. Two timers get id 7 and
  // eighteen get id 8, which fills the limit of twenty.
  for (int count = 0; count < 20; ++count)
    ASSERT_TRUE(OSSETTIMER(window, count < 2 ? 7 : 8, 100, nullptr));
  EXPECT_FALSE(OSSETTIMER(window, 9, 100, nullptr));
  EXPECT_EQ(TakeError(), RV_Failure);
  // One call ends the eighteen timers that share the id, leaving the two with id 7.
  EXPECT_TRUE(OSKILLTIMER(window, 8));
  EXPECT_THAT(After(100), ElementsAre("7", "7"));

  DestroyWindow(window);
  After(100);
  EXPECT_FALSE(OSKILLTIMER(window, 7));
  EXPECT_EQ(TakeError(), RV_Warning);
  // Another full interval passes, so a timer that had outlived its window would have a message
  // waiting by now.
  Sleep(100);
  MSG message;
  EXPECT_FALSE(PeekMessage(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(DisplayTest, SoftTimersBelongToATaskThatMayStopInACallback) {
  OSSETTIMER(nullptr, 1, 100, NoteTimer);
  const HTASK own = SwitchTask(CreateTask());
  // A new task cannot set timers until its instance has been started.
  EXPECT_FALSE(OSSETTIMER(nullptr, 2, 100, NoteTimer));
  ISOLATEINSTANCESTART(0, nullptr);
  OSSETTIMER(nullptr, 2, 100, NoteTimer);
  OSSETTIMER(nullptr, 3, 100,
             [](HWND, uint16_t, uint16_t, uint32_t) { ISOLATEINSTANCESTOP(nullptr); });
  OSSETTIMER(nullptr, 4, 100, NoteTimer);
  EXPECT_THAT(After(100), ElementsAre("2+0"));
  EXPECT_THAT(After(100), IsEmpty());
  SwitchTask(own);
  // Timer 1 waited while the other task ran. 200 ms are two of its intervals, yet it fires once
  // with nothing left over.
  EXPECT_THAT(After(0), ElementsAre("1+0"));
}

}  // namespace
}  // namespace brevon::testing
