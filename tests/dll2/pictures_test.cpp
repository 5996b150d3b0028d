// Bitmap files and metafiles.
#include "common/dib.h"
#include "common/metafile.h"
#include "foundation/error.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/message.h"
#include "tests/support/drawing_test.h"
#include "tests/support/picture_bytes.h"

namespace brevon::testing {
namespace {

using UniquePicture = Unique<MF_HANDLE, MF_DESTROY>;
using enum MetafileBuilder::Function;

class Pictures : public DrawingTest {
 protected:
  // Every block of global memory a test allocates must be freed by now, so tests hold their
  // handles in owning wrappers.
  ~Pictures() override { EXPECT_EQ(LiveMemoryBlocks(), blocks_at_start_); }

  const char* File(ByteView bytes) {
    site_.Write("PICTURE", AsText(bytes));
    return "PICTURE";
  }

  static RV TakeError() {
    // This runs after the return value has been read, so the caller gets the code and the next
    // failure finds a clear record.
    const ScopeExit clear(OSERRORCLEARERROR);
    return OSERRORGETERRORVALUE();
  }

  size_t blocks_at_start_ = LiveMemoryBlocks();
};

// The file header is 14 bytes: the signature, eight zeros for the size and reserved fields, and
// the offset of the bits.
Bytes BitmapFile(ByteView dib, uint32_t bits_offset = 0) {
  return ByteWriter().Append(AsBytes("BM")).Zeros(8).U32(bits_offset).Append(dib).Finish();
}

Bytes Placeable(ByteView bits, SIZE size, uint16_t units_per_inch) {
  ByteWriter out;
  // The box starts at (-5, -5), so the size has to come from the difference of its edges and not
  // from the right and bottom alone.
  out.U32(0x9AC6CDD7).U16(0).I16(-5).I16(-5).I16(size.cx - 5).I16(size.cy - 5);
  return out.U16(units_per_inch).Zeros(6).Append(bits).Finish();
}

/// A black rectangle over the right half of the picture.
Bytes RightHalf() {
  MetafileBuilder builder;
  // Metafile records hold their parameters in reverse order: this window is 100 wide and 50 high,
  // and the rectangle below reads bottom, right, top, left.
  builder.Add(kSetWindowExt, {50, 100}).Add(kCreateBrush, {0, 0, 0, 0}).Add(kSelectObject, {0});
  return builder.Add(kRectangle, {50, 100, 0, 50}).Bits();
}

template <typename T>
Bytes With(Bytes bytes, size_t offset, T value) {
  Store<T>(bytes, offset, value);
  return bytes;
}

Bytes Cut(const Bytes& bytes, size_t size) { return {bytes.begin(), bytes.begin() + size}; }

TEST_F(Pictures, ACoreHeaderIsWidenedAndTheBitsAreFoundByTheirOffset) {
  ByteWriter core;
  // Core headers have colours of three bytes, blue first: entry 0 is red and entry 255 is blue.
  // The 0xEEEE after the table is a gap that only the offset skips; the row then begins with the
  // indexes 255 and 0, which gives "BR".
  core.U32(12).U16(2).U16(1).U16(1).U16(8).U8(0).U8(0).U8(255).Zeros(254 * 3).U8(255).U8(0).U8(0);
  core.U16(0xEEEE).U32(0x000000FF);
  const char* path = File(BitmapFile(core.bytes(), 14 + 12 + 768 + 2));

  const UniqueGlobal dib(DIB_OPENDIB(path));
  // A header of 40 bytes, 256 colours widened to four bytes, and one row padded to four.
  EXPECT_EQ(DIB_DIBSIZE(dib.get()), 40 + 1024 + 4);
  const DibHeader header = DibHeader::Read(GlobalBytes(dib.get())).value();
  EXPECT_EQ(std::tuple(header.image_size, header.colors_used, header.colors_important),
            std::tuple(4u, 256u, 256u));
  EXPECT_EQ(ToRows(UniqueBitmap(DIB_FILETOBM(path)).get()), Rows{"BR"});
}

TEST_F(Pictures, UnsoundBitmapFilesAreRefused) {
  const Bytes good = BitmapFile(SmallDib());
  // Offsets count from the start of the file, 14 more than in the DIB itself. Contradictory
  // headers give RV_BadDIB; data that ends too soon gives RV_ReadFailure. The colour count is
  // chosen to overflow: 0x40000001 entries of four bytes wrap to 4 in 32 bits.
  const std::pair<Bytes, RV> cases[] = {
      {With<char>(good, 0, 'X'), RV_BadDIB},
      {Cut(good, 30), RV_BadDIB},
      {With<uint32_t>(good, 14, 64), RV_BadDIB},          // Header size
      {With<int32_t>(good, 18, 0x40000000), RV_BadDIB},   // Width
      {With<int32_t>(good, 22, -2), RV_BadDIB},           // Height
      {With<uint16_t>(good, 28, 7), RV_BadDIB},           // Depth
      {With<uint32_t>(good, 34, 4), RV_BadDIB},           // Too few bits
      {With<uint32_t>(good, 46, 0x40000001), RV_BadDIB},  // Colours
      {With<uint32_t>(good, 10, 0xFFFFFFFF), RV_ReadFailure},
      {Cut(good, 58), RV_ReadFailure},
      {Cut(good, good.size() - 1), RV_ReadFailure}};
  for (const auto& entry : cases) {
    EXPECT_FALSE(DIB_OPENDIB(File(entry.first)));
    EXPECT_EQ(TakeError(), entry.second) << &entry - cases;
  }
  // A stream comes without a length, so only cases that the header itself gives away can be tried;
  // a shortened one would be read past its end.
  EXPECT_FALSE(DIB_FILESTREAMTODIB(cases[0].first.data()));
  EXPECT_EQ(TakeError(), RV_BadDIB);
  EXPECT_FALSE(DIB_FILESTREAMTODIB(cases[7].first.data()));
  EXPECT_EQ(TakeError(), RV_BadDIB);
  EXPECT_FALSE(DIB_OPENDIB("MISSING.BMP"));
  EXPECT_EQ(TakeError(), RV_NoFile);
}

TEST_F(Pictures, AStreamWithoutAnImageSizeKeepsItsBitsAndDraws) {
  const UniqueGlobal first(DIB_FILESTREAMTODIB(BitmapFile(SmallDib()).data()));
  const UniqueGlobal dib(DIB_COPYDIB(first.get()));
  Bytes stream(DIB_DIBSIZE(dib.get()));
  EXPECT_TRUE(DIB_DIBTOSTREAM(stream.data(), dib.get()));
  EXPECT_EQ(stream, SmallDib());

  const MemoryDC page = Blank({4, 3});
  EXPECT_TRUE(DIB_DIBBLT(page.get(), 0, 0, 2, 1, dib.get(), 0, 0, SRCCOPY));
  EXPECT_TRUE(DIB_DIBBLT(page.get(), 3, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  // The same source origin now means the bottom row, "BR", because a bottom-up DIB counts its rows
  // from below when stretched. The plain blit above took the top row, "RG".
  EXPECT_TRUE(DIB_STRETCHBLT(page.get(), 0, 1, 4, 2, dib.get(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(ToRows(page.get()), (Rows{"RG.#", "BBRR", "BBRR"}));
}

TEST_F(Pictures, CompressingGivesTheDisplaysDepthAndItsPalette) {
  // A bare handle, since compressing with true frees the source, as its size of 0 shows
  // afterwards.
  const DIB_HANDLE source = DIB_STREAMTODIB(SmallDib().data());
  EXPECT_EQ(GetPaletteEntries(UniquePalette(DIB_CREATEDIBPALETTE(source)).get(), 0, 0, nullptr), 3);
  const UniqueGlobal dib(DIB_COMPRESSDIB(source, true));
  EXPECT_EQ(GlobalSize(source), 0);
  EXPECT_EQ(DIB_DIBSIZE(dib.get()), 40 + 2 * 8);

  const UniquePalette palette(DIB_CREATEDIBPALETTE(dib.get()));
  PALETTEENTRY entry{};
  // A DIB without a colour table gets a fixed palette whose index holds two bits of blue, three of
  // green and three of red: 2 * 64 = 128, 3 * 32 = 96 and 1 * 32 = 32.
  GetPaletteEntries(palette.get(), 0b10'011'001, 1, &entry);
  EXPECT_EQ(RGB(entry.peRed, entry.peGreen, entry.peBlue), RGB(32, 96, 128));
  const UniqueBitmap bitmap(DIB_BITMAPFROMDIB(dib.get(), palette.get()));
  EXPECT_EQ(ToRows(UniqueBitmap(DIB_COPYBITMAP(bitmap.get())).get()), (Rows{"RG", "BR"}));
}

TEST_F(Pictures, APlaceableMetafilePlaysAtItsSizeClippedToTheRectangle) {
  const UniquePicture opened(MF_OPENMETAFILE(File(Placeable(RightHalf(), {1440, 720}, 1440))));
  Bytes stream(MF_SIZE(opened.get()));
  ASSERT_TRUE(MF_MFTOSTREAM(stream.data(), opened.get()));
  // 1440 by 720 units at 1440 to the inch are 1 by 0.5 inches, or 2540 by 1270 hundredths of a
  // millimetre. The two bytes after these fields are left out of the comparison.
  EXPECT_EQ(Cut(stream, 6), ByteWriter().U16(MM_ISOTROPIC).U16(2540).U16(1270).Finish());
  EXPECT_EQ(Bytes(stream.begin() + 8, stream.end()), RightHalf());

  const UniquePicture picture(MF_STREAMTOMF(stream.data()));
  const MemoryDC page = Blank({120, 80});
  const RECT rect{10, 20, 100, 80};
  EXPECT_TRUE(MF_PLAY(page.get(), &rect, picture.get()));
  // At 96 pixels to the inch the picture is 96 by 48, so its right half runs from 10 + 48 = 58 to
  // 106 and is clipped at 100.
  EXPECT_EQ(BoundsOf(Snapshot(page.get()), kBlack), (RECT{58, 20, 100, 68}));

  PICTURESIZE size{};
  // A moved origin must not change the measured size, and the mapping mode must be back to MM_TEXT
  // afterwards.
  SetViewportOrg(page.get(), 7, 7);
  EXPECT_TRUE(MF_GETDIMENSIONS(page.get(), picture.get(), &size));
  EXPECT_EQ((SIZE{size.width, size.height}), (SIZE{96, 48}));
  EXPECT_EQ(GetMapMode(page.get()), MM_TEXT);
}

TEST_F(Pictures, APictureWithoutASizeFillsTheRectangle) {
  const Bytes stream = ByteWriter().U16(MM_ANISOTROPIC).Zeros(6).Append(RightHalf()).Finish();
  const UniquePicture picture(MF_STREAMTOMF(stream.data()));
  const MemoryDC page = Blank({40, 40});
  const RECT rect{2, 4, 22, 39};
  PICTURESIZE size{};
  EXPECT_FALSE(MF_GETDIMENSIONS(page.get(), picture.get(), &size));
  EXPECT_TRUE(MF_PLAY(page.get(), &rect, picture.get()));
  // Without a size the picture is stretched over 20 by 35 pixels, so its right half starts at 2 +
  // 10 = 12.
  EXPECT_EQ(BoundsOf(Snapshot(page.get()), kBlack), (RECT{12, 4, 22, 39}));
}

TEST_F(Pictures, PicturesInFixedUnitsStartInTheRectangle) {
  const Bytes bits = MetafileBuilder().Add(kSetPixel, {0, 0, 5, 5}).Bits();
  // In MM_LOENGLISH y grows upwards, so the pixel is measured from the picture's bottom: 25
  // hundredths of an inch are 24 pixels, and 5 units are about 5.
  for (const auto& [mode, y] : {std::pair{MM_TEXT, 10 + 5}, {MM_LOENGLISH, 10 + 24 - 5}}) {
    const Bytes stream = ByteWriter().U16(mode).U16(25).U16(25).U16(0).Append(bits).Finish();
    const MemoryDC page = Blank({50, 50});
    const RECT rect{10, 10, 40, 40};
    EXPECT_TRUE(MF_PLAY(page.get(), &rect, UniquePicture(MF_STREAMTOMF(stream.data())).get()));
    EXPECT_EQ(BoundsOf(Snapshot(page.get()), kBlack), RECT::At({15, y}, {1, 1})) << mode;
  }
}

void PressEscape() {
  QueueInput({InputEvent::kPress, VK_ESCAPE});
  QueueInput({InputEvent::kRelease, VK_ESCAPE});
  for (MSG message; PeekMessage(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&message);
}

TEST_F(Pictures, OnlyAnEscapeDuringThePictureStopsIt) {
  // Presses Escape once the second pixel is black.
  struct Impatient : DrawTarget {
    explicit Impatient(const std::shared_ptr<Surface>& surface)
        : area{surface, {}, surface->Bounds()} {}
    // The third pixel's drawing asks for the area and finds the second one black. That pixel is
    // still finished, and playing stops before the fourth, hence "###..".
    const DrawArea& Area() override {
      if (area.surface->Row(0)[1] == ToPixel(kBlack)) PressEscape();
      return area;
    }
    DrawArea area;
  };
  MetafileBuilder builder;
  for (int x = 0; x < 5; ++x) builder.Add(kSetPixel, {0, 0, 0, x});
  const UniquePicture picture(MF_STREAMTOMF(
      ByteWriter().U16(MM_ANISOTROPIC).Zeros(6).Append(builder.Bits()).bytes().data()));
  const auto surface = std::make_shared<Surface>(SIZE{5, 1}, ToPixel(kWhite));
  const UniqueDC dc(CreateTargetDC(std::make_unique<Impatient>(surface)));
  const RECT rect = surface->Bounds();

  // This key press is over before playing starts and must not count, or no pixel would be drawn.
  PressEscape();
  EXPECT_FALSE(MF_PLAY(dc.get(), &rect, picture.get()));
  EXPECT_EQ(ToRows(*surface), Rows{"###.."});
}

TEST_F(Pictures, AHugePictureKeepsItsProportions) {
  const UniquePicture picture(MF_OPENMETAFILE(File(Placeable(RightHalf(), {2000, 1000}, 10))));
  const auto* content = static_cast<const METAFILEPICT*>(GlobalLock(picture.get()));
  // 200 by 100 inches are 508000 by 254000 units, too many for 16 bits. The width is held at 32767
  // and the height scaled with it, rounded down.
  EXPECT_EQ((SIZE{content->xExt, content->yExt}), (SIZE{32767, 16383}));
}

TEST_F(Pictures, UnsoundMetafilesAreRefused) {
  const Bytes good = Placeable(RightHalf(), {10, 10}, 96);
  // The metafile header starts at 22 and the first record at 40. Sizes are in words of two bytes,
  // so the values with the top bit set look harmless once doubled in 32 bits: 0x80000005 wraps to
  // 10 bytes, the record's real size.
  const std::pair<Bytes, RV> cases[] = {
      {With<uint32_t>(good, 0, 1), RV_BadMetafile},
      {With<uint16_t>(good, 14, 0), RV_BadMetafile},           // Units per inch
      {With<uint32_t>(good, 28, 0x80000010), RV_BadMetafile},  // Whole size
      {With<uint32_t>(good, 40, 0), RV_BadMetafile},           // First record's size
      {With<uint32_t>(good, 40, 0x80000005), RV_BadMetafile},
      {Cut(good, 39), RV_BadMetafile},
      {Cut(good, good.size() - 1), RV_ReadFailure}};
  for (const auto& entry : cases) {
    EXPECT_FALSE(MF_OPENMETAFILE(File(entry.first)));
    EXPECT_EQ(TakeError(), entry.second) << &entry - cases;
  }
}

}  // namespace
}  // namespace brevon::testing
