// Bitmaps, which have 1 or 24 bits per pixel, and blits.
#pragma once

#include "platform/geometry.h"
#include "platform/resource.h"

struct BITMAP {
  int bmWidth;
  int bmHeight;
  int bmWidthBytes;
  uint8_t bmPlanes;
  uint8_t bmBitsPixel;
};

/// A 1-bit bitmap when `planes` and `bits_per_pixel` are 1, else one in colour. It is black, unless
/// `bits` are given: rows from the top, padded to 16 bits, of 1 bit (high bit first) or 24 bits
/// (blue first) per pixel. A size of 0 gives a 1-bit bitmap of one pixel.
BRV_EXPORT HBITMAP CreateBitmap(int width, int height, int planes, int bits_per_pixel,
                                const void* bits);
/// In colour, unless `dc` is a memory context that holds a 1-bit bitmap, as a new one does.
BRV_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
/// The stock bitmaps are loaded from the null module.
enum StockBitmap : uint16_t { OBM_COMBO = 32738 };

/// A new bitmap from a resource, which the caller deletes; null when there is none.
BRV_EXPORT HBITMAP LoadBitmap(HINSTANCE module, ResourceId id);

BRV_VISIBLE BOOL GetObject(HBITMAP bitmap, BITMAP* description);

namespace brevon {
/// 0 by 0 for a stale handle.
inline SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP description{};
  GetObject(bitmap, &description);
  return {description.bmWidth, description.bmHeight};
}
}  // namespace brevon

/// Bits 16 to 23 are a truth table, indexed by pattern * 4 + source * 2 + destination; all 256
/// work.
enum RasterOperation : uint32_t {
  BLACKNESS = 0x00000042,
  NOTSRCERASE = 0x001100A6,
  NOTSRCCOPY = 0x00330008,
  SRCERASE = 0x00440328,
  DSTINVERT = 0x00550009,
  PATINVERT = 0x005A0049,
  SRCINVERT = 0x00660046,
  SRCAND = 0x008800C6,
  MERGEPAINT = 0x00BB0226,
  MERGECOPY = 0x00C000CA,
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  PATCOPY = 0x00F00021,
  PATPAINT = 0x00FB0A09,
  WHITENESS = 0x00FF0062,
};

/// Combines the selected brush with the destination.
BRV_EXPORT BOOL PatBlt(HDC dc, int x, int y, int width, int height, uint32_t operation);

/// Combines brush, source and destination; the two areas may overlap. From 1 bit to colour, 0 turns
/// into the destination's text colour and 1 into its background colour. From colour to 1 bit, the
/// source's background colour turns into 1 and every other into 0. `source` may be null when the
/// operation does not use it.
BRV_EXPORT BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                       int source_y, uint32_t operation);

/// `BitBlt` that drops or repeats pixels to fit. A negative extent runs backwards from its starting
/// pixel, which it includes: source x 9 and width -10 mirror the columns 0 to 9.
BRV_EXPORT BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                           int source_y, int source_width, int source_height, uint32_t operation);
