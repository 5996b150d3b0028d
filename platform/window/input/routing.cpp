/*
 * Turns pointer and key events into window messages. Events wait in `live`, either straight from
 * AddLiveInput or fed one by one from the script by AdvanceScript. NextInput routes the foremost
 * when the caller's filter admits it, and the message that results waits in `routed` until a
 * filter takes it. Two key tables keep time apart: one follows the routed events and serves
 * GetKeyState, the other follows arrivals and serves GetAsyncKeyState. Routing sends messages, so
 * handlers can enter this code again while an event is under way.
 */
#include "platform/window/input/routing.h"

#include <variant>

#include "platform/cursor.h"
#include "platform/module.h"
#include "platform/owner.h"
#include "platform/scroll_bar.h"
#include "platform/text.h"
#include "platform/window/core/desktop.h"
#include "platform/window/core/screen.h"

namespace brevon::window {
namespace {

// The key went down since GetAsyncKeyState last asked; returned as the low bit of its result.
constexpr uint8_t kFresh = 0x01;
// Built as an LPARAM, which is wider than 32 bits here, so that bit 31 is not a sign.
constexpr LPARAM kReleased = LPARAM{1} << 31;
/// The repeat count in the low word of a key message: every event is one stroke.
constexpr LPARAM kOneStroke = 1;
// Line steps for each wheel event.
constexpr int kWheelLines = 3;

/// A key message carries what the key types above the 32 bits that its users know.
constexpr int kCharacterShift = 32;

using Step = std::function<void()>;
using Script = std::deque<std::variant<InputEvent, Step>>;

// `script` feeds `live`, and `live` feeds `routed`. The rest is state that routing and the public
// functions share.
struct Input {
  std::deque<InputEvent> live;
  Script script;
  std::deque<MSG> routed;
  std::array<uint8_t, kKeyboardStateSize> keys{};      ///< As of the last message.
  std::array<uint8_t, kKeyboardStateSize> keys_now{};  ///< As of the last event that arrived.
  POINT cursor{};
  std::optional<RECT> cursor_limit;
};

Input& TheInput() { return LibraryData<Input>(); }

bool IsMouse(const InputEvent& event) {
  return event.kind == InputEvent::kMove || event.kind == InputEvent::kWheel ||
         event.key == VK_LBUTTON || event.key == VK_RBUTTON || event.key == VK_MBUTTON;
}

bool IsPress(const InputEvent& event) {
  return event.kind == InputEvent::kPress || event.kind == InputEvent::kDoublePress;
}

void NoteArrival(const InputEvent& event) {
  uint8_t& state = TheInput().keys_now[LOBYTE(event.key)];
  if (IsPress(event)) state = kKeyStateDown | kFresh;
  // Clears the down bit alone, so a press and release between two calls of GetAsyncKeyState are
  // still reported.
  if (event.kind == InputEvent::kRelease) state &= ~kKeyStateDown;
}

POINT Confined(POINT point) {
  const auto& limit = TheInput().cursor_limit;
  // An empty limit is ignored, as it would give `clamp` an upper bound below the lower one.
  if (!limit || limit->Empty()) return point;
  // Right and bottom lie just outside: a limit from 0 to 640 lets x reach 639.
  return {std::clamp(point.x, limit->left, limit->right - 1),
          std::clamp(point.y, limit->top, limit->bottom - 1)};
}

void RouteKey(const InputEvent& event, bool was_down) {
  const HWND window = GetFocus() ? GetFocus() : GetActiveWindow();
  // Ctrl with Alt is how AltGr appears, and it types characters, so it does not make a system key.
  const bool alt = IsKeyDown(VK_MENU) && !IsKeyDown(VK_CONTROL);
  const bool system = alt || event.key == VK_MENU || event.key == VK_F10;
  const uint16_t message =
      IsPress(event) ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  const LPARAM flags =
      (alt ? KF_ALTDOWN : 0) | (was_down ? KF_REPEAT : 0) | (IsPress(event) ? 0 : kReleased);
  // The cast to unsigned keeps a character above 127 from filling the upper bits with its sign.
  const LPARAM character = LPARAM{static_cast<uint8_t>(event.character)} << kCharacterShift;
  TheInput().routed.push_back(
      MakeMessage(window, message, event.key, character | flags | kOneStroke));
}

struct Hit {
  HWND window;
  int part = HTNOWHERE;
};

/// The window under `point` among the children of `parent`, past those that call themselves
/// transparent.
Hit HitTest(HWND parent, POINT point) {
  for (const HWND child : ChildWindows(parent)) {
    if (!IsWindowVisible(child) || !WindowRect(child).Contains(point)) continue;
    // A disabled top-level window stops the search, so the click does not reach a window behind
    // it. A disabled child is only passed over, and the point goes to a sibling below it or to the
    // parent.
    if (!IsWindowEnabled(child)) {
      if (parent == GetDesktopWindow()) break;
      continue;
    }
    // Children are searched only inside the client area; a point on the frame belongs to this
    // window.
    if (ClientRect(child).Contains(MapPoint(nullptr, child, point))) {
      if (const Hit deeper = HitTest(child, point); deeper.window) return deeper;
    }
    // HTTRANSPARENT is -1 and is recognized only after the cut to 16 signed bits.
    const int part =
        static_cast<int16_t>(SendMessage(child, WM_NCHITTEST, 0, MAKELONG(point.x, point.y)));
    if (part != HTTRANSPARENT) return {child, part};
  }
  return {};
}

uint16_t MouseMessage(const InputEvent& event, const Hit& hit) {
  if (event.kind == InputEvent::kMove) return WM_MOUSEMOVE;
  const uint16_t down = event.key == VK_LBUTTON   ? WM_LBUTTONDOWN
                        : event.key == VK_RBUTTON ? WM_RBUTTONDOWN
                                                  : WM_MBUTTONDOWN;
  // Each button has its messages in the order down, up, double, so one distance fits all three:
  // 0x201 becomes 0x202, and 0x204 becomes 0x205.
  if (event.kind == InputEvent::kRelease) return down + (WM_LBUTTONUP - WM_LBUTTONDOWN);
  // In the client area a double click needs CS_DBLCLKS; without it the second press arrives as a
  // plain one. On the frame it is always reported.
  const bool wants_double =
      hit.part != HTCLIENT || (GetClassWord(hit.window, GCW_STYLE) & CS_DBLCLKS);
  return event.kind == InputEvent::kDoublePress && wants_double
             ? down + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN)
             : down;
}

// Route has updated the keys by now, so the message of a press includes its own button.
WPARAM MouseKeys() {
  constexpr std::pair<uint16_t, uint16_t> kBits[] = {{VK_LBUTTON, MK_LBUTTON},
                                                     {VK_RBUTTON, MK_RBUTTON},
                                                     {VK_MBUTTON, MK_MBUTTON},
                                                     {VK_SHIFT, MK_SHIFT},
                                                     {VK_CONTROL, MK_CONTROL}};
  WPARAM keys = 0;
  for (const auto& [key, bit] : kBits) keys |= IsKeyDown(key) ? bit : 0;
  return keys;
}

void ActivateByClick(const Hit& hit, uint16_t message, POINT point) {
  const WindowRef window = Find(hit.window);
  if (!window) return;
  const POINT in_parent = MapPoint(nullptr, GetParent(hit.window), point);
  // Ancestors hear of the press before any activation, with the point in the coordinates of the
  // parent.
  NotifyAncestors(*window, message, MAKELONG(in_parent.x, in_parent.y));
  const HWND root = RootOf(*window).handle;
  if (root == GetActiveWindow() || (WindowStyle(root) & WS_CHILD)) return;
  if (SendMessage(hit.window, WM_MOUSEACTIVATE, root.value, MAKELONG(hit.part, message)) !=
      MA_NOACTIVATE)
    SetActiveWindow(root);
}

/// The wheel works the scroll bar of the window under it.
void RouteWheel(const InputEvent& event, HWND window) {
  while (window && !(WindowStyle(window) & WS_VSCROLL)) window = GetParent(window);
  // No window from the one under the pointer upwards has a vertical scroll bar, so the event is
  // dropped.
  if (!window) return;
  for (int line = 0; line < kWheelLines; ++line)
    PostMessage(window, WM_VSCROLL, event.key == VK_UP ? SB_LINEUP : SB_LINEDOWN);
  PostMessage(window, WM_VSCROLL, SB_ENDSCROLL);
}

void RouteMouse(const InputEvent& event) {
  const POINT point = TheInput().cursor = Confined(event.point);
  const HWND capture = GetCapture();
  // With a capture there is no hit test: the window gets every event as if in its client area,
  // even from outside it, and neither activation nor WM_SETCURSOR takes place.
  const Hit hit = capture ? Hit{capture, HTCLIENT} : HitTest(GetDesktopWindow(), point);
  if (!hit.window) return;
  if (event.kind == InputEvent::kWheel) return RouteWheel(event, hit.window);

  const uint16_t message = MouseMessage(event, hit);
  if (!capture) {
    if (IsPress(event)) ActivateByClick(hit, message, point);
    SendMessage(hit.window, WM_SETCURSOR, hit.window.value, MAKELONG(hit.part, message));
  }
  // Mapped only after the messages sent above, whose handlers may have moved the window.
  const POINT client = MapPoint(nullptr, hit.window, point);
  // Messages for the frame lie a fixed distance below those for the client area: 0x200 - 0xA0 =
  // 0x160, so 0x201 becomes 0xA1. They carry the part and the point on the screen.
  TheInput().routed.push_back(
      hit.part == HTCLIENT
          ? MakeMessage(hit.window, message, MouseKeys(), MAKELONG(client.x, client.y))
          : MakeMessage(hit.window, message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), hit.part,
                        MAKELONG(point.x, point.y)));
}

