// Points and rectangles. A rectangle includes its left and top edges and excludes the other two.
#pragma once

#include <algorithm>

#include "platform/types.h"

struct SIZE {
  int cx;
  int cy;

  friend constexpr bool operator==(SIZE, SIZE) = default;
};

struct POINT {
  int x;
  int y;

  friend constexpr bool operator==(POINT, POINT) = default;
  friend constexpr POINT operator+(POINT a, POINT b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr POINT operator-(POINT a, POINT b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr POINT operator-(POINT a) { return {-a.x, -a.y}; }
};

struct RECT {
  int left;
  int top;
  int right;
  int bottom;

  static constexpr RECT At(POINT origin, SIZE size) {
    return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
  }

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr POINT Origin() const { return {left, top}; }
  constexpr SIZE Size() const { return {Width(), Height()}; }
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  [[nodiscard]] constexpr RECT Moved(POINT by) const { return At(Origin() + by, Size()); }
  [[nodiscard]] constexpr RECT Inflated(int dx, int dy) const {
    return {left - dx, top - dy, right + dx, bottom + dy};
  }
  /// All zeros when the two do not meet.
  [[nodiscard]] constexpr RECT Intersection(const RECT& other) const {
    const RECT both{std::max(left, other.left), std::max(top, other.top),
                    std::min(right, other.right), std::min(bottom, other.bottom)};
    return both.Empty() ? RECT{} : both;
  }
  /// The smallest rectangle around both; an empty one does not count.
  [[nodiscard]] constexpr RECT Union(const RECT& other) const {
    if (other.Empty()) return Empty() ? RECT{} : *this;
    if (Empty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }

  friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

/// The point in a message parameter: two signed 16-bit halves.
constexpr POINT MAKEPOINT(LPARAM param) {
  return {static_cast<int16_t>(LOWORD(param)), static_cast<int16_t>(HIWORD(param))};
}
