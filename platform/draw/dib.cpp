/*
 * Turns packed DIBs into `Bitmap` objects and back, and blits them to a context. `DibHeader::Read`
 * parses and checks the header, then `DecodeDib` reads the colour table and unpacks plain rows or
 * run-length code into a surface; `CreateDIBitmap` and the two drawing calls all go through it. A
 * DIB holds its bottom row first while a `Surface` counts rows from the top, so reading, writing
 * and blitting each have to flip the rows.
 */
#include "platform/draw/dib.h"

#include "platform/draw/canvas.h"
#include "platform/draw/rows.h"

namespace brevon {
namespace {

constexpr uint32_t kMaxColors = 256;
constexpr uint32_t kMaxImageSize = 256 << 20;
/// A few bytes of run-length code can claim a huge picture; more pixels for each are refused.
constexpr uint64_t kMaxPixelsPerCodeByte = 4096;

bool IsSound(const DibHeader& header) {
  const int depth = header.bit_count;
  if (!draw::IsSoundSize(header.width, header.height) || header.planes != 1) return false;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return false;
  // A 4-bit picture may name at most 16 colours. A 24-bit one may carry a table too, up to the 256
  // entries that `DecodeDib` has room for.
  if (header.colors_used > (depth == 24 ? kMaxColors : 1u << depth)) return false;
  if (header.image_size > kMaxImageSize) return false;
  // `DecodeDib` takes `RowSize()` bytes for each row, so the bits must cover the whole height.
  if (header.compression == BI_RGB) return header.BitsSize() >= header.RowSize() * header.height;
  const bool run_length = (header.compression == BI_RLE8 && depth == 8) ||
                          (header.compression == BI_RLE4 && depth == 4);
  // An `image_size` of 100 bytes may claim up to 409600 pixels, such as 640 by 640. A run-length
  // picture must state its size, since 0 bytes allow no pixels. The product is formed in 64 bits
  // to avoid overflow.
  return run_length && static_cast<uint64_t>(header.width) * header.height <=
                           header.image_size * kMaxPixelsPerCodeByte;
}

}  // namespace

std::optional<DibHeader> DibHeader::Read(ByteView bytes) {
  ByteReader in(bytes);
  DibHeader header{.size = in.U32()};
  // The size field tells the two header forms apart. The core form has 16-bit unsigned dimensions
  // and ends after the bit count, so the other fields keep their defaults.
  const bool core = header.size == kCoreSize;
  if (!core && header.size != kInfoSize) return std::nullopt;
  header.width = core ? in.U16() : in.I32();
  header.height = core ? in.U16() : in.I32();
  header.planes = in.U16();
  header.bit_count = in.U16();
  if (!core) {
    header.compression = in.U32();
    header.image_size = in.U32();
    header.x_pixels_per_meter = in.I32();
    header.y_pixels_per_meter = in.I32();
    header.colors_used = in.U32();
    header.colors_important = in.U32();
  }
  // Running out of bytes is checked once, after the last field, so no field may be relied on
  // before this.
  return in.ok() && IsSound(header) ? std::optional(header) : std::nullopt;
}

COLORREF DibHeader::Color(ByteView dib, uint32_t index) const {
  // Entries follow the header directly and store blue, green, red. With 4-byte entries after a
  // 40-byte header, index 2 starts at byte 48.
  const size_t entry = size + index * ColorSize();
  return RGB(Load<uint8_t>(dib, entry + 2), Load<uint8_t>(dib, entry + 1),
             Load<uint8_t>(dib, entry));
}

namespace draw {
namespace {

/// Colour index number `position` among indices of `bit_count` bits each, high bits first.
int IndexAt(ByteView bytes, int bit_count, size_t position) {
  // With 4 bits each, position 3 starts at bit 12: byte 1, shifted by 8 - 4 - 4 = 0, which is its
  // low half.
  const size_t bit = position * bit_count;
  return Load<uint8_t>(bytes, bit / 8) >> (8 - bit_count - bit % 8) & ((1 << bit_count) - 1);
}

/// Decodes `BI_RLE8` or `BI_RLE4`. What the code puts outside the surface is dropped.
void ExpandRuns(ByteView code, int bit_count, std::span<const Pixel> colors, Surface& surface) {
  enum Escape { kEndOfRow, kEndOfPicture, kJump };
  ByteReader in(code);
  const SIZE size = surface.size();
  POINT at{};  // Rows count from the bottom.
  const auto put = [&](int index) {
    // Pixels past the right edge are dropped and the column stays put. The row needs no test here,
    // because the loop checks it before each code and only escapes that draw nothing change it.
    if (at.x < size.cx) surface.Row(size.cy - 1 - at.y)[at.x++] = colors[index];
  };
  while (in.remaining() > 0 && at.y < size.cy) {
    const int count = in.U8();
    const uint8_t value = in.U8();
    if (count > 0) {
      // The one byte is a repeated pattern. In `BI_RLE4` a count of 5 with 0x12 gives 1, 2, 1, 2,
      // 1; in `BI_RLE8` the position is always 0.
      for (int n = 0; n < count; ++n) put(IndexAt({&value, 1}, bit_count, n % (8 / bit_count)));
    } else if (value == kEndOfRow) {
      at = {0, at.y + 1};
    } else if (value == kEndOfPicture) {
      return;
    } else if (value == kJump) {
      at.x = std::min(at.x + in.U8(), size.cx);
      at.y += in.U8();
    } else {
      // Here `value` is 3 or more and counts the indices that follow, padded to 16 bits: 3 indices
      // of 4 bits take 2 bytes, 5 of 8 bits take 6.
      const ByteView literal = in.Take(WordPaddedSize(value * bit_count));
      for (int n = 0; n < value; ++n) put(IndexAt(literal, bit_count, n));
    }
  }
}

void PackRow(std::span<const Pixel> row, bool monochrome, ByteSpan bytes) {
  for (size_t x = 0; x < row.size(); ++x) {
    if (monochrome) {
      // Bits are only ever set, so `bytes` must start as zeros. The leftmost pixel takes the high
      // bit: a white pixel at x = 10 sets 0x20 in byte 1.
      bytes[x / 8] |= (row[x] & 0x80) >> x % 8;
    } else {
      for (int channel = 0; channel < 3; ++channel) bytes[3 * x + channel] = row[x] >> 8 * channel;
    }
  }
}

/// Blits part of a DIB, whose y counts from the bottom, to an area in pixels.
int BlitDib(Canvas& canvas, const RECT& area, POINT from, SIZE size, ByteView dib,
            Operation operation) {
  const std::optional<Bitmap> bitmap = DecodeDib(dib);
  if (!bitmap) return 0;
  // Needed to turn the bottom-up y round: in a picture 100 high, 20 rows from y = 10 start at
  // surface row 100 - 10 - 20 = 70. The result is this full height, even when only a part is
  // drawn.
  const int height = bitmap->surface.size().cy;
  // A DIB keeps its own colours, even when they are black and white.
  canvas.Blit(
      area,
      {bitmap->surface, RECT::At({from.x, height - from.y - size.cy}, size), false, kWhitePixel},
      operation);
  return height;
}

}  // namespace

void UnpackRow(ByteView bytes, int bit_count, std::span<const Pixel> colors, std::span<Pixel> row) {
  for (size_t x = 0; x < row.size(); ++x) {
    row[x] = bit_count == 24 ? bytes[3 * x] | bytes[3 * x + 1] << 8 | bytes[3 * x + 2] << 16
                             : colors[IndexAt(bytes, bit_count, x)];
  }
}

std::optional<Bitmap> DecodeDib(ByteView dib) {
  const std::optional<DibHeader> header = DibHeader::Read(dib);
  // Must come before the table and the bits are read, since both lie at offsets taken from the
  // header.
  if (!header || dib.size() < header->PackedSize()) return std::nullopt;
  // All 256 entries exist, so an index beyond the picture's own table gives a zero pixel instead
  // of reading past the end.
  std::array<Pixel, kMaxColors> colors{};
  for (uint32_t index = 0; index < header->ColorCount(); ++index) {
    colors[index] = ToPixel(header->Color(dib, index));
  }
  // One bit per pixel isn't enough: a red and blue picture would lose its colours, so both entries
  // must already be black or white.
  const bool monochrome = header->bit_count == 1 && colors[0] == ToMonochrome(colors[0]) &&
                          colors[1] == ToMonochrome(colors[1]);
  // Colour 0 is what shows where run-length code skips pixels or ends early.
  Bitmap bitmap{Surface({header->width, header->height}, colors[0]), monochrome};
  const ByteView bits = dib.subspan(header->BitsOffset(), header->BitsSize());
  if (header->compression != BI_RGB) {
    ExpandRuns(bits, header->bit_count, colors, bitmap.surface);
    return bitmap;
  }
  ByteReader rows(bits);
  for (int y = header->height - 1; y >= 0; --y) {
    UnpackRow(rows.Take(header->RowSize()), header->bit_count, colors,
              {bitmap.surface.Row(y), bitmap.surface.Row(y + 1)});
  }
  return bitmap;
}

}  // namespace draw
}  // namespace brevon

