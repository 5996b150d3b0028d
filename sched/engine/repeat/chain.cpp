/*
 * Opens the stretch of a series that a repeat action covers and repairs the links once instances
 * in it are gone. OpenRange follows links outwards from one entry and also opens the neighbour on
 * either side. CloseGap joins those neighbours when the whole range was deleted, while MendChain
 * looks at each instance and bridges just the gaps. Both drop the repeat record when no instance
 * remains.
 */
#include "sched/engine/repeat/chain.h"

#include <algorithm>
#include <unordered_set>

namespace brevon::sched {
namespace {

/// Appends the instances behind the last of `instances`, in one direction, while they are `wanted`.
bool Extend(std::vector<Record>& instances, int32_t direction, auto wanted) {
  std::unordered_set<DBRECORD> seen;
  for (const Record& instance : instances) seen.insert(instance.get());
  while (true) {
    const Link link(DBLINKOPENFIRST(instances.back().get(), direction));
    if (!link) return !link.failed();
    Record next(DBLINKOPENDESTREC(link.get()));
    // A link without a record, or a record met twice, means a broken chain; without the second
    // check a loop in the links could run forever.
    if (!next || !seen.insert(next.get()).second) return Fail(RV_Failure);
    if (!wanted(next)) return true;
    instances.push_back(std::move(next));
  }
}

bool Join(DBRECORD earlier, DBRECORD later) {
  return DBLINKCREATE(earlier, later, kLinkToNextInstance, kLinkToPreviousInstance);
}

bool EndSeries(RecordView repeat) { return !DBRECISCOMMITTED(repeat.get()) || repeat.Delete(); }

}  // namespace

std::optional<Range> OpenRange(DBRECORD entry, REPEATACTION action, const OSDATETIME* until) {
  if (action < kRepeatThis || action > kRepeatUntil || (action == kRepeatUntil && !until)) {
    Fail(RV_Failure);
    return std::nullopt;
  }
  Range range{.backwards = action == kRepeatThisAndEarlier};
  std::vector<Record>& instances = range.instances;
  if (!instances.emplace_back(ShareRecord(entry))) return std::nullopt;

  const auto wanted = [&](const Record& instance) {
    // Compares dates without the time of day, so an instance later on the last day still counts.
    return action != kRepeatUntil ||
           DateOf(instance.Get<OSDATETIME>(CalendarField::kStart)) <= DateOf(*until);
  };
  if (action == kRepeatAll || action == kRepeatThisAndEarlier) {
    if (!Extend(instances, kLinkToPreviousInstance, wanted)) return std::nullopt;
    // Extend goes on from the back, so the entry must be last again: from C, [C, B, A] becomes [A,
    // B, C] before D is added.
    std::ranges::reverse(instances);
  }
  if (action != kRepeatThis && action != kRepeatThisAndEarlier &&
      !Extend(instances, kLinkToNextInstance, wanted)) {
    return std::nullopt;
  }
  // Must come before the reversal below, as front and back are taken in date order.
  range.before = OpenLinkedRecord(instances.front().get(), kLinkToPreviousInstance);
  range.after = OpenLinkedRecord(instances.back().get(), kLinkToNextInstance);
  if (range.before.failed() || range.after.failed()) return std::nullopt;
  if (range.backwards) std::ranges::reverse(instances);
  return range;
}

bool CloseGap(const Range& range, RecordView repeat) {
  if (range.before && range.after) return Join(range.before.get(), range.after.get());
  return range.before || range.after || EndSeries(repeat);
}

bool MendChain(const Range& range, RecordView repeat) {
  std::vector<DBRECORD> chain;
  chain.reserve(range.instances.size() + 1);
  for (const Record& instance : range.instances) chain.push_back(instance.get());
  if (range.backwards) std::ranges::reverse(chain);
  if (range.after) chain.push_back(range.after.get());

  DBRECORD survivor = range.before.get();
  bool gap = false;
  for (const DBRECORD instance : chain) {
    const bool stored = DBRECISCOMMITTED(instance);
    // Neighbours with no gap between them are still linked. If A is deleted out of P, A, B, N,
    // only P and B are joined.
    if (stored && gap && survivor && !Join(survivor, instance)) return false;
    if (stored) survivor = instance;
    gap = !stored;
  }
  return survivor || EndSeries(repeat);
}

}  // namespace brevon::sched
