// What a window system needs of GDI: regions as values, pixels to draw on, and contexts for
// windows.
#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/draw/color.h"
#include "platform/geometry.h"

namespace brevon {

/// An exact set of pixels.
class BRV_VISIBLE Region {
 public:
  Region();
  Region(const RECT& rect);  // NOLINT(google-explicit-constructor): a rectangle is a region.
  /// The union of the rectangles, which may overlap.
  explicit Region(std::span<const RECT> rects);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region other) noexcept;
  ~Region();

  bool Empty() const;
  /// All zeros when it is empty.
  RECT Bounds() const;
  bool Contains(POINT point) const;
  bool Intersects(const RECT& rect) const;
  /// Disjoint, from the top down and then from the left; valid until the region changes.
  std::span<const RECT> Rectangles() const;
  /// `NULLREGION`, `SIMPLEREGION` or `COMPLEXREGION`.
  int Kind() const;

  Region& operator|=(const Region& other);
  Region& operator&=(const Region& other);
  Region& operator-=(const Region& other);
  void Translate(POINT by);
  [[nodiscard]] Region Moved(POINT by) const;

  friend Region operator|(Region a, const Region& b) { return std::move(a |= b); }
  friend Region operator&(Region a, const Region& b) { return std::move(a &= b); }
  friend Region operator-(Region a, const Region& b) { return std::move(a -= b); }
  bool operator==(const Region& other) const;

 private:
  struct Native;
  Native* native() const;

  alignas(void*) std::byte storage_[sizeof(RECT) + sizeof(void*)];
};

/// The region behind a handle, to read or to assign to; null for a stale handle.
BRV_VISIBLE Region* FindRegion(HRGN region);
/// A handle for the region, which the caller deletes.
BRV_VISIBLE HRGN CreateRegion(Region region);

/// 0x00RRGGBB
using Pixel = uint32_t;

constexpr Pixel ToPixel(COLORREF color) {
  return GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
}
constexpr COLORREF ToColor(Pixel pixel) { return ToPixel(pixel); }

/// A rectangle of pixels, which remembers where it was drawn on.
class BRV_VISIBLE Surface {
 public:
  explicit Surface(SIZE size = {}, Pixel fill = 0) { Resize(size, fill); }

  SIZE size() const { return size_; }
  RECT Bounds() const { return RECT::At({}, size_); }
  /// Keeps the pixels that stay within it; all of it counts as drawn on.
  void Resize(SIZE size, Pixel fill = 0);

  /// Rows follow each other without a gap.
  Pixel* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * size_.cx; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * size_.cx; }

  void Fill(const Region& area, Pixel pixel);
  /// Gives each pixel of `area` the value that `source`, which may be this surface, had at the
  /// pixel's position less `by`.
  void Copy(const Region& area, const Surface& source, POINT by);

  /// The bounds of all that was drawn since `TakeDamage`.
  const RECT& damage() const { return damage_; }
  RECT TakeDamage() { return std::exchange(damage_, {}); }
  void AddDamage(const RECT& rect) { damage_ = damage_.Union(rect.Intersection(Bounds())); }

 private:
  SIZE size_{};
  RECT damage_{};
  std::vector<Pixel> pixels_;
};

/// Where a context draws at this moment.
struct DrawArea {
  std::shared_ptr<Surface> surface;  ///< Null: nowhere.
  POINT origin{};                    ///< Of the context's pixel (0, 0) on the surface.
  Region visible;                    ///< What may be drawn on, in the surface's coordinates.
};

/// What a window's context asks before each drawing call.
class BRV_VISIBLE DrawTarget {
 public:
  virtual ~DrawTarget() = default;
  /// The result need only last until the next call of GDI.
  virtual const DrawArea& Area() = 0;
};

/// A colour context on the target, which it owns until `DeleteDC`.
BRV_VISIBLE HDC CreateTargetDC(std::unique_ptr<DrawTarget> target);

}  // namespace brevon
