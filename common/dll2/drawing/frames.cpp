// Frames on the edges of a rectangle.
#include <initializer_list>

#include "common/dll2/drawing/checked.h"
#include "common/drawing.h"
#include "platform/draw.h"

using namespace brevon;
using namespace brevon::common;

namespace {

constexpr RECT Row(int left, int y, int right) { return {left, y, right, y + 1}; }
constexpr RECT Column(int x, int top, int bottom) { return {x, top, x + 1, bottom}; }

bool FillAll(HDC dc, HBRUSH brush, std::initializer_list<RECT> rects) {
  return std::ranges::all_of(rects, [&](const RECT& rect) { return FillRect(dc, &rect, brush); });
}

}  // namespace

BOOL UIFRAMEANDFILLRECT(HDC dc, const RECT* rect, HBRUSH fill, HBRUSH top_left,
                        HBRUSH bottom_right) {
  const auto [left, top, right, bottom] = *rect;
  return Checked(
      FillAll(dc, top_left, {Row(left, top, right), Column(left, top, bottom)}) &&
      FillAll(dc, bottom_right, {Row(left, bottom - 1, right), Column(right - 1, top, bottom)}) &&
      (!fill || FillAll(dc, fill, {rect->Inflated(-1, -1)})));
}

BOOL UITROUGHRECT(HDC dc, const RECT* rect) {
  const auto [left, top, right, bottom] = *rect;
  return Checked(FillAll(dc, GetStockObject(GRAY_BRUSH),
                         {Row(left, top, right), Row(left, bottom - 2, right),
                          Column(left, top, bottom - 2), Column(right - 2, top, bottom - 2)}) &&
                 FillAll(dc, GetStockObject(WHITE_BRUSH),
                         {Row(left, bottom - 1, right), Row(left + 1, top + 1, right),
                          Column(left + 1, top + 1, bottom), Column(right - 1, top + 1, bottom)}));
}

void DRAW3DFRAME(HDC dc, const RECT* rect, COLORREF light, COLORREF dark, uint16_t edges) {
  const auto [left, top, right, bottom] = *rect;
  if (edges & kFrameTop) FillSolid(dc, Row(left, top, right), light);
  if (edges & kFrameLeft) FillSolid(dc, Column(left, top, bottom), light);
  if (edges & kFrameRight) FillSolid(dc, Column(right - 1, top, bottom), dark);
  if (edges & kFrameBottom) {
    FillSolid(dc, Row(left, bottom - 1, edges & kFrameShortBottom ? right - 2 : right), dark);
  }
}
