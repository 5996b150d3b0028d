// A picture while it is being drawn: a grid of colour letters that grows as needed.
#pragma once

#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/geometry.h"

namespace brevon::art {

class Sketch {
 public:
  static constexpr char kClear = '.';

  SIZE size() const { return size_; }
  /// Clear outside the picture.
  char At(POINT point) const;

  void Grow(SIZE at_least);
  /// Throws for a letter that is no colour, and for a point above or left of the picture.
  void Set(POINT point, char color);
  void Fill(const RECT& rect, char color);
  void Disc(POINT corner, int diameter, char color);
  void Line(POINT from, POINT to, char color);
  /// Lays the other picture over this one; its clear pixels let this one show.
  void Put(const Sketch& other, POINT at);

  Sketch Mirrored() const;
  Sketch Flipped() const;
  Sketch Transposed() const;
  Sketch Scaled(int factor) const;
  Sketch Recolored(char from, char to) const;
  /// One pixel larger on every side, with a border round all that is not clear.
  Sketch Outlined(char color) const;

  /// A packed DIB of 1 bit per pixel when all is black and white, else of 4. Clear pixels take the
  /// colour `key` (0xRRGGBB).
  Bytes ToDib(uint32_t key) const;

 private:
  template <typename ColorAt>
  static Sketch Make(SIZE size, ColorAt color_at);

  SIZE size_{};
  std::vector<std::string> rows_;
};

}  // namespace brevon::art
