// The people of a FreeTime grid, in the order of their columns.
#pragma once

#include <string>

#include "controls/free_time.h"
#include "controls/gadget/time/busy_periods.h"

namespace brevon::gadget {

class Person {
 public:
  Person(uint16_t its_id, std::string_view its_name) : id(its_id), name(its_name) {}

  std::span<const BUSYPERIOD> periods() const { return periods_; }
  /// How many the next `Replace` takes: as announced, or else as many as are held. An announced
  /// count changes nothing that is held.
  size_t count() const { return count_; }
  void Announce(size_t count) { count_ = count; }

  void Replace(std::span<const BUSYPERIOD> periods);
  void Add(const BUSYPERIOD& period);
  void Remove(uint16_t period_id);

  uint16_t id;
  std::string name;
  uint16_t person_class = kNewPersonClass;
  bool unavailable = false;
  bool left_out = false;

 private:
  std::vector<BUSYPERIOD> periods_;
  size_t count_ = 0;
};

class People {
 public:
  void Add(uint16_t id, std::string_view name);
  void Remove(const Person& person);
  /// Null when nobody has the id.
  Person* Find(uint16_t id);

  void SetClass(Person& person, uint16_t person_class);
  void SetOrder(uint16_t order);

  int size() const { return static_cast<int>(people_.size()); }
  /// Null beyond the last.
  const Person* At(int index) const { return index < size() ? &people_[index] : nullptr; }

  /// When anybody is busy.
  std::vector<Span> Combined() const;
  /// The same as far as it is a conflict, for the time scale.
  std::vector<BUSYPERIOD> Conflicts(bool filtered) const;

 private:
  bool Precedes(const Person& a, const Person& b) const;
  void Sort();

  std::vector<Person> people_;
  uint16_t order_ = FTO_NAME;
};

}  // namespace brevon::gadget
