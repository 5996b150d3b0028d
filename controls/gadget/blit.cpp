#include "controls/blit.h"

#include "common/drawing.h"
#include "controls/gadget/auto_blit.h"
#include "foundation/error.h"
#include "platform/draw.h"

HBITMAP GADUTILCREATEMASKBITMAP(HDC dc, HBITMAP bitmap, COLORREF key) {
  return UICREATEMASKBITMAP(dc, bitmap, key);
}

BOOL GADUTILBITBLT(HDC dc, const RECT* rect, HBITMAP bitmap) { return UIBITBLT(dc, rect, bitmap); }

BOOL GADUTILMONOBLT(HDC dc, const RECT* rect, HBITMAP bitmap) {
  return UIMONOBLT(dc, rect, bitmap);
}

BOOL GADUTILMASKBLT(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                    int source_y, COLORREF key) {
  return width >= 0 && height >= 0 &&
         UIMASKBLT(dc, x, y, width, height, source, source_x, source_y, key);
}

BOOL GADUTILMASKBLTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask, COLORREF key) {
  return UIMASKBLTNOFLICKER(dc, rect, bitmap, mask, key);
}

BOOL GADUTILMASKBLTINVERTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                                   COLORREF key) {
  return UIMASKBLTINVERTNOFLICKER(dc, rect, bitmap, mask, key);
}

BOOL GADUTILMASKBLTWITHFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                               COLORREF key) {
  return UIMASKBLTWITHFLICKER(dc, rect, bitmap, mask, key);
}

BOOL brevon::gadget::GADUTILAUTOBLT(HDC dc, const RECT* rect, HBITMAP bitmap) {
  BITMAP description{};
  GetObject(bitmap, &description);
  if (description.bmPlanes * description.bmBitsPixel == 1) return GADUTILBITBLT(dc, rect, bitmap);
  const MemoryDC image(dc, bitmap);
  if (!image) return Fail(RV_GDIError);
  const SIZE size = image.size();
  const POINT at = Centered(RECT::At({}, rect->Size()), size);
  return GADUTILMASKBLT(dc, at.x, at.y, size.cx, size.cy, image.get(), 0, 0,
                        GetPixel(image.get(), 0, 0));
}
