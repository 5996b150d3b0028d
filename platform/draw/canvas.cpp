/*
 * Fills and blits the pixels behind a context. The constructor looks up surface, origin and clip
 * once; the drawing methods then move their coordinates by the origin and cut them to the clip,
 * which lies within the surface, so that Combine can write rows without checking bounds. Blit
 * first works out which source pixel each destination pixel takes, then either copies directly or
 * samples into a temporary surface, converts its depth and combines it with the brush.
 */
#include "platform/draw/canvas.h"

#include <cstdlib>

namespace brevon::draw {
namespace {

// Wraps a coordinate into the pattern, negative ones too: with a size of 8, -1 gives 7. This needs
// a size that is a power of two.
constexpr int PatternIndex(int coordinate) { return coordinate & (kPatternSize - 1); }

/// The pixels from `start` up to `end` along one axis; when it runs backwards, `start` is still the
/// first that counts.
struct Run {
  // The end is exclusive in both directions. From 10 to 4 the run covers 5 to 10: first is 5 and
  // length is 6.
  Run(int start, int end)
      : first(end < start ? end + 1 : start),
        length(std::abs(end - start)),
        backwards(end < start) {}

  int first;
  int length;
  bool backwards;
};

/// Which source pixel each destination pixel takes along one axis.
class Sampling {
 public:
  Sampling(Run to, Run from) : to_(to), from_(from) {}

  // True when source and destination differ only by an offset, without scaling or mirroring.
  bool IsShift() const { return to_.length == from_.length && to_.backwards == from_.backwards; }

  int operator()(int position) const {
    int64_t step = position - to_.first;
    // Mirrors only when the directions differ; two backward runs cancel out.
    if (to_.backwards != from_.backwards) step = to_.length - 1 - step;
    // Takes the source pixel under the centre of the destination pixel. Shrinking 4 pixels to 2
    // takes numbers 1 and 3; stretching 2 to 4 takes 0, 0, 1, 1. The 64-bit step keeps the product
    // from overflowing. The destination's length must not be zero.
    return from_.first + static_cast<int>((2 * step + 1) * from_.length / (2 * to_.length));
  }

  /// Narrows `begin` to `end` to the positions whose source lies between 0 and `limit`.
  void Trim(int& begin, int& end, int limit) const {
    // Source positions only rise or only fall along the run, so those outside lie at its ends, and
    // trimming from both sides finds them all.
    const auto outside = [&](int position) {
      const int source = (*this)(position);
      return source < 0 || source >= limit;
    };
    while (begin < end && outside(begin)) ++begin;
    while (begin < end && outside(end - 1)) --end;
  }

 private:
  Run to_;
  Run from_;
};

/// The source's pixels for `area` of the destination.
Surface Sample(const Surface& source, const RECT& area, const Sampling& columns,
               const Sampling& rows) {
  // The same for each row, so worked out once. Rows and columns must have been trimmed to the
  // source before, as the reads below are unchecked.
  std::vector<int> source_columns;
  for (int x = area.left; x < area.right; ++x) source_columns.push_back(columns(x));
  Surface pixels(area.Size());
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* from = source.Row(rows(y));
    std::ranges::transform(source_columns, pixels.Row(y - area.top),
                           [&](int x) { return from[x]; });
  }
  return pixels;
}

}  // namespace

Canvas::Canvas(HDC dc) : context_(FindContext(dc)) {
  if (!context_) return;
  if (context_->target) {
    const DrawArea& area = context_->target->Area();
    surface_ = area.surface.get();
    origin_ = area.origin;
    // Without a surface the clip stays as it was constructed, and AsSource gives nothing.
    if (surface_) clip_ = area.visible & surface_->Bounds();
  } else {
    surface_ = &state().bitmap->surface;
    clip_ = surface_->Bounds();
  }
  // The context keeps its clip relative to its own origin, so it is moved onto the surface first.
  if (state().clip) clip_ &= state().clip->Moved(origin_);
}

Ink Canvas::InkOf(const Brush& brush) const {
  // A gap as the solid colour makes Combine leave pixels alone wherever the operation uses the
  // pattern.
  if (brush.style == Brush::Style::kNull) return Ink::kGap;
  Ink ink = Resolve(brush.color);
  if (brush.style == Brush::Style::kSolid) return ink;

  const bool hatch = brush.style == Brush::Style::kHatch;
  // A hatch draws its lines in the brush's colour and may leave the ground between them untouched.
  // A black-and-white pattern takes the context's text and background colours instead.
  const Pixel for_black = hatch ? ink.solid : Resolve(state().text_color);
  const Pixel for_white = hatch && state().background_mode == TRANSPARENT
                              ? Ink::kGap
                              : Resolve(state().background_color);
  const POINT start = origin_ + state().brush_origin;
  Pattern& pattern = ink.pattern.emplace();
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      const Pixel pixel = brush.pattern[y][x];
      // Stored rotated, so that Combine can index by surface coordinates alone. With a size of 8
      // and a start at x = 3, column 0 goes to index 3 and column 6 to index 1.
      pattern[PatternIndex(start.y + y)][PatternIndex(start.x + x)] =
          brush.style == Brush::Style::kColorPattern ? Resolve(ToColor(pixel))
          : pixel == kBlackPixel                     ? for_black
                                                     : for_white;
    }
  }
  return ink;
}

