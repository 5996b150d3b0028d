// The pictures of the attendees' statuses, which all lists of all tasks share.
#pragma once

#include <array>

#include "platform/draw/owners.h"
#include "sched/attendees.h"

namespace brevon::sched {

class StatusPictures {
 public:
  /// Loads the picture on first use; null with `RV_GDIError`. It is valid until `Release`.
  HBITMAP Get(StatusIndex index);
  /// Of the pictures loaded so far.
  int greatest_width() const { return greatest_width_; }
  void Release() { bitmaps_ = {}; }

 private:
  std::array<UniqueBitmap, kStatusIndexCount> bitmaps_;
  int greatest_width_ = 0;
};

/// A new copy of a picture; empty with `RV_GDIError`.
UniqueBitmap LoadStatusPicture(StatusIndex index);

}  // namespace brevon::sched
