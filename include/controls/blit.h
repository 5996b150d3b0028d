// QWGADGET: the blits of the controls. Each does what its namesake in common/drawing.h does.
#pragma once

#include "platform/draw/color.h"
#include "platform/geometry.h"

BRV_EXPORT HBITMAP GADUTILCREATEMASKBITMAP(HDC dc, HBITMAP bitmap, COLORREF key);
BRV_EXPORT BOOL GADUTILBITBLT(HDC dc, const RECT* rect, HBITMAP bitmap);
BRV_EXPORT BOOL GADUTILMONOBLT(HDC dc, const RECT* rect, HBITMAP bitmap);
/// A negative size fails without an error.
BRV_EXPORT BOOL GADUTILMASKBLT(HDC dc, int x, int y, int width, int height, HDC source,
                               int source_x, int source_y, COLORREF key);
BRV_EXPORT BOOL GADUTILMASKBLTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                                        COLORREF key);
BRV_EXPORT BOOL GADUTILMASKBLTINVERTNOFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap,
                                              HBITMAP mask, COLORREF key);
BRV_EXPORT BOOL GADUTILMASKBLTWITHFLICKER(HDC dc, const RECT* rect, HBITMAP bitmap, HBITMAP mask,
                                          COLORREF key);
