// Lists in a repeat record.
#pragma once

#include <span>
#include <vector>

#include "portdb/owners.h"
#include "sched/repeat.h"

namespace brevon::sched {

template <typename T>
std::vector<T> GetList(RecordView repeat, RepeatField field) {
  const ByteView bytes = repeat.GetBytes(field);
  std::vector<T> list(bytes.size() / sizeof(T));
  if (!list.empty()) std::memcpy(list.data(), bytes.data(), list.size() * sizeof(T));
  return list;
}

template <typename T>
bool PutList(RecordView repeat, RepeatField field, std::span<const T> list) {
  return repeat.PutBytes(field, {reinterpret_cast<const uint8_t*>(list.data()), list.size_bytes()});
}

inline bool PutDates(RecordView repeat, std::span<const OSDATETIME> starts,
                     std::span<const OSDATETIME> ends) {
  return PutList(repeat, RepeatField::kStarts, starts) && PutList(repeat, RepeatField::kEnds, ends);
}

}  // namespace brevon::sched
