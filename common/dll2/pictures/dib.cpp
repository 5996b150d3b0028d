/*
 * Converts device-independent bitmaps between files, streams, global blocks and GDI bitmaps. A
 * block holds a packed DIB: header, colour table and bits with no gaps. Functions that read a
 * block's picture go through `Open`, which checks the header against the block's size, and new
 * blocks come from `NewBlock` and belong to the caller until `DIB_DESTROY`. Files are normalized
 * on the way in, while streams are copied as they are.
 */
#include "common/dib.h"

#include "common/dll2/drawing/checked.h"
#include "common/dll2/pictures/picture_file.h"
#include "foundation/wait.h"
#include "platform/draw.h"
#include "platform/draw/dib.h"

using namespace brevon;
using namespace brevon::common;

namespace {

constexpr uint16_t kFileMagic = 0x4D42;  // "BM"
constexpr size_t kFileBitsOffset = 10;
constexpr size_t kFileHeaderSize = 14;

/// The checked content of a block.
struct Dib {
  DibHeader header;
  ByteView bytes;
};

// The view points into the block, so it is good only while the block lives. It is trimmed to the
// packed size because `GlobalAlloc` may round a block up.
std::optional<Dib> Open(DIB_HANDLE handle) {
  const ByteView bytes = GlobalBytes(handle);
  const std::optional<DibHeader> header = DibHeader::Read(bytes);
  if (header && header->PackedSize() <= bytes.size()) {
    return Dib{*header, bytes.first(header->PackedSize())};
  }
  // A handle without bytes is told apart from a block whose content is no DIB.
  Fail(bytes.empty() ? RV_Failure : RV_BadDIB);
  return std::nullopt;
}

DIB_HANDLE NewBlock(ByteView content) {
  const HGLOBAL block = GlobalAlloc(GHND, content.size());
  if (!block) return FailWithNull(RV_OutOfGlobalMemory, content.size());
  std::ranges::copy(content, GlobalBytes(block).begin());
  return block;
}

/// The info header and colour table that stand for those at the start of `dib`.
ByteWriter NormalizedFront(const DibHeader& stored, ByteView dib) {
  DibHeader header = stored;
  // Both fields may be 0 in a stored info header, and a core header lacks them; the new front
  // states the real values.
  header.image_size = stored.BitsSize();
  header.colors_used = stored.ColorCount();
  const bool core = stored.size == DibHeader::kCoreSize;
  if (core) header.colors_important = header.colors_used;

  ByteWriter out;
  header.Write(out);
  // The colour table starts right after the stored header, whose length is its own `size` field.
  ByteReader colors(dib.subspan(stored.size));
  for (uint32_t index = 0; index < header.colors_used; ++index) {
    // A core table has 3-byte entries, an info table 4-byte ones. `core` counts as 0 or 1 here, so
    // each core entry gains one zero byte: 16 colours grow from 48 to 64 bytes.
    out.Append(colors.Take(stored.ColorSize())).Zeros(core);
  }
  return out;
}

std::vector<PALETTEENTRY> ColorsOf(const Dib& dib) {
  std::vector<PALETTEENTRY> entries;
  for (uint32_t index = 0; index < dib.header.ColorCount(); ++index) {
    const COLORREF color = dib.header.Color(dib.bytes, index);
    entries.push_back({GetRValue(color), GetGValue(color), GetBValue(color)});
  }
  return entries;
}

/// 8 reds, 8 greens and 4 blues, each in even steps from 0.
std::vector<PALETTEENTRY> EvenlySpreadColors() {
  constexpr int kLevels = 256;
  constexpr int kReds = 8;
  constexpr int kGreens = 8;
  constexpr int kBlues = 4;
  constexpr int kColors = kReds * kGreens * kBlues;
  const auto level = [](int index, int steps) {
    return static_cast<uint8_t>(index * (kLevels / steps));
  };
  std::vector<PALETTEENTRY> entries;
  entries.reserve(kColors);
  // Red changes fastest and blue slowest. Index 77 gives red 5, green 1 and blue 1, so the levels
  // 160, 32 and 64.
  for (int index = 0; index < kColors; ++index) {
    entries.push_back({level(index % kReds, kReds), level(index / kReds % kGreens, kGreens),
                       level(index / (kReds * kGreens), kBlues)});
  }
  return entries;
}

}  // namespace

