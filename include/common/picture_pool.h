// QWRES2: bitmaps and cursors for the calendar program, among them all those of QWRES.
#pragma once

#include "platform/types.h"

/// The module to load them from.
BRV_EXPORT HINSTANCE RESOURCEGETHANDLE2();
