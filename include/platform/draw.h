// GDI: drawing in software, the same with and without a screen. A call that is given a stale handle
// does nothing and returns 0.
#pragma once

#include "platform/draw/bitmap.h"
#include "platform/draw/color.h"
#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/icon.h"
#include "platform/draw/object.h"
#include "platform/draw/owners.h"
#include "platform/draw/region.h"
#include "platform/draw/shapes.h"
