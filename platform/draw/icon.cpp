/*
 * Loads cursors and icons from module resources, keeps the decoded images under handles, and draws
 * icons. Both kinds use the same `Images` template but have a table each, and `ImageOf` looks only
 * in the one for its handle type. Decoding marks opaque pixels in the top byte, and `DrawIcon`
 * later splits the image by that mark into a mask and a colour surface.
 */
#include "platform/draw/icon.h"

#include <map>

#include "platform/draw/canvas.h"
#include "platform/draw/rows.h"
#include "platform/handle_table.h"

namespace brevon::draw {
namespace {

// Set on each opaque pixel, so that opaque black differs from 0, which means transparent.
constexpr uint32_t kOpaque = 0xFF000000;

/// The resource is the hot spot, the pixel that stands for "transparent", and a packed DIB.
std::unique_ptr<IconImage> Decode(ByteView resource) {
  ByteReader in(resource);
  const POINT hot_spot{in.I16(), in.I16()};
  const Pixel transparent = in.U32();
  const std::optional<Bitmap> bitmap = DecodeDib(in.Take(in.remaining()));
  if (!bitmap) return nullptr;
  const Surface& surface = bitmap->surface;
  auto image = std::make_unique<IconImage>(IconImage{surface.size(), hot_spot});
  for (const Pixel pixel : std::span(surface.Row(0), surface.Row(surface.size().cy))) {
    image->pixels.push_back(pixel == transparent ? 0 : kOpaque | pixel);
  }
  return image;
}

template <typename H>
class Images {
 public:
  H Load(HINSTANCE module, ResourceType type, ResourceId id) {
    const ByteView resource = LoadResource(module ? module : ThisModule(), type, id);
    // The address of the resource is the key, so loading it again returns the same handle. If
    // decoding fails, the new entry stays null and the next load tries again.
    H& handle = by_resource_[resource.data()];
    if (handle) return handle;
    if (auto image = Decode(resource)) handle = table_.Add(std::move(image));
    return handle;
  }

  const IconImage* Find(H handle) const { return table_.Find(handle); }

 private:
  HandleTable<H, IconImage> table_;
  std::map<const uint8_t*, H> by_resource_;
};

}  // namespace
}  // namespace brevon::draw

using namespace brevon;
using namespace brevon::draw;

HCURSOR LoadCursor(HINSTANCE module, ResourceId id) {
  return LibraryData<Images<HCURSOR>>().Load(module, RT_CURSOR, id);
}

HICON LoadIcon(HINSTANCE module, ResourceId id) {
  return LibraryData<Images<HICON>>().Load(module, RT_ICON, id);
}

const IconImage* brevon::ImageOf(HCURSOR cursor) {
  return LibraryData<Images<HCURSOR>>().Find(cursor);
}

const IconImage* brevon::ImageOf(HICON icon) { return LibraryData<Images<HICON>>().Find(icon); }

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  Canvas canvas(dc);
  const IconImage* image = ImageOf(icon);
  if (!canvas || !image) return false;
  // Only the position is mapped; the icon keeps its size in pixels.
  const RECT area = RECT::At(canvas.mapping().ToDevice(POINT{x, y}), image->size);
  Surface mask(image->size);
  Surface colors(image->size);
  std::ranges::transform(image->pixels, mask.Row(0),
                         [](uint32_t pixel) { return pixel ? kBlackPixel : kWhitePixel; });
  std::ranges::transform(image->pixels, colors.Row(0),
                         [](uint32_t pixel) { return pixel & ~kOpaque; });
  // The mask goes first: black clears the opaque pixels and white keeps the background. The second
  // blit then adds the colours, where 0 changes nothing. In the opposite order the mask would wipe
  // out the colours.
  canvas.Blit(area, {mask, mask.Bounds(), false, kWhitePixel}, SRCAND);
  canvas.Blit(area, {colors, colors.Bounds(), false, kWhitePixel}, SRCPAINT);
  return true;
}
