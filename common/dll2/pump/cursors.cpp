// The stock answers to cursor queries, and the edges by which an object is resized.
#include "common/dll2/drawing/checked.h"
#include "common/dll2/pump/gesture.h"
#include "platform/draw/icon.h"
#include "platform/window.h"
#include "services/ids/pictures.h"
#include "services/resources.h"

namespace brevon::pump {
namespace {

bool Load(HCURSOR& slot, HINSTANCE module, uint16_t id) {
  slot = RESOURCELOADCURSOR(module, id);
  return common::Checked(static_cast<bool>(slot), RV_UserError);
}

/// A corner reaches three borders along the edges, but not to their middle.
uint16_t EdgeOnAxis(int position, int low, int high, int border, uint16_t low_edge,
                    uint16_t high_edge) {
  const int reach = std::min(3 * border, (high - low + 1) / 2 - 1);
  if (position - low < reach) return low_edge;
  return high - position < reach ? high_edge : 0;
}

PUMPRESULT AnswerCursor(PUMPEVENT* event, const Object& object, HCURSOR cursor) {
  if (object.ShowsLooks()) event->result = cursor.value;
  return PUMP_CONTINUE;
}

}  // namespace

bool LoadCursors(uint32_t flags) {
  Cursors& cursors = Shared().cursors;
  const HINSTANCE own = RESOURCEGETHANDLE();
  if (!Load(cursors.no_drop, own, ids::kNoDropCursor) || !Load(cursors.i_beam, {}, IDC_IBEAM)) {
    return false;
  }
  if (!(flags & PUMPF_SIZECURSORS)) return true;
  const bool left_handed = GetSystemMetrics(SM_SWAPBUTTON);
  return Load(cursors.hand, own, left_handed ? ids::kLeftHandCursor : ids::kRightHandCursor) &&
         Load(cursors.falling_diagonal, {}, IDC_SIZENWSE) &&
         Load(cursors.rising_diagonal, {}, IDC_SIZENESW) &&
         Load(cursors.left_right, own, ids::kVerticalLineCursor) &&
         Load(cursors.up_down, {}, IDC_SIZENS);
}

uint16_t EdgesAt(const PUMPATTRIBUTES& attributes, POINT point) {
  constexpr int kWidestBorder = 4;
  const RECT& rect = attributes.rect;
  const int border_x = std::min(rect.Width() / 3, kWidestBorder);
  const int border_y = std::min(rect.Height() / 3, kWidestBorder);
  if (border_x < 1 || border_y < 1 || rect.Inflated(-border_x, -border_y).Contains(point)) return 0;
  return attributes.state &
         (EdgeOnAxis(point.x, rect.left, rect.right, border_x, PUMPEDGE_LEFT, PUMPEDGE_RIGHT) |
          EdgeOnAxis(point.y, rect.top, rect.bottom, border_y, PUMPEDGE_TOP, PUMPEDGE_BOTTOM));
}

HCURSOR SizingCursor(uint16_t edges) {
  const Cursors& cursors = Shared().cursors;
  switch (edges) {
    case PUMPEDGE_TOP | PUMPEDGE_LEFT:
    case PUMPEDGE_BOTTOM | PUMPEDGE_RIGHT:
      return cursors.falling_diagonal;
    case PUMPEDGE_TOP | PUMPEDGE_RIGHT:
    case PUMPEDGE_BOTTOM | PUMPEDGE_LEFT:
      return cursors.rising_diagonal;
    case PUMPEDGE_LEFT:
    case PUMPEDGE_RIGHT:
      return cursors.left_right;
    case PUMPEDGE_TOP:
    case PUMPEDGE_BOTTOM:
      return cursors.up_down;
    default:
      return cursors.hand;
  }
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

PUMPRESULT PUMPFMIBEAMQUERYCURSOR(PUMPEVENT* event, PUMPOBJECT object, PUMPATTRIBUTES*) {
  return AnswerCursor(event, *object, Shared().cursors.i_beam);
}

PUMPRESULT PUMPFMHANDQUERYCURSOR(PUMPEVENT* event, PUMPOBJECT object, PUMPATTRIBUTES*) {
  return AnswerCursor(event, *object, Shared().cursors.hand);
}

PUMPRESULT PUMPFMSIZEQUERYCURSOR(PUMPEVENT* event, PUMPOBJECT, PUMPATTRIBUTES* attributes) {
  const HCURSOR cursor = SizingCursor(EdgesAt(*attributes, event->point));
  if (!cursor) return PUMP_CONTINUE;
  event->result = cursor.value;
  return PUMP_STOP;
}

PUMPRESULT PUMPFMMULTISELECTOVERRIDE(PUMPEVENT* event, PUMPOBJECT, PUMPATTRIBUTES*) {
  if (!event->result || PUMPCOUNTSELECTEDOBJECTS(event->window) <= 1) return PUMP_CONTINUE;
  HCURSOR several;
  if (!Load(several, RESOURCEGETHANDLE(), ids::kDragSeveralCursor)) return PUMP_ERROR;
  event->result = several.value;
  return PUMP_CONTINUE;
}
