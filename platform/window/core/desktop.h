// The tree of windows, as the window layer sees it from the inside.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/surface.h"
#include "platform/handle_table.h"
#include "platform/window.h"

namespace brevon::window {

struct WindowClass {
  std::string name;
  uint16_t atom;
  WNDCLASS info;
  std::map<int, uint16_t> words;
};

/// The parts of a window, relative to its corner. A part that it lacks is empty.
struct FrameLayout {
  int thickness = 0;
  RECT caption{};
  RECT close_box{};
  RECT menu_bar{};
  std::array<RECT, 2> scroll_bars{};  ///< By SB_HORZ and SB_VERT.
  RECT client{};
};

struct ScrollState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  bool enabled = true;
};

struct Window;

/// Whoever sends a message holds one of these, since the window may be destroyed meanwhile. It then
/// lingers, with a handle that names nothing, until the last holder lets go.
using WindowRef = std::shared_ptr<Window>;

struct Window {
  bool Has(uint32_t style_bits) const { return (style & style_bits) == style_bits; }
  bool IsTopLevel() const { return parent && !parent->parent; }
  RECT Bounds() const { return RECT::At({}, rect.Size()); }
  RECT ClientBounds() const { return RECT::At({}, frame.client.Size()); }

  HWND handle;
  std::shared_ptr<WindowClass> window_class;
  WNDPROC procedure = nullptr;
  HINSTANCE module;
  HTASK task;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  uint16_t id = 0;
  std::string text;
  HMENU menu;
  bool dying = false;

  WindowRef parent;            ///< Null only for the desktop.
  std::vector<HWND> children;  ///< From the top down.
  HWND owner;

  RECT rect{};  ///< In the parent's client coordinates.
  FrameLayout frame;
  std::array<ScrollState, 3> scroll;  ///< By SB_HORZ, SB_VERT and SB_CTL.
  int open_menu = -1;                 ///< The highlighted entry of its menu bar.

  std::shared_ptr<Surface> surface;  ///< Of a top-level window, once it was drawn on.
  Region update;                     ///< In client coordinates.
  bool needs_erase = false;
  bool needs_frame = false;
  bool paint_begun = false;
  bool redraw = true;

  std::map<int, intptr_t> extra;
  std::map<std::string, intptr_t> properties;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> states;
};

struct Desktop {
  Desktop();
  /// Drops the windows without a message: the libraries that would get one have stopped.
  ~Desktop();

  /// Handles start well above the small numbers that stand for a place in the z-order, such as
  /// `HWND_BOTTOM`.
  static constexpr uint16_t kFirstWindow = 0x100;

  HandleTable<HWND, Window, WindowRef> windows{kFirstWindow};
  WindowRef root;
  HWND focus;
  HWND active;
  HWND capture;
  bool focus_is_chosen = false;  ///< An activation is under way that needs no default focus.

  /// Rises with every change that can alter what is visible of some window.
  uint64_t layout_version = 1;
};

Desktop& TheDesktop();

/// Null for a stale handle.
WindowRef Find(HWND window);

/// The top-level window that `window` is or lies in; for the desktop, itself.
Window& RootOf(Window& window);

/// Whether `window` is `ancestor` or lies in it.
bool IsWithin(HWND window, HWND ancestor);

/// The corners of the window and of its client area, on the screen.
POINT WindowOrigin(const Window& window);
POINT ClientOrigin(const Window& window);

/// Whether it is visible, and neither it nor an ancestor has redrawing turned off.
bool IsDrawable(const Window& window);

std::shared_ptr<WindowClass> FindClass(std::string_view name);

/// Brings a top-level window to the front, with the windows that it owns above it.
void RaiseTopLevel(HWND window);

/// Sends WM_PARENTNOTIFY to the ancestors of a child.
void NotifyAncestors(const Window& child, uint16_t event, LPARAM detail);

}  // namespace brevon::window
