// The blit that suits a bitmap's depth.
#pragma once

#include "platform/geometry.h"

namespace brevon::gadget {

/// Centres a 1-bit bitmap as it is, and any other without the colour of its top left pixel. `rect`
/// starts at (0, 0), like a client rectangle. Returns 0 with the error recorded.
BOOL GADUTILAUTOBLT(HDC dc, const RECT* rect, HBITMAP bitmap);

}  // namespace brevon::gadget
