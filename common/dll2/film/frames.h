// A bitmap of frames.
#pragma once

#include "common/film.h"
#include "platform/draw/owners.h"

namespace brevon::film {

class Frames {
 public:
  /// False, with the error recorded, when there is no such bitmap or it has no cells.
  Frames(HDC like, HINSTANCE module, const FILMBITMAP& bitmap, uint16_t columns, uint16_t rows);

  explicit operator bool() const { return static_cast<bool>(pixels_); }
  HDC dc() const { return pixels_.get(); }
  SIZE size() const { return size_; }
  POINT Corner(int index) const {
    return {index % columns_ * size_.cx, index / columns_ * size_.cy};
  }

  /// As `GETFRAME`.
  UniqueBitmap Cut(HDC like, int index, int split, int half) const;

 private:
  MemoryDC pixels_;
  int columns_;
  SIZE size_{};
};

}  // namespace brevon::film
