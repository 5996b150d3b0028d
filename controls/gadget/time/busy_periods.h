// Sets of busy periods: their columns, their union and the free time between them.
#pragma once

#include <span>
#include <vector>

#include "controls/gadget/time/minutes.h"
#include "controls/time_tracker.h"

namespace brevon::gadget {

/// What busy time is drawn in, by a TimeTracker and by FreeTime.
inline constexpr COLORREF kBusyColor = RGB(0, 0, 255);

inline Span SpanOf(const BUSYPERIOD& period) {
  return Span::From(ToMinute(period.start), period.duration);
}

/// The periods that a message points to; nothing unless each starts at a date.
std::optional<std::span<const BUSYPERIOD>> PeriodsIn(LPARAM lparam, size_t count);

/// In order of time, with those that overlap made one. Those that only touch stay apart.
std::vector<Span> Merged(std::vector<Span> spans);

/// The hours and days on which a meeting may be held.
struct WorkTime {
  explicit WorkTime(const FREETIMEREQUEST& request)
      : day_start(request.workDayStart), day_end(request.workDayEnd), weekends(request.weekends) {}

  /// Moves by `days` at a time, until it is on a work day.
  Minute SkipDaysOff(Minute time, int days) const;
  bool EndsInTime(Span slot) const;

  int day_start;
  int day_end;
  bool weekends;
};

/// The periods of a TimeTracker, in the order given.
class BusyPeriods {
 public:
  struct Period {
    Span span;
    uint16_t id;
    int column = 0;  ///< Periods that overlap stand side by side.
  };

  void Add(const BUSYPERIOD& period, uint16_t id);
  void Remove(uint16_t id);
  void Replace(std::span<const BUSYPERIOD> periods);

  std::span<const Period> periods() const { return periods_; }
  /// The last column that is shown. It never goes down, so the control keeps its width.
  int highest_column() const { return highest_column_; }

  bool Overlap(Span span) const;
  /// The first start, a multiple of `step` after that of `slot`, at which it overlaps nothing.
  Minute FirstFree(Span slot, int step) const;
  /// The longest gap that follows a period and starts after `within` does; empty without one.
  Span LongestGap(Span within, const WorkTime& work) const;

 private:
  void Place(Period& period, std::span<Period* const> others);
  void PlaceAll();
  std::vector<Span> SortedSpans() const;

  std::vector<Period> periods_;
  int highest_column_ = 0;
};

}  // namespace brevon::gadget
