#include "controls/gadget/pumped/arrow_strip.h"

#include "controls/blit.h"
#include "foundation/error.h"
#include "platform/draw/shapes.h"

namespace brevon::gadget {
namespace {

void DrawBox(HDC dc, const RECT& box, bool sunken) {
  const RECT inside = box.Inflated(-1, -1);
  FillSolid(dc, box, kBlack);
  FillSolid(dc, inside, kGray);
  if (sunken) {
    FillSolid(dc, {inside.left + 1, inside.top + 1, inside.right, inside.bottom}, kLightGray);
    return;
  }
  FillSolid(dc, {inside.left, inside.top, inside.right - 1, inside.top + 1}, kWhite);
  FillSolid(dc, {inside.left, inside.top, inside.left + 1, inside.bottom - 1}, kWhite);
  FillSolid(dc, {inside.left + 1, inside.top + 1, inside.right - 2, inside.bottom - 2}, kLightGray);
}

}  // namespace

UniqueBitmap DrawArrowStrip(HDC like, SIZE cell, HBITMAP arrow) {
  MemoryDC strip(like, SIZE{3 * cell.cx, cell.cy});
  if (!strip || !arrow) {
    Fail(RV_GDIError);
    return {};
  }
  const HDC dc = strip.get();
  const RECT normal = RECT::At({}, cell);
  const RECT pressed = normal.Moved({cell.cx, 0});
  const RECT disabled = pressed.Moved({cell.cx, 0});
  DrawBox(dc, normal, false);
  DrawBox(dc, pressed, true);
  DrawBox(dc, disabled, false);

  const RECT pushed_in = pressed.Moved({1, 1});
  if (!GADUTILMONOBLT(dc, &normal, arrow) || !GADUTILMONOBLT(dc, &pushed_in, arrow)) return {};
  SetTextColor(dc, kGray);
  SetBkColor(dc, kLightGray);
  return UniqueBitmap(GADUTILBITBLT(dc, &disabled, arrow) ? strip.ReleaseBitmap() : nullptr);
}

}  // namespace brevon::gadget
