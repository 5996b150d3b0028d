// Running a menu bar with the mouse and the keys.

#include "platform/paint.h"
#include "platform/window/chrome/look.h"
#include "platform/window/chrome/menu_bar.h"
#include "platform/window/input/mouse_tracker.h"
#include "platform/window_state.h"

namespace brevon::window {
namespace {

constexpr int kItemMargin = 18;
constexpr int kSeparatorHeight = 7;
// Also the value of a window's `open_menu` while no menu is open.
constexpr int kNone = -1;

int IndexAt(const std::vector<RECT>& rects, POINT point) {
  const auto found =
      std::ranges::find_if(rects, [&](const RECT& rect) { return rect.Contains(point); });
  return found == rects.end() ? kNone : found - rects.begin();
}

int IndexOfMnemonic(const std::vector<MenuItem>& items, char key) {
  const auto found = std::ranges::find_if(
      items, [&](const MenuItem& item) { return HasMnemonic(item.text, key); });
  return found == items.end() ? kNone : found - items.begin();
}

/// What the window of a drop-down menu shows.
struct DropDown {
  explicit DropDown(std::vector<MenuItem> its_items) : items(std::move(its_items)) {
    // The width must be final before any rectangle is made, since every row spans the whole menu,
    // whichever text is widest.
    for (const MenuItem& item : items)
      size.cx = std::max(size.cx, MenuTextWidth(item.text) + 2 * kItemMargin);
    for (const MenuItem& item : items) {
      // An item, a separator and an item lie at 0 to 18, 18 to 25 and 25 to 43.
      rects.push_back(
          RECT::At({0, size.cy}, {size.cx, item.text.empty() ? kSeparatorHeight : kMenuBarHeight}));
      size.cy = rects.back().bottom;
    }
  }

  void Paint(HDC dc) const {
    for (int i = 0; i < std::ssize(items); ++i) {
      const bool separator = items[i].text.empty();
      DrawMenuItem(dc, items[i], rects[i], kItemMargin, i == highlighted && !separator);
      // Taking 3 pixels off the top and bottom of the 7 leaves a line one pixel high.
      if (separator) Fill(dc, rects[i].Inflated(0, -kSeparatorHeight / 2), COLOR_WINDOWFRAME);
    }
  }

  // A copy of the entry's items, so flags changed while the menu is down do not show in it until
  // it is opened again.
  std::vector<MenuItem> items;
  std::vector<RECT> rects;
  SIZE size{};
  int highlighted = kNone;
};

// One run of a window's menu, from the first opened entry until a choice or a dismissal. The
// window's `open_menu` tells the painting code which entry is open; the drop-down's contents are
// shared with its popup window.
class MenuLoop {
 public:
  explicit MenuLoop(Window& window) : window_(window), entries_(MenuEntries(window.menu)) {}

  const std::vector<MenuItem>* entries() const { return entries_.get(); }
  int EntryAt(POINT screen_point) const {
    return IndexAt(MenuBarRects(window_), screen_point - WindowOrigin(window_));
  }

  void Run(int entry, bool by_key) {
    if (entry == kNone) return;
    // Sent before anything opens, so the window can bring its items up to date first.
    SendMessage(window_.handle, WM_INITMENU, window_.menu.value);
    SetCapture(window_.handle);
    Open(entry);
    // With the keyboard the first item is highlighted at once. An entry without a drop-down is a
    // command itself and is chosen right away; if it is grayed, the loop runs on with it open.
    if (by_key) Step(1);
    if (by_key && !drop_down_) Choose();

    // `done_` is tested before another message is fetched, so none is swallowed after the choice.
    // Losing the capture or the window also ends the run.
    for (MSG message; !done_ && IsWindow(window_.handle) && GetCapture() == window_.handle &&
                      GetModalMessage(&message);) {
      // Paints, timers and the like still reach their windows while the menu is open.
      MouseTracker::IsUserInput(message.message) ? OnInput(message)
                                                 : void(DispatchMessage(&message));
    }
    Open(kNone);
    // The capture may have passed to another window, which must keep it.
    if (GetCapture() == window_.handle) ReleaseCapture();
  }

 private:
  void Open(int entry) {
    // Mouse moves over the open entry end here, so the drop-down is not rebuilt each time.
    if (entry == window_.open_menu) return;
    DestroyWindow(popup_);
    drop_down_.reset();
    // Must precede the redraw, because PaintMenuBar highlights the entry named here.
    window_.open_menu = entry;
    DrawMenuBar(window_.handle);
    if (entry == kNone || (*entries_)[entry].items.empty()) return;

    SendMessage(window_.handle, WM_INITMENUPOPUP, window_.menu.value, entry);
    // Measured after WM_INITMENUPOPUP, whose handler may have changed the window's menu. The
    // rectangles follow the new menu while `entries_` keeps the old one, hence the check of the
    // index.
    const std::vector<RECT> rects = MenuBarRects(window_);
    if (entry >= std::ssize(rects)) return;
    // Created hidden and without a size, which is known once the DropDown has measured its texts.
    popup_ = CreateWindow(kMenuClass, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, window_.handle);
    drop_down_ = AttachState<DropDown>(popup_, (*entries_)[entry].items);
    const POINT corner =
        WindowOrigin(window_) + POINT{rects[entry].left, rects[entry].bottom + kBorder};
    // Grown by the border on each side, so that the client area keeps the full size of the items.
    MoveWindow(popup_, RECT::At(corner, drop_down_->size).Inflated(kBorder, kBorder));
    ShowWindow(popup_, SW_SHOWNA);
  }

