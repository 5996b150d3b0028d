/*
 * Shows two tumblers, one for a plain number and one for a duration, each set up by a single range
 * message.
 */
#include "controls/tumbler.h"

#include "examples/gallery/exhibit.h"

namespace brevon::gallery {
namespace {

void Create(Panel& panel) {
  const auto add = [&](uint16_t id, const RECT& rect, uint32_t style, const TUMBLERRANGE& range) {
    const HWND tumbler = panel.Add(kTumblerClass, rect, WS_BORDER | TUS_STANDARD | style, "", id);
    SendMessage(tumbler, TU_SETRANGE, 0, ToParam(&range));
  };
  add(1, {0, 0, 70, 20}, 0, {.minimum = 1, .maximum = 52, .value = 12, .step = 1});
  // Both the start value and the maximum are multiples of the step: 6 and 32 times 15.
  add(2, {80, 0, 190, 20}, TUS_DURATION, {.maximum = 480, .value = 90, .step = 15});
}

const Exhibit kExhibit({"Tumbler", {190, 24}, Create});

}  // namespace
}  // namespace brevon::gallery
