// The vertical ruler of TimeTracker and TimeSetter: where a time lies, and how one is marked.
#pragma once

#include <string>

#include "controls/gadget/time/minutes.h"
#include "platform/draw.h"

namespace brevon::gadget {

/// In client coordinates. The pixels that do not divide among the hours go to the first ones.
struct Ruler {
  /// Also for a time that is out of view.
  int PositionOf(Minute time) const;
  Minute TimeAt(int y) const;

  /// A label of that size, centred on the ruler at `y`.
  RECT LabelAt(int y, SIZE size) const;
  RECT FaceAbove(const RECT& label) const;
  RECT FaceBelow(const RECT& label) const;

  /// Edges, ticks and the hours in the context's font, all in black.
  void DrawScale(HDC dc, int text_height) const;
  // These two draw nothing where there is no room.
  void DrawLabel(HDC dc, const RECT& label, const std::string& text) const;
  bool DrawFace(HDC dc, const RECT& face, Minute time) const;

  friend bool operator==(const Ruler&, const Ruler&) = default;

  RECT scale;  ///< The last hour ends on the row `bottom`.
  RECT area;   ///< The scale with the room above and below it that marks may use.
  Minute top;
  int hours;
};

/// Whether the point lies on the clock itself, and not in a corner of its picture.
bool HitsFace(const RECT& face, POINT point);

/// Hours and minutes, as the user writes them.
std::string TimeText(Minute time);

}  // namespace brevon::gadget
