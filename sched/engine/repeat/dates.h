// From the rule in a repeat record to its dates.
#pragma once

#include <vector>

#include "sched/engine/repeat/record.h"

namespace brevon::sched {

/// The starts and ends of a series' occurrences.
struct Occurrences {
  std::vector<OSDATETIME> starts;
  std::vector<OSDATETIME> ends;
};

/// The occurrences that the rule gives (for a custom one, the record's own dates), in order and
/// once each, with the time of day and the length of `entry`. When the user stops at the limit, the
/// rule's end is brought forward.
bool GenerateOccurrences(RecordView repeat, RecordView entry, Occurrences& occurrences);

/// From one date-time to another.
class Shift {
 public:
  bool Measure(const OSDATETIME& from, const OSDATETIME& to) {
    return OSDIFFDATETIME(&from, &to, &days_, &hours_, &minutes_, &seconds_);
  }
  void DropSeconds() { seconds_ = 0; }
  bool Move(OSDATETIME& value) const {
    return OSADJUSTDATETIME(&value, 0, 0, days_, hours_, minutes_, seconds_, 0) &&
           OSWHYISINVALIDDATETIME(&value);
  }

 private:
  int16_t days_ = 0;
  int16_t hours_ = 0;
  int16_t minutes_ = 0;
  int16_t seconds_ = 0;
};

}  // namespace brevon::sched
