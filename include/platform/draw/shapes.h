// Pixels, lines and shapes.
#pragma once

#include "platform/draw/color.h"
#include "platform/geometry.h"

/// `CLR_INVALID` for a pixel that is clipped.
BRV_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
/// Returns the colour that was used, or `CLR_INVALID`.
BRV_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Lines are drawn with the pen and the mix mode, without their last point.

/// Returns the position that it leaves.
BRV_EXPORT POINT MoveTo(HDC dc, int x, int y);
BRV_EXPORT BOOL LineTo(HDC dc, int x, int y);
BRV_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count);

// Shapes are outlined with the pen and filled with the brush. Each pixel is mixed once, so drawing
// a shape twice with `R2_XORPEN` undoes it.

/// With the null pen, the inside is one pixel narrower and lower than the rectangle.
BRV_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BRV_EXPORT BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width,
                          int corner_height);
BRV_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
/// Closes the figure, and fills by the even-odd rule.
BRV_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);

// These use neither the selected objects nor the mix mode.

BRV_EXPORT BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/// A border of one unit along the inside of the rectangle.
BRV_EXPORT BOOL FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BRV_EXPORT void InvertRect(HDC dc, const RECT* rect);
/// Inverts every other pixel of the border; a second call undoes it.
BRV_EXPORT void DrawFocusRect(HDC dc, const RECT* rect);

namespace brevon {
/// `FillRect` with a colour.
BRV_VISIBLE void FillSolid(HDC dc, const RECT& rect, COLORREF color);
}  // namespace brevon
