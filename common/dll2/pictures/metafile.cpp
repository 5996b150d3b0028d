/*
 * Loads metafiles from placeable files and streams, writes them to streams, measures them and
 * plays them. A handle is a global block with a `METAFILEPICT`, whose `hMF` is a separate object
 * holding the records; `NewPicture` creates the pair and `MF_DESTROY` frees both. Both readers
 * take the length of the records from the metafile's own header before they build a picture.
 * Playing goes through `NaturalSize` and `MapPicture` to set up the context.
 */
#include "common/metafile.h"

#include <cstdlib>

#include "common/dll2/drawing/checked.h"
#include "common/dll2/pictures/picture_file.h"
#include "platform/draw.h"
#include "platform/draw/metafile.h"
#include "platform/input.h"

using namespace brevon;
using namespace brevon::common;

namespace {

constexpr uint32_t kPlaceableMagic = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kStreamHeaderSize = 8;
constexpr int kHundredthsOfMillimetersPerInch = 2540;

// Null for a block too short to hold the structure; no error is recorded, which is left to the
// callers.
const METAFILEPICT* PictureIn(MF_HANDLE handle) {
  const ByteView bytes = GlobalBytes(handle);
  if (bytes.size() < sizeof(METAFILEPICT)) return nullptr;
  return reinterpret_cast<const METAFILEPICT*>(bytes.data());
}

/// Null, with the error recorded, unless the block holds a picture with a metafile.
const METAFILEPICT* Open(MF_HANDLE handle) {
  const METAFILEPICT* picture = PictureIn(handle);
  return picture && !GetMetaFileBits(picture->hMF).empty() ? picture : FailWithNull(RV_BadMetafile);
}

MF_HANDLE NewPicture(METAFILEPICT picture, ByteView bits) {
  if (picture.mm < MM_TEXT || picture.mm > MM_ANISOTROPIC) return FailWithNull(RV_BadMetafile);
  // The block comes before the metafile, so a failure at either step leaves nothing behind:
  // `UniqueGlobal` frees the block if the bits are refused.
  UniqueGlobal block(GlobalAlloc(GHND, sizeof picture));
  if (!block) return nullptr;
  picture.hMF = SetMetaFileBits(bits);
  if (!picture.hMF) return FailWithNull(RV_BadMetafile);
  std::memcpy(GlobalBytes(block.get()).data(), &picture, sizeof picture);
  return block.release();
}

/// A picture too large for its 16-bit extents is made smaller, in proportion.
METAFILEPICT PictureOfSize(SIZE units, int units_per_inch) {
  // 1440 units at 1440 per inch are one inch, so 2540.
  int64_t x = units.cx * kHundredthsOfMillimetersPerInch / units_per_inch;
  int64_t y = units.cy * kHundredthsOfMillimetersPerInch / units_per_inch;
  // 20 by 10 inches would be 50800 by 25400 and becomes 32767 by 16383. The 64-bit type keeps the
  // products from overflowing, and using absolute values preserves the signs.
  if (const int64_t longer = std::max(std::abs(x), std::abs(y)); longer > INT16_MAX) {
    x = x * INT16_MAX / longer;
    y = y * INT16_MAX / longer;
  }
  return {MM_ISOTROPIC, static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

std::optional<SIZE> NaturalSize(HDC dc, const METAFILEPICT& picture) {
  const bool scales = picture.mm >= MM_ISOTROPIC;
  // In the scaling modes, extents that are not positive give no size, at most a ratio.
  if (scales && (picture.xExt <= 0 || picture.yExt <= 0)) return std::nullopt;
  const SavedDC saved(dc);
  // The extents of a scaling picture are in hundredths of a millimeter, which is the unit of
  // `MM_HIMETRIC`.
  SetMapMode(dc, scales ? MM_HIMETRIC : static_cast<MappingMode>(picture.mm));
  // With both origins at 0 the converted corner is the size itself.
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  POINT corner{picture.xExt, picture.yExt};
  if (!LPtoDP(dc, &corner, 1)) return std::nullopt;
  // In the modes other than `MM_TEXT` y grows upwards, so the converted height comes out negative.
  return SIZE{corner.x, picture.mm == MM_TEXT ? corner.y : -corner.y};
}

void MapPicture(HDC dc, const METAFILEPICT& picture, const RECT& place) {
  // The mode goes first because setting it resets the extents. For `MM_ISOTROPIC` the window
  // extent must also precede the viewport extent, which GDI adjusts to keep the proportions.
  SetMapMode(dc, picture.mm);
  // In the metric modes y grows upwards, from the picture's bottom.
  const bool upwards = picture.mm != MM_TEXT && picture.mm < MM_ISOTROPIC;
  SetViewportOrg(dc, place.left, upwards ? place.bottom : place.top);
  if (picture.mm == MM_ISOTROPIC) {
    SetWindowExt(dc, picture.xExt, picture.yExt);
  } else {
    SetWindowExt(dc, place.Width(), place.Height());
  }
  SetViewportExt(dc, place.Width(), place.Height());
}

// The low bit tells of a press since the last query, so asking also clears it.
bool EscapeWasPressed() { return GetAsyncKeyState(VK_ESCAPE) & 1; }

}  // namespace

MF_HANDLE MF_OPENMETAFILE(const char* path) {
  const std::optional<Bytes> file = ReadPictureFile(path);
  if (!file) return nullptr;
  ByteReader in(*file);
  const uint32_t magic = in.U32();
  in.Skip(sizeof(uint16_t));  // A handle, which means nothing in a file.
  // Braces fix the order of the reads from left to right; as arguments of a function call they
  // could run in any order.
  const RECT box{in.I16(), in.I16(), in.I16(), in.I16()};
  const uint16_t units_per_inch = in.U16();
  in.Seek(kPlaceableHeaderSize);
  const ByteView bits = in.Take(in.remaining());
  const std::optional<uint32_t> size = MetafileSize(bits);
  if (magic != kPlaceableMagic || units_per_inch == 0 || !size) return FailWithNull(RV_BadMetafile);
  // The metafile's header promises more than the file holds, so the file was cut short.
  if (*size > bits.size()) return FailWithNull(RV_ReadFailure, path);
  return NewPicture(PictureOfSize(box.Size(), units_per_inch), bits);
}

MF_HANDLE MF_STREAMTOMF(const void* stream) {
  const auto* bytes = static_cast<const uint8_t*>(stream);
  ByteReader in({bytes, kStreamHeaderSize});
  const METAFILEPICT picture{in.I16(), in.I16(), in.I16()};
  const uint8_t* bits = bytes + kStreamHeaderSize;
  // The length comes from the metafile's own header, so the caller must supply that many bytes
  // after the stream header.
  const std::optional<uint32_t> size = MetafileSize({bits, kMetafileHeaderSize});
  return size ? NewPicture(picture, {bits, *size}) : FailWithNull(RV_BadMetafile);
}

BOOL MF_MFTOSTREAM(void* stream, MF_HANDLE picture) {
  const METAFILEPICT* opened = PictureIn(picture);
  if (!opened) return Fail(RV_GDIError);
  const ByteView bits = GetMetaFileBits(opened->hMF);
  if (bits.empty()) return Fail(RV_GDIError);
  ByteWriter out;
  // Four 16-bit fields make up the 8 bytes of `kStreamHeaderSize`. `MF_STREAMTOMF` does not read
  // the last, the handle. The caller needs room for `MF_SIZE` bytes.
  out.I16(opened->mm).I16(opened->xExt).I16(opened->yExt).U16(opened->hMF.value).Append(bits);
  std::ranges::copy(out.bytes(), static_cast<uint8_t*>(stream));
  return true;
}

uint32_t MF_SIZE(MF_HANDLE picture) {
  const METAFILEPICT* opened = Open(picture);
  return opened ? kStreamHeaderSize + GetMetaFileBits(opened->hMF).size() : 0;
}

BOOL MF_GETDIMENSIONS(HDC dc, MF_HANDLE picture, PICTURESIZE* size) {
  const METAFILEPICT* opened = Open(picture);
  const std::optional<SIZE> natural = opened ? NaturalSize(dc, *opened) : std::nullopt;
  if (natural) *size = {static_cast<int16_t>(natural->cx), static_cast<int16_t>(natural->cy)};
  return natural.has_value();
}

BOOL MF_PLAY(HDC dc, const RECT* rect, MF_HANDLE picture) {
  const METAFILEPICT* opened = Open(picture);
  if (!opened) return false;
  const SavedDC saved(dc);
  if (!IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom)) {
    return Fail(RV_GDIError);
  }
  // A picture with a natural size keeps it, starting at the corner of `rect` and clipped to it;
  // only one without is fitted to `rect`.
  const SIZE size = NaturalSize(dc, *opened).value_or(rect->Size());
  MapPicture(dc, *opened, RECT::At(rect->Origin(), size));
  EscapeWasPressed();  // Forgets earlier presses.
  return PlayMetaFile(dc, opened->hMF, [] { return !EscapeWasPressed(); });
}

void MF_DESTROY(MF_HANDLE picture) {
  // The metafile goes first, since its handle is stored in the block.
  if (const METAFILEPICT* opened = PictureIn(picture)) DeleteMetaFile(opened->hMF);
  GlobalFree(picture);
}
