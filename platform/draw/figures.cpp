/*
 * Works out the pixels of rounded boxes, polygons and lines, either as a `Region` made of spans
 * one row high or as a series of visited points. `Interior` collects where the edges cross each
 * row and fills between pairs of crossings. `WideLine` joins the other two shapes: a four-cornered
 * body from `Interior` and a round cap from `RoundedBox` at each end.
 */
#include "platform/draw/figures.h"

#include <cmath>

namespace brevon::draw {
namespace {

/// How many pixels an ellipse of this size leaves free at each end of a row.
int Inset(SIZE ellipse, int row) {
  // The middle of the row, scaled so that the ellipse runs from -1 to 1. For a 10 by 10 ellipse
  // row 0 gives -0.9, which leaves 2.82 pixels free, rounded to 3.
  const double height = (2.0 * row + 1 - ellipse.cy) / ellipse.cy;
  const double free = ellipse.cx / 2.0 * (1 - std::sqrt(1 - height * height));
  // The cap keeps one or two pixels in each row, so a thin ellipse never gets a gap.
  return std::min(static_cast<int>(std::lround(free)), (ellipse.cx - 1) / 2);
}

/// Adds where each edge of the contour crosses row `y`; an edge includes only its upper end.
void AddCrossings(const Contour& contour, int y, std::vector<int>& crossings) {
  for (size_t index = 0; index < contour.size(); ++index) {
    const POINT a = contour[index];
    const POINT b = contour[(index + 1) % contour.size()];
    // Skips edges that don't pass the row, level ones included, so the division below never has a
    // zero divisor.
    if ((a.y <= y) == (b.y <= y)) continue;
    const double x = a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y);
    crossings.push_back(static_cast<int>(std::ceil(x)));
  }
}

}  // namespace

Region RoundedBox(const RECT& box, SIZE corner, const RECT& limit) {
  corner = {std::min(corner.cx, box.Width()), std::min(corner.cy, box.Height())};
  // Without rounded corners the box is returned whole, not cut to `limit`.
  if (corner.cx <= 0 || corner.cy <= 0) return box;
  std::vector<RECT> rows;
  const RECT wanted = box.Intersection(limit);
  for (int y = wanted.top; y < wanted.bottom; ++y) {
    // Measuring from the nearer edge makes the bottom mirror the top: with a corner height of 10
    // in a box 30 high, rows 0 to 4 and 25 to 29 are inset.
    const int from_edge = std::min(y - box.top, box.bottom - 1 - y);
    const int inset = from_edge < corner.cy / 2 ? Inset(corner, from_edge) : 0;
    rows.push_back({box.left + inset, y, box.right - inset, y + 1});
  }
  return Region(rows);
}

Region Interior(std::span<const Contour> contours, const RECT& limit) {
  // The bounds start reversed, so without any points the row loop doesn't run.
  int top = limit.bottom;
  int bottom = limit.top;
  for (const Contour& contour : contours) {
    for (const POINT point : contour) {
      top = std::min(top, point.y);
      bottom = std::max(bottom, point.y);
    }
  }
  std::vector<RECT> spans;
  std::vector<int> crossings;
  for (int y = std::max(top, limit.top); y < std::min(bottom, limit.bottom); ++y) {
    crossings.clear();
    for (const Contour& contour : contours) AddCrossings(contour, y, crossings);
    std::ranges::sort(crossings);
    // Closed contours cross a row an even number of times. Crossings 2, 4, 8, 10 fill 2 to 3 and 8
    // to 9 and leave a hole between.
    for (size_t index = 1; index < crossings.size(); index += 2) {
      spans.push_back(RECT{crossings[index - 1], y, crossings[index], y + 1}.Intersection(limit));
    }
  }
  return Region(spans);
}

Region WideLine(POINT from, POINT to, int width, const RECT& limit) {
  const SIZE nib{width, width};
  const auto cap = [&](POINT center) {
    return RoundedBox(RECT::At(center - POINT{width / 2, width / 2}, nib), nib, limit);
  };
  if (from == to) return cap(from);

  const POINT along = to - from;
  // Scales the direction to half the width. Equal ends had to be handled above, as their length of
  // 0 would be the divisor.
  const double scale = width / 2.0 / std::hypot(along.x, along.y);
  const auto side = [&](double sign) {
    return POINT{static_cast<int>(std::floor(0.5 - sign * along.y * scale)),
                 static_cast<int>(std::floor(0.5 + sign * along.x * scale))};
  };
  const Contour body{from + side(1), to + side(1), to + side(-1), from + side(-1)};
  return Interior({&body, 1}, limit) | cap(from) | cap(to);
}

int TraceLine(POINT from, POINT to, const RECT& limit,
              const std::function<void(POINT, int)>& visit) {
  const POINT along = to - from;
  const bool flat = std::abs(along.x) >= std::abs(along.y);
  const int steps = std::abs(flat ? along.x : along.y);
  const auto offset = [steps](int distance, int step) {
    // Rounds to the nearest pixel, halves away from zero: a distance of 3 over 4 steps gives 2 at
    // step 2. For a line of no length the loop never gets here, so `steps` isn't 0.
    const auto length =
        static_cast<int>((int64_t{2} * step * std::abs(distance) + steps) / (2 * steps));
    return distance < 0 ? -length : length;
  };

  // The steps at which the longer axis lies within the limit.
  const int start = flat ? from.x : from.y;
  const int low = (flat ? limit.left : limit.top) - start;
  const int high = (flat ? limit.right : limit.bottom) - start;
  const bool forwards = (flat ? along.x : along.y) > 0;
  // Backwards, the position is `start - step`: from 10 with limits 0 to 8, steps 3 to 10 visit 7
  // down to 0. The shorter axis isn't limited, so `visit` can receive points outside `limit`.
  const int end = std::min(steps, forwards ? high : 1 - low);
  for (int step = std::max(0, forwards ? low : 1 - high); step < end; ++step) {
    visit(from + POINT{offset(along.x, step), offset(along.y, step)}, step);
  }
  return steps;
}

}  // namespace brevon::draw