using namespace brevon;
using namespace brevon::draw;

HBITMAP CreateDIBitmap(ByteView dib) {
  std::optional<Bitmap> bitmap = DecodeDib(dib);
  return bitmap ? Add<HBITMAP>(std::move(*bitmap)) : nullptr;
}

Bytes GetDIBits(HBITMAP bitmap) {
  const auto found = Find<Bitmap>(bitmap);
  if (!found) return {};
  const Surface& surface = found->surface;
  DibHeader header{.width = surface.size().cx, .height = surface.size().cy};
  header.bit_count = BitCountOf(found->monochrome);
  header.image_size = header.BitsSize();
  header.colors_used = header.ColorCount();

  ByteWriter out;
  header.Write(out);
  // Index 0 is black and 1 is white, matching the bits that `PackRow` sets.
  if (found->monochrome) out.U32(kBlackPixel).U32(kWhitePixel);
  for (int y = header.height - 1; y >= 0; --y) {
    // Each row is appended as zeros and then filled in at the tail of the buffer, which leaves the
    // padding zero. The span is taken afresh each time because appending may move the bytes.
    PackRow({surface.Row(y), surface.Row(y + 1)}, found->monochrome,
            ByteSpan(out.Zeros(header.RowSize()).bytes()).last(header.RowSize()));
  }
  return out.Finish();
}

int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                      ByteView dib) {
  Canvas canvas(dc);
  if (!canvas) return 0;
  // Only the corner is mapped; width and height stay in pixels, so the picture isn't scaled.
  // `StretchDIBits` maps the whole rectangle instead.
  const RECT area = RECT::At(canvas.mapping().ToDevice(POINT{x, y}), {width, height});
  return BlitDib(canvas, area, {source_x, source_y}, {width, height}, dib, SRCCOPY);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                  int source_width, int source_height, ByteView dib, uint32_t operation) {
  Canvas canvas(dc);
  if (!canvas) return 0;
  const RECT area = canvas.mapping().CornersToDevice(RECT::At({x, y}, {width, height}));
  return BlitDib(canvas, area, {source_x, source_y}, {source_width, source_height}, dib, operation);
}
