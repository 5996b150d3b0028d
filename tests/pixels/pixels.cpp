/*
 * Turns drawings into values that tests can compare, and back. Pixels are copied from a device
 * context or bitmap into a `Surface`, which can then be counted, measured, spelled out as rows of
 * letters or written as a PNG. In the other direction, rows of letters or a plain color become a
 * memory bitmap to draw from. Both directions share one table of letters and colors, so a picture
 * made of the ten color letters reads back as the same rows.
 */
#include "tests/support/pixels.h"

#include <png.h>

#include <cstdlib>

namespace brevon::testing {
namespace {

// The two tables run in parallel by index. The eleventh letter, '?', has no color of its own and
// stands for a pixel outside the palette.
constexpr std::string_view kLetters = "#.-+RGBYCM?";
constexpr Pixel kPixels[] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xFF0000,
                             0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

class SurfaceTarget : public DrawTarget {
 public:
  explicit SurfaceTarget(const std::shared_ptr<Surface>& surface)
      : area_{surface, {}, surface->Bounds()} {}
  const DrawArea& Area() override { return area_; }

 private:
  DrawArea area_;
};

std::span<const Pixel> AllOf(const Surface& surface) {
  // The row one past the last serves as the end pointer, which relies on rows lying in memory
  // without gaps.
  return {surface.Row(0), surface.Row(surface.size().cy)};
}

}  // namespace

Surface Snapshot(HDC dc, const RECT& area) {
  const auto surface = std::make_shared<Surface>(area.Size());
  const UniqueDC copy(CreateTargetDC(std::make_unique<SurfaceTarget>(surface)));
  BitBlt(copy.get(), 0, 0, area.Width(), area.Height(), dc, area.left, area.top, SRCCOPY);
  return *surface;
}

Surface Snapshot(HDC dc) {
  const SavedDC saved(dc);
  SetMapMode(dc, MM_TEXT);
  // With the clip region gone and the mapping mode in pixels, the clip box below measures the
  // whole surface. `saved` undoes both changes on return.
  SelectClipRgn(dc, nullptr);
  RECT area{};
  GetClipBox(dc, &area);
  return Snapshot(dc, area);
}

Surface Snapshot(HBITMAP bitmap) { return Snapshot(MemoryDC(nullptr, bitmap).get()); }

int CountPixels(const Surface& surface, COLORREF color) {
  return static_cast<int>(std::ranges::count(AllOf(surface), ToPixel(color)));
}

RECT BoundsOf(const Surface& surface, COLORREF color) {
  RECT bounds{};
  for (int y = 0; y < surface.size().cy; ++y) {
    for (int x = 0; x < surface.size().cx; ++x) {
      // Right and bottom are exclusive: a lone match at (3, 2) gives {3, 2, 4, 3}. Without a match
      // the rectangle stays zero.
      if (surface.Row(y)[x] == ToPixel(color)) bounds = bounds.Union({x, y, x + 1, y + 1});
    }
  }
  return bounds;
}

Rows ToRows(const Surface& surface) {
  Rows rows(surface.size().cy);
  for (int y = 0; y < surface.size().cy; ++y) {
    for (const Pixel pixel : std::span(surface.Row(y), surface.Row(y + 1))) {
      // A failed search returns the end, index 10, which is where '?' stands.
      rows[y] += kLetters[std::ranges::find(kPixels, pixel) - kPixels];
    }
  }
  return rows;
}

MemoryDC FromRows(const Rows& rows, bool monochrome) {
  // The first row sets the width. No rows, or a row shorter than the first, throws from `at`.
  const SIZE size{static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size())};
  MemoryDC picture = monochrome ? MemoryDC::Monochrome(nullptr, size) : MemoryDC(nullptr, size);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      SetPixel(picture.get(), x, y, ToColor(kPixels[kLetters.find(rows[y].at(x))]));
    }
  }
  return picture;
}

MemoryDC Blank(SIZE size, COLORREF color) {
  MemoryDC picture(nullptr, size);
  FillSolid(picture.get(), RECT::At({}, size), color);
  return picture;
}

bool SavePng(const Surface& surface, const std::string& path) {
  std::vector<uint8_t> channels;
  for (const Pixel pixel : AllOf(surface)) {
    const COLORREF color = ToColor(pixel);
    channels.insert(channels.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
  }
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<uint32_t>(surface.size().cx),
                  .height = static_cast<uint32_t>(surface.size().cy),
                  .format = PNG_FORMAT_RGB};
  // A row stride of 0 lets libpng derive it from width and format, which fits the packed three
  // bytes per pixel.
  return png_image_write_to_file(&image, path.c_str(), false, channels.data(), 0, nullptr);
}

void SaveScreenshot(const Surface& surface, const std::string& name) {
  if (const char* folder = std::getenv("BREVON_SCREENSHOTS")) {
    SavePng(surface, folder + ("/" + name) + ".png");
  }
}

}  // namespace brevon::testing
