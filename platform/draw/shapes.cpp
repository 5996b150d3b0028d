/*
 * Draws lines, boxes, ellipses, polygons and frames onto the canvas of a context. Shapes are
 * mapped to device pixels first and become regions; a `Stroke` collects the pixels of the pen, and
 * its `Draw` fills the inside, the marks and the gaps as areas that do not overlap. That
 * separation matters for mix modes such as XOR, where painting a pixel twice would undo it. The
 * rectangle helpers at the end skip the pen and fill straight with a brush or colour.
 */
#include "platform/draw/shapes.h"

#include <string_view>

#include "platform/draw/canvas.h"
#include "platform/draw/figures.h"

namespace brevon::draw {
namespace {

constexpr RECT PixelAt(POINT point) { return RECT::At(point, {1, 1}); }

/// The pixels that the selected pen covers, gathered first so that each is mixed once.
class Stroke {
 public:
  explicit Stroke(Canvas& canvas)
      : canvas_(canvas),
        pen_(*canvas.state().pen),
        width_(std::max(1, canvas.mapping().ToDevice(SIZE{pen_.width, 0}).cx)) {}

  bool IsNull() const { return pen_.style == PS_NULL; }
  // Only lines one pixel wide are dashed; `AddLine` draws wider ones solid whatever their style.
  bool IsDashed() const { return width_ == 1 && Dashes().size() > 1; }
  int width() const { return width_; }
  /// How far the outline of a shape reaches beyond its box.
  int Overhang() const { return pen_.style == PS_INSIDEFRAME ? 0 : width_ / 2; }

  void Add(const Region& area) { std::ranges::copy(area.Rectangles(), std::back_inserter(marks_)); }

  void AddLines(std::span<const POINT> points, bool closed) {
    if (IsNull()) return;
    for (size_t index = 1; index < points.size(); ++index)
      AddLine(points[index - 1], points[index]);
    // A single point that is closed gives a line from the point to itself.
    if (closed && !points.empty()) AddLine(points.back(), points.front());
  }

  /// Draws the stroke, and fills with the selected brush what it leaves of `inside`.
  void Draw(const Region& inside = {}) {
    const ContextState& state = canvas_.state();
    const Operation mix = Operation::Mixing(state.mix_mode);
    // Building a region merges the places where lines cross or meet, so they are mixed once.
    const Region marks(marks_);
    // A pixel that one line marks and another leaves as a gap counts as marked.
    const Region gaps = Region(gaps_) - marks;
    if (state.brush->style != Brush::Style::kNull) {
      canvas_.Fill(inside - marks - gaps, canvas_.InkOf(*state.brush), mix);
    }
    canvas_.Fill(marks, canvas_.Resolve(pen_.color), mix);
    // The brush has left the gaps out as well, so without an opaque background they keep what was
    // there before.
    if (state.background_mode == OPAQUE) {
      canvas_.Fill(gaps, canvas_.Resolve(state.background_color), mix);
    }
  }

 private:
  std::string_view Dashes() const {
    constexpr std::string_view kByStyle[] = {"#",
                                             "##################      ",
                                             "###   ",
                                             "#########      ###      ",
                                             "#########   ###   ###   ",
                                             "#",
                                             "#"};
    // Each character is one pixel along the line, so `PS_DOT` is three on and three off. The
    // entries follow the order of the pen styles, and `CreatePen` lets no other style through.
    return kByStyle[pen_.style];
  }

  void AddLine(POINT from, POINT to) {
    if (width_ > 1) return Add(WideLine(from, to, width_, canvas_.ClipBounds()));
    const std::string_view dashes = Dashes();
    // The phase carries the dashes on round a corner instead of starting them afresh. It still has
    // its old value during the trace, as the sum is stored afterwards: in `PS_DOT`, phase 4 and
    // step 3 give 7 % 6 = 1, a mark.
    phase_ += TraceLine(from, to, canvas_.ClipBounds(), [&](POINT point, int step) {
      (dashes[(phase_ + step) % dashes.size()] == ' ' ? gaps_ : marks_).push_back(PixelAt(point));
    });
  }