void Route(const InputEvent& event) {
  // Must be read before the table changes, as a press of a key that is already down is a repeat.
  const bool was_down = IsKeyDown(event.key);
  if (IsPress(event) || event.kind == InputEvent::kRelease)
    TheInput().keys[LOBYTE(event.key)] = IsPress(event) ? kKeyStateDown : 0;
  IsMouse(event) ? RouteMouse(event) : RouteKey(event, was_down);
}

/// An event is routed only when its turn has come, since the one before may move the focus.
bool Admits(const Filter& filter, const InputEvent& event) {
  // The message does not exist yet, so this is a rough test by kind. If the filter does not want
  // what comes out, the message waits in `routed`.
  if (!IsMouse(event)) return filter.Wants(WM_KEYDOWN) || filter.Wants(WM_KEYUP);
  return filter.Wants(WM_MOUSEMOVE) || filter.Wants(WM_LBUTTONDOWN) || filter.Wants(WM_LBUTTONUP);
}

char CharacterOf(const MSG& message) {
  const auto key = static_cast<char>(message.wParam);
  const bool letter = key >= 'A' && key <= 'Z';
  // Ctrl with a letter types a control code, C giving 'C' - 'A' + 1 = 3, and with another key
  // nothing. Ctrl with Alt goes on to the character of the event.
  if (IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU)) return letter ? key - 'A' + 1 : 0;
  // What the event says was typed takes precedence; the rules below serve events without a
  // character.
  if (const auto typed = static_cast<char>(message.lParam >> kCharacterShift)) return typed;
  if (letter) return IsKeyDown(VK_SHIFT) ? key : ToLower(key);
  if (message.wParam == VK_ADD) return '+';
  if (message.wParam == VK_SUBTRACT) return '-';
  const bool types_itself = IsDigit(key) || key == VK_SPACE || key == VK_RETURN || key == VK_TAB ||
                            key == VK_BACK || key == VK_ESCAPE;
  return types_itself ? key : 0;
}

}  // namespace

