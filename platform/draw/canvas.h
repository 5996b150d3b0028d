// A context made ready for one drawing call, and the raster operations that it carries out.
#pragma once

#include "platform/draw/bitmap.h"
#include "platform/draw/device_context.h"

namespace brevon::draw {

/// A function of pattern, source and destination, given by its truth table.
class Operation {
 public:
  constexpr Operation(uint32_t raster_operation)  // NOLINT(google-explicit-constructor)
      : table_(static_cast<uint8_t>(raster_operation >> 16)) {}

  /// The operation that does with the pattern what a mix mode does with the pen.
  static constexpr Operation Mixing(int mode) {
    const uint32_t table = mode - R2_BLACK;
    return ((table & 3) * 0x05 | (table >> 2) * 0x50) << 16;
  }

  constexpr bool UsesSource() const { return (table_ >> 2 & 0x33) != (table_ & 0x33); }
  constexpr bool UsesPattern() const { return table_ >> 4 != (table_ & 0x0F); }

  constexpr Pixel operator()(Pixel pattern, Pixel source, Pixel destination) const {
    const auto choose = [](Pixel by, Pixel zero, Pixel one) { return (~by & zero) | (by & one); };
    const auto entry = [&](int index) { return (table_ >> index & 1) * kWhitePixel; };
    const auto pair = [&](int first) {
      return choose(destination, entry(first), entry(first + 1));
    };
    return choose(pattern, choose(source, pair(0), pair(2)), choose(source, pair(4), pair(6)));
  }

  friend constexpr bool operator==(Operation, Operation) = default;

 private:
  uint8_t table_;
};

/// A colour or a brush as the pixels that it gives on one canvas.
struct Ink {
  /// Stands in a pattern where the destination is left alone.
  static constexpr Pixel kGap = 0xFF000000;

  Ink(Pixel pixel) : solid(pixel) {}  // NOLINT(google-explicit-constructor)

  Pixel solid;
  std::optional<Pattern> pattern;  ///< Starts at the surface's pixel (0, 0).
};

/// Pixels to be blitted.
struct BlitSource {
  const Surface& surface;
  RECT area;  ///< On the surface; an extent may be negative.
  bool monochrome;
  Pixel background;
};

/// All coordinates are the context's pixels.
class Canvas {
 public:
  explicit Canvas(HDC dc);

  /// False for a stale handle; nothing else may be called then.
  explicit operator bool() const { return context_ != nullptr; }
  ContextState& state() const { return context_->state; }
  const Mapping& mapping() const { return context_->state.mapping; }
  Pixel Resolve(COLORREF color) const { return context_->Resolve(color); }
  Ink InkOf(const Brush& brush) const;

  /// What can be drawn on.
  Region Clip() const { return clip_.Moved(-origin_); }
  RECT ClipBounds() const { return clip_.Bounds().Moved(-origin_); }
  void Narrow(const RECT& rect) { clip_ &= rect.Moved(origin_); }

  /// Nothing for a pixel that is clipped.
  std::optional<Pixel> Read(POINT point) const;
  /// Nothing for a context that has no pixels at present.
  std::optional<BlitSource> AsSource(const RECT& area) const;

  void Fill(const RECT& rect, const Ink& ink, Operation operation = PATCOPY);
  void Fill(const Region& region, const Ink& ink, Operation operation = PATCOPY);
  /// Stretches the source to `area`, an extent of which may be negative.
  void Blit(const RECT& area, const BlitSource& source, Operation operation);

 private:
  void Combine(const RECT& rect, const Ink& ink, Operation operation,
               const Surface* source = nullptr, POINT source_origin = {});
  void ConvertDepth(Surface& pixels, const BlitSource& source) const;

  DeviceContext* context_;
  Surface* surface_ = nullptr;
  POINT origin_{};
  Region clip_;  ///< On the surface, and within it.
};

}  // namespace brevon::draw
