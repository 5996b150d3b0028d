// One scroll bar: either of a window's own, or the one that a scroll-bar control is.
#pragma once

#include <optional>

#include "platform/scroll_bar.h"
#include "platform/window/core/desktop.h"

namespace brevon::window {

/// A view of the bar, in coordinates relative to the window's corner.
class ScrollBar {
 public:
  ScrollBar(Window& window, int bar) : window_(window), bar_(bar), state_(window.scroll[bar]) {}

  void Draw(HDC dc) const;
  void Redraw() const;

  /// Follows a press to its end, and reports to the window, or to the control's parent.
  void Track(POINT screen_point);

  void Report(ScrollCode code, int position = 0) const;

 private:
  /// A stretch of the bar's length.
  struct Span {
    int begin;
    int end;
  };

  bool IsVertical() const;
  bool IsUsable() const;
  RECT Rect() const;
  RECT RectOf(Span span) const;
  int Length() const;
  int ArrowLength() const;
  int Travel() const;  ///< How far the thumb can move; negative when it does not fit.
  Span Thumb() const;
  int Along(POINT screen_point) const;

  /// SB_THUMBTRACK for the thumb.
  std::optional<ScrollCode> PartAt(POINT screen_point) const;
  void TrackThumb(POINT start);
  void TrackButton(ScrollCode part);

  Window& window_;
  int bar_;
  const ScrollState& state_;
  std::optional<ScrollCode> pressed_;
  std::optional<int> dragged_offset_;
};

}  // namespace brevon::window
