// Any bytes, as a bitmap file and as a metafile: what loads must draw, and survive its stream form.
#include "common/dib.h"
#include "common/metafile.h"
#include "foundation/error.h"
#include "fuzz/support/target.h"
#include "platform/draw.h"
#include "platform/memory.h"
#include "tests/support/site.h"

using namespace brevon;
using testing::Require;

namespace {

constexpr const char* kFile = "PICTURE";
constexpr RECT kPage{0, 0, 48, 48};

void TryBitmap(HDC dc) {
  const UniqueGlobal dib(DIB_OPENDIB(kFile));
  Require(!dib == (OSERRORGETERRORVALUE() != RV_Success));
  OSERRORCLEARERROR();
  PICTURESIZE size{};
  if (!dib || !DIB_GETDIMENSIONS(dib.get(), &size)) return;

  Bytes stream(DIB_DIBSIZE(dib.get()));
  Require(DIB_DIBTOSTREAM(stream.data(), dib.get()));
  const UniqueGlobal copy(DIB_STREAMTODIB(stream.data()));
  Require(std::ranges::equal(GlobalBytes(copy.get()), stream));
  Require(static_cast<bool>(UniquePalette(DIB_CREATEDIBPALETTE(copy.get()))));
  Require(DIB_STRETCHBLT(dc, 0, 0, kPage.right, kPage.bottom, copy.get(), 0, 0, size.width,
                         size.height, SRCINVERT));
}

void TryMetafile(HDC dc) {
  using UniquePicture = Unique<MF_HANDLE, MF_DESTROY>;
  const UniquePicture picture(MF_OPENMETAFILE(kFile));
  Require(!picture == (OSERRORGETERRORVALUE() != RV_Success));
  OSERRORCLEARERROR();
  if (!picture) return;

  Bytes stream(MF_SIZE(picture.get()));
  Require(MF_MFTOSTREAM(stream.data(), picture.get()));
  const UniquePicture copy(MF_STREAMTOMF(stream.data()));
  Require(MF_PLAY(dc, &kPage, copy.get()));
  Require(GetMapMode(dc) == MM_TEXT && SaveDC(dc) == 1);
}

}  // namespace

BREVON_FUZZ_TARGET(input) {
  static const testing::Site site;
  const size_t objects = LiveDrawingObjects();
  const size_t blocks = LiveMemoryBlocks();
  site.Write(kFile, AsText(input));
  TryBitmap(MemoryDC(nullptr, kPage.Size()).get());
  TryMetafile(MemoryDC(nullptr, kPage.Size()).get());
  Require(LiveDrawingObjects() == objects && LiveMemoryBlocks() == blocks);
}