  void Highlight(int item) {
    if (drop_down_ && std::exchange(drop_down_->highlighted, item) != item)
      InvalidateRect(popup_, nullptr, false);
  }

  /// Moves the highlight to the next item that is no separator, round the ends.
  void Step(int direction) {
    if (!drop_down_) return;
    const int count = drop_down_->items.size();
    // From no highlight, a step down goes from -1 to 0. A step up starts at 0 instead: with 5
    // items, (0 - 1 + 5) % 5 gives 4.
    int item = drop_down_->highlighted == kNone && direction < 0 ? 0 : drop_down_->highlighted;
    // Bounded by the count, so a menu of nothing but separators ends the search.
    for (int tries = 0; tries < count; ++tries) {
      item = (item + direction + count) % count;
      if (!drop_down_->items[item].text.empty()) return Highlight(item);
    }
  }

  void Choose() {
    if (drop_down_ && drop_down_->highlighted == kNone) return;
    const MenuItem& item =
        drop_down_ ? drop_down_->items[drop_down_->highlighted] : (*entries_)[window_.open_menu];
    if (item.text.empty() || (item.flags & (MF_GRAYED | MF_DISABLED))) return;
    // Posted, so the command is handled after the menu has closed and the capture is free. A
    // grayed item or a separator returns before this and leaves the menu open.
    PostMessage(window_.handle, WM_COMMAND, item.id);
    done_ = true;
  }

  void OnInput(const MSG& message) {
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
      return OnKey(message.wParam);
    // What remains below the mouse messages is key releases and characters, which are ignored.
    if (message.message < WM_MOUSEFIRST) return;

    const int item =
        drop_down_ ? IndexAt(drop_down_->rects, MapPoint(nullptr, popup_, message.pt)) : kNone;
    // A drop-down item takes precedence over a bar entry at the same point.
    const int entry = item == kNone ? EntryAt(message.pt) : kNone;
    const bool pressed = message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK ||
                         message.message == WM_RBUTTONDOWN;
    // A press beside the menu, or on the entry already open, closes it; a press on another entry
    // opens that one.
    if (pressed && item == kNone && (entry == kNone || entry == window_.open_menu)) {
      done_ = true;
      return;
    }
    if (entry != kNone) Open(entry);
    Highlight(item);
    // Releasing over an entry with a drop-down finds no item highlighted, so a click on the bar
    // leaves its menu open.
    if (message.message == WM_LBUTTONUP && (item != kNone || entry != kNone)) Choose();
  }

  void OnKey(uint16_t key) {
    const int count = entries_->size();
    switch (key) {
      case VK_LEFT:
      case VK_RIGHT:
        // Wraps at both ends: with 3 entries, left from 0 gives (0 + 2) % 3, which is 2.
        Open((window_.open_menu + (key == VK_LEFT ? count - 1 : 1)) % count);
        return Step(1);
      case VK_UP:
        return Step(-1);
      case VK_DOWN:
        return Step(1);
      case VK_RETURN:
        return Choose();
      case VK_ESCAPE:
      case VK_F10:
        done_ = true;
        return;
    }
    // The virtual-key codes of letters and digits equal their upper-case characters, so the key
    // can be compared with the mnemonic directly.
    if (const int item = drop_down_ ? IndexOfMnemonic(drop_down_->items, key) : kNone;
        item != kNone) {
      Highlight(item);
      Choose();
    }
  }

  Window& window_;
  // Held for the whole run, so the items stay valid even if a handler destroys the menu.
  std::shared_ptr<std::vector<MenuItem>> entries_;
  HWND popup_;
  std::shared_ptr<DropDown> drop_down_;
  bool done_ = false;
};

}  // namespace

void TrackMenuByMouse(Window& window, POINT screen_point) {
  MenuLoop loop(window);
  loop.Run(loop.EntryAt(screen_point), false);
}

void TrackMenuByKey(Window& window, char mnemonic) {
  MenuLoop loop(window);
  // The second test keeps a key from starting a loop inside one that is already running. An
  // unknown mnemonic gives kNone, for which Run returns at once.
  if (loop.entries() && window.open_menu == kNone)
    loop.Run(mnemonic ? IndexOfMnemonic(*loop.entries(), mnemonic) : 0, true);
}

LRESULT MenuWindowProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const auto drop_down = StateOf<DropDown>(window);
  // Messages sent while CreateWindow is still at work arrive before the state is attached, and get
  // the default handling.
  if (message != WM_PAINT || !drop_down) return DefWindowProc(window, message, wparam, lparam);
  drop_down->Paint(Painting(window).dc());
  return 0;
}

}  // namespace brevon::window
