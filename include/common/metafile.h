// QWDLL2: metafile pictures. The formats are in docs/pictures.md. A call that fails records the
// error and returns 0; bytes that are no sound metafile give `RV_BadMetafile`.
#pragma once

#include "common/dib.h"
#include "platform/geometry.h"

/// A metafile with the way it is to be scaled.
struct METAFILEPICT {
  int16_t mm;    ///< The mapping mode.
  int16_t xExt;  ///< In its units; for the two modes that scale, in 0.01 mm, or 0 for any size.
  int16_t yExt;
  HMETAFILE hMF;
};

/// A global block that holds a `METAFILEPICT`; its owner frees both with `MF_DESTROY`.
using MF_HANDLE = HGLOBAL;

/// Reads a placeable metafile.
BRV_EXPORT MF_HANDLE MF_OPENMETAFILE(const char* path);
/// Copies a picture from a stream, which must be as long as its header says.
BRV_EXPORT MF_HANDLE MF_STREAMTOMF(const void* stream);
/// Writes the `MF_SIZE` bytes of the stream.
BRV_EXPORT BOOL MF_MFTOSTREAM(void* stream, MF_HANDLE picture);
/// The length of the picture as a stream.
BRV_EXPORT uint32_t MF_SIZE(MF_HANDLE picture);

/// The picture's natural size in pixels. Returns 0, with nothing written or recorded, when it has
/// none.
BRV_EXPORT BOOL MF_GETDIMENSIONS(HDC dc, MF_HANDLE picture, PICTURESIZE* size);

/// Draws the picture at its natural size, or else at the rectangle's, clipped to the rectangle.
/// Returns 0, without an error, when the Escape key stopped it.
BRV_EXPORT BOOL MF_PLAY(HDC dc, const RECT* rect, MF_HANDLE picture);

/// Deletes the metafile and frees the block.
BRV_EXPORT void MF_DESTROY(MF_HANDLE picture);
