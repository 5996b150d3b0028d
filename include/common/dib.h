// QWDLL2: device-independent bitmaps in global blocks. The formats are in docs/pictures.md. A call
// that fails records the error and returns 0; bytes that are no sound DIB give `RV_BadDIB`.
#pragma once

#include "platform/types.h"

/// A global block that holds a packed DIB; its owner frees it with `DIB_DESTROY`.
using DIB_HANDLE = HGLOBAL;

/// The size of a picture.
struct PICTURESIZE {
  int16_t width;
  int16_t height;
};

/// Reads a bitmap file. The result always has an info header, with its sizes filled in.
BRV_EXPORT DIB_HANDLE DIB_OPENDIB(const char* path);
/// A new bitmap from a bitmap file.
BRV_EXPORT HBITMAP DIB_FILETOBM(const char* path);

/// Copies a packed DIB, which must be as long as its header says.
BRV_EXPORT DIB_HANDLE DIB_STREAMTODIB(const void* stream);
/// The same for a packed DIB behind the header of a bitmap file.
BRV_EXPORT DIB_HANDLE DIB_FILESTREAMTODIB(const void* stream);
/// Writes the `DIB_DIBSIZE` bytes of the packed DIB.
BRV_EXPORT BOOL DIB_DIBTOSTREAM(void* stream, DIB_HANDLE dib);
/// 0, without an error, for the null handle.
BRV_EXPORT uint32_t DIB_DIBSIZE(DIB_HANDLE dib);
/// The width and height in pixels.
BRV_EXPORT BOOL DIB_GETDIMENSIONS(DIB_HANDLE dib, PICTURESIZE* size);
/// A new block with the same bytes.
BRV_EXPORT DIB_HANDLE DIB_COPYDIB(DIB_HANDLE dib);
/// Frees the block.
BRV_EXPORT void DIB_DESTROY(DIB_HANDLE dib);

/// A new palette of the colour table, or of 256 evenly spread colours when there is none. The DIB
/// must have an info header.
BRV_EXPORT HPALETTE DIB_CREATEDIBPALETTE(DIB_HANDLE dib);

// The display shows every colour, so these two have no use for the palette, which may be null.

/// A new colour bitmap.
BRV_EXPORT HBITMAP DIB_BITMAPFROMDIB(DIB_HANDLE dib, HPALETTE palette);
/// A new uncompressed DIB of the bitmap's depth, whatever `compression` and `bit_count` say.
BRV_EXPORT DIB_HANDLE DIB_DIBFROMBITMAP(HBITMAP bitmap, uint16_t compression, uint16_t bit_count,
                                        HPALETTE palette);

// Both make an uncompressed DIB of the display's depth. With `free_source`, success frees `dib`.
BRV_EXPORT DIB_HANDLE DIB_COMPRESSDIB(DIB_HANDLE dib, BOOL free_source);
BRV_EXPORT DIB_HANDLE DIB_EXPANDDIB(DIB_HANDLE dib, BOOL free_source);

/// A new bitmap with the same pixels.
BRV_EXPORT HBITMAP DIB_COPYBITMAP(HBITMAP bitmap);

/// Copies pixel for pixel; `source_y` counts from the top. `operation` serves only the null DIB,
/// for which the area is filled by `PatBlt`.
BRV_EXPORT BOOL DIB_DIBBLT(HDC dc, int x, int y, int width, int height, DIB_HANDLE dib,
                           int source_x, int source_y, uint32_t operation);
/// `StretchDIBits`, so `source_y` counts from the bottom.
BRV_EXPORT int DIB_STRETCHBLT(HDC dc, int x, int y, int width, int height, DIB_HANDLE dib,
                              int source_x, int source_y, int source_width, int source_height,
                              uint32_t operation);
