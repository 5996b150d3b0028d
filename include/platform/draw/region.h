// Regions behind handles, and clipping.
#pragma once

#include "platform/geometry.h"

/// What the calls that make a region return.
enum RegionKind : int { RGN_ERROR, NULLREGION, SIMPLEREGION, COMPLEXREGION };
enum CombineMode : int { RGN_AND = 1, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };

// The calls that create a region return a handle that the caller frees with `DeleteObject`.

BRV_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
BRV_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect);
/// The pixels that `Ellipse` covers.
BRV_EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
/// Makes an existing region that rectangle; a stale handle is ignored.
BRV_EXPORT void SetRectRgn(HRGN region, int left, int top, int right, int bottom);

/// `result` may be one of the operands; `RGN_COPY` ignores `second`.
BRV_EXPORT int CombineRgn(HRGN result, HRGN first, HRGN second, int mode);
/// Moves the region; returns its kind.
BRV_EXPORT int OffsetRgn(HRGN region, int dx, int dy);
/// The bounding rectangle, empty for an empty region; returns the kind.
BRV_EXPORT int GetRgnBox(HRGN region, RECT* box);
/// Whether both handles are live and cover the same pixels.
BRV_EXPORT BOOL EqualRgn(HRGN first, HRGN second);
/// Whether the pixel lies in the region.
BRV_EXPORT BOOL PtInRegion(HRGN region, int x, int y);
/// Whether any part of the rectangle lies in the region.
BRV_EXPORT BOOL RectInRegion(HRGN region, const RECT* rect);

/// Clips to a copy of the region, which is in the context's pixels; null ends the clipping.
BRV_EXPORT int SelectClipRgn(HDC dc, HRGN region);

// These work in logical units, and return the kind of the clip region that they leave.
BRV_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
BRV_EXPORT int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
/// The bounds of what can be drawn on.
BRV_EXPORT int GetClipBox(HDC dc, RECT* box);
/// Whether any part of the rectangle, in logical units, can be drawn on.
BRV_EXPORT BOOL RectVisible(HDC dc, const RECT* rect);
/// Paints the region, in logical units, with the brush.
BRV_EXPORT BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
/// Inverts what the region, in logical units, covers.
BRV_EXPORT BOOL InvertRgn(HDC dc, HRGN region);
