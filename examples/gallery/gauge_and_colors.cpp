/*
 * Shows a gas gauge beside a colour combo, and passes each colour picked in the combo on to the
 * gauge.
 */
#include "controls/color_combo.h"
#include "controls/gas_gauge.h"
#include "examples/gallery/exhibit.h"

namespace brevon::gallery {
namespace {

void Create(Panel& panel) {
  const HWND gauge = panel.Add(kGasGaugeClass, {0, 0, 110, 24}, WS_BORDER);
  const HWND colors = panel.Add(kColorComboClass, {120, 0, 190, 100}, kColorComboStyle);
  SendMessage(gauge, GG_SETVALUE, 0, 55);
  panel.handler = [=](uint16_t message, WPARAM, LPARAM lparam) {
    COLORREF color;
    const bool changed = message == WM_COMMAND && HIWORD(lparam) == CBN_SELCHANGE;
    // `color` is set only when the call returns 0, so the test must come before its use.
    if (changed && KQPALGETRGB(colors, &color) == 0) SendMessage(gauge, GG_SETDONECOLOR, 0, color);
    return std::nullopt;
  };
  // The handler is already in place, so a change reported from here on can reach the gauge.
  KQPALSETRGB(colors, RGB(0, 96, 160));
}

const Exhibit kExhibit({"GasGauge, colour combo", {190, 24}, Create});

}  // namespace
}  // namespace brevon::gallery
