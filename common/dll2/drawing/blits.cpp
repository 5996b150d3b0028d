// Centred, tiled and transparent blits, and bitmaps made from others.
#include "common/dll2/drawing/checked.h"
#include "common/drawing.h"
#include "platform/draw.h"

using namespace brevon;
using namespace brevon::common;

namespace {

bool Blit(HDC dc, const RECT& area, HDC source, POINT from, uint32_t operation) {
  return BitBlt(dc, area.left, area.top, area.Width(), area.Height(), source, from.x, from.y,
                operation);
}

RECT CenteredArea(const RECT& rect, SIZE size) { return RECT::At(Centered(rect, size), size); }

BOOL BlitCentered(HDC dc, const RECT& rect, HBITMAP bitmap, uint32_t operation) {
  const MemoryDC image(dc, bitmap);
  return Checked(Blit(dc, CenteredArea(rect, image.size()), image.get(), {}, operation));
}

/// False, as a context, when the mask cannot be made.
MemoryDC MakeMask(HDC source, POINT from, SIZE size, COLORREF key) {
  MemoryDC mask = MemoryDC::Monochrome(source, size);
  const ScopedColors colors(source, GetTextColor(source), key);
  return Blit(mask.get(), RECT::At({}, size), source, from, SRCCOPY) ? std::move(mask) : MemoryDC();
}

/// Where the mask is white the target stays; where it is black the image appears.
bool Compose(HDC dc, const RECT& area, HDC image, POINT from, HDC mask) {
  const ScopedColors colors(dc, kBlack, kWhite);
  return Blit(dc, area, image, from, SRCINVERT) && Blit(dc, area, mask, {}, SRCAND) &&
         Blit(dc, area, image, from, SRCINVERT);
}

enum class Composition { kOnTarget, kOffScreen, kOffScreenInverted };

bool BlitThroughMask(HDC dc, const RECT& rect, HBITMAP bitmap, HBITMAP given_mask, COLORREF key,
                     Composition composition) {
  const MemoryDC image(dc, bitmap);
  const SIZE size = image.size();
  const MemoryDC mask =
      given_mask ? MemoryDC(dc, given_mask) : MakeMask(image.get(), {}, size, key);
  if (!image || !mask) return false;
  const RECT area = CenteredArea(rect, size);
  if (composition == Composition::kOnTarget) return Compose(dc, area, image.get(), {}, mask.get());

  const RECT all = RECT::At({}, size);
  const MemoryDC work(nullptr, size);
  if (!Blit(work.get(), all, dc, area.Origin(), SRCCOPY)) return false;
  if (composition == Composition::kOffScreenInverted) InvertRect(image.get(), &all);
  return Compose(work.get(), all, image.get(), {}, mask.get()) &&
         Blit(dc, area, work.get(), {}, SRCCOPY);
}

}  // namespace

BOOL UIBITBLT(HDC dc, const RECT* rect, HBITMAP bitmap) {
  return BlitCentered(dc, *rect, bitmap, SRCCOPY);
}

BOOL UIMONOBLT(HDC dc, const RECT* rect, HBITMAP bitmap) {
  return BlitCentered(dc, *rect, bitmap, SRCAND);
}

BOOL UITILEBITMAP(HDC dc, const RECT* rect, HBITMAP bitmap) {
  const MemoryDC tile(dc, bitmap);
  if (!tile) return Fail(RV_GDIError);
  const SIZE size = tile.size();
  for (int y = rect->top; y < rect->bottom; y += size.cy) {
    for (int x = rect->left; x < rect->right; x += size.cx) {
      const RECT area = RECT::At({x, y}, size).Intersection(*rect);
      if (!Blit(dc, area, tile.get(), {}, SRCCOPY)) return Fail(RV_GDIError);
    }
  }
  return true;
}

BOOL UIMASKBLT(HDC dc, int x, int y, int width, int height, HDC source, int source_x, int source_y,
               COLORREF key) {
  const RECT area = RECT::At({x, y}, {width, height});
  const POINT from{source_x, source_y};
  const MemoryDC mask = MakeMask(source, from, area.Size(), key);
  return Checked(mask && Compose(dc, area, source, from, mask.get()));
}

BOOL UIMASKBLTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask, COLORREF key) {
  return Checked(BlitThroughMask(dc, *rect, bitmap, mask, key, Composition::kOffScreen));
}

BOOL UIMASKBLTINVERTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                              COLORREF key) {
  return Checked(BlitThroughMask(dc, *rect, bitmap, mask, key, Composition::kOffScreenInverted));
}

BOOL UIMASKBLTNOFLICKERTLC(HDC dc, const RECT* rect, HBITMAP bitmap) {
  const COLORREF key = GetPixel(MemoryDC(dc, bitmap).get(), 0, 0);
  return UIMASKBLTNOFLICKER(dc, rect, bitmap, nullptr, key);
}

BOOL UIMASKBLTWITHFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask, COLORREF key) {
  return Checked(BlitThroughMask(dc, *rect, bitmap, mask, key, Composition::kOnTarget));
}

HBITMAP UICREATEMASKBITMAP(HDC dc, HBITMAP bitmap, COLORREF key) {
  const MemoryDC image(dc, bitmap);
  return Checked(MakeMask(image.get(), {}, image.size(), key).ReleaseBitmap());
}

HBITMAP UICHANGEBITMAPCOLOR(HBITMAP bitmap, COLORREF from, COLORREF to) {
  const RECT all = RECT::At({}, BitmapSize(bitmap));
  MemoryDC copy(MemoryDC(nullptr, bitmap).get(), all.Size());
  FillSolid(copy.get(), all, to);
  if (!copy) return FailWithNull(RV_GDIError);
  return UIMASKBLTWITHFLICKER(copy.get(), &all, bitmap, nullptr, from) ? copy.ReleaseBitmap()
                                                                       : nullptr;
}

HBITMAP UICREATEDITHEREDBITMAP(HDC dc, HBITMAP bitmap, COLORREF color) {
  const UniqueDC source(CreateCompatibleDC(dc));
  if (!source) return FailWithNull(RV_UserError);
  const Selection image(source.get(), bitmap);
  const RECT all = RECT::At({}, BitmapSize(bitmap));
  MemoryDC copy(dc, all.Size());
  const UniqueBrush brush(CreateSolidBrush(color));
  if (!image || !SelectObject(copy.get(), brush.get()) ||
      !Blit(copy.get(), all, source.get(), {}, MERGECOPY)) {
    return FailWithNull(RV_GDIError);
  }
  return copy.ReleaseBitmap();
}

COLORREF UICALCHALFINTENSITY(COLORREF color) {
  constexpr int kMiddle = 128;
  const bool bright = std::max({GetRValue(color), GetGValue(color), GetBValue(color)}) > kMiddle;
  const auto shift = [bright](int component) {
    if (bright) return (component + 1) / 2;
    return component % 2 == 1 || component == 0 ? 2 * component : 2 * component - 1;
  };
  return RGB(shift(GetRValue(color)), shift(GetGValue(color)), shift(GetBValue(color)));
}
