// Which pixels a figure covers. Only what lies within `limit` is sure to be worked out, so the cost
// depends on the area drawn on and not on the size of the figure.
#pragma once

#include <functional>

#include "platform/draw/surface.h"

namespace brevon::draw {

using Contour = std::vector<POINT>;

/// A rectangle whose corners are quarters of an ellipse of the size `corner`.
Region RoundedBox(const RECT& box, SIZE corner, const RECT& limit);

/// The inside of closed contours, by the even-odd rule.
Region Interior(std::span<const Contour> contours, const RECT& limit);

/// A line with round ends.
Region WideLine(POINT from, POINT to, int width, const RECT& limit);

/// Visits the pixels of a thin line, without `to`, each with its distance in steps from `from`.
/// Returns the number of steps of the whole line.
int TraceLine(POINT from, POINT to, const RECT& limit,
              const std::function<void(POINT, int)>& visit);

/// `Polygon` for several contours that are filled together.
BOOL DrawContours(HDC dc, std::vector<Contour> contours);

}  // namespace brevon::draw
