// Tumbler: an edit field with two arrows that step its value, a number or a time in minutes.
//
// Its window text is always the plain number, so `GetDlgItemInt` and `SetDlgItemInt` serve in every
// style; it needs an id of its own. It sends EN_CHANGE when the arrows or the keys Up, Down, + and
// - have been let go, and before EN_KILLFOCUS. The field's other notifications are passed on.
#pragma once

#include "platform/controls.h"

namespace brevon {
inline constexpr char kTumblerClass[] = "Tumbler";
}  // namespace brevon

inline constexpr uint32_t TUS_UP = 0x0001;
inline constexpr uint32_t TUS_DOWN = 0x0002;
/// Takes the height of its arrows, and lays them and the field out.
inline constexpr uint32_t TUS_LAYOUT = 0x0004;
inline constexpr uint32_t TUS_STANDARD = TUS_UP | TUS_DOWN | TUS_LAYOUT;
inline constexpr uint32_t TUS_DURATION = 0x0010;   ///< Shows hours and minutes.
inline constexpr uint32_t TUS_TIMEOFDAY = 0x0020;  ///< Shows a time of day.

/// At first 0 to 99 in steps of 1. A step leads to a multiple of `step`, rounded up.
struct TUMBLERRANGE {
  int32_t minimum;
  int32_t maximum;
  int16_t value;
  uint16_t step;  ///< 0 is taken as 1.
};

enum TUMBLERMESSAGE : uint16_t {
  /// wParam: `ids::kSpinUpBitmap` or `ids::kSpinDownBitmap`. lParam: MAKELONG(`PUMPCLASS_BUTTON`,
  /// the module of the arrow's bitmap or 0 for QWRES).
  TU_ADDBUTTON = WM_USER,
  TU_SETRANGE = WM_USER + 1,  ///< lParam: a `TUMBLERRANGE`.
  TU_LIMITTEXT = EM_LIMITTEXT,
};
