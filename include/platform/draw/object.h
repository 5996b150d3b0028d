// Drawing objects in general, and brushes and pens. A context keeps using an object that is deleted
// while selected.
#pragma once

#include "platform/draw/color.h"

enum StockBrush {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = NULL_BRUSH,
};
enum StockPen { WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8 };
enum StockFont {
  OEM_FIXED_FONT = 10,
  ANSI_FIXED_FONT = 11,
  ANSI_VAR_FONT = 12,  ///< Sans, in a cell of 13 pixels.
  SYSTEM_FONT = 13,    ///< Bold sans, in a cell of 16 pixels.
  DEVICE_DEFAULT_FONT = 14,
  SYSTEM_FIXED_FONT = 16,
};
enum StockPalette { DEFAULT_PALETTE = 15 };

namespace brevon {
inline constexpr int kFirstStockObject = 32;

BRV_VISIBLE HGDIOBJ SelectAnyObject(HDC dc, HGDIOBJ object);

/// How many contexts, drawing objects and metafiles callers own, so that a test can see a leak.
BRV_VISIBLE size_t LiveDrawingObjects();
}  // namespace brevon

// Stock objects belong to the system; deleting one has no effect.
constexpr HBRUSH GetStockObject(StockBrush id) { return HBRUSH(brevon::kFirstStockObject + id); }
constexpr HPEN GetStockObject(StockPen id) { return HPEN(brevon::kFirstStockObject + id); }
constexpr HFONT GetStockObject(StockFont id) { return HFONT(brevon::kFirstStockObject + id); }
constexpr HPALETTE GetStockObject(StockPalette id) {
  return HPALETTE(brevon::kFirstStockObject + id);
}

/// Selects a brush, pen, font or bitmap. Returns the one it replaces, or null on failure. A bitmap
/// goes only into a memory context.
template <typename Kind>
brevon::Handle<Kind> SelectObject(HDC dc, brevon::Handle<Kind> object) {
  return brevon::Handle<Kind>(brevon::SelectAnyObject(dc, object).value);
}

/// Frees an object that a call made; a context that has it selected keeps using it until it selects
/// another. Stock objects stay, and deleting one succeeds. Returns whether `object` was live.
BRV_EXPORT BOOL DeleteObject(HGDIOBJ object);
/// Whether the handle names a live brush, pen, font, bitmap, region or palette.
BRV_EXPORT BOOL IsGDIObject(HGDIOBJ object);

enum HatchStyle : int {
  HS_HORIZONTAL,
  HS_VERTICAL,
  HS_FDIAGONAL,
  HS_BDIAGONAL,
  HS_CROSS,
  HS_DIAGCROSS,
};

// The brushes that these make are the caller's to delete; null when they cannot be made.

BRV_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
/// The gaps between the lines take the background colour, unless the mode is `TRANSPARENT`.
BRV_EXPORT HBRUSH CreateHatchBrush(int style, COLORREF color);
/// Repeats a copy of the bitmap's top left 8 by 8 pixels. Of a 1-bit bitmap, the 0 bits take the
/// context's text colour and the 1 bits its background colour.
BRV_EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap);

enum PenStyle : int {
  PS_SOLID,
  PS_DASH,
  PS_DOT,
  PS_DASHDOT,
  PS_DASHDOTDOT,
  PS_NULL,
  PS_INSIDEFRAME,
};

/// `width` is in logical units; 0 is one pixel. Only pens of one pixel are dashed, and the gaps
/// take the background colour unless the mode is `TRANSPARENT`.
BRV_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