std::optional<Pixel> Canvas::Read(POINT point) const {
  point = point + origin_;
  if (!clip_.Contains(point)) return std::nullopt;
  return surface_->Row(point.y)[point.x];
}

std::optional<BlitSource> Canvas::AsSource(const RECT& area) const {
  if (!surface_) return std::nullopt;
  // The area is not clipped here; Blit trims what lies outside the surface. The result refers to
  // the surface, which must outlive it.
  return BlitSource{*surface_, area.Moved(origin_), context_->monochrome(),
                    Resolve(state().background_color)};
}

void Canvas::Fill(const RECT& rect, const Ink& ink, Operation operation) {
  const RECT on_surface = rect.Moved(origin_);
  for (const RECT& visible : clip_.Rectangles()) {
    Combine(visible.Intersection(on_surface), ink, operation);
  }
}

void Canvas::Fill(const Region& region, const Ink& ink, Operation operation) {
  const Region area = region.Moved(origin_) & clip_;
  for (const RECT& rect : area.Rectangles()) Combine(rect, ink, operation);
}

void Canvas::Blit(const RECT& area, const BlitSource& source, Operation operation) {
  const RECT to = area.Moved(origin_);
  const Run across(to.left, to.right);
  const Run down(to.top, to.bottom);
  if (source.area.Width() == 0 || source.area.Height() == 0) return;
  const Sampling columns(across, {source.area.left, source.area.right});
  const Sampling rows(down, {source.area.top, source.area.bottom});

  RECT bounds = RECT::At({across.first, down.first}, {across.length, down.length})
                    .Intersection(clip_.Bounds());
  // Destination pixels whose source lies outside the surface are left as they are.
  columns.Trim(bounds.left, bounds.right, source.surface.size().cx);
  rows.Trim(bounds.top, bounds.bottom, source.surface.size().cy);
  if (bounds.Empty()) return;
  const Region visible = clip_ & bounds;

  // Only a plain copy at the same scale, direction and depth can skip the brush, the sampling and
  // the conversion.
  if (operation == SRCCOPY && columns.IsShift() && rows.IsShift() &&
      source.monochrome == context_->monochrome()) {
    const POINT from{columns(bounds.left), rows(bounds.top)};
    return surface_->Copy(visible, source.surface, bounds.Origin() - from);
  }
  // A separate copy, so that a source overlapping the destination is read in full before anything
  // is written.
  Surface pixels = Sample(source.surface, bounds, columns, rows);
  ConvertDepth(pixels, source);
  const Ink ink = InkOf(*state().brush);
  for (const RECT& rect : visible.Rectangles()) {
    Combine(rect, ink, operation, &pixels, bounds.Origin());
  }
}

// From monochrome, white becomes this context's background colour and black its text colour. To
// monochrome, pixels in the source context's background colour become white and all others black.
void Canvas::ConvertDepth(Surface& pixels, const BlitSource& source) const {
  if (source.monochrome == context_->monochrome()) return;
  const Pixel background = source.monochrome ? kWhitePixel : source.background;
  const Pixel for_background = source.monochrome ? Resolve(state().background_color) : kWhitePixel;
  const Pixel for_others = source.monochrome ? Resolve(state().text_color) : kBlackPixel;
  for (Pixel& pixel : std::span(pixels.Row(0), pixels.Row(pixels.size().cy))) {
    pixel = pixel == background ? for_background : for_others;
  }
}

void Canvas::Combine(const RECT& rect, const Ink& ink, Operation operation, const Surface* source,
                     POINT source_origin) {
  if (rect.Empty()) return;
  surface_->AddDamage(rect);
  // A gap must not be written as a colour, so it is kept out of the fast path.
  const bool plain_fill = operation == PATCOPY && !ink.pattern && ink.solid != Ink::kGap;
  std::array<Pixel, kPatternSize> pattern;
  // An operation that ignores the pattern gets black in place of the brush. Otherwise the gap of a
  // null brush would suppress even a plain SRCCOPY.
  pattern.fill(operation.UsesPattern() ? ink.solid : kBlackPixel);

  for (int y = rect.top; y < rect.bottom; ++y) {
    Pixel* row = surface_->Row(y);
    if (plain_fill) {
      std::fill(row + rect.left, row + rect.right, ink.solid);
      continue;
    }
    if (ink.pattern && operation.UsesPattern()) pattern = (*ink.pattern)[PatternIndex(y)];
    const Pixel* from = source ? source->Row(y - source_origin.y) : nullptr;
    for (int x = rect.left; x < rect.right; ++x) {
      const Pixel brush = pattern[PatternIndex(x)];
      if (brush == Ink::kGap) continue;
      row[x] = operation(brush, from ? from[x - source_origin.x] : kBlackPixel, row[x]);
    }
  }
}

}  // namespace brevon::draw
