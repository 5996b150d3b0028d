#include "controls/gadget/time/busy_periods.h"

#include "foundation/calendar.h"

namespace brevon::gadget {
namespace {

constexpr int kLastColumn = 5;

template <typename T>
std::vector<T*> AddressesOf(std::vector<T>& items) {
  std::vector<T*> addresses;
  addresses.reserve(items.size());
  for (T& item : items) addresses.push_back(&item);
  return addresses;
}

}  // namespace

std::optional<std::span<const BUSYPERIOD>> PeriodsIn(LPARAM lparam, size_t count) {
  if (count > 0 && !lparam) return std::nullopt;
  const std::span periods(FromParam<const BUSYPERIOD>(lparam), count);
  if (!std::ranges::all_of(periods, IsDate, &BUSYPERIOD::start)) return std::nullopt;
  return periods;
}

std::vector<Span> Merged(std::vector<Span> spans) {
  std::erase_if(spans, [](Span span) { return span.length() == 0; });
  std::ranges::sort(spans, {}, &Span::start);
  std::vector<Span> merged;
  for (const Span span : spans) {
    if (!merged.empty() && merged.back().Overlaps(span))
      merged.back().end = std::max(merged.back().end, span.end);
    else
      merged.push_back(span);
  }
  return merged;
}

Minute WorkTime::SkipDaysOff(Minute time, int days) const {
  while (!weekends && OSISWEEKEND(WeekdayOf(time))) time += days * kMinutesPerDay;
  return time;
}

bool WorkTime::EndsInTime(Span slot) const {
  return Midnight(slot.end) == Midnight(slot.start) && TimeOfDay(slot.end) <= day_end;
}

void BusyPeriods::Add(const BUSYPERIOD& period, uint16_t id) {
  periods_.push_back({SpanOf(period), id});
  Place(periods_.back(), AddressesOf(periods_));
}

void BusyPeriods::Remove(uint16_t id) {
  const auto found = std::ranges::find(periods_, id, &Period::id);
  if (found == periods_.end()) return;
  periods_.erase(found);
  PlaceAll();
}

void BusyPeriods::Replace(std::span<const BUSYPERIOD> periods) {
  periods_.clear();
  for (const BUSYPERIOD& period : periods) periods_.push_back({SpanOf(period), period.id});
  PlaceAll();
}

void BusyPeriods::Place(Period& period, std::span<Period* const> others) {
  for (const Period* other : others) {
    if (other != &period && other->column == period.column && other->span.Overlaps(period.span))
      ++period.column;
  }
  highest_column_ = std::clamp(period.column, highest_column_, kLastColumn);
}

/// Only periods that are chained by overlaps affect each other, so each chain is placed by itself.
void BusyPeriods::PlaceAll() {
  for (Period& period : periods_) period.column = 0;
  std::vector<Period*> by_start = AddressesOf(periods_);
  std::ranges::sort(by_start, {}, [](const Period* period) { return period->span.start; });
  for (auto first = by_start.begin(), last = first; first != by_start.end(); first = last) {
    Minute end = (*last++)->span.end;
    for (; last != by_start.end() && (*last)->span.start < end; ++last)
      end = std::max(end, (*last)->span.end);
    const std::span chain(first, last);
    std::ranges::sort(chain);  // Back into the order given.
    for (Period* period : chain) Place(*period, chain);
  }
}

bool BusyPeriods::Overlap(Span span) const {
  return std::ranges::any_of(periods_,
                             [&](const Period& period) { return period.span.Overlaps(span); });
}

std::vector<Span> BusyPeriods::SortedSpans() const {
  std::vector<Span> spans;
  spans.reserve(periods_.size());
  for (const Period& period : periods_) spans.push_back(period.span);
  std::ranges::sort(spans, {}, &Span::start);
  return spans;
}

Minute BusyPeriods::FirstFree(Span slot, int step) const {
  for (const Span busy : SortedSpans()) {
    if (!busy.Overlaps(slot)) continue;
    const int steps = (busy.end - slot.start + step - 1) / step;
    slot = Span::From(slot.start + steps * step, slot.length());
  }
  return slot.start;
}

Span BusyPeriods::LongestGap(Span within, const WorkTime& work) const {
  const std::vector<Span> spans = SortedSpans();
  Span longest{};
  Minute busy_until = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    busy_until = std::max(busy_until, spans[i].end);
    const Minute next = i + 1 < spans.size() ? spans[i + 1].start : within.end;
    Span gap{work.SkipDaysOff(busy_until, 1), work.SkipDaysOff(std::min(next, within.end), -1)};
    gap.start = std::max(gap.start, Midnight(gap.start) + work.day_start);
    gap.end = std::min(gap.end, Midnight(gap.end) + work.day_end);
    if (gap.start > within.start && gap.length() > longest.length()) longest = gap;
  }
  return longest;
}

}  // namespace brevon::gadget
