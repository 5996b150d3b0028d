// QWDLL2: short animations, one at a time. The frames are the cells of one bitmap, numbered row by
// row. When a film ends, its place shows again what it showed before.
//
// A drawing failure is `RV_GDIError`. A mask is white where the picture is transparent.
#pragma once

#include "platform/draw/color.h"
#include "platform/resource.h"

/// A bitmap that stays the caller's, or the name or id of one to load.
struct FILMBITMAP {
  FILMBITMAP(HBITMAP bitmap) : handle(bitmap) {}
  template <std::convertible_to<ResourceId> T>
  FILMBITMAP(T name_or_id) : resource(name_or_id) {}

  HBITMAP handle;
  ResourceId resource = 0;
};

enum FILMKIND : uint16_t {
  FILM_OPAQUE,
  FILM_MASKED,  ///< The right half of each cell is the mask of its left half.
  FILM_KEYED,   ///< One colour is transparent.
};

/// Starts a film at (x, y), its corner or its centre, and shows the first frame. `order` is null,
/// or gives the cell of each frame. With `wait` it plays to the end; otherwise `dc` must stay valid
/// while the caller drives it with `NEXTFRAME`. During another film it is `RV_Failure`, and a count
/// of 0 is `RV_BadParms`.
BRV_EXPORT BOOL PLAYFILM(HDC dc, int x, int y, HINSTANCE module, FILMBITMAP bitmap,
                         uint16_t columns, uint16_t rows, uint16_t kind, uint16_t frames,
                         uint32_t interval_ms, COLORREF key, BOOL centered, const uint16_t* order,
                         BOOL wait);
/// Shows the next frame if it is due. The last frame, and a failure, end the film.
BRV_EXPORT BOOL NEXTFRAME();
/// Ends the film, if one plays. Returns 1.
BRV_EXPORT BOOL ENDFILM();
/// Whether a film has started and not ended.
BRV_EXPORT BOOL ISFILMPLAYING();

/// A new bitmap of one cell's size, which the caller deletes. With `split` 1 its left half holds
/// the left (`half` 0) or the right half of the cell, and the rest is white.
BRV_EXPORT HBITMAP GETFRAME(HDC dc, HINSTANCE module, FILMBITMAP bitmap, uint16_t columns,
                            uint16_t rows, uint16_t split, uint16_t index, uint16_t half);
/// As `UICREATEMASKBITMAP`.
BRV_EXPORT HBITMAP CREATEMASK(HDC dc, HBITMAP bitmap, COLORREF key);

/// Lays an area of `source` over the target's pixels, through a mask that has the layout of the
/// source, and writes the result with `operation`. `mirror` turns it left to right.
BRV_EXPORT BOOL MASKBLT(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                        int source_y, uint32_t operation, HBITMAP mask, BOOL mirror);
/// The same over `background`. That and the mask are of the area alone.
BRV_EXPORT BOOL MASKBLTWITHBITMAP(HDC dc, int x, int y, int width, int height, HDC source,
                                  int source_x, int source_y, uint32_t operation, HBITMAP mask,
                                  BOOL mirror, HBITMAP background);
