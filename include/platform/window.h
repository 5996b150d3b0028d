// Window classes and windows. Any call refuses a stale handle, and a window may be destroyed inside
// any of its messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/message.h"

inline constexpr uint16_t CS_VREDRAW = 0x0001;
inline constexpr uint16_t CS_HREDRAW = 0x0002;
inline constexpr uint16_t CS_DBLCLKS = 0x0008;
inline constexpr uint16_t CS_OWNDC = 0x0020;
inline constexpr uint16_t CS_PARENTDC = 0x0080;
inline constexpr uint16_t CS_SAVEBITS = 0x0800;
inline constexpr uint16_t CS_BYTEALIGNCLIENT = 0x1000;
inline constexpr uint16_t CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr uint16_t CS_GLOBALCLASS = 0x4000;

struct WNDCLASS {
  uint16_t style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
};

// Class names count in any case and belong to the whole program.

/// Returns the class's atom; 0 when the name is taken.
BRV_EXPORT uint16_t RegisterClass(const WNDCLASS* window_class);
/// Fails while the class has windows.
BRV_EXPORT BOOL UnregisterClass(const char* name, HINSTANCE module);
/// Fills `window_class` with what the class was registered with; false when there is no such class.
BRV_EXPORT BOOL GetClassInfo(HINSTANCE module, const char* name, WNDCLASS* window_class);
/// Copies as much of the window's class name as fits; returns the characters stored.
BRV_EXPORT int GetClassName(HWND window, char* name, int size);

inline constexpr uint32_t WS_OVERLAPPED = 0;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x0001;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x0004;

inline constexpr int CW_USEDEFAULT = -0x8000;

/// The lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  uint32_t style;
  const char* lpszName;
  const char* lpszClass;
  uint32_t dwExStyle;
};

/// For a child, `menu` is its id: `HMENU(id)`. For any other window, `parent` is its owner. A new
/// child lies below its siblings. Returns null when the window refuses WM_NCCREATE or WM_CREATE.
BRV_EXPORT HWND CreateWindowEx(uint32_t ex_style, const char* class_name, const char* text,
                               uint32_t style, int x, int y, int width, int height, HWND parent,
                               HMENU menu, HINSTANCE module, void* parameter);
inline HWND CreateWindow(const char* class_name, const char* text, uint32_t style, int x, int y,
                         int width, int height, HWND parent, HMENU menu = nullptr,
                         HINSTANCE module = nullptr, void* parameter = nullptr) {
  return CreateWindowEx(0, class_name, text, style, x, y, width, height, parent, menu, module,
                        parameter);
}

/// Also destroys its children, the windows it owns, its timers and its menu.
BRV_EXPORT BOOL DestroyWindow(HWND window);

BRV_EXPORT LRESULT DefWindowProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
inline LRESULT CallWindowProc(WNDPROC procedure, HWND window, uint16_t message, WPARAM wparam,
                              LPARAM lparam) {
  return procedure ? procedure(window, message, wparam, lparam) : 0;
}

// The wParam of WM_SYSCOMMAND.
inline constexpr uint16_t SC_CLOSE = 0xF060;
inline constexpr uint16_t SC_KEYMENU = 0xF100;
namespace brevon {
/// The low four bits of a system command are the system's own: compare what this leaves.
inline constexpr uint16_t kSystemCommandMask = 0xFFF0;
}  // namespace brevon

// What WM_NCHITTEST answers.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTSIZE = 4;
inline constexpr int HTMENU = 5;
inline constexpr int HTHSCROLL = 6;
inline constexpr int HTVSCROLL = 7;
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTBORDER = 18;

// ---- The tree ----

/// Whether the handle names a window that has not been destroyed.
BRV_EXPORT BOOL IsWindow(HWND window);
/// Whether it and all its ancestors have WS_VISIBLE.
BRV_EXPORT BOOL IsWindowVisible(HWND window);
/// Whether the handle names a window that lacks WS_DISABLED.
BRV_EXPORT BOOL IsWindowEnabled(HWND window);
/// Whether the window has WS_MINIMIZE.
BRV_EXPORT BOOL IsIconic(HWND window);
/// Whether `window` is a descendant of `parent`.
BRV_EXPORT BOOL IsChild(HWND parent, HWND window);

