// Device-independent bitmaps. A packed DIB is a header, a colour table and the rows, bottom row
// first, each padded to 32 bits. Every call checks the bytes, and fails for a DIB that is not
// sound.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/draw/color.h"

enum DibCompression : uint32_t { BI_RGB, BI_RLE8, BI_RLE4 };

namespace brevon {

/// The header of a DIB: an info header, or the core header of older files.
struct BRV_VISIBLE DibHeader {
  static constexpr uint32_t kCoreSize = 12;
  static constexpr uint32_t kInfoSize = 40;

  /// Nothing unless the bytes start with a header whose sizes, depth and colour count are sound.
  static std::optional<DibHeader> Read(ByteView bytes);
  /// Writes it as an info header.
  void Write(ByteWriter& out) const {
    out.U32(kInfoSize).I32(width).I32(height).U16(planes).U16(bit_count);
    out.U32(compression).U32(image_size).I32(x_pixels_per_meter).I32(y_pixels_per_meter);
    out.U32(colors_used).U32(colors_important);
  }

  /// `colors_used`, or when that is 0 as many as the depth can index (none for 24 bits).
  uint32_t ColorCount() const {
    return colors_used || bit_count > 8 ? colors_used : 1u << bit_count;
  }
  uint32_t ColorSize() const { return size == kCoreSize ? 3 : 4; }
  uint32_t RowSize() const { return (static_cast<uint32_t>(width) * bit_count + 31) / 32 * 4; }
  uint32_t BitsOffset() const { return size + ColorCount() * ColorSize(); }
  /// `image_size`, or when that is 0 the size of the rows.
  uint32_t BitsSize() const { return image_size ? image_size : RowSize() * height; }
  uint32_t PackedSize() const { return BitsOffset() + BitsSize(); }
  /// Entry `index` of the colour table of `dib`, which starts with this header.
  COLORREF Color(ByteView dib, uint32_t index) const;

  uint32_t size = kInfoSize;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bit_count = 0;  ///< 1, 4, 8 or 24
  uint32_t compression = BI_RGB;
  uint32_t image_size = 0;
  int32_t x_pixels_per_meter = 0;
  int32_t y_pixels_per_meter = 0;
  uint32_t colors_used = 0;
  uint32_t colors_important = 0;
};

}  // namespace brevon

/// A new bitmap: of 1 bit when the DIB is of 1 bit in black and white, else in colour.
BRV_EXPORT HBITMAP CreateDIBitmap(brevon::ByteView dib);

/// The bitmap as an uncompressed packed DIB of its own depth; empty for a stale handle.
BRV_VISIBLE brevon::Bytes GetDIBits(HBITMAP bitmap);

// In both, `source_y` counts from the bottom of the DIB to the bottom of the area. They return the
// DIB's height.

/// Copies pixel for pixel, whatever the mapping mode.
BRV_EXPORT int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int source_x,
                                 int source_y, brevon::ByteView dib);
BRV_EXPORT int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x,
                             int source_y, int source_width, int source_height,
                             brevon::ByteView dib, uint32_t operation);
