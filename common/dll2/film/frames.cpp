// Cutting frames out of a bitmap, and laying them over a background.
#include "common/dll2/film/frames.h"

#include "common/dll2/drawing/checked.h"
#include "common/drawing.h"
#include "services/resources.h"

namespace brevon::film {
namespace {

using common::Checked;

/// Where an area starts in a context.
struct Layer {
  // `Compose` reads `at` as the source corner for the background, picture and mask, and as the
  // destination corner for the target.
  HDC dc;
  POINT at;
};

/// Composes off-screen, so that the target changes in one copy.
bool Compose(Layer target, SIZE size, Layer background, Layer picture, Layer mask, bool mirror,
             uint32_t operation) {
  const MemoryDC work(target.dc, size);
  // A mirrored layer is read from its right edge with a negative width: for a width of 10 at x 20,
  // reading starts at column 29 and runs back to 20.
  const auto combine = [&](Layer layer, bool turned, uint32_t how) {
    return StretchBlt(work.get(), 0, 0, size.cx, size.cy, layer.dc,
                      layer.at.x + (turned ? size.cx - 1 : 0), layer.at.y,
                      turned ? -size.cx : size.cx, size.cy, how);
  };
  // A 1-bit picture takes the target's colours; the mask has to stay black and white.
  const auto flip_picture = [&] {
    const ScopedColors colors(work.get(), GetTextColor(target.dc), GetBkColor(target.dc));
    return combine(picture, mirror, SRCINVERT);
  };
  // XOR, AND, XOR: where the mask is white the picture cancels itself out and the background
  // stays; where it is black the AND clears the pixel and the second XOR leaves the picture. The
  // target is touched only if the steps before it succeeded.
  return Checked(
      work && combine(background, false, SRCCOPY) && flip_picture() &&
      combine(mask, mirror, SRCAND) && flip_picture() &&
      BitBlt(target.dc, target.at.x, target.at.y, size.cx, size.cy, work.get(), 0, 0, operation));
}

}  // namespace

Frames::Frames(HDC like, HINSTANCE module, const FILMBITMAP& bitmap, uint16_t columns,
               uint16_t rows)
    : columns_(columns) {
  // Both counts are divisors below. Returning here leaves `pixels_` empty, so the object tests
  // false.
  if (columns == 0 || rows == 0) {
    Fail(RV_BadParms, "cells");
    return;
  }
  // A bitmap handle takes precedence over the resource, which is loaded only without one.
  pixels_ = bitmap.handle
                ? MemoryDC(like, bitmap.handle)
                : MemoryDC(like, UniqueBitmap(RESOURCELOADBITMAP(module, bitmap.resource)));
  if (!pixels_) Fail(RV_GDIError);
  // Whole pixels only: a width of 100 in 3 columns gives cells of 33, and the last pixel column
  // belongs to no cell.
  size_ = {pixels_.size().cx / columns, pixels_.size().cy / rows};
}

UniqueBitmap Frames::Cut(HDC like, int index, int split, int half) const {
  MemoryDC cell(like, size_);
  const POINT from = Corner(index) + POINT{half * (size_.cx / 2), 0};
  // The result keeps the full cell size. With a cell 64 wide, `split` 1 and `half` 1 copy columns
  // 32 to 63 to the left edge and leave the right 32 white.
  const bool cut =
      cell && PatBlt(cell.get(), 0, 0, size_.cx, size_.cy, WHITENESS) &&
      BitBlt(cell.get(), 0, 0, size_.cx / (split + 1), size_.cy, dc(), from.x, from.y, SRCCOPY);
  return UniqueBitmap(Checked(cut) ? cell.ReleaseBitmap() : nullptr);
}

}  // namespace brevon::film

using namespace brevon;
using namespace brevon::film;

HBITMAP GETFRAME(HDC dc, HINSTANCE module, FILMBITMAP bitmap, uint16_t columns, uint16_t rows,
                 uint16_t split, uint16_t index, uint16_t half) {
  const Frames frames(dc, module, bitmap, columns, rows);
  // The caller owns the returned bitmap.
  return frames ? frames.Cut(dc, index, split, half).release() : nullptr;
}

HBITMAP CREATEMASK(HDC dc, HBITMAP bitmap, COLORREF key) {
  return UICREATEMASKBITMAP(dc, bitmap, key);
}

BOOL MASKBLT(HDC dc, int x, int y, int width, int height, HDC source, int source_x, int source_y,
             uint32_t operation, HBITMAP mask, BOOL mirror) {
  const MemoryDC stencil(dc, mask);
  const Layer target{dc, {x, y}};
  const POINT from{source_x, source_y};
  // The target doubles as the background, so the picture is laid over what is already there.
  return Compose(target, {width, height}, target, {source, from}, {stencil.get(), from}, mirror,
                 operation);
}

BOOL MASKBLTWITHBITMAP(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                       int source_y, uint32_t operation, HBITMAP mask, BOOL mirror,
                       HBITMAP background) {
  const MemoryDC stencil(dc, mask);
  const MemoryDC behind(dc, background);
  // Mask and background are read from their own corner at 0,0; only the picture uses the source
  // offset.
  return Compose({dc, {x, y}}, {width, height}, {behind.get()}, {source, {source_x, source_y}},
                 {stencil.get()}, mirror, operation);
}