/// The root of all windows, which covers the screen.
BRV_EXPORT HWND GetDesktopWindow();
/// A child's parent or a pop-up's owner; null for any other window and for a child of the desktop.
BRV_EXPORT HWND GetParent(HWND window);
/// Puts the window on top of the children of `parent` (null: the desktop). Returns its old parent.
BRV_EXPORT HWND SetParent(HWND window, HWND parent);

enum WindowRelation : uint16_t {
  GW_HWNDFIRST,
  GW_HWNDLAST,
  GW_HWNDNEXT,
  GW_HWNDPREV,
  GW_OWNER,
  GW_CHILD
};

/// Siblings run from the top of the z-order down.
BRV_EXPORT HWND GetWindow(HWND window, uint16_t relation);
/// The first top-level window of that class and text; null matches any.
BRV_EXPORT HWND FindWindow(const char* class_name, const char* text);
/// The deepest visible, enabled window at a point of the screen.
BRV_EXPORT HWND WindowFromPoint(POINT point);
/// The task that created the window; null for a stale handle.
BRV_EXPORT HTASK GetWindowTask(HWND window);

/// Returns whether it was disabled.
BRV_EXPORT BOOL EnableWindow(HWND window, BOOL enable);

// ---- Text ----

// These send WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, so a control answers with its own text.
// `GetWindowText` stores as much as fits with a NUL and returns the characters stored.
BRV_EXPORT void SetWindowText(HWND window, const char* text);
BRV_EXPORT int GetWindowText(HWND window, char* text, int size);
BRV_EXPORT int GetWindowTextLength(HWND window);

// ---- Words and properties ----

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWW_HINSTANCE = -6;
inline constexpr int GWW_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GCW_HBRBACKGROUND = -10;
inline constexpr int GCW_HCURSOR = -12;
inline constexpr int GCW_HICON = -14;
inline constexpr int GCW_STYLE = -26;
inline constexpr int GCW_ATOM = -32;

// An index from 0 names a value of its own among the extra bytes, wide enough for an address. The
// setters return the old value; changing a style repaints nothing.
BRV_EXPORT intptr_t GetWindowLong(HWND window, int index);
BRV_EXPORT intptr_t SetWindowLong(HWND window, int index, intptr_t value);
inline uint16_t GetWindowWord(HWND window, int index) {
  return LOWORD(GetWindowLong(window, index));
}
inline uint16_t SetWindowWord(HWND window, int index, uint16_t value) {
  return LOWORD(SetWindowLong(window, index, value));
}
/// A value of the window's class, which all its windows share, by a `GCW_` index.
BRV_EXPORT uint16_t GetClassWord(HWND window, int index);
BRV_EXPORT uint16_t SetClassWord(HWND window, int index, uint16_t value);

/// Names a value, in any case, that lives as long as the window; false for a stale handle.
BRV_EXPORT BOOL SetProp(HWND window, const char* name, intptr_t value);
/// Both give 0 when there is no such property.
BRV_EXPORT intptr_t GetProp(HWND window, const char* name);
BRV_EXPORT intptr_t RemoveProp(HWND window, const char* name);

// ---- Place, size and z-order ----

/// On the screen.
BRV_EXPORT void GetWindowRect(HWND window, RECT* rect);
/// From (0, 0) to the size of the client area; empty for a stale handle.
BRV_EXPORT void GetClientRect(HWND window, RECT* rect);
/// Between the window's client coordinates and the screen's; a stale handle leaves `point` as it
/// is.
BRV_EXPORT void ClientToScreen(HWND window, POINT* point);
BRV_EXPORT void ScreenToClient(HWND window, POINT* point);
/// Grows a client rectangle to that of its window, scroll bars apart.
BRV_EXPORT void AdjustWindowRectEx(RECT* rect, uint32_t style, BOOL has_menu, uint32_t ex_style);

inline constexpr uint16_t SWP_NOSIZE = 0x0001;
inline constexpr uint16_t SWP_NOMOVE = 0x0002;
inline constexpr uint16_t SWP_NOZORDER = 0x0004;
inline constexpr uint16_t SWP_NOREDRAW = 0x0008;
inline constexpr uint16_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint16_t SWP_FRAMECHANGED = 0x0020;
inline constexpr uint16_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint16_t SWP_HIDEWINDOW = 0x0080;

