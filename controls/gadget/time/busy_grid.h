// The picture of a FreeTime control.
#pragma once

#include "controls/gadget/time/people.h"
#include "controls/gadget/time/time_scale.h"
#include "platform/draw.h"

namespace brevon::gadget {

/// What is shown, and where. All drawing is in client coordinates.
struct BusyGrid {
  bool ShowsWeek() const { return view == FTV_WEEK; }
  int HeadHeight() const { return ShowsWeek() ? line_height : 0; }
  /// The columns that are seen whole.
  int ColumnCount() const;

  /// All but the proposed time, which changes more often. False with the error recorded.
  bool Draw(HDC dc, const RECT& client) const;
  void DrawProposedTime(HDC dc) const;

  People people;
  TimeScale scale;
  RECT rect{};
  uint16_t view = FTV_WEEK;
  HFONT font;
  int line_height = 1;
  Minute first_day = 0;
  bool weekends = false;
  int first_person = 0;

 private:
  int LineOf(int column) const;
  RECT InsideOf(int column) const;
  int PositionOf(Minute time) const { return scale.PositionOf(time) + HeadHeight(); }
  Span Week() const { return Span::From(first_day, ColumnCount() * kMinutesPerDay); }
  RECT Box(int column, int top, int bottom) const;

  bool DrawHourLines(HDC dc) const;
  void DrawHeads(HDC dc, const RECT& client) const;
  void DrawWeek(HDC dc) const;
  bool DrawPerson(HDC dc, int column, const Person& person) const;
};

}  // namespace brevon::gadget
