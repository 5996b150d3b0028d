/*
 * Picks the next message for the current task and carries messages to window procedures. A task's
 * posted messages, exit code and last message seen live in a queue of its own inside the shared
 * library data. NextMessage tries posted messages, input, painting and timers in that order, and
 * Peek records what it found. GetMessage alternates Peek with Wait, and turns a stop request into
 * WM_CLOSE or a quit. SendMessage bypasses the queue and calls the procedure directly.
 */
#include "platform/window/core/queue.h"

#include <deque>

#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/module.h"
#include "platform/task.h"
#include "platform/text.h"
#include "platform/window/core/painting.h"
#include "platform/window/core/screen.h"
#include "platform/window/input/routing.h"

namespace brevon::window {
namespace {

constexpr uint16_t kFirstRegisteredMessage = 0xC000;
constexpr size_t kMaxPosted = 10'000;

/// After so many paints in a row, timers and queued input get a turn.
constexpr int kMaxPaintRun = 256;

struct TaskQueue {
  std::deque<MSG> posted;
  // Kept apart from `posted`, so that WM_QUIT comes out only when no wanted posted message is
  // left. A second quit overwrites the code of the first.
  std::optional<int> exit_code;
  MSG last{};
  // Posted messages and input handed out in between do not reset this; NextMessage does, once it
  // finds no paint or passes the limit.
  int paint_run = 0;
};

struct Queues {
  std::map<HTASK, TaskQueue> by_task;
  std::vector<std::string> registered;
  int stops_seen = 0;
};

// The first use by a task creates its empty queue.
TaskQueue& OwnQueue() { return LibraryData<Queues>().by_task[GetCurrentTask()]; }

bool StopIsPending() { return StopRequests() > LibraryData<Queues>().stops_seen; }

// Taking over the whole count answers several requests at once: with 0 seen and 2 made, one round
// of WM_CLOSE follows and none is pending afterwards.
void TurnStopIntoClose() {
  LibraryData<Queues>().stops_seen = StopRequests();
  bool posted = false;
  for (const HWND window : ChildWindows(GetDesktopWindow())) {
    if (!GetWindow(window, GW_OWNER) && !(WindowStyle(window) & WS_CHILD))
      posted |= PostMessage(window, WM_CLOSE);
  }
  // No window took the message, so there is nobody to close and the task is told to quit instead.
  if (!posted) PostQuitMessage(0);
}

std::optional<MSG> NextPosted(const Filter& filter, bool take) {
  TaskQueue& queue = OwnQueue();
  if (auto message = TakeWanted(queue.posted, filter, take)) return message;
  // Only the message range is tested here, so a filter on a window does not hold back WM_QUIT.
  if (!queue.exit_code || !filter.Wants(WM_QUIT)) return std::nullopt;
  const MSG quit = MakeMessage(nullptr, WM_QUIT, *queue.exit_code, 0);
  if (take) queue.exit_code.reset();
  return quit;
}

std::optional<MSG> NextPaint(const Filter& filter) {
  if (!filter.Wants(WM_PAINT)) return std::nullopt;
  // The window keeps its update region here. The same message therefore comes up again until
  // painting or validation empties that region.
  const HWND window =
      NextToPaint(filter.window ? filter.window : GetDesktopWindow(), GetCurrentTask());
  return window ? std::optional(MakeMessage(window, WM_PAINT, 0, 0)) : std::nullopt;
}

std::optional<MSG> NextMessage(const Filter& filter, bool take) {
  // Takes in waiting input without blocking, before NextInput looks for it.
  PollScreen(0);
  for (;;) {
    if (auto posted = NextPosted(filter, take)) return posted;
    if (auto input = NextInput(filter, take)) return input;
    const auto paint = NextPaint(filter);
    // With the run at 256, the next paint makes it 257 and is held back. The run restarts at 0 and
    // a due timer goes first; if there is none and the script does not advance, that same paint is
    // returned after all.
    if (paint && ++OwnQueue().paint_run <= kMaxPaintRun) return paint;
    OwnQueue().paint_run = 0;
    if (auto timer = DueTimer(filter, take)) return timer;
    if (!AdvanceScript(filter)) return paint;
  }
}

bool Peek(MSG& message, const Filter& filter, bool take) {
  const auto next = NextMessage(filter, take);
  // Recorded even when the message stays in the queue, since GetMessagePos and GetMessageTime read
  // it. Without a message, the caller's struct is left as it was.
  if (next) OwnQueue().last = message = *next;
  return next.has_value();
}

/// Returns false when nothing could ever end the wait.
bool Wait(const Filter& filter) {
  const auto timeout = TimeToNextTimer(filter);
  if (IsOnScreen()) {
    // An overdue timer gives 0, which would make this a mere poll, so the wait is at least 1 ms.
    // Without a timer it is as long as the type allows.
    PollScreen(std::max(timeout.value_or(UINT32_MAX), 1u));
  } else if (timeout || !IsClockFrozen()) {
    SleepUntilStop(timeout.value_or(UINT32_MAX), LibraryData<Queues>().stops_seen);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool Filter::Wants(const MSG& message) const {
  return Wants(message.message) && (!window || IsWithin(message.hwnd, window));
}

MSG MakeMessage(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  MSG result{window, message, wparam, lparam, GetTickCount()};
  GetCursorPos(&result.pt);
  return result;
}

std::optional<MSG> TakeWanted(std::deque<MSG>& messages, const Filter& filter, bool take) {
  const auto found =
      std::ranges::find_if(messages, [&](const MSG& each) { return filter.Wants(each); });
  if (found == messages.end()) return std::nullopt;
  // Copied first, because erasing invalidates `found`.
  const MSG message = *found;
  if (take) messages.erase(found);
  return message;
}

void ForgetQueued(HWND window) {
  KillTimersOf(window);
  // The window may belong to another task than the caller, so the search covers the queues of all
  // tasks.
  for (auto& [task, queue] : LibraryData<Queues>().by_task) {
    std::erase_if(queue.posted, [&](const MSG& message) { return message.hwnd == window; });
  }
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

LRESULT SendMessage(HWND handle, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (handle == HWND_BROADCAST) {
    for (const HWND each : ChildWindows(GetDesktopWindow()))
      SendMessage(each, message, wparam, lparam);
    return 0;
  }
  // Holding the reference keeps the window's data alive if the procedure destroys the window.
  const WindowRef window = Find(handle);
  return window ? CallWindowProc(window->procedure, handle, message, wparam, lparam) : 0;
}

BOOL PostMessage(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (window == HWND_BROADCAST) {
    for (const HWND each : ChildWindows(GetDesktopWindow()))
      PostMessage(each, message, wparam, lparam);
    return true;
  }
  // The message goes to the task that owns the window, not to the one that posts it. Without a
  // window it goes to the poster's own queue.
  const HTASK task = window ? GetWindowTask(window) : GetCurrentTask();
  if (!task) return false;
  auto& posted = LibraryData<Queues>().by_task[task].posted;
  // A full queue refuses the message and keeps those it has. A broadcast still reports success in
  // that case.
  if (posted.size() >= kMaxPosted) return false;
  posted.push_back(MakeMessage(window, message, wparam, lparam));
  return true;
}

void PostQuitMessage(int exit_code) { OwnQueue().exit_code = exit_code; }

BOOL PeekMessage(MSG* message, HWND window, uint16_t first, uint16_t last, uint16_t flags) {
  const Filter filter{window, first, last};
  // A peek for a certain window or message range leaves the stop pending for a later call that
  // wants everything.
  if (filter.WantsAll() && StopIsPending()) TurnStopIntoClose();
  return Peek(*message, filter, flags & PM_REMOVE);
}

BOOL GetMessage(MSG* message, HWND window, uint16_t first, uint16_t last) {
  const Filter filter{window, first, last};
  for (;;) {
    // Tested again on each turn, as a stop request may arrive during the wait.
    if (StopIsPending()) TurnStopIntoClose();
    if (Peek(*message, filter, true)) return message->message != WM_QUIT;
    if (!Wait(filter)) PostQuitMessage(0);
  }
}

// Fetches messages for a modal loop. False means that the loop must end; a quit or a stop request
// is then still pending, so that the loop outside sees it too.
BOOL GetModalMessage(MSG* message, HWND idle_owner, HWND idle_window) {
  for (bool told_idle = false; !StopIsPending() && !OwnQueue().exit_code;) {
    if (Peek(*message, {}, true)) {
      if (message->message != WM_QUIT) return true;
      // Peek has used up the exit code, so it is put back. The loop condition then ends the loop.
      PostQuitMessage(message->wParam);
    } else if (!std::exchange(told_idle, true)) {
      // Told once per call, and followed by another peek, since the owner may have posted
      // something in reply.
      SendMessage(idle_owner, WM_ENTERIDLE, 0, MAKELONG(idle_window, 0));
    } else if (!IsOnScreen() || !Wait({})) {
      // Off the screen it gives up rather than wait, even when a timer is running.
      break;
    }
  }
  return false;
}

LRESULT DispatchMessage(const MSG* message) {
  if (message->message == WM_PAINT) {
    SendPaint(message->hwnd);
  } else if (message->message != WM_TIMER || !message->lParam) {
    // A timer without a callback is delivered to the window like other messages.
    return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
  } else if (const TIMERPROC callback = TimerCallback(*message)) {
    // TimerCallback has matched the message with a running timer. If the timer was killed
    // meanwhile, the message is dropped.
    callback(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
  }
  return 0;
}

void brevon::DispatchPendingMessages() {
  for (MSG message; PeekMessage(&message, nullptr, 0, 0, PM_REMOVE);) {
    // Hands the quit on to the loop outside, and leaves later messages in the queue.
    if (message.message == WM_QUIT) return PostQuitMessage(message.wParam);
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

uint32_t GetMessagePos() { return MAKELONG(OwnQueue().last.pt.x, OwnQueue().last.pt.y); }
uint32_t GetMessageTime() { return OwnQueue().last.time; }

uint16_t RegisterWindowMessage(const char* name) {
  auto& names = LibraryData<Queues>().registered;
  const std::string key = ToUpper(TextOrEmpty(name));
  if (!std::ranges::count(names, key)) names.push_back(key);
  // The place in the list makes the number, so names must never be removed or reordered. The first
  // name gets 0xC000, the second 0xC001, and the first in other letter case 0xC000 again.
  return kFirstRegisteredMessage + (std::ranges::find(names, key) - names.begin());
}
