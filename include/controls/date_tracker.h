// DateTracker: the calendar of a month, to pick a date from.
//
// Its window text is the short date, and a text given to it is read as a date. It takes the size
// that suits its font.
#pragma once

#include "foundation/datetime.h"
#include "platform/message.h"

namespace brevon {
inline constexpr char kDateTrackerClass[] = "DateTracker";
}  // namespace brevon

/// lParam is the address of an `OSDATETIME`. They return 1, or `DTN_ERROR` for an invalid date.
enum DATETRACKERMESSAGE : uint16_t {
  DTM_SETDATE = WM_USER + 2,  ///< Notifies nobody.
  DTM_GETDATE = WM_USER + 3,  ///< Gives the start of the day.
};

enum DATETRACKERNOTIFICATION : uint16_t {
  DTN_ERROR = 100,   ///< A text was no date, and today has been taken for it.
  DTN_CHOSEN = 200,  ///< By releasing the button on a day, by Tab or by Enter.
  DTN_SETFOCUS = 300,
  DTN_KILLFOCUS = 400,
  DTN_CHANGED = 500,  ///< By a key, an arrow button, a drag or a text.
};
