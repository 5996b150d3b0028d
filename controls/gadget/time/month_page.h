// A month as DateTracker shows it: where its parts lie, and how they are drawn.
#pragma once

#include <optional>

#include "foundation/datetime.h"
#include "platform/draw.h"

namespace brevon::gadget {

class MonthPage {
 public:
  /// The sign of a step.
  enum Arrow { kPrevious = -1, kNext = 1 };

  struct Fonts {
    HFONT normal;
    HFONT bold;
  };

  /// `first` is the first day of the month.
  MonthPage(const OSDATETIME& first, const RECT& client, const TEXTMETRIC& metrics);

  RECT Button(Arrow arrow) const;
  /// The start of the day under the point, which may belong to a neighbouring month.
  std::optional<OSDATETIME> DayAt(POINT point) const;

  /// False with the error recorded.
  bool Draw(HDC dc, Fonts fonts, const OSDATETIME& chosen) const;

 private:
  // Cells count from 0, week by week.
  int CellCount() const { return weeks_ * kDaysPerWeek; }
  RECT Cell(int index) const;
  OSDATETIME DayIn(int index) const;

  void DrawDayNames(HDC dc) const;
  void DrawDays(HDC dc, Fonts fonts, const OSDATETIME& chosen) const;

  OSDATETIME first_;
  uint16_t week_start_;
  int weeks_;
  int cells_before_first_;
  RECT client_;
  RECT title_;
  RECT names_;  ///< The name of the first column.
  int rule_;    ///< The line below the names.
  RECT first_cell_;
};

}  // namespace brevon::gadget