void AddLiveInput(const InputEvent& event) {
  NoteArrival(event);
  auto& live = TheInput().live;
  // Moves in a row shrink to the latest. A press between two moves keeps both, so it is still
  // routed after the move that led to it.
  if (event.kind == InputEvent::kMove && !live.empty() && live.back().kind == InputEvent::kMove)
    live.pop_back();
  live.push_back(event);
}

std::optional<MSG> NextInput(const Filter& filter, bool take) {
  Input& input = TheInput();
  for (;;) {
    if (auto message = TakeWanted(input.routed, filter, take)) return message;
    if (input.live.empty() || !Admits(filter, input.live.front())) return std::nullopt;
    const InputEvent event = input.live.front();
    // Removed before routing, since a handler may run a message loop that comes back here and
    // would route the same event twice.
    input.live.pop_front();
    Route(event);
  }
}

bool AdvanceScript(const Filter& filter) {
  Script& script = TheInput().script;
  if (script.empty()) return false;
  if (const InputEvent* event = std::get_if<InputEvent>(&script.front())) {
    if (!Admits(filter, *event)) return false;
    // Goes past AddLiveInput on purpose: QueueInput noted the arrival already, and a second note
    // would mark the key as fresh again.
    TheInput().live.push_back(*event);
    script.pop_front();
    return true;
  }
  // A step can run any code, so it waits for a caller that takes every message.
  if (!filter.WantsAll()) return false;
  const Step step = std::get<Step>(std::move(script.front()));
  script.pop_front();
  // The rest waits aside, so that a modal loop inside the step sees only what the step queued.
  Script rest = std::exchange(script, {});
  step();
  // What the step queued comes first: if the script was S a b and S queues x, it is now x a b.
  script.insert(script.end(), std::make_move_iterator(rest.begin()),
                std::make_move_iterator(rest.end()));
  // A modal loop that the step has ended must notice that before it takes any more.
  PostMessage(nullptr, WM_NULL);
  return true;
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

void brevon::QueueInput(const InputEvent& event) {
  // Noted when queued, not when routed, so GetAsyncKeyState reports a scripted key before its
  // message comes.
  NoteArrival(event);
  TheInput().script.emplace_back(event);
}

void brevon::QueueInputStep(std::function<void()> step) {
  TheInput().script.emplace_back(std::move(step));
}

BOOL TranslateMessage(const MSG* message) {
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return false;
  const auto character = static_cast<uint8_t>(CharacterOf(*message));
  const uint16_t translated = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // Cutting lParam to 32 bits removes the character that RouteKey packed above them. A key that
  // types nothing posts nothing and gives false.
  return character &&
         PostMessage(message->hwnd, translated, character, static_cast<uint32_t>(message->lParam));
}

int16_t GetKeyState(int key) {
  // The sign bit means down, so callers can test for a negative result.
  return TheInput().keys[LOBYTE(key)] & kKeyStateDown ? INT16_MIN : 0;
}

int16_t GetAsyncKeyState(int key) {
  PollScreen(0);
  uint8_t& state = TheInput().keys_now[LOBYTE(key)];
  // Leaves only the down bit behind, so a press is reported as fresh once.
  const uint8_t was = std::exchange(state, state & kKeyStateDown);
  return (was & kKeyStateDown ? INT16_MIN : 0) | (was & kFresh);
}

void GetKeyboardState(uint8_t* keys) { std::ranges::copy(TheInput().keys, keys); }
// Changes what GetKeyState reports and leaves GetAsyncKeyState as it was. The buffer must hold
// kKeyboardStateSize bytes.
void SetKeyboardState(const uint8_t* keys) {
  std::copy_n(keys, kKeyboardStateSize, TheInput().keys.begin());
}

void GetCursorPos(POINT* point) { *point = TheInput().cursor; }

// The stored position and the pointer get the same point, already held within the limit of
// ClipCursor.
void SetCursorPos(int x, int y) { MovePointer(TheInput().cursor = Confined({x, y})); }

void ClipCursor(const RECT* rect) {
  // Keeps a copy of the rectangle, and null lifts the limit. The stored position is not changed
  // here; the limit applies from the next mouse event or SetCursorPos.
  TheInput().cursor_limit = rect ? std::optional(*rect) : std::nullopt;
}
