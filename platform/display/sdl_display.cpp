// The screen, the mouse and the keyboard through SDL2.

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "platform/display/display.h"
#include "platform/module.h"
#include "platform/owner.h"
#include "platform/text.h"

// Last: it brings in the X headers and their macros.
#include <SDL_syswm.h>

namespace brevon::display {
namespace {

using NativeWindow = Unique<SDL_Window*, SDL_DestroyWindow>;
using NativeSurface = Unique<SDL_Surface*, SDL_FreeSurface>;
using NativeCursor = Unique<SDL_Cursor*, SDL_FreeCursor>;

// Inverting with this mask flips the 24 colour bits and leaves the top byte alone: 0x00112233
// becomes 0x00EEDDCC.
constexpr Pixel kAllColors = 0xFFFFFF;

// Searched from the top, after VirtualKey has dealt with letters, digits and F1 to F12. Left and
// right Shift or Control, and the two Enter keys, fold into one code each. A key that is in
// neither place becomes VK_OTHER.
constexpr std::pair<SDL_Keycode, uint16_t> kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
};

// SDL names a letter key by its lower-case character, while virtual keys use the capital, so 'a'
// gives 'A'; digits pass through unchanged. The function keys are consecutive on both sides, so
// SDLK_F3 gives VK_F1 + 2.
uint16_t VirtualKey(SDL_Keycode code) {
  if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
    return ToUpper(static_cast<char>(code));
  if (code >= SDLK_F1 && code <= SDLK_F12) return VK_F1 + (code - SDLK_F1);
  for (const auto& [native, key] : kKeys) {
    if (native == code) return key;
  }
  return VK_OTHER;
}

// Everything but left and right counts as the middle button, the extra buttons of a mouse
// included.
uint16_t VirtualButton(uint8_t button) {
  return button == SDL_BUTTON_LEFT    ? VK_LBUTTON
         : button == SDL_BUTTON_RIGHT ? VK_RBUTTON
                                      : VK_MBUTTON;
}

/// What an event of the X server says of the pointer.
struct XPointer {
  POINT at;  ///< On the screen.
  bool moved;
};

// Takes the root coordinates, which do not depend on where a window is. An event that says nothing
// of the pointer gives nullopt, and Translate stores that too, so that an old position is not used
// for later events.
std::optional<XPointer> PointerOf(const XEvent& event) {
  switch (event.type) {
    case MotionNotify:
      return XPointer{{event.xmotion.x_root, event.xmotion.y_root}, true};
    case EnterNotify:
    case LeaveNotify:
      // Crossing a window's border also tells of a new position, so it counts as a move.
      return XPointer{{event.xcrossing.x_root, event.xcrossing.y_root}, true};
    case ButtonPress:
    case ButtonRelease:
      // A button event has a position worth keeping for PointerAt, but is not reported as a move
      // of its own.
      return XPointer{{event.xbutton.x_root, event.xbutton.y_root}, false};
    default:
      return std::nullopt;
  }
}

/// A view of pixels that stay ours.
NativeSurface Wrap(const uint32_t* pixels, SIZE size, uint32_t format) {
  constexpr int kBytes = sizeof(uint32_t);
  // SDL neither copies nor frees these pixels, so they must outlive the returned surface. The rows
  // have to be contiguous, as the pitch is just the width in bytes: 40 for 10 pixels. The cast
  // only satisfies SDL's signature.
  return NativeSurface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), size.cx,
                                                          size.cy, kBytes * CHAR_BIT,
                                                          size.cx * kBytes, format));
}

// SDL converts to the target's own pixel format on the way. The wrapped surface is a temporary
// that lives until the call has returned.
void Blit(const Surface& pixels, const RECT& area, SDL_Surface* target, POINT at) {
  SDL_Rect from{area.left, area.top, area.Width(), area.Height()};
  SDL_Rect to{at.x, at.y, from.w, from.h};
  SDL_BlitSurface(Wrap(pixels.Row(0), pixels.size(), SDL_PIXELFORMAT_RGB888).get(), &from, target,
                  &to);
}

// Keeps a native window for each HWND and a native cursor for each image. Poll turns SDL's queue
// into events through Translate, which carries the X pointer position from one SDL event to the
// next; the order of the queue therefore matters.
class SdlDisplay final : public Display {
 public:
  // Members would be destroyed only after this body, and so after SDL_Quit; hence both maps are
  // emptied first.
  ~SdlDisplay() override {
    windows_.clear();
    cursors_.clear();
    SDL_Quit();
  }

  SIZE ScreenSize() override {
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    // The far corner of the first display in global coordinates, not just its extent: one that
    // starts at x = 100 and is 800 wide gives 900.
    return {bounds.x + bounds.w, bounds.y + bounds.h};
  }