  Canvas& canvas_;
  const Pen& pen_;
  int width_;
  size_t phase_ = 0;
  std::vector<RECT> marks_;
  std::vector<RECT> gaps_;
};

/// The pixels of `shape` that have a neighbour outside it.
Region Rim(const Region& shape) {
  // A pixel is inside if its left, right, upper and lower neighbours all belong to the shape. A
  // square of 3 by 3 thus keeps its centre as inside and has a rim of 8 pixels.
  return shape -
         (shape.Moved({1, 0}) & shape.Moved({-1, 0}) & shape.Moved({0, 1}) & shape.Moved({0, -1}));
}

BOOL DrawBox(HDC dc, const RECT& logical_box, SIZE logical_corner) {
  Canvas canvas(dc);
  if (!canvas) return false;
  const RECT box = canvas.mapping().ToDevice(logical_box);
  if (box.Empty()) return true;
  const SIZE corner = canvas.mapping().ToDevice(logical_corner);
  // One pixel beyond the clip, so that where a shape is cut off here, the false rim along the cut
  // is not visible.
  const RECT limit = canvas.ClipBounds().Inflated(1, 1);
  const auto grown = [&](int by) {
    // The corner is a full width and height, so it grows by twice the step, as the box does.
    // Square corners stay square.
    const SIZE grown_corner = corner.cx > 0 ? SIZE{corner.cx + 2 * by, corner.cy + 2 * by} : SIZE{};
    return RoundedBox(box.Inflated(by, by), grown_corner, limit);
  };

  Stroke stroke(canvas);
  const int right = box.right - 1;
  const int bottom = box.bottom - 1;
  if (stroke.IsNull()) {
    // Without a pen, the fill stops one pixel short at the right and the bottom: a box from 0 to
    // 10 fills pixels 0 to 8.
    stroke.Draw(RoundedBox({box.left, box.top, right, bottom}, corner, limit));
    return true;
  }
  const Region shape = grown(0);
  if (stroke.IsDashed() && corner == SIZE{}) {
    // Traced as lines so that the dashes run on round the box. Rounded corners go to the branch
    // below and get a solid rim.
    stroke.AddLines({{box.Origin(), {right, box.top}, {right, bottom}, {box.left, bottom}}}, true);
  } else if (stroke.width() == 1) {
    stroke.Add(Rim(shape));
  } else {
    // A ring as wide as the pen: for width 5 the overhang is 2, so it lies between the box grown
    // by 2 and shrunk by 3. With `PS_INSIDEFRAME` it runs from 0 to 5 inwards.
    stroke.Add(grown(stroke.Overhang()) - grown(stroke.Overhang() - stroke.width()));
  }
  stroke.Draw(shape);
  return true;
}

void MapToDevice(const Canvas& canvas, Contour& points) {
  for (POINT& point : points) point = canvas.mapping().ToDevice(point);
}

/// The border of `rect`, of the given thickness at the sides and at the top and bottom.
Region Border(const RECT& rect, SIZE thickness) {
  // If the rectangle is too thin to have an inside, all of it is border.
  return Region(rect) - rect.Inflated(-thickness.cx, -thickness.cy);
}

}  // namespace

BOOL DrawContours(HDC dc, std::vector<Contour> contours) {
  Canvas canvas(dc);
  if (!canvas) return false;
  // One stroke serves all contours, so lines that contours share are mixed once.
  Stroke stroke(canvas);
  for (Contour& contour : contours) {
    MapToDevice(canvas, contour);
    stroke.AddLines(contour, true);
  }
  stroke.Draw(Interior(contours, canvas.ClipBounds()));
  return true;
}

}  // namespace brevon::draw

using namespace brevon;
using namespace brevon::draw;

