// GasGauge: a progress bar with its percentage written on it.
#pragma once

#include "platform/message.h"

namespace brevon {
inline constexpr char kGasGaugeClass[] = "GasGauge";
}  // namespace brevon

struct GASGAUGERANGE {
  uint32_t start;
  uint32_t end;
  int16_t percentShown;  ///< What the gauge is to regard as drawn already.
};

enum GASGAUGEMESSAGE : uint16_t {
  GG_SETRANGE = WM_USER,  ///< lParam: a `GASGAUGERANGE`. Nothing is drawn.
  /// lParam: the value. The gauge slides to value / (end - start) before the call returns.
  GG_SETVALUE = WM_USER + 1,
  GG_SETRESTCOLOR = WM_USER + 2,  ///< lParam: the colour of the part not yet reached.
  GG_SETDONECOLOR = WM_USER + 3,  ///< lParam: the colour of the filled part.
  GG_SET3D = WM_USER + 6,  ///< wParam: whether to frame the bar, which shrinks at its next size.
};