  void Place(HWND window, const Placement& placement) override {
    const RECT& rect = placement.rect;
    const std::string title = AnsiToUtf8(placement.title);
    // A known window is changed in place. Whether it is a drop-down is read only on creation,
    // since it decides the flags that SDL creates the window with.
    if (SDL_Window* native = NativeOf(window)) {
      SDL_SetWindowTitle(native, title.c_str());
      SDL_SetWindowPosition(native, rect.left, rect.top);
      SDL_SetWindowSize(native, rect.Width(), rect.Height());
      return;
    }
    const uint32_t flags =
        SDL_WINDOW_BORDERLESS |
        (placement.drop_down ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR : 0);
    // If SDL cannot create the window, the entry holds null. NativeOf then answers as for an
    // unknown window, and the next Place tries again.
    windows_[window].reset(
        SDL_CreateWindow(title.c_str(), rect.left, rect.top, rect.Width(), rect.Height(), flags));
  }

  void Remove(HWND window) override { windows_.erase(window); }

  void Raise(HWND window) override {
    if (SDL_Window* native = NativeOf(window)) SDL_RaiseWindow(native);
  }

  void Present(HWND window, const Surface& pixels, const RECT& area,
               const RECT& inverted) override {
    SDL_Window* native = NativeOf(window);
    SDL_Surface* target = native ? SDL_GetWindowSurface(native) : nullptr;
    // The area may reach beyond the native surface, so it is cut to that. Without a window or a
    // surface it is empty, and nothing is shown.
    const RECT shown = target ? area.Intersection({0, 0, target->w, target->h}) : RECT{};
    if (shown.Empty()) return;
    Blit(pixels, shown, target, shown.Origin());
    // The caller's pixels are const, so the inverse is made in a copy and laid over what was just
    // blitted. The offset brings the mark to the copy's corner: with a mark at (30, 40), pixel
    // (30, 40) lands on (0, 0).
    if (const RECT mark = inverted.Intersection(shown); !mark.Empty()) {
      Surface inverse(mark.Size());
      inverse.Copy(inverse.Bounds(), pixels, -mark.Origin());
      for (Pixel& pixel : std::span(inverse.Row(0), mark.Width() * mark.Height()))
        pixel ^= kAllColors;
      Blit(inverse, inverse.Bounds(), target, mark.Origin());
    }
    const SDL_Rect changed{shown.left, shown.top, shown.Width(), shown.Height()};
    SDL_UpdateWindowSurfaceRects(native, &changed, 1);
  }

  // Cursors are made on first use and kept under the image's address, so an image must not change
  // its content once it has been shown.
  void SetPointer(const IconImage* image) override {
    SDL_ShowCursor(image ? SDL_ENABLE : SDL_DISABLE);
    if (!image) return;
    NativeCursor& cursor = cursors_[image];
    if (!cursor) {
      // Needed only while SDL makes its cursor from it.
      const NativeSurface picture =
          Wrap(image->pixels.data(), image->size, SDL_PIXELFORMAT_ARGB8888);
      cursor.reset(SDL_CreateColorCursor(picture.get(), image->hot_spot.x, image->hot_spot.y));
    }
    if (SDL_GetCursor() != cursor.get()) SDL_SetCursor(cursor.get());
  }

  void MovePointer(POINT point) override { SDL_WarpMouseGlobal(point.x, point.y); }

  // Waits for the first event only, then drains the queue without waiting. A timeout gives an
  // empty list. One SDL event may add no event, one or, for text, several.
  std::vector<Event> Poll(uint32_t milliseconds) override {
    std::vector<Event> events;
    SDL_Event event;
    for (bool more = SDL_WaitEventTimeout(&event, milliseconds); more; more = SDL_PollEvent(&event))
      Translate(event, events);
    return events;
  }

 private:
  SDL_Window* NativeOf(HWND window) {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.get();
  }

  // SDL events name windows by id, so this searches the map the other way. Null when the id
  // belongs to none of them, as for an event still queued when its window was removed.
  HWND WindowOf(uint32_t id) const {
    for (const auto& [window, native] : windows_) {
      if (native && SDL_GetWindowID(native.get()) == id) return window;
    }
    return nullptr;
  }

  static POINT OnScreen(uint32_t id, POINT relative) {
    POINT origin{};
    SDL_Window* native = SDL_GetWindowFromID(id);
    // The window is gone, so its position cannot be had; where the pointer is now stands in for
    // it.
    if (!native) {
      SDL_GetGlobalMouseState(&origin.x, &origin.y);
      return origin;
    }
    SDL_GetWindowPosition(native, &origin.x, &origin.y);
    return origin + relative;
  }

  /// Where the pointer was when the event happened. A position relative to a window is taken from
  /// where that window is now, which a drag may have moved it away from since; so the screen
  /// position that the X server gave the event itself goes first.
  POINT PointerAt(uint32_t id, POINT relative) const {
    return x_pointer_ ? x_pointer_->at : OnScreen(id, relative);
  }

