/*
 * Keeps people sorted in one vector and merges their busy periods into spans. Each change of class
 * or order sorts again, which Add relies on to find its place. Pointers and references to a person
 * hold until the next addition, removal or sort.
 */
#include "controls/gadget/time/people.h"

#include <functional>

#include "platform/text.h"

namespace brevon::gadget {

void Person::Replace(std::span<const BUSYPERIOD> periods) {
  periods_.assign(periods.begin(), periods.end());
  // Each change of the periods ends an announced count.
  count_ = periods_.size();
}

void Person::Add(const BUSYPERIOD& period) {
  periods_.push_back(period);
  count_ = periods_.size();
}

void Person::Remove(uint16_t period_id) {
  const auto found = std::ranges::find(periods_, period_id, &BUSYPERIOD::id);
  // An unknown id leaves an announced count standing, too.
  if (found == periods_.end()) return;
  periods_.erase(found);
  count_ = periods_.size();
}

bool People::Precedes(const Person& a, const Person& b) const {
  if (order_ == FTO_CLASS) return a.person_class < b.person_class;
  const bool a_is_room = a.person_class == kRoomClass;
  const bool b_is_room = b.person_class == kRoomClass;
  // Between a room and another person the room comes last. Two of a kind go by name.
  return a_is_room == b_is_room ? lstrcmp(a.name.c_str(), b.name.c_str()) < 0 : b_is_room;
}

// Being stable, a sort by class keeps the earlier order within a class, such as that by name.
void People::Sort() { std::ranges::stable_sort(people_, std::bind_front(&People::Precedes, this)); }

void People::Add(uint16_t id, std::string_view name) {
  Person person(id, name);
  // The upper bound puts a newcomer after those who rank equal.
  const auto place =
      std::ranges::upper_bound(people_, person, std::bind_front(&People::Precedes, this));
  people_.insert(place, std::move(person));
}

void People::Remove(const Person& person) {
  // The index comes from the address, so the argument must be the element itself and not a copy.
  people_.erase(people_.begin() + (&person - people_.data()));
}

Person* People::Find(uint16_t id) {
  const auto found = std::ranges::find(people_, id, &Person::id);
  return found == people_.end() ? nullptr : &*found;
}

void People::SetClass(Person& person, uint16_t person_class) {
  person.person_class = person_class;
  Sort();
}

void People::SetOrder(uint16_t order) {
  order_ = order;
  Sort();
}

// Unlike Conflicts, this includes people who are left out and periods that are merely shown.
std::vector<Span> People::Combined() const {
  std::vector<Span> spans;
  for (const Person& person : people_)
    std::ranges::transform(person.periods(), std::back_inserter(spans), SpanOf);
  return Merged(std::move(spans));
}

std::vector<BUSYPERIOD> People::Conflicts(bool filtered) const {
  std::vector<Span> spans;
  for (const Person& person : people_) {
    if (filtered && person.left_out) continue;
    for (const BUSYPERIOD& period : person.periods()) {
      if (!(period.flags & kBusyShownOnly)) spans.push_back(SpanOf(period));
    }
  }
  std::vector<BUSYPERIOD> conflicts;
  for (const Span span : Merged(std::move(spans))) {
    // A union can be longer than one period may be.
    for (Minute start = span.start; start < span.end; start += UINT16_MAX) {
      // A union of 70,000 minutes becomes periods of 65,535 and 4,465.
      const auto duration = static_cast<uint16_t>(std::min(span.end - start, UINT16_MAX));
      conflicts.push_back({.start = ToDateTime(start), .duration = duration});
    }
  }
  return conflicts;
}

}  // namespace brevon::gadget
