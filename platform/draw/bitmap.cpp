/*
 * Creates and describes bitmaps and transfers pixels between contexts. A bitmap is a Surface with
 * a flag for monochrome, so there are just two depths. BitBlt is a StretchBlt with equal extents,
 * and StretchBlt hands operations that ignore the source to PatBlt. Both end in a Canvas, once the
 * context's mapping has turned logical coordinates into pixels.
 */
#include "platform/draw/bitmap.h"

#include "platform/draw/canvas.h"
#include "platform/draw/dib.h"
#include "platform/draw/rows.h"

using namespace brevon;
using namespace brevon::draw;

namespace {

// Used for reading the caller's bits and for the figure that GetObject reports, so the two agree.
int BytesPerRow(int width, bool monochrome) {
  return WordPaddedSize(width * BitCountOf(monochrome));
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, int planes, int bits_per_pixel, const void* bits) {
  // An extent of zero gives a monochrome bitmap of one pixel, whatever else was asked for.
  if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  if (!IsSoundSize(width, height) || planes < 1 || bits_per_pixel < 1) return nullptr;
  // Anything but one plane of one bit becomes a colour bitmap, whose rows are then read at
  // BitCountOf(false) bits per pixel.
  Bitmap bitmap{Surface({width, height}), planes == 1 && bits_per_pixel == 1};
  const size_t row_size = BytesPerRow(width, bitmap.monochrome);
  constexpr Pixel kBlackAndWhite[] = {kBlackPixel, kWhitePixel};
  // With null bits the loop does not run, and the surface stays as constructed.
  for (int y = 0; bits && y < height; ++y) {
    UnpackRow({static_cast<const uint8_t*>(bits) + y * row_size, row_size},
              BitCountOf(bitmap.monochrome), kBlackAndWhite,
              {bitmap.surface.Row(y), bitmap.surface.Row(y + 1)});
  }
  return Add<HBITMAP>(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  const DeviceContext* context = FindContext(dc);
  return context ? CreateBitmap(width, height, 1, BitCountOf(context->monochrome()), nullptr)
                 : nullptr;
}

HBITMAP LoadBitmap(HINSTANCE module, ResourceId id) {
  return CreateDIBitmap(LoadResource(module ? module : ThisModule(), RT_BITMAP, id));
}

BOOL GetObject(HBITMAP bitmap, BITMAP* description) {
  const auto found = Find<Bitmap>(bitmap);
  if (!found) return false;
  const SIZE size = found->surface.size();
  *description = {size.cx, size.cy, BytesPerRow(size.cx, found->monochrome), 1,
                  static_cast<uint8_t>(BitCountOf(found->monochrome))};
  return true;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, uint32_t operation) {
  Canvas canvas(dc);
  // There is no source here, so an operation that depends on one is refused.
  if (!canvas || Operation(operation).UsesSource()) return false;
  canvas.Fill(canvas.mapping().ToDevice(RECT::At({x, y}, {width, height})),
              canvas.InkOf(*canvas.state().brush), operation);
  return true;
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            uint32_t operation) {
  return StretchBlt(dc, x, y, width, height, source, source_x, source_y, width, height, operation);
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height, uint32_t operation) {
  // The source handle is not looked at in this case, so it may be null.
  if (!Operation(operation).UsesSource()) return PatBlt(dc, x, y, width, height, operation);
  const Canvas from(source);
  Canvas to(dc);
  if (!from || !to) return false;
  const RECT source_area = RECT::At({source_x, source_y}, {source_width, source_height});
  // The corners keep their order, so a negative extent survives and mirrors the picture. A source
  // without pixels at present draws nothing, yet the call succeeds.
  if (const auto pixels = from.AsSource(from.mapping().CornersToDevice(source_area))) {
    to.Blit(to.mapping().CornersToDevice(RECT::At({x, y}, {width, height})), *pixels, operation);
  }
  return true;
}
