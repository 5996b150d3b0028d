// What TimeTracker and TimeSetter have in common: the view, the look, the text, and a mouse that
// holds one part of the control and may keep it scrolling.
#pragma once

#include "controls/gadget/core/gadget.h"
#include "controls/gadget/time/ruler.h"

namespace brevon::gadget {

inline constexpr COLORREF kRulerBackground = RGB(0, 129, 129);

class RulerControl : public Gadget {
 public:
  using Gadget::Gadget;
  virtual ~RulerControl() = default;

 protected:
  static constexpr SIZE kButtonSize{11, 13};
  /// By how much the ruler is wider than its labels.
  static constexpr int kLabelMargin = 10;
  // What a new control shows: hours in view, and minutes to a step without and with Shift.
  static constexpr int kFirstHours = 8;
  static constexpr int kFirstGranularity = 5;
  static constexpr int kFirstShiftGranularity = 30;

  /// The sign of a step.
  enum Direction { kUp = -1, kDown = 1 };

  /// What the mouse can hold. The number is also the id of the timer that scrolls for it.
  enum Grip : uint16_t { kNothing, kUpButton, kDownButton, kStart, kEnd, kWhole };

  LRESULT HandleStandard(uint16_t message, WPARAM wparam, LPARAM lparam);

  LRESULT SetHours(WPARAM hours);
  LRESULT SetBackground(COLORREF color);
  LRESULT SetGranularity(int& granularity, WPARAM minutes);

  /// Sets the window text to `ShownTime` and tells the parent.
  void UpdateText(bool notify = true);
  bool IsUpdatingText() const { return setting_text_; }
  void FitWidth();
  void Repaint(const RECT& rect) const;
  void Repaint() const { Repaint(Client()); }
  /// The next paint makes the drawing surfaces anew, and derives the text colour with them.
  void DropSurfaces();

  void Hold(Grip grip, POINT point);
  /// Ends the hold as releasing the button does.
  void LetGo();
  bool Holds(Grip grip) const { return held_ == grip; }
  bool IsHeld() const { return held_.has_value(); }
  /// Calls `Scroll` again and again, until the mouse lets go or `StopScrolling`.
  void KeepScrolling(Direction direction);
  void StopScrolling();

  Minute ViewBottom() const { return top_ + ViewLength(); }
  int ViewLength() const { return hours_ * kMinutesPerHour; }
  Minute ViewEdge(Direction direction) const { return direction == kUp ? top_ : ViewBottom(); }
  /// Whether a step from one time to the other leaves the ruler at that end.
  bool Leaves(Direction direction, Minute from, Minute to) const;
  /// The granularity for the mouse, which Shift changes.
  int Grain() const { return IsKeyDown(VK_SHIFT) ? shift_granularity_ : granularity_; }
  Minute Snap(Minute time) const { return Floor(time, Grain()); }

  Minute top_ = 0;
  int hours_ = kFirstHours;
  int granularity_ = kFirstGranularity;
  int shift_granularity_ = kFirstShiftGranularity;
  COLORREF background_ = kRulerBackground;
  int label_height_ = 0;

 private:
  struct Scrolling {
    Direction direction;
    int step;
    int ticks = 0;
  };

  /// Sets the first times and loads what drawing needs; false with the error recorded.
  virtual bool OnCreate() = 0;
  /// `dc` has the new font, in which the widest time has that width.
  virtual void OnMeasure(HDC dc, int time_width) = 0;
  virtual int IdealWidth() const = 0;
  virtual Ruler ruler() const = 0;
  virtual RECT Button(Grip button) const = 0;
  /// Draws all but the background and the scale.
  virtual bool OnDraw(HDC dc) const = 0;

  virtual Minute ShownTime() const = 0;
  /// A text has asked for this as the `ShownTime`.
  virtual void OnText(Minute time) = 0;
  virtual void OnArrowKey(Direction direction) = 0;
  /// Anywhere but on a scroll button.
  virtual void OnPress(POINT point) = 0;
  virtual void OnDrag(Grip grip, int minutes) = 0;
  virtual void Scroll(Grip grip, Direction direction, int minutes) = 0;
  /// The timer has scrolled.
  virtual void OnTick() = 0;
  virtual void OnRelease(Grip grip, bool was_scrolling) = 0;

  bool Create();
  void SetFont(HFONT font);
  void SetText(const char* text);
  bool Paint();
  bool PrepareSurfaces(const Ruler& now);
  bool PressButton(POINT point);
  void Drag(POINT point);
  void Tick();
  void EndHold();

  UniqueFont own_font_;
  HFONT font_;
  COLORREF ink_ = ContrastColor(kRulerBackground);
  MemoryDC canvas_;
  MemoryDC scale_image_;        ///< Black on white.
  std::optional<Ruler> drawn_;  ///< What `scale_image_` shows.

  std::optional<Grip> held_;  ///< Set for as long as the mouse is captured.
  Minute anchor_ = 0;         ///< The time under the mouse at the last step of a drag.
  std::optional<Scrolling> scrolling_;

  bool setting_text_ = false;
  bool sizing_ = false;
};

}  // namespace brevon::gadget
