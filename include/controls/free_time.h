// FreeTime: the busy times of a group of people, on a grid beside a TimeTracker, its time scale.
// The range of the time scale is the proposed time.
//
// To load many people, turn drawing off with WM_SETREDRAW: their periods are then merged only once,
// when it is turned on again.
#pragma once

#include "controls/time_tracker.h"

namespace brevon {
inline constexpr char kFreeTimeClass[] = "FreeTime";

/// In `BUSYPERIOD::flags`: the period is drawn, but is no conflict.
inline constexpr uint16_t kBusyShownOnly = 0x0001;

/// A person's class picks a status picture, from `kFirstStatusBitmap` for 1 on; 0 shows none.
inline constexpr uint16_t kNewPersonClass = 1;
inline constexpr uint16_t kRoomClass = 10;
inline constexpr uint16_t kNoSuchPerson = 0xFFFF;
}  // namespace brevon

enum FREETIMEVIEW : uint16_t {
  FTV_PEOPLE = 1,  ///< A column for each person, on the day of the time scale.
  FTV_WEEK = 2,    ///< A column for each day, with everybody's periods merged. The first view.
};

enum FREETIMEORDER : uint16_t {
  FTO_NAME = 1,  ///< With rooms last. The first order.
  FTO_CLASS = 2,
};

/// Unless it says otherwise a message returns 1, or -1 for a value that is out of range.
enum FREETIMEMESSAGE : uint16_t {
  // wParam is the id of a person. One that nobody has changes nothing.
  FT_ADDPERSON = WM_USER + 1,  ///< lParam: the name.
  FT_REMOVEPERSON = WM_USER + 2,
  FT_ADDBUSY = WM_USER + 3,     ///< lParam: a `BUSYPERIOD`.
  FT_REMOVEBUSY = WM_USER + 4,  ///< lParam: the id of the period.
  FT_SETBUSY = WM_USER + 5,     ///< lParam: as many `BUSYPERIOD` as `FT_SETBUSYCOUNT` has said.
  FT_CLEARBUSY = WM_USER + 6,
  FT_SETCLASS = WM_USER + 7,         ///< lParam: the class.
  FT_GETCLASS = WM_USER + 8,         ///< Returns it, or `kNoSuchPerson`.
  FT_SETBUSYCOUNT = WM_USER + 25,    ///< lParam: the count.
  FT_SETUNAVAILABLE = WM_USER + 29,  ///< lParam: whether to shade the column and drop the periods.
  FT_SETLEFTOUT = WM_USER + 34,      ///< lParam: whether the filter leaves the person out.

  // lParam is the address of an `OSDATETIME`.
  FT_SETFIRSTDAY = WM_USER + 9,  ///< Shows the date's week; for a Sunday, the week after it.
  FT_GETFIRSTDAY = WM_USER + 10,
  FT_SETSTART = WM_USER + 11,  ///< Proposes a time, and moves the view by whole days towards it.
  FT_GETSTART = WM_USER + 12,

  FT_SETWEEKENDS = WM_USER + 13,   ///< wParam: whether a week has seven columns instead of five.
  FT_SETHOURS = WM_USER + 16,      ///< As `TT_SETHOURS`.
  FT_SETDURATION = WM_USER + 17,   ///< As `TT_SETDURATION`.
  FT_GETDURATION = WM_USER + 18,   ///< As `TT_GETDURATION`.
  FT_GETTIMESCALE = WM_USER + 21,  ///< Returns its window.
  FT_GETHOURS = WM_USER + 22,      ///< As `TT_GETHOURS`.
  FT_SETVIEW = WM_USER + 23,       ///< wParam: a `FREETIMEVIEW`.
  FT_GETVIEW = WM_USER + 24,       ///< Returns it.
  FT_FINDFREETIME = WM_USER + 30,  ///< As `TT_FINDFREETIME`, but returns 0 at the limit too.
  FT_SETORDER = WM_USER + 33,      ///< wParam: a `FREETIMEORDER`. Returns 0.
  FT_SETFILTER = WM_USER + 35,     ///< wParam: whether people who are left out cause no conflict.
  FT_HASCONFLICT = WM_USER + 36,   ///< Returns whether the proposed time is busy.
};

enum FREETIMENOTIFICATION : uint16_t {
  FTN_VIEWCHANGED = 100,
  FTN_ERROR = 200,
  FTN_CHANGED = 500,  ///< The proposed time.
  FTN_CLICKED = 600,  ///< The left button went down on the grid.
};

/// The window procedure of `kFreeTimeClass`, which `REGISTERGADGETS` registers.
BRV_EXPORT LRESULT GADFTWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
