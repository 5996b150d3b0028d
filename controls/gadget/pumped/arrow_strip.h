// The picture of a Tumbler's arrow button.
#pragma once

#include "platform/draw/owners.h"

namespace brevon::gadget {

/// The normal, pressed and disabled cells around a black-and-white arrow. Null with `RV_GDIError`.
UniqueBitmap DrawArrowStrip(HDC like, SIZE cell, HBITMAP arrow);

}  // namespace brevon::gadget