DIB_HANDLE DIB_OPENDIB(const char* path) {
  const std::optional<Bytes> file = ReadPictureFile(path);
  if (!file) return nullptr;
  // The size is tested first so that the header fields can be read.
  if (file->size() < kFileHeaderSize || Load<uint16_t>(*file, 0) != kFileMagic) {
    return FailWithNull(RV_BadDIB);
  }
  const ByteView stored = ByteView(*file).subspan(kFileHeaderSize);
  const std::optional<DibHeader> header = DibHeader::Read(stored);
  if (!header) return FailWithNull(RV_BadDIB);

  ByteReader in(*file);
  // By default the bits follow the colour table: 14 + 40 + 1024 = 1078 for an info header with 256
  // colours. A nonzero offset in the file header, counted from the start of the file, overrides
  // that. Either way the new block has no gap.
  in.Skip(kFileHeaderSize + header->BitsOffset());
  if (const auto offset = Load<uint32_t>(*file, kFileBitsOffset)) in.Seek(offset);
  const ByteView bits = in.Take(header->BitsSize());
  // A file that ends inside its bits is refused here, before a block is made.
  if (!in.ok()) return FailWithNull(RV_ReadFailure, path);
  return NewBlock(NormalizedFront(*header, stored).Append(bits).bytes());
}

HBITMAP DIB_FILETOBM(const char* path) {
  const UniqueGlobal dib(DIB_OPENDIB(path));
  return dib ? DIB_BITMAPFROMDIB(dib.get(), nullptr) : nullptr;
}

// The stream has no length of its own, so the caller must supply as many bytes as the header
// implies. The size field is read first to keep a short core header from being read as a longer
// one; the cap limits the header read to `kInfoSize`.
DIB_HANDLE DIB_STREAMTODIB(const void* stream) {
  const auto* bytes = static_cast<const uint8_t*>(stream);
  const auto header_size = Load<uint32_t>({bytes, sizeof(uint32_t)}, 0);
  const auto header = DibHeader::Read({bytes, std::min(header_size, DibHeader::kInfoSize)});
  return header ? NewBlock({bytes, header->PackedSize()}) : FailWithNull(RV_BadDIB);
}

DIB_HANDLE DIB_FILESTREAMTODIB(const void* stream) {
  const auto* bytes = static_cast<const uint8_t*>(stream);
  if (Load<uint16_t>({bytes, sizeof kFileMagic}, 0) != kFileMagic) return FailWithNull(RV_BadDIB);
  // The offset in the file header is not consulted, so the bits must directly follow the colour
  // table.
  return DIB_STREAMTODIB(bytes + kFileHeaderSize);
}

// `stream` needs room for `DIB_DIBSIZE` bytes. Nothing is written when the block is refused.
BOOL DIB_DIBTOSTREAM(void* stream, DIB_HANDLE dib) {
  const std::optional<Dib> opened = Open(dib);
  if (opened) std::ranges::copy(opened->bytes, static_cast<uint8_t*>(stream));
  return opened.has_value();
}

uint32_t DIB_DIBSIZE(DIB_HANDLE dib) {
  // A null handle has size 0 and records no error, unlike a bad block.
  const std::optional<Dib> opened = dib ? Open(dib) : std::nullopt;
  return opened ? opened->bytes.size() : 0;
}

BOOL DIB_GETDIMENSIONS(DIB_HANDLE dib, PICTURESIZE* size) {
  const std::optional<Dib> opened = Open(dib);
  if (!opened) return false;
  *size = {static_cast<int16_t>(opened->header.width), static_cast<int16_t>(opened->header.height)};
  return true;
}

DIB_HANDLE DIB_COPYDIB(DIB_HANDLE dib) { return Open(dib) ? NewBlock(GlobalBytes(dib)) : nullptr; }

