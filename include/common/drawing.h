// QWDLL2: blits, masks, shaped regions and frames. Each call leaves the caller's context as it
// found it, and on failure records `RV_GDIError` and returns 0. New bitmaps and regions are the
// caller's.
//
// A bitmap that is given a rectangle is centred in it, and not clipped to it. A mask is a 1-bit
// bitmap that is white where the picture is transparent.
#pragma once

#include "platform/draw/color.h"
#include "platform/geometry.h"

BRV_EXPORT BOOL UIBITBLT(HDC dc, const RECT* rect, HBITMAP bitmap);
/// Combines the bitmap with what is there by AND.
BRV_EXPORT BOOL UIMONOBLT(HDC dc, const RECT* rect, HBITMAP bitmap);
/// Repeats the bitmap from the top left corner, cut at the right and bottom edges.
BRV_EXPORT BOOL UITILEBITMAP(HDC dc, const RECT* rect, HBITMAP bitmap);

/// Copies an area, leaving out the pixels of the colour `key`.
BRV_EXPORT BOOL UIMASKBLT(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                          int source_y, COLORREF key);

/// Draws through `mask`, or when that is null leaves out the colour `key`. The target changes in a
/// single copy.
BRV_EXPORT BOOL UIMASKBLTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                                   COLORREF key);
/// The same after inverting the bitmap, which stays inverted. `key` is a colour from before.
BRV_EXPORT BOOL UIMASKBLTINVERTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                                         COLORREF key);
/// `UIMASKBLTNOFLICKER` with the colour of the top left pixel as the key.
BRV_EXPORT BOOL UIMASKBLTNOFLICKERTLC(HDC dc, const RECT* rect, HBITMAP bitmap);
/// `UIMASKBLTNOFLICKER`, composed on the target itself.
BRV_EXPORT BOOL UIMASKBLTWITHFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                                     COLORREF key);

BRV_EXPORT HBITMAP UICREATEMASKBITMAP(HDC dc, HBITMAP bitmap, COLORREF key);
/// A copy in which one colour is replaced.
BRV_EXPORT HBITMAP UICHANGEBITMAPCOLOR(HBITMAP bitmap, COLORREF from, COLORREF to);
/// A copy, compatible with `dc`, that is combined with the colour by AND. Records `RV_UserError`
/// when it gets no memory context.
BRV_EXPORT HBITMAP UICREATEDITHEREDBITMAP(HDC dc, HBITMAP bitmap, COLORREF color);

/// Halves a colour that has a component above 128, and doubles any other.
BRV_EXPORT COLORREF UICALCHALFINTENSITY(COLORREF color);

/// The pixels that have the colour; with `mirror`, turned left to right.
BRV_EXPORT HRGN UICREATEBITMAPREGION(HBITMAP bitmap, COLORREF color, BOOL mirror);
/// The shape within the colour `key` (`CLR_INVALID`: that of the top left pixel), taken from the
/// top left quarter and mirrored both ways.
BRV_EXPORT HRGN UICREATEMIRROREDBITMAPREGION(HBITMAP bitmap, COLORREF key);
BRV_EXPORT HRGN UICREATEROUNDRECTREGION(int left, int top, int right, int bottom, int ellipse_width,
                                        int ellipse_height);

/// A frame of one pixel in two brushes; the inside is filled unless `fill` is null.
BRV_EXPORT BOOL UIFRAMEANDFILLRECT(HDC dc, const RECT* rect, HBRUSH fill, HBRUSH top_left,
                                   HBRUSH bottom_right);
/// A groove of two pixels, grey and white.
BRV_EXPORT BOOL UITROUGHRECT(HDC dc, const RECT* rect);

/// The edges that `DRAW3DFRAME` draws.
enum FrameEdge : uint16_t {
  kFrameLeft = 0x0001,
  kFrameRight = 0x0002,
  kFrameTop = 0x0004,
  kFrameBottom = 0x0008,
  kFrameAll = 0x000F,
  kFrameShortBottom = 0x1000,  ///< The bottom line stops 2 pixels before the right edge.
};

/// Lines of one pixel: the left and top in `light`, then the right and bottom in `dark`.
BRV_EXPORT void DRAW3DFRAME(HDC dc, const RECT* rect, COLORREF light, COLORREF dark,
                            uint16_t edges);

namespace brevon {

/// Where something of this size starts when it is centred in `rect`.
constexpr POINT Centered(const RECT& rect, SIZE size) {
  return rect.Origin() + POINT{(rect.Width() - size.cx) / 2, (rect.Height() - size.cy) / 2};
}

}  // namespace brevon
