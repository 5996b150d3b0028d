// The images of cursors and icons. Loading one again gives the same handle, which nobody frees.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/resource.h"

/// The stock cursors and icons are loaded from the null module.
enum StockCursor : uint16_t {
  IDC_ARROW = 32512,
  IDC_IBEAM = 32513,
  IDC_WAIT = 32514,
  IDC_CROSS = 32515,
  IDC_SIZE = 32640,
  IDC_SIZENWSE = 32642,
  IDC_SIZENESW = 32643,
  IDC_SIZEWE = 32644,
  IDC_SIZENS = 32645,
};
enum StockIcon : uint16_t {
  IDI_APPLICATION = 32512,
  IDI_HAND = 32513,
  IDI_QUESTION = 32514,
  IDI_EXCLAMATION = 32515,
  IDI_ASTERISK = 32516,
};

/// Null when the module has no such resource.
BRV_EXPORT HCURSOR LoadCursor(HINSTANCE module, ResourceId id);
BRV_EXPORT HICON LoadIcon(HINSTANCE module, ResourceId id);

/// Draws the icon's opaque pixels with its top left corner at (x, y). Icons are 32 by 32.
BRV_EXPORT BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

namespace brevon {

struct IconImage {
  SIZE size;
  POINT hot_spot;
  std::vector<uint32_t> pixels;  ///< Rows from the top: 0xFFRRGGBB, or 0 where transparent.
};

/// Valid while the modules run; null for a stale handle.
BRV_VISIBLE const IconImage* ImageOf(HCURSOR cursor);
BRV_VISIBLE const IconImage* ImageOf(HICON icon);

}  // namespace brevon
