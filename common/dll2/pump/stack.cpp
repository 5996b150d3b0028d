#include "common/dll2/pump/stack.h"

#include "portdb/record.h"

namespace brevon::pump {

PumpSelection* Stack::Find(DBRECORD record) {
  const auto found = by_record_.find(record);
  return found == by_record_.end() ? nullptr : &found->second->second;
}

PumpSelection* Stack::Push(DBRECORD record, intptr_t value) {
  if (!DBRECOPENAGAIN(record)) return nullptr;
  const auto entry = entries_.emplace_hint(entries_.begin(), ++pushes_,
                                           PumpSelection{.record = record, .value = value});
  by_record_.emplace(record, entry);
  return &entry->second;
}

void Stack::Erase(DBRECORD record) {
  const auto found = by_record_.extract(record);
  if (!found) return;
  entries_.erase(found.mapped());
  DBRECCLOSE(record, 0);
}

std::vector<DBRECORD> Stack::Records() const {
  std::vector<DBRECORD> records;
  records.reserve(entries_.size());
  for (const auto& [number, entry] : entries_) records.push_back(entry.record);
  return records;
}

int32_t Stack::CountSelected() const {
  if (!frozen_) return static_cast<int32_t>(entries_.size());
  return static_cast<int32_t>(std::count_if(entries_.begin(), entries_.end(),
                                            [](const auto& item) { return !item.second.pending; }));
}

void Stack::SetFrozen(bool frozen) {
  frozen_ = frozen;
  pushes_at_freeze_ = frozen ? pushes_ : 0;
  for (auto& [number, entry] : entries_) entry.frozen = frozen;
}

const PumpSelection* Stack::MoveTo(Entries::const_iterator entry, PUMPSELECTCURSOR& at) const {
  at = entry == entries_.end() ? 0 : entry->first;
  return at ? &entry->second : nullptr;
}

const PumpSelection* Stack::First(PUMPSELECTCURSOR& at) const {
  return MoveTo(entries_.begin(), at);
}

const PumpSelection* Stack::Next(PUMPSELECTCURSOR& at) const {
  return MoveTo(entries_.upper_bound(at), at);
}

const PumpSelection* Stack::Last(PUMPSELECTCURSOR& at) const {
  return MoveTo(empty() ? entries_.end() : std::prev(entries_.end()), at);
}

const PumpSelection* Stack::Previous(PUMPSELECTCURSOR& at) const {
  const auto here = entries_.lower_bound(at);
  if (at == 0 || here == entries_.begin()) return MoveTo(entries_.end(), at);
  const auto newer = std::prev(here);
  if (at <= pushes_at_freeze_ && newer->first > pushes_at_freeze_) return nullptr;
  return MoveTo(newer, at);
}

}  // namespace brevon::pump
