/*
 * Loads bitmaps and cursors by id from whichever module the caller passes in.
 */
#include "platform/draw/bitmap.h"
#include "platform/draw/icon.h"
#include "services/resources.h"

HBITMAP RESOURCELOADBITMAP(HINSTANCE module, ResourceId id) { return LoadBitmap(module, id); }

HCURSOR RESOURCELOADCURSOR(HINSTANCE module, ResourceId id) { return LoadCursor(module, id); }
