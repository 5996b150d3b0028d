// Two controls that show what is their parent's.
#pragma once

#include "platform/message.h"

namespace brevon {
/// A scrolling view. Its parent answers WM_MEASUREITEM, already while it is created, with the size
/// of the content (`itemID` is a context to measure in), and draws all of it on WM_DRAWITEM.
inline constexpr char kSuperTextClass[] = "SuperText";

/// A bitmap, which stays its owner's, centred on the dialog colour.
inline constexpr char kBitmapClass[] = "QwBitmap";
}  // namespace brevon

/// Measures the content anew and goes back to its start. lParam: whether to repaint.
inline constexpr uint16_t STXM_RESET = WM_USER;

/// Leaves out the colour of the bitmap's top left pixel.
inline constexpr uint32_t QBS_TRANSPARENT = 0x8000;

inline constexpr uint16_t QBM_SETBITMAP = WM_USER + 1;  ///< wParam: the bitmap, or none.
inline constexpr uint16_t QBM_GETBITMAP = WM_USER + 2;
