// Pixels packed into rows of bytes, as bitmaps come from callers, files and resources.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/draw/objects.h"

namespace brevon::draw {

/// The most pixels a bitmap may have: 256 MB of them.
inline constexpr int64_t kMaxBitmapPixels = int64_t{256 << 20} / sizeof(Pixel);

/// Whether a bitmap of this size may be made: its sides fit 16 bits, and it takes at most 256 MB.
constexpr bool IsSoundSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= INT16_MAX && height <= INT16_MAX &&
         width * height <= kMaxBitmapPixels;
}

/// The bytes that `bits` take padded to whole 16-bit words, as the rows of a bitmap and the literal
/// runs of a compressed DIB are.
constexpr size_t WordPaddedSize(size_t bits) { return (bits + 15) / 16 * sizeof(uint16_t); }

/// `bytes` hold all of the row. Below 24 bits, `colors` has an entry for every possible index.
void UnpackRow(ByteView bytes, int bit_count, std::span<const Pixel> colors, std::span<Pixel> row);

/// Nothing for a packed DIB that is not sound.
std::optional<Bitmap> DecodeDib(ByteView dib);

}  // namespace brevon::draw
