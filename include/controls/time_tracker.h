// TimeTracker: a range of time on a vertical ruler, beside the periods that are busy.
//
// It counts in whole minutes. Its window text is the start of the range, and a text given to it is
// read as a time of that day. It chooses its own width.
#pragma once

#include "foundation/datetime.h"
#include "platform/draw/color.h"
#include "platform/message.h"

namespace brevon {
inline constexpr char kTimeTrackerClass[] = "TimeTracker";

// The answers to `TT_GETCONFLICTCOLOR`.
inline constexpr COLORREF kRangeIsFree = RGB(0, 255, 0);
inline constexpr COLORREF kRangeConflicts = RGB(255, 0, 0);
}  // namespace brevon

inline constexpr uint32_t TTS_LIVETEXT = 0x0001;    ///< The text follows each step of a drag.
inline constexpr uint32_t TTS_DAYBOUND = 0x0002;    ///< The user cannot scroll to another day.
inline constexpr uint32_t TTS_NOTIFYDRAG = 0x0004;  ///< Sends `TTN_RANGECHANGING`.
inline constexpr uint32_t TTS_ENDTEXT = 0x0008;     ///< The text is the end of the range.
inline constexpr uint32_t TTS_NOFOCUS = 0x0010;     ///< A click does not take the focus.
inline constexpr uint32_t TTS_KEEPINVIEW = 0x0020;  ///< `TT_SETSTART` and `TT_SETEND` scroll.

struct BUSYPERIOD {
  OSDATETIME start;
  uint16_t duration;  ///< In minutes. A period of none overlaps nothing.
  uint16_t id;
  uint16_t column;  ///< Set by the control, in its own copy.
  uint16_t flags;   ///< For FreeTime.
};

struct FREETIMEREQUEST {
  /// The search ends where this day starts, and leaves the last time it may try here.
  /// `kNoDateHigh` sets no limit.
  OSDATETIME limit;
  uint16_t workDayStart;  ///< In minutes after midnight, like the next.
  uint16_t workDayEnd;
  uint16_t found;       ///< Out: whether the range was moved to free time.
  uint16_t longestGap;  ///< At the limit, settle for the longest gap between busy periods.
  uint16_t weekends;    ///< Whether Saturday and Sunday are work days.
};

/// Unless it says otherwise, a message has the address of an `OSDATETIME` in lParam and returns 1;
/// or -1, with nothing changed, for a value that is out of range or no date.
enum TIMETRACKERMESSAGE : uint16_t {
  TT_SETVIEWTOP = WM_USER + 1,
  TT_SETHOURS = WM_USER + 2,       ///< wParam: the hours in view, 1 to 24; at first 8.
  TT_SETBACKGROUND = WM_USER + 3,  ///< lParam: the colour.
  TT_GETVIEWTOP = WM_USER + 4,
  TT_GETBACKGROUND = WM_USER + 5,  ///< Returns the colour.
  TT_GETSTART = WM_USER + 6,
  /// An edge is floored to the granularity, and takes the other along so that the range lasts from
  /// 0 to 24 hours.
  TT_SETSTART = WM_USER + 7,
  TT_GETEND = WM_USER + 8,
  TT_SETEND = WM_USER + 9,
  TT_SETDURATION = WM_USER + 10,          ///< lParam: MAKELONG(minutes, hours).
  TT_GETDURATION = WM_USER + 11,          ///< Returns the same.
  TT_GETGRANULARITY = WM_USER + 12,       ///< Returns minutes, like the next.
  TT_GETSHIFTGRANULARITY = WM_USER + 13,  ///< The granularity of a drag while Shift is held.
  TT_SETGRANULARITY = WM_USER + 14,       ///< wParam: 1 to 59; at first 5.
  TT_SETSHIFTGRANULARITY = WM_USER + 15,  ///< wParam: 1 to 59; at first 30.
  TT_GETHOURS = WM_USER + 16,             ///< Returns the hours in view.
  TT_MOVERANGE = WM_USER + 17,            ///< Sets the start and keeps the duration.
  TT_ADDBUSY = WM_USER + 18,              ///< wParam: an id; lParam: a `BUSYPERIOD`.
  TT_REMOVEBUSY = WM_USER + 19,           ///< wParam: the id.
  TT_GETIDEALSIZE = WM_USER + 20,         ///< Returns MAKELONG(width, height).
  TT_SETBUSY = WM_USER + 21,              ///< wParam: a count; lParam: that many `BUSYPERIOD`.
  TT_CLEARBUSY = WM_USER + 22,
  TT_GETPOSITION = WM_USER + 23,       ///< Returns the client y of the time, in view or not.
  TT_GETCONFLICTCOLOR = WM_USER + 24,  ///< Returns `kRangeIsFree` or `kRangeConflicts`.
  /// lParam: a `FREETIMEREQUEST`. Moves the range on to the next free time of its length. Returns
  /// 0, or 1 when the limit was reached.
  TT_FINDFREETIME = WM_USER + 25,
};

enum TIMETRACKERNOTIFICATION : uint16_t {
  TTN_ERROR = 100,    ///< Also for a text that is no time.
  TTN_CHANGED = 200,  ///< The range was set, and the text with it.
  TTN_SETFOCUS = 300,
  TTN_KILLFOCUS = 400,
  TTN_VIEWCHANGED = 500,    ///< By a message, a search, or a scroll button that is now released.
  TTN_RANGECHANGING = 600,  ///< By a step of a drag or by `TT_MOVERANGE`.
  TTN_SCROLLED = 700,       ///< By the mouse or a search.
};

/// The window procedure of `kTimeTrackerClass`, which `REGISTERGADGETS` registers.
BRV_EXPORT LRESULT GADTTWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
