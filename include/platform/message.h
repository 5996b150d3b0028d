// Messages, each task's queue, and timers.
//
// A queue gives posted messages first, then the user's input, then paints, then timers. SIGTERM and
// SIGINT end every modal loop and then arrive as WM_CLOSE at the windows that have no owner.
#pragma once

#include "platform/geometry.h"
#include "platform/types.h"

inline constexpr uint16_t WM_NULL = 0x0000;
inline constexpr uint16_t WM_CREATE = 0x0001;
inline constexpr uint16_t WM_DESTROY = 0x0002;
inline constexpr uint16_t WM_MOVE = 0x0003;
inline constexpr uint16_t WM_SIZE = 0x0005;
inline constexpr uint16_t WM_ACTIVATE = 0x0006;
inline constexpr uint16_t WM_SETFOCUS = 0x0007;
inline constexpr uint16_t WM_KILLFOCUS = 0x0008;
inline constexpr uint16_t WM_ENABLE = 0x000A;
inline constexpr uint16_t WM_SETREDRAW = 0x000B;
inline constexpr uint16_t WM_SETTEXT = 0x000C;
inline constexpr uint16_t WM_GETTEXT = 0x000D;
inline constexpr uint16_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr uint16_t WM_PAINT = 0x000F;
inline constexpr uint16_t WM_CLOSE = 0x0010;
inline constexpr uint16_t WM_QUIT = 0x0012;
inline constexpr uint16_t WM_ERASEBKGND = 0x0014;
inline constexpr uint16_t WM_SYSCOLORCHANGE = 0x0015;
inline constexpr uint16_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint16_t WM_CTLCOLOR = 0x0019;
inline constexpr uint16_t WM_WININICHANGE = 0x001A;
inline constexpr uint16_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint16_t WM_CANCELMODE = 0x001F;
inline constexpr uint16_t WM_SETCURSOR = 0x0020;
inline constexpr uint16_t WM_MOUSEACTIVATE = 0x0021;
inline constexpr uint16_t WM_NEXTDLGCTL = 0x0028;
inline constexpr uint16_t WM_DRAWITEM = 0x002B;
inline constexpr uint16_t WM_MEASUREITEM = 0x002C;
inline constexpr uint16_t WM_DELETEITEM = 0x002D;
inline constexpr uint16_t WM_VKEYTOITEM = 0x002E;
inline constexpr uint16_t WM_CHARTOITEM = 0x002F;
inline constexpr uint16_t WM_SETFONT = 0x0030;
inline constexpr uint16_t WM_GETFONT = 0x0031;
inline constexpr uint16_t WM_QUERYDRAGICON = 0x0037;
inline constexpr uint16_t WM_COMPAREITEM = 0x0039;
inline constexpr uint16_t WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr uint16_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr uint16_t WM_NCCREATE = 0x0081;
inline constexpr uint16_t WM_NCDESTROY = 0x0082;
inline constexpr uint16_t WM_NCHITTEST = 0x0084;
inline constexpr uint16_t WM_NCPAINT = 0x0085;
inline constexpr uint16_t WM_NCACTIVATE = 0x0086;
inline constexpr uint16_t WM_GETDLGCODE = 0x0087;
inline constexpr uint16_t WM_NCMOUSEMOVE = 0x00A0;
inline constexpr uint16_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr uint16_t WM_NCLBUTTONUP = 0x00A2;
inline constexpr uint16_t WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr uint16_t WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr uint16_t WM_NCRBUTTONUP = 0x00A5;
inline constexpr uint16_t WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr uint16_t WM_KEYDOWN = 0x0100;
inline constexpr uint16_t WM_KEYUP = 0x0101;
inline constexpr uint16_t WM_CHAR = 0x0102;
inline constexpr uint16_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint16_t WM_SYSKEYUP = 0x0105;
inline constexpr uint16_t WM_SYSCHAR = 0x0106;
inline constexpr uint16_t WM_INITDIALOG = 0x0110;
inline constexpr uint16_t WM_COMMAND = 0x0111;
inline constexpr uint16_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint16_t WM_TIMER = 0x0113;
inline constexpr uint16_t WM_HSCROLL = 0x0114;
inline constexpr uint16_t WM_VSCROLL = 0x0115;
inline constexpr uint16_t WM_INITMENU = 0x0116;
inline constexpr uint16_t WM_INITMENUPOPUP = 0x0117;
inline constexpr uint16_t WM_ENTERIDLE = 0x0121;
inline constexpr uint16_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint16_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint16_t WM_LBUTTONUP = 0x0202;
inline constexpr uint16_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint16_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint16_t WM_RBUTTONUP = 0x0205;
inline constexpr uint16_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint16_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint16_t WM_MBUTTONUP = 0x0208;
inline constexpr uint16_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr uint16_t WM_PARENTNOTIFY = 0x0210;
inline constexpr uint16_t WM_USER = 0x0400;

