// Pixels packed into rows of bytes, as bitmaps come from callers, files and resources.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/draw/objects.h"

namespace brevon::draw {

/// Whether a bitmap of this size may be made: its sides fit 16 bits, and it takes at most 256 MB.
constexpr bool IsSoundSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= INT16_MAX && height <= INT16_MAX &&
         width * height <= 64 << 20;
}

/// `bytes` hold all of the row. Below 24 bits, `colors` has an entry for every possible index.
void UnpackRow(ByteView bytes, int bit_count, std::span<const Pixel> colors, std::span<Pixel> row);

/// Nothing for a packed DIB that is not sound.
std::optional<Bitmap> DecodeDib(ByteView dib);

}  // namespace brevon::draw
