/*
 * Keeps a grid of pixels and a record of which part has changed. Each drawing call first clips its
 * region to the grid, since the row writes check nothing themselves, then writes row by row and
 * reports the bounds of what it touched to AddDamage.
 */
#include "platform/draw/surface.h"

namespace brevon {

void Surface::Resize(SIZE size, Pixel fill) {
  size = {std::max(size.cx, 0), std::max(size.cy, 0)};
  std::vector<Pixel> pixels(static_cast<size_t>(size.cx) * size.cy, fill);
  const RECT kept = Bounds().Intersection(RECT::At({}, size));
  for (int y = 0; y < kept.bottom; ++y) {
    std::copy_n(Row(y), kept.right, &pixels[static_cast<size_t>(y) * size.cx]);
  }
  pixels_ = std::move(pixels);
  size_ = size;
  damage_ = {};
  AddDamage(Bounds());
}

void Surface::Fill(const Region& area, Pixel pixel) {
  const Region inside = area & Bounds();
  for (const RECT& rect : inside.Rectangles()) {
    for (int y = rect.top; y < rect.bottom; ++y)
      std::fill_n(Row(y) + rect.left, rect.Width(), pixel);
  }
  AddDamage(inside.Bounds());
}

void Surface::Copy(const Region& area, const Surface& source, POINT by) {
  const Region inside = area & Bounds().Intersection(source.Bounds().Moved(by));
  const RECT bounds = inside.Bounds();
  // Overlapping rows would be overwritten before they are read, so the pixels go through a
  // snapshot. With `bounds` at (10, 10) and `by` (2, 0), snapshot pixel (0, 0) comes from (8, 10).
  if (&source == this) {
    Surface snapshot(bounds.Size());
    snapshot.Copy(snapshot.Bounds(), *this, by - bounds.Origin());
    return Copy(inside, snapshot, bounds.Origin());
  }
  for (const RECT& rect : inside.Rectangles()) {
    for (int y = rect.top; y < rect.bottom; ++y) {
      std::copy_n(source.Row(y - by.y) + (rect.left - by.x), rect.Width(), Row(y) + rect.left);
    }
  }
  AddDamage(bounds);
}

}  // namespace brevon
