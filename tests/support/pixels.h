// Looking at what was drawn. Link test_pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/draw/surface.h"

namespace brevon::testing {

/// A copy of an area of a context; of all that it can draw on when no area is given.
Surface Snapshot(HDC dc, const RECT& area);
Surface Snapshot(HDC dc);
Surface Snapshot(HBITMAP bitmap);

int CountPixels(const Surface& surface, COLORREF color);
/// The bounds of the pixels that have the colour.
RECT BoundsOf(const Surface& surface, COLORREF color);

/// A picture as rows of letters: '#' black, '.' white, '-' light grey, '+' grey, 'R', 'G', 'B',
/// 'Y', 'C' and 'M' the full colours, and '?' any other.
using Rows = std::vector<std::string>;

Rows ToRows(const Surface& surface);
inline Rows ToRows(HDC dc) { return ToRows(Snapshot(dc)); }
inline Rows ToRows(HBITMAP bitmap) { return ToRows(Snapshot(bitmap)); }

/// A memory context on a new bitmap that shows the rows.
MemoryDC FromRows(const Rows& rows, bool monochrome = false);
/// A memory context on a new colour bitmap that is filled with `color`.
MemoryDC Blank(SIZE size, COLORREF color = kWhite);

/// `path` is a host path.
bool SavePng(const Surface& surface, const std::string& path);

/// Saves NAME.png in the directory that BREVON_SCREENSHOTS names, when it is set.
void SaveScreenshot(const Surface& surface, const std::string& name);

}  // namespace brevon::testing
