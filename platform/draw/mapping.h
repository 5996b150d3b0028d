// From a context's logical units to its pixels and back.
#pragma once

#include "platform/draw/context.h"

namespace brevon::draw {

/// Mapped coordinates are kept within this, so that sums of a few cannot overflow.
inline constexpr int kMaxCoordinate = 1 << 27;

/// The same rectangle with its edges in order.
constexpr RECT Normalized(const RECT& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
          std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

class Mapping {
 public:
  int mode() const { return mode_; }
  void SetMode(int mode);

  SIZE window_extent() const { return window_extent_; }
  SIZE viewport_extent() const { return viewport_extent_; }
  void SetWindowExtent(SIZE extent) { SetExtents(extent, wanted_viewport_); }
  void SetViewportExtent(SIZE extent) { SetExtents(window_extent_, extent); }

  POINT ToDevice(POINT point) const;
  POINT ToLogical(POINT point) const;
  /// Corner by corner, so an axis that is turned round gives edges out of order.
  RECT CornersToDevice(const RECT& rect) const;
  RECT ToDevice(const RECT& rect) const { return Normalized(CornersToDevice(rect)); }
  RECT ToLogical(const RECT& rect) const;
  /// Lengths keep their sign, whichever way the axes run.
  SIZE ToDevice(SIZE size) const;
  SIZE ToLogical(SIZE size) const;

  POINT window_origin{};
  POINT viewport_origin{};

 private:
  void SetExtents(SIZE window, SIZE viewport);

  int mode_ = MM_TEXT;
  SIZE window_extent_{1, 1};
  SIZE viewport_extent_{1, 1};
  SIZE wanted_viewport_{1, 1};  ///< Before `MM_ISOTROPIC` made both scales alike.
};

inline constexpr int kPixelsPerInch = 96;

}  // namespace brevon::draw