void DIB_DESTROY(DIB_HANDLE dib) { GlobalFree(dib); }

HPALETTE DIB_CREATEDIBPALETTE(DIB_HANDLE dib) {
  const std::optional<Dib> opened = Open(dib);
  if (!opened) return nullptr;
  // Core headers are refused here, although `Open` may accept them.
  if (opened->header.size != DibHeader::kInfoSize) return FailWithNull(RV_BadDIB);
  // A DIB without a colour table, such as a 24-bit one, gets the evenly spread palette.
  return Checked(
      CreatePalette(opened->header.ColorCount() ? ColorsOf(*opened) : EvenlySpreadColors()));
}

HBITMAP DIB_BITMAPFROMDIB(DIB_HANDLE dib, HPALETTE) {
  const std::optional<Dib> opened = Open(dib);
  if (!opened) return nullptr;
  const SIZE size{opened->header.width, opened->header.height};
  MemoryDC bitmap(nullptr, size);
  SetDIBitsToDevice(bitmap.get(), 0, 0, size.cx, size.cy, 0, 0, opened->bytes);
  return Checked(bitmap.ReleaseBitmap());
}

DIB_HANDLE DIB_DIBFROMBITMAP(HBITMAP bitmap, uint16_t, uint16_t, HPALETTE) {
  const Bytes dib = GetDIBits(bitmap);
  return dib.empty() ? FailWithNull(RV_GDIError) : NewBlock(dib);
}

DIB_HANDLE DIB_EXPANDDIB(DIB_HANDLE dib, BOOL free_source) {
  const WaitCursor wait;
  // This also decides which blocks can be expanded: one that yields no palette stops here, before
  // a bitmap is made.
  const UniquePalette palette(DIB_CREATEDIBPALETTE(dib));
  if (!palette) return nullptr;
  const UniqueBitmap bitmap(DIB_BITMAPFROMDIB(dib, palette.get()));
  const DIB_HANDLE result = DIB_DIBFROMBITMAP(bitmap.get(), BI_RGB, 0, palette.get());
  // The source is freed only once the result exists, so after a failure the caller still owns it.
  if (result && free_source) DIB_DESTROY(dib);
  return result;
}

DIB_HANDLE DIB_COMPRESSDIB(DIB_HANDLE dib, BOOL free_source) {
  return DIB_EXPANDDIB(dib, free_source);
}

HBITMAP DIB_COPYBITMAP(HBITMAP bitmap) {
  const MemoryDC source(nullptr, bitmap);
  if (!source) return FailWithNull(RV_GDIError);
  const SIZE size = source.size();
  MemoryDC copy(source.get(), size);
  BitBlt(copy.get(), 0, 0, size.cx, size.cy, source.get(), 0, 0, SRCCOPY);
  return Checked(copy.ReleaseBitmap(), RV_Failure);
}

BOOL DIB_DIBBLT(HDC dc, int x, int y, int width, int height, DIB_HANDLE dib, int source_x,
                int source_y, uint32_t operation) {
  // Without a DIB the area is filled with the current brush.
  if (!dib) return PatBlt(dc, x, y, width, height, operation);
  const std::optional<Dib> opened = Open(dib);
  if (!opened) return false;
  // Callers count `source_y` from the top, while GDI counts from the bottom of the picture: in a
  // height of 100, 20 rows from row 10 start at 100 - 10 - 20 = 70.
  const int from_bottom = opened->header.height - source_y - height;
  return Checked(SetDIBitsToDevice(dc, x, y, width, height, source_x, from_bottom, opened->bytes) !=
                 0);
}

int DIB_STRETCHBLT(HDC dc, int x, int y, int width, int height, DIB_HANDLE dib, int source_x,
                   int source_y, int source_width, int source_height, uint32_t operation) {
  const std::optional<Dib> opened = Open(dib);
  if (!opened) return 0;
  return Checked(StretchDIBits(dc, x, y, width, height, source_x, source_y, source_width,
                               source_height, opened->bytes, operation));
}
