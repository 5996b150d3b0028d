// Owners of drawing objects, guards that put a context back as it was, and what a font measures on
// a context of its own.
#pragma once

#include "platform/draw/bitmap.h"
#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/object.h"
#include "platform/owner.h"

namespace brevon {

using UniqueBitmap = Unique<HBITMAP, DeleteObject>;
using UniqueBrush = Unique<HBRUSH, DeleteObject>;
using UniquePen = Unique<HPEN, DeleteObject>;
using UniqueFont = Unique<HFONT, DeleteObject>;
using UniqueRegion = Unique<HRGN, DeleteObject>;
using UniquePalette = Unique<HPALETTE, DeleteObject>;
using UniqueDC = Unique<HDC, DeleteDC>;

/// Selects an object until the end of the scope. False when it could not, as for a null object.
class [[nodiscard]] Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { SelectObject(dc_, previous_); }

  explicit operator bool() const { return static_cast<bool>(previous_); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

/// Restores the whole state of a context at the end of the scope.
class [[nodiscard]] SavedDC {
 public:
  explicit SavedDC(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;
  ~SavedDC() { RestoreDC(dc_, level_); }

 private:
  HDC dc_;
  int level_;
};

/// Sets the text and background colours until the end of the scope.
class [[nodiscard]] ScopedColors {
 public:
  ScopedColors(HDC dc, COLORREF text, COLORREF background)
      : dc_(dc), text_(SetTextColor(dc, text)), background_(SetBkColor(dc, background)) {}
  ScopedColors(const ScopedColors&) = delete;
  ScopedColors& operator=(const ScopedColors&) = delete;
  ~ScopedColors() {
    SetTextColor(dc_, text_);
    SetBkColor(dc_, background_);
  }

 private:
  HDC dc_;
  COLORREF text_;
  COLORREF background_;
};

/// A memory context with a bitmap selected. False when either could not be had.
class MemoryDC {
 public:
  MemoryDC() = default;
  /// On a bitmap that stays the caller's.
  MemoryDC(HDC like, HBITMAP bitmap) : bitmap_(bitmap), dc_(CreateCompatibleDC(like)) {
    if (!SelectObject(dc_.get(), bitmap)) dc_.reset();
  }
  /// On a bitmap that it takes over.
  MemoryDC(HDC like, UniqueBitmap bitmap) : MemoryDC(like, bitmap.get()) {
    owned_ = std::move(bitmap);
  }
  /// On a new black bitmap, compatible with `like`; in colour when that is null.
  MemoryDC(HDC like, SIZE size)
      : MemoryDC(like, UniqueBitmap(like ? CreateCompatibleBitmap(like, size.cx, size.cy)
                                         : CreateBitmap(size.cx, size.cy, 1, 24, nullptr))) {}
  /// On a new black bitmap of 1 bit per pixel.
  static MemoryDC Monochrome(HDC like, SIZE size) {
    return {like, UniqueBitmap(CreateBitmap(size.cx, size.cy, 1, 1, nullptr))};
  }

  explicit operator bool() const { return static_cast<bool>(dc_); }
  HDC get() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_; }
  SIZE size() const { return BitmapSize(bitmap_); }

  /// Ends the context and hands its own bitmap to the caller.
  [[nodiscard]] HBITMAP ReleaseBitmap() {
    dc_.reset();
    return owned_.release();
  }

 private:
  UniqueBitmap owned_;
  HBITMAP bitmap_;
  UniqueDC dc_;
};

/// The metrics of `font`, measured on a memory context of its own; zeros for a stale font.
inline TEXTMETRIC FontMetrics(HFONT font) {
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  SelectObject(dc.get(), font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc.get(), &metrics);
  return metrics;
}

}  // namespace brevon