inline constexpr HWND HWND_TOP{0};
inline constexpr HWND HWND_BOTTOM{1};

/// The lParam of WM_WINDOWPOSCHANGING, which may change it, and of WM_WINDOWPOSCHANGED. The flags
/// say SWP_NOMOVE and SWP_NOSIZE for whatever stays as it is.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  uint16_t flags;
};

/// The wParam of WM_SIZE, which like WM_MOVE and WM_SHOWWINDOW is sent before the call returns.
inline constexpr uint16_t SIZE_RESTORED = 0;

/// Coordinates are those of the parent's client area.
BRV_EXPORT BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height,
                             uint16_t flags);
BRV_EXPORT BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

/// Returns whether it was visible.
BRV_EXPORT BOOL ShowWindow(HWND window, int command);

enum SystemMetric : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXDLGFRAME = 7,
  SM_CYDLGFRAME = 8,
  SM_CXICON = 11,
  SM_CYICON = 12,
  SM_CXCURSOR = 13,
  SM_CYCURSOR = 14,
  SM_CYMENU = 15,
  SM_CYVSCROLL = 20,
  SM_CXHSCROLL = 21,
  SM_SWAPBUTTON = 23,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CXDOUBLECLK = 36,
  SM_CYDOUBLECLK = 37,
};

/// Without a display the screen is 1024 by 768.
BRV_EXPORT int GetSystemMetrics(int metric);

// ---- The creation hook ----

/// Sees each new window of its task before WM_NCCREATE does.
using CREATEHOOKPROC = void (*)(HWND window, const CREATESTRUCT* creation);

/// The hook is called once for each time it was added; removing it undoes one of those.
BRV_EXPORT void AddCreationHook(CREATEHOOKPROC hook);
BRV_EXPORT BOOL RemoveCreationHook(HTASK task, CREATEHOOKPROC hook);

namespace brevon {

BRV_VISIBLE std::string WindowText(HWND window);
/// Whether the window's class has this name, in any case.
BRV_VISIBLE bool HasClass(HWND window, std::string_view class_name);
/// The window's children from the top down: a copy, so that a walk may change them.
BRV_VISIBLE std::vector<HWND> ChildWindows(HWND window);
/// The caption bar with its border, relative to the window's corner; empty without one.
BRV_VISIBLE RECT CaptionRect(HWND window);

inline uint32_t WindowStyle(HWND window) { return GetWindowLong(window, GWL_STYLE); }
inline void SetStyleBits(HWND window, uint32_t bits, bool on) {
  SetWindowLong(window, GWL_STYLE, on ? WindowStyle(window) | bits : WindowStyle(window) & ~bits);
}

inline RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}
inline RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}
/// From the client coordinates of one window to those of another; null is the screen.
inline POINT MapPoint(HWND from, HWND to, POINT point) {
  ClientToScreen(from, &point);
  ScreenToClient(to, &point);
  return point;
}
/// The window's rectangle in the client coordinates of `other`.
inline RECT WindowRectIn(HWND window, HWND other) {
  return WindowRect(window).Moved(MapPoint(nullptr, other, {}));
}
inline BOOL MoveWindow(HWND window, const RECT& rect, BOOL repaint = true) {
  return ::MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}
using ::MoveWindow;

/// The last window that `GetParent` leads to.
inline HWND TopLevelWindow(HWND window) {
  while (const HWND parent = GetParent(window)) window = parent;
  return window;
}

/// Replaces the window's procedure and returns the one it had.
inline WNDPROC SubclassWindow(HWND window, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(SetWindowLong(window, GWL_WNDPROC, ToParam(procedure)));
}

/// Sends the parent WM_COMMAND with the control's id, its window and `code`.
inline LRESULT NotifyParent(HWND control, uint16_t code) {
  return SendMessage(GetParent(control), WM_COMMAND, GetWindowWord(control, GWW_ID),
                     MAKELONG(control, code));
}

}  // namespace brevon
