// Regions in the shape of a picture.
#include "common/dll2/drawing/checked.h"
#include "common/drawing.h"
#include "platform/draw.h"
#include "platform/draw/surface.h"

using namespace brevon;
using namespace brevon::common;

namespace {

/// A shape of the size `whole` whose four corners mirror the top left quarter of the picture: each
/// row starts at the first pixel that is not `key`.
Region MirrorQuarter(HDC picture, SIZE size, COLORREF key, SIZE whole) {
  std::vector<RECT> spans;
  for (int y = 0; y < (size.cy + 1) / 2; ++y) {
    for (int x = 0; x < (size.cx + 1) / 2; ++x) {
      if (GetPixel(picture, x, y) == key) continue;
      spans.push_back({x, y, whole.cx - x, y + 1});
      spans.push_back({x, whole.cy - 1 - y, whole.cx - x, whole.cy - y});
      break;
    }
  }
  return Region(spans);
}

}  // namespace

HRGN UICREATEBITMAPREGION(HBITMAP bitmap, COLORREF color, BOOL mirror) {
  const MemoryDC picture(nullptr, bitmap);
  if (!picture) return FailWithNull(RV_GDIError);
  const SIZE size = picture.size();
  std::vector<RECT> pixels;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      if (GetPixel(picture.get(), mirror ? size.cx - 1 - x : x, y) == color) {
        pixels.push_back({x, y, x + 1, y + 1});
      }
    }
  }
  return Checked(CreateRegion(Region(pixels)));
}

HRGN UICREATEMIRROREDBITMAPREGION(HBITMAP bitmap, COLORREF key) {
  const MemoryDC picture(nullptr, bitmap);
  if (!picture) return FailWithNull(RV_GDIError);
  if (key == CLR_INVALID) key = GetPixel(picture.get(), 0, 0);
  return Checked(CreateRegion(MirrorQuarter(picture.get(), picture.size(), key, picture.size())));
}

HRGN UICREATEROUNDRECTREGION(int left, int top, int right, int bottom, int ellipse_width,
                             int ellipse_height) {
  const SIZE corners{ellipse_width, ellipse_height};
  const MemoryDC ellipse = MemoryDC::Monochrome(nullptr, corners);
  if (!ellipse) return FailWithNull(RV_GDIError);
  FillSolid(ellipse.get(), RECT::At({}, corners), kWhite);
  SelectObject(ellipse.get(), GetStockObject(BLACK_BRUSH));
  Ellipse(ellipse.get(), 0, 0, corners.cx, corners.cy);

  const SIZE whole{right - left, bottom - top};
  Region shape = MirrorQuarter(ellipse.get(), corners, kWhite, whole);
  if (whole.cy > corners.cy) shape |= RECT::At({}, whole).Inflated(0, -corners.cy / 2);
  return Checked(CreateRegion(shape.Moved({left, top})));
}
