/*
 * Mirrors the top-level windows on a real display and feeds the display's events back into the
 * window layer. Poll presents the windows and then handles what the display reports. Presenting
 * compares the windows with `shown_`, the record of the last round, to decide what to place,
 * redraw, raise or remove. The display is looked for once, by HasDisplay or ScreenSize; until it
 * is found, the other calls have no effect.
 */
#include "platform/window/core/screen.h"

#include <cstdlib>
#include <ranges>

#include "platform/clock.h"
#include "platform/display/display.h"
#include "platform/module.h"
#include "platform/text.h"
#include "platform/window/core/painting.h"
#include "platform/window/input/caret.h"
#include "platform/window/input/routing.h"

namespace brevon::window {
namespace {

constexpr SIZE kOffScreenSize{1024, 768};
constexpr uint32_t kFrameTime = 15;
constexpr uint32_t kCaretBlinkTime = 500;

class Screen {
 public:
  void Connect() {
    // The attempt counts even if it fails, so a display that appears later is not picked up.
    if (std::exchange(tried_, true) || TextOrEmpty(std::getenv("DISPLAY")).empty()) return;
    const auto open = Bind<decltype(&OpenDisplay)>(LoadLibrary("DISPLAY"), "OpenDisplay");
    if (open) display_.reset(open());
  }

  display::Display* display() const { return display_.get(); }

  void PresentSoon() {
    // Unsigned subtraction survives the wrap of the tick count: presented at 0xFFFFFFFA and asked
    // at 10, the gap is 16 and a new frame is due.
    if (display_ && GetTickCount() - presented_at_ >= kFrameTime) Present();
  }

  void Poll(uint32_t milliseconds) {
    if (!display_) return;
    // Before a real wait the screen must be up to date; a mere poll keeps to the frame time.
    milliseconds > 0 ? Present() : PresentSoon();
    // Waking for the caret also bounds how long a stop request goes unseen.
    const uint32_t until_blink = kCaretBlinkTime - GetTickCount() % kCaretBlinkTime;
    // At tick 1320 the next blink is 180 ms away, which caps even an endless wait. Callers must
    // therefore expect to return early and without input.
    for (const display::Event& event : display_->Poll(std::min(milliseconds, until_blink)))
      Handle(event);
  }

 private:
  // What the display was last told of a window. The caret is empty while it is dark.
  struct Shown {
    display::Placement placement;
    RECT caret{};
  };

  /// Makes the screen agree with the top-level windows.
  void Present() {
    presented_at_ = GetTickCount();
    const Desktop& desktop = TheDesktop();
    // The record is built anew, with the old one at hand for comparison.
    std::map<HWND, Shown> before = std::exchange(shown_, {});
    const auto& stack = desktop.root->children;
    for (const HWND each : std::views::reverse(stack)) {
      const WindowRef window = Find(each);
      if (!window->Has(WS_VISIBLE) || window->rect.Empty()) continue;
      // Taking the entry out leaves in `before` only the windows that are no longer to be seen,
      // which are removed below.
      const auto old = before.extract(each);
      Present(*window, old ? &old.mapped() : nullptr);
    }
    for (const auto& [window, shown] : before) display_->Remove(window);
    // `raised_` changes only once the active window is shown, so a window activated while hidden
    // is still raised when it appears.
    if (shown_.contains(desktop.active) && std::exchange(raised_, desktop.active) != desktop.active)
      display_->Raise(desktop.active);
  }

  void Present(Window& window, const Shown* old) {
    const bool drop_down =
        window.Has(WS_CHILD) || (window.Has(WS_POPUP) && !window.Has(WS_DLGFRAME));
    // Tick 1320 falls in period 2, so the caret is lit; tick 1600 falls in period 3, so it is
    // dark.
    const bool caret_lit = presented_at_ / kCaretBlinkTime % 2 == 0;
    const Shown now{{window.rect, window.text, drop_down}, caret_lit ? CaretOn(window) : RECT{}};
    Surface& surface = *SurfaceOf(window);
    if (!old || old->placement != now.placement) {
      display_->Place(window.handle, now.placement);
      surface.AddDamage(surface.Bounds());
    } else if (old->caret != now.caret) {
      // Covers the old place, to wipe the caret there, and the new one, to draw it.
      surface.AddDamage(old->caret.Union(now.caret));
    }
    display_->Present(window.handle, surface, surface.TakeDamage(), now.caret);
    shown_[window.handle] = now;
  }

  void Handle(const display::Event& event) {
    if (event.kind == display::Event::kInput) return AddLiveInput(event.input);
    const WindowRef window = Find(event.window);
    // Events may lag behind the windows. The check also keeps `shown_[...]` below from adding an
    // entry for a window that is not shown.
    if (!window || !shown_.contains(event.window)) return;
    switch (event.kind) {
      case display::Event::kClose:
        // A disabled window, such as one behind a modal dialog, ignores the close button.
        if (IsWindowEnabled(event.window)) PostMessage(event.window, WM_SYSCOMMAND, SC_CLOSE);
        break;
      case display::Event::kExposed:
        // The surface still has the pixels, so they are sent again without a WM_PAINT.
        SurfaceOf(*window)->AddDamage(window->Bounds());
        break;
      case display::Event::kMoved:
        // The desktop's window manager had its own idea, and no move of ours is waiting to be
        // shown.
        if (RECT& shown = shown_[event.window].placement.rect; shown == window->rect) {
          // Both rectangles change together; otherwise the next round would see a difference and
          // place the window again. Only the corner is taken over, not the size.
          shown = window->rect = RECT::At(event.input.point, window->rect.Size());
        }
        break;
      default:
        SetProgramActive(event.kind == display::Event::kFocusGained);
    }
  }

  void SetProgramActive(bool active) {
    // Repeated focus events of the same kind send nothing.
    if (std::exchange(program_active_, active) == active) return;
    if (!active) PostMessage(GetCapture() ? GetCapture() : GetActiveWindow(), WM_CANCELMODE);
    PostMessage(HWND_BROADCAST, WM_ACTIVATEAPP, active);
  }

  bool tried_ = false;
  std::unique_ptr<display::Display> display_;
  std::map<HWND, Shown> shown_;
  HWND raised_;
  bool program_active_ = true;
  uint32_t presented_at_ = 0;
};

Screen& TheScreen() { return LibraryData<Screen>(); }

}  // namespace

// Asking for the size may open the display, as HasDisplay connects first.
SIZE ScreenSize() { return HasDisplay() ? TheScreen().display()->ScreenSize() : kOffScreenSize; }
bool IsOnScreen() { return TheScreen().display(); }
void PresentSoon() { TheScreen().PresentSoon(); }
void PollScreen(uint32_t milliseconds) { TheScreen().Poll(milliseconds); }

void ShowPointer(const IconImage* image) {
  if (IsOnScreen()) TheScreen().display()->SetPointer(image);
}

void MovePointer(POINT point) {
  if (IsOnScreen()) TheScreen().display()->MovePointer(point);
}

}  // namespace brevon::window

bool brevon::HasDisplay() {
  window::TheScreen().Connect();
  return window::IsOnScreen();
}