  // Mouse and keyboard events go out without a window; only window events name one.
  void Translate(const SDL_Event& event, std::vector<Event>& events) {
    const auto add = [&](InputEvent input) { events.push_back({Event::kInput, nullptr, input}); };
    const SDL_MouseButtonEvent& button = event.button;
    switch (event.type) {
      case SDL_SYSWMEVENT:
        // It comes just before the events that SDL makes of the same X event.
        if (event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
        // Stays set from the first X event on, so that a move is not reported twice, once from X
        // and once from SDL_MOUSEMOTION.
        moves_from_x_ = true;
        x_pointer_ = PointerOf(event.syswm.msg->msg.x11.event);
        if (x_pointer_ && x_pointer_->moved) add({InputEvent::kMove, 0, x_pointer_->at});
        return;
      case SDL_MOUSEMOTION:
        // SDL drops a move that leaves the pointer where it was in its window, as each step of a
        // window dragged by its caption does; the X server reports every one.
        if (!moves_from_x_)
          add({InputEvent::kMove, 0,
               OnScreen(event.motion.windowID, {event.motion.x, event.motion.y})});
        return;
      case SDL_MOUSEBUTTONDOWN:
        // SDL counts the clicks of a series, so the second, fourth and so on are double presses:
        // three quick clicks give press, double press, press.
        return add({button.clicks % 2 ? InputEvent::kPress : InputEvent::kDoublePress,
                    VirtualButton(button.button),
                    PointerAt(button.windowID, {button.x, button.y})});
      case SDL_MOUSEBUTTONUP:
        return add({InputEvent::kRelease, VirtualButton(button.button),
                    PointerAt(button.windowID, {button.x, button.y})});
      case SDL_MOUSEWHEEL:
        // One event for each SDL event, however far the wheel turned; purely sideways scrolling
        // gives none.
        if (event.wheel.y != 0)
          add({InputEvent::kWheel, event.wheel.y > 0 ? VK_UP : VK_DOWN,
               PointerAt(event.wheel.windowID, {event.wheel.mouseX, event.wheel.mouseY})});
        return;
      case SDL_KEYDOWN:
        // Auto-repeat is not filtered, so a held key gives further presses.
        return add({InputEvent::kPress, VirtualKey(event.key.keysym.sym)});
      case SDL_KEYUP:
        return add({InputEvent::kRelease, VirtualKey(event.key.keysym.sym)});
      case SDL_TEXTINPUT:
        return AddText(Utf8ToAnsi(event.text.text), events);
      case SDL_WINDOWEVENT:
        return AddWindowEvent(event.window, events);
    }
  }

  /// Text follows the key that typed it, unless it was composed.
  static void AddText(const std::string& text, std::vector<Event>& events) {
    for (const char character : text) {
      InputEvent* last = events.empty() ? nullptr : &events.back().input;
      // The character joins the last press if that has none yet and its key is not below VK_SPACE,
      // as Enter and Tab are. If one key yields two characters, the first goes to the key's press
      // and the second gets a VK_OTHER press of its own. Only presses from the same Poll can be
      // joined.
      if (last && last->kind == InputEvent::kPress && last->key >= VK_SPACE && !last->character) {
        last->character = character;
      } else {
        events.push_back({Event::kInput, nullptr, {InputEvent::kPress, VK_OTHER, {}, character}});
      }
    }
  }

  void AddWindowEvent(const SDL_WindowEvent& event, std::vector<Event>& events) const {
    const HWND window = WindowOf(event.windowID);
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        return events.push_back({Event::kClose, window});
      case SDL_WINDOWEVENT_EXPOSED:
      // SDL's window surface becomes invalid when the size changes, so the content has to be
      // presented again.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        return events.push_back({Event::kExposed, window});
      case SDL_WINDOWEVENT_MOVED:
        // A zero offset gives the corner itself, as it is now rather than when the event was
        // queued.
        return events.push_back({Event::kMoved, window, {.point = OnScreen(event.windowID, {})}});
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        return events.push_back({Event::kFocusGained, window});
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // Focus that has passed to another window of this program is not a loss, so only its
        // leaving the program is reported.
        if (!SDL_GetKeyboardFocus()) events.push_back({Event::kFocusLost, window});
        return;
    }
  }

  // A null value marks a window that SDL could not create.
  std::map<HWND, NativeWindow> windows_;
  std::map<const IconImage*, NativeCursor> cursors_;
  std::optional<XPointer> x_pointer_;  ///< As the last X event reported it.
  bool moves_from_x_ = false;
};

const ModuleDeclaration kModule({.name = "DISPLAY"});

}  // namespace
}  // namespace brevon::display

brevon::display::Display* OpenDisplay() {
  // Hints go before SDL_Init, which reads several of them. This one leaves signals such as Ctrl+C
  // in a terminal to their usual effect; SDL would turn them into a quit event, which Translate
  // ignores.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // Drop-downs need windows that can be placed.
  // Window surfaces then live in plain memory instead of going through a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The click that activates a window is also delivered to it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    // SDL leaves these events off by default. Without them x_pointer_ stays empty, and moves come
    // from SDL_MOUSEMOTION.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // For the pointer as the X server reports it.
    return new brevon::display::SdlDisplay;
  }
  std::fprintf(stderr, "The display does not answer (%s); windows stay off-screen.\n",
               SDL_GetError());
  return nullptr;
}