COLORREF GetPixel(HDC dc, int x, int y) {
  const Canvas canvas(dc);
  if (!canvas) return CLR_INVALID;
  const std::optional<Pixel> pixel = canvas.Read(canvas.mapping().ToDevice(POINT{x, y}));
  return pixel ? ToColor(*pixel) : CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Canvas canvas(dc);
  if (!canvas) return CLR_INVALID;
  const POINT point = canvas.mapping().ToDevice(POINT{x, y});
  const Pixel pixel = canvas.Resolve(color);
  canvas.Fill(PixelAt(point), pixel);
  // The read only tells whether the point can be reached; the result is the colour as resolved for
  // this canvas.
  return canvas.Read(point) ? ToColor(pixel) : CLR_INVALID;
}

POINT MoveTo(HDC dc, int x, int y) { return Exchange(dc, &ContextState::position, {x, y}); }

BOOL LineTo(HDC dc, int x, int y) {
  // `MoveTo` returns the old position and stores the new one before the line is drawn, so the
  // position moves even if drawing fails.
  const POINT ends[] = {MoveTo(dc, x, y), {x, y}};
  return Polyline(dc, ends, 2);
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  Canvas canvas(dc);
  if (!canvas || count < 2) return false;
  Contour path(points, points + count);
  MapToDevice(canvas, path);
  Stroke stroke(canvas);
  stroke.AddLines(path, false);
  stroke.Draw();
  return true;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return DrawBox(dc, {left, top, right, bottom}, {});
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width,
               int corner_height) {
  return DrawBox(dc, {left, top, right, bottom}, {corner_width, corner_height});
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  const RECT box = Normalized({left, top, right, bottom});
  // Corners as large as the box leave no straight edge. The edges are put in order first, since
  // the size serves as the corner and must not be negative.
  return DrawBox(dc, box, box.Size());
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  return count >= 2 && DrawContours(dc, {Contour(points, points + count)});
}

BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Canvas canvas(dc);
  const auto found = Find<Brush>(brush);
  if (!canvas || !found) return false;
  // Emptiness is judged on the logical rectangle, before `ToDevice` puts its edges in order.
  if (!rect->Empty()) canvas.Fill(canvas.mapping().ToDevice(*rect), canvas.InkOf(*found));
  return true;
}

void brevon::FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  Canvas canvas(dc);
  if (canvas && !rect.Empty()) canvas.Fill(canvas.mapping().ToDevice(rect), canvas.Resolve(color));
}

BOOL FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Canvas canvas(dc);
  const auto found = Find<Brush>(brush);
  if (!canvas || !found) return false;
  if (rect->Empty()) return true;
  // One logical unit thick, but at least a pixel: in `MM_HIMETRIC` a unit is 96 / 2540 of a pixel
  // and would round to 0.
  const SIZE unit = canvas.mapping().ToDevice(SIZE{1, 1});
  canvas.Fill(
      Border(canvas.mapping().ToDevice(*rect), {std::max(unit.cx, 1), std::max(unit.cy, 1)}),
      canvas.InkOf(*found));
  return true;
}

void InvertRect(HDC dc, const RECT* rect) {
  if (!rect->Empty()) PatBlt(dc, rect->left, rect->top, rect->Width(), rect->Height(), DSTINVERT);
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  Canvas canvas(dc);
  if (!canvas || rect->Empty()) return;
  Brush checks{Brush::Style::kColorPattern};
  for (int y = 0; y < kPatternSize; ++y) {
    // Even rows start at 0 and odd ones at 1, which makes a chequerboard of single pixels.
    for (int x = y % 2; x < kPatternSize; x += 2) checks.pattern[y][x] = kWhitePixel;
  }
  // XOR with white inverts a pixel and with black keeps it, so drawing the same rectangle again
  // removes it. The border is one device pixel thick in every mapping mode.
  canvas.Fill(Border(canvas.mapping().ToDevice(*rect), {1, 1}), canvas.InkOf(checks), PATINVERT);
}