inline constexpr uint16_t WM_KEYFIRST = 0x0100;
inline constexpr uint16_t WM_KEYLAST = 0x0108;
inline constexpr uint16_t WM_MOUSEFIRST = 0x0200;
inline constexpr uint16_t WM_MOUSELAST = 0x0209;

struct MSG {
  HWND hwnd;
  uint16_t message;
  WPARAM wParam;
  LPARAM lParam;
  uint32_t time;
  POINT pt;  ///< The cursor, on the screen.
};

using WNDPROC = LRESULT (*)(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
using TIMERPROC = void (*)(HWND window, uint16_t message, uint16_t id, uint32_t time);

/// Sending or posting to this handle reaches every top-level window.
inline constexpr HWND HWND_BROADCAST{0xFFFF};

/// Calls the window's procedure and returns its result; 0 for a stale handle.
BRV_EXPORT LRESULT SendMessage(HWND window, uint16_t message, WPARAM wparam = 0, LPARAM lparam = 0);

/// Queues a message for the window's task; with a null window, for the current task.
BRV_EXPORT BOOL PostMessage(HWND window, uint16_t message, WPARAM wparam = 0, LPARAM lparam = 0);

/// Makes the current task's queue give WM_QUIT, with `exit_code` as its wParam, once nothing else
/// is posted.
BRV_EXPORT void PostQuitMessage(int exit_code);

inline constexpr uint16_t PM_NOREMOVE = 0;
inline constexpr uint16_t PM_REMOVE = 1;
inline constexpr uint16_t PM_NOYIELD = 2;

/// Gives the next message, if there is one, for `window` and its descendants (null: any) from
/// `first` to `last` (both 0: any).
BRV_EXPORT BOOL PeekMessage(MSG* message, HWND window, uint16_t first, uint16_t last,
                            uint16_t flags);

/// Sleeps until there is such a message and takes it. Returns 0 for WM_QUIT.
BRV_EXPORT BOOL GetMessage(MSG* message, HWND window = nullptr, uint16_t first = 0,
                           uint16_t last = 0);

/// `GetMessage` for a loop that waits for the user. Returns 0, and the loop must end as if it were
/// cancelled, when the program is to quit or stop, and when no display or queued input is left that
/// could end it. `idle_owner` gets WM_ENTERIDLE, naming `idle_window`, before each wait.
BRV_EXPORT BOOL GetModalMessage(MSG* message, HWND idle_owner = nullptr,
                                HWND idle_window = nullptr);

/// Posts the WM_CHAR or WM_SYSCHAR that a key message stands for.
BRV_EXPORT BOOL TranslateMessage(const MSG* message);
/// Sends the message to its window and returns the result. A WM_TIMER with a callback calls that
/// instead, if the timer still exists; a WM_PAINT paints what is invalid.
BRV_EXPORT LRESULT DispatchMessage(const MSG* message);

/// The cursor's place on the screen (see `MAKEPOINT`) and the time, when the last message was
/// taken.
BRV_EXPORT uint32_t GetMessagePos();
BRV_EXPORT uint32_t GetMessageTime();

/// The same number, from 0xC000, for the same name in any case.
BRV_EXPORT uint16_t RegisterWindowMessage(const char* name);

/// Starts or restarts the window's timer `id`; without a window, a timer with a new id. Returns the
/// id, or 0. It calls `callback` when there is one, and sends WM_TIMER otherwise.
BRV_EXPORT uint16_t SetTimer(HWND window, uint16_t id, uint16_t milliseconds,
                             TIMERPROC callback = nullptr);
/// Returns whether there was such a timer.
BRV_EXPORT BOOL KillTimer(HWND window, uint16_t id);

namespace brevon {

/// Translates and dispatches messages until none is ready. It never waits, and leaves WM_QUIT
/// queued.
BRV_VISIBLE void DispatchPendingMessages();

}  // namespace brevon
