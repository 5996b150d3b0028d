/*
 * Converts points, rectangles and lengths between logical units and pixels, using the ratio of
 * window extent to viewport extent on each axis. The mode and the extents decide that ratio; both
 * directions then run through the same helpers with window and viewport swapped. The extents must
 * stay non-zero, because each is a divisor in one of the directions.
 */
#include "platform/draw/mapping.h"

#include <cmath>
#include <utility>

namespace brevon::draw {
namespace {

/// value * numerator / denominator + offset, rounded.
int Scale(double value, double numerator, double denominator, int offset = 0) {
  // Halves round up, below zero too: 2.5 gives 3 and -2.5 gives -2. The offset is added in double,
  // so the clamp comes before an int could overflow.
  if (numerator != denominator) value = std::floor(value * numerator / denominator + 0.5);
  return static_cast<int>(std::clamp<double>(value + offset, -kMaxCoordinate, kMaxCoordinate));
}

POINT Map(POINT point, POINT from, SIZE from_extent, POINT to, SIZE to_extent) {
  return {Scale(static_cast<double>(point.x) - from.x, to_extent.cx, from_extent.cx, to.x),
          Scale(static_cast<double>(point.y) - from.y, to_extent.cy, from_extent.cy, to.y)};
}

SIZE MapLengths(SIZE size, SIZE from_extent, SIZE to_extent) {
  // Absolute extents keep a flipped axis from changing the sign of a length.
  return {Scale(size.cx, std::fabs(to_extent.cx), std::fabs(from_extent.cx)),
          Scale(size.cy, std::fabs(to_extent.cy), std::fabs(from_extent.cy))};
}

/// Shrinks the axis of the viewport that has the larger scale.
SIZE WithEqualScales(SIZE viewport, SIZE window) {
  // A window of 100 by 100 on a viewport of 200 by 50 has scales 2 and 0.5; the smaller gives 50
  // by 50.
  const double scale = std::min(std::fabs(static_cast<double>(viewport.cx) / window.cx),
                                std::fabs(static_cast<double>(viewport.cy) / window.cy));
  const auto extent = [scale](int wanted, int logical) {
    // At least one pixel, since a side of zero could not divide in `ToLogical`.
    const int length = std::max(1, Scale(std::fabs(logical), scale, 1));
    return wanted < 0 ? -length : length;
  };
  return {extent(viewport.cx, window.cx), extent(viewport.cy, window.cy)};
}

}  // namespace

void Mapping::SetMode(int mode) {
  // By mode, from MM_TEXT to MM_ISOTROPIC.
  constexpr int kUnitsPerInch[] = {kPixelsPerInch, 254, 2540, 100, 1000, 1440, 254};
  if (std::exchange(mode_, mode) == mode) return;
  if (mode == MM_TEXT) {
    window_extent_ = viewport_extent_ = {1, 1};
  } else if (mode != MM_ANISOTROPIC) {
    const int units = kUnitsPerInch[mode - MM_TEXT];
    window_extent_ = {units, units};
    // Logical y grows upwards here, hence the minus: in `MM_LOENGLISH`, 100 units up are 96 pixels
    // towards the top.
    viewport_extent_ = {kPixelsPerInch, -kPixelsPerInch};
  }
  wanted_viewport_ = viewport_extent_;
}

void Mapping::SetExtents(SIZE window, SIZE viewport) {
  if (mode_ < MM_ISOTROPIC || !window.cx || !window.cy || !viewport.cx || !viewport.cy) return;
  window_extent_ = window;
  // Kept unshrunk, so that a later change of the window starts again from what the caller asked
  // for.
  wanted_viewport_ = viewport;
  viewport_extent_ = mode_ == MM_ISOTROPIC ? WithEqualScales(viewport, window) : viewport;
}

POINT Mapping::ToDevice(POINT point) const {
  return Map(point, window_origin, window_extent_, viewport_origin, viewport_extent_);
}

POINT Mapping::ToLogical(POINT point) const {
  return Map(point, viewport_origin, viewport_extent_, window_origin, window_extent_);
}

RECT Mapping::CornersToDevice(const RECT& rect) const {
  const POINT from = ToDevice(rect.Origin());
  const POINT to = ToDevice(POINT{rect.right, rect.bottom});
  return {from.x, from.y, to.x, to.y};
}

RECT Mapping::ToLogical(const RECT& rect) const {
  const POINT from = ToLogical(rect.Origin());
  const POINT to = ToLogical(POINT{rect.right, rect.bottom});
  return Normalized({from.x, from.y, to.x, to.y});
}

SIZE Mapping::ToDevice(SIZE size) const {
  return MapLengths(size, window_extent_, viewport_extent_);
}

SIZE Mapping::ToLogical(SIZE size) const {
  return MapLengths(size, viewport_extent_, window_extent_);
}

}  // namespace brevon::draw
