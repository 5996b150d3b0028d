// Regions as values, on pixman.
#include "platform/draw/region.h"

#include <pixman.h>

#include <new>

#include "platform/draw/surface.h"

namespace brevon {

// A named type of its own lets the class hold the pixman struct as raw bytes, so pixman stays out
// of its interface.
struct Region::Native : pixman_region32_t {};

// `Rectangles` hands out pixman's boxes as `RECT`s without copying, which depends on this.
static_assert(sizeof(pixman_box32_t) == sizeof(RECT), "A box is laid out like a RECT");

namespace {

pixman_box32_t ToBox(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

Region::Native* Region::native() const {
  static_assert(sizeof(Native) == sizeof storage_);
  // The struct is built by placement new in `storage_`, hence the launder. The const is cast away
  // because pixman takes plain pointers even for reading.
  return std::launder(reinterpret_cast<Native*>(const_cast<std::byte*>(storage_)));
}

Region::Region() { pixman_region32_init(new (storage_) Native); }

Region::Region(const RECT& rect) : Region() {
  pixman_box32_t box = ToBox(rect);
  // The delegated constructor has already set up an empty region, which is what an empty rectangle
  // leaves.
  if (!rect.Empty()) pixman_region32_reset(native(), &box);
}

Region::Region(std::span<const RECT> rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const RECT& rect : rects) {
    if (!rect.Empty()) boxes.push_back(ToBox(rect));
  }
  // The rectangles may overlap; pixman merges them into their union.
  pixman_region32_init_rects(new (storage_) Native, boxes.data(), static_cast<int>(boxes.size()));
}

Region::Region(const Region& other) : Region() { pixman_region32_copy(native(), other.native()); }

// The struct points to its list of boxes, so swapping moves the ownership, and `other` is left
// empty but valid for its destructor.
Region::Region(Region&& other) noexcept : Region() { std::swap(*native(), *other.native()); }

// Copy and swap: the parameter is the copy.
Region& Region::operator=(Region other) noexcept {  // NOLINT(performance-unnecessary-value-param)
  std::swap(*native(), *other.native());
  return *this;
}

Region::~Region() { pixman_region32_fini(native()); }

bool Region::Empty() const { return !pixman_region32_not_empty(native()); }

RECT Region::Bounds() const {
  const pixman_box32_t& box = native()->extents;
  return Empty() ? RECT{} : RECT{box.x1, box.y1, box.x2, box.y2};
}

bool Region::Contains(POINT point) const {
  return pixman_region32_contains_point(native(), point.x, point.y, nullptr);
}

bool Region::Intersects(const RECT& rect) const {
  pixman_box32_t box = ToBox(rect);
  // Partial overlap counts too. Right and bottom edges are exclusive, so rectangles that merely
  // touch do not intersect.
  return !rect.Empty() && pixman_region32_contains_rectangle(native(), &box) != PIXMAN_REGION_OUT;
}

// The span points into the region, and ends with any change to it or with its destruction.
std::span<const RECT> Region::Rectangles() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(native(), &count);
  return {reinterpret_cast<const RECT*>(boxes), static_cast<size_t>(count)};
}

int Region::Kind() const {
  return Empty() ? NULLREGION : Rectangles().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Region& Region::operator|=(const Region& other) {
  pixman_region32_union(native(), native(), other.native());
  return *this;
}

Region& Region::operator&=(const Region& other) {
  pixman_region32_intersect(native(), native(), other.native());
  return *this;
}

Region& Region::operator-=(const Region& other) {
  pixman_region32_subtract(native(), native(), other.native());
  return *this;
}

void Region::Translate(POINT by) {
  if (!Empty()) pixman_region32_translate(native(), by.x, by.y);
}

Region Region::Moved(POINT by) const {
  Region moved = *this;
  moved.Translate(by);
  return moved;
}

bool Region::operator==(const Region& other) const {
  // Pixman keeps one canonical list of boxes for a given area, so equal areas have equal lists
  // however they were built.
  return std::ranges::equal(Rectangles(), other.Rectangles());
}

}  // namespace brevon
