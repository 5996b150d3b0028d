// The object behind a TimeTracker window.
#pragma once

#include "controls/gadget/time/busy_periods.h"
#include "controls/gadget/time/ruler_control.h"

namespace brevon::gadget {

// Shows a time range on a vertical ruler beside strips of busy periods and lets the user move it.
// The input handlers write range_ or top_, pass the range through Normalize and repaint. Drawing
// and hit testing both ask ruler() and marks(), which work out positions from that state at each
// call, so a changed range needs no separate layout step.
class TimeTracker final : public RulerControl {
 public:
  using RulerControl::RulerControl;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam);

 private:
  /// Where the range is marked on the ruler.
  struct Marks {
    RECT start_face;
    RECT start;
    RECT duration;
    RECT end;
    RECT end_face;
  };

  // The range and the search: time_tracker.cpp.
  bool OnCreate() override;
  Minute ShownTime() const override;
  void OnText(Minute time) override;
  LRESULT HandleBusy(uint16_t message, WPARAM wparam, LPARAM lparam);
  // Takes the grip that moved. Code that writes range_ directly runs this before it repaints or
  // updates the text.
  void Normalize(Grip moved);
  void SetEdge(Grip edge, Minute time);
  void SetDuration(int minutes);
  void MoveRange(Minute start);
  LRESULT FindFreeTime(FREETIMEREQUEST& request);
  std::optional<Minute> NextFreeStart(const WorkTime& work, Minute limit);

  // Layout and drawing: time_tracker_look.cpp.
  void OnMeasure(HDC dc, int time_width) override;
  int IdealWidth() const override;
  int IdealHeight() const;
  Ruler ruler() const override;
  Marks marks() const;
  RECT MarkedBand() const;
  RECT Button(Grip button) const override;
  std::string DurationText(int minutes) const;
  COLORREF ConflictColor() const;
  bool IsAtDayLimit(Direction direction, Minute time) const;
  bool OnDraw(HDC dc) const override;
  void DrawStrip(HDC dc) const;
  bool DrawMarks(HDC dc) const;
  bool DrawButtons(HDC dc) const;

  // Keys and mouse: time_tracker_input.cpp.
  Grip MarkAt(POINT point) const;
  void ChooseCursor(POINT point) const;
  void ScrollView(Direction direction, int minutes);
  void Scroll(Grip grip, Direction direction, int minutes) override;
  void OnArrowKey(Direction direction) override;
  void OnPress(POINT point) override;
  void OnDrag(Grip grip, int minutes) override;
  void OnTick() override;
  void OnRelease(Grip grip, bool was_scrolling) override;

  Span range_{};
  BusyPeriods busy_;
  std::string duration_format_;
  UniqueBrush bar_brush_;
  // Both widths are 0 until OnMeasure runs and odd afterwards; ruler() and marks() build on them.
  int time_width_ = 0;
  int duration_width_ = 0;
};

}  // namespace brevon::gadget
