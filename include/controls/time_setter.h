// TimeSetter: one time on a vertical ruler.
//
// It counts in whole minutes. Its window text is the time, and a text given to it is read as a time
// of the same day. It chooses its own width.
#pragma once

#include "foundation/datetime.h"
#include "platform/message.h"

namespace brevon {
inline constexpr char kTimeSetterClass[] = "TimeSetter";
}  // namespace brevon

/// Unless it says otherwise, a message has the address of an `OSDATETIME` in lParam and returns 1;
/// or -1, with nothing changed, for a value that is out of range or no date.
enum TIMESETTERMESSAGE : uint16_t {
  TS_SETVIEWTOP = WM_USER + 1,
  TS_SETHOURS = WM_USER + 2,       ///< wParam: the hours in view, 1 to 24; at first 8.
  TS_GETHOURS = WM_USER + 3,       ///< Returns them.
  TS_SETBACKGROUND = WM_USER + 4,  ///< lParam: the colour.
  TS_GETVIEWTOP = WM_USER + 5,
  TS_GETBACKGROUND = WM_USER + 6,  ///< Returns the colour.
  TS_GETTIME = WM_USER + 7,
  TS_SETTIME = WM_USER + 8,               ///< Floored to the granularity. The view stays.
  TS_SETGRANULARITY = WM_USER + 9,        ///< wParam: 1 to 59 minutes; at first 5.
  TS_SETSHIFTGRANULARITY = WM_USER + 10,  ///< The same while Shift is held; at first 30.
  TS_GETGRANULARITY = WM_USER + 11,       ///< Returns minutes, like the next.
  TS_GETSHIFTGRANULARITY = WM_USER + 12,
};

enum TIMESETTERNOTIFICATION : uint16_t {
  TSN_ERROR = 100,    ///< Also for a text that is no time.
  TSN_CHANGED = 200,  ///< The text was set: by a message, a key, and each step of a drag or scroll.
  TSN_SETFOCUS = 300,
  TSN_KILLFOCUS = 400,
};

/// The window procedure of `kTimeSetterClass`, which `REGISTERGADGETS` registers.
BRV_EXPORT LRESULT GADTSWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
