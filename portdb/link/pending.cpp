#include "portdb/link/pending.h"

#include "portdb/link/link.h"

namespace brevon::portdb {
namespace {

void EraseLast(std::vector<PendingEnd>& ends, PendingEnd end) {
  ends.erase(std::find(ends.rbegin(), ends.rend(), end).base() - 1);
}

}  // namespace

void AddPendingLink(Record& a, int32_t type_a, Record& b, int32_t type_b) {
  a.pending.push_back({&b, type_a, type_b});
  b.pending.push_back({&a, type_b, type_a});
}

void DropPendingLink(Record& record, PendingEnd end) {
  Record& other = *end.other;
  EraseLast(record.pending, end);
  EraseLast(other.pending, {&record, end.other_type, end.type});
  if (other.opens == 0 && other.pending.empty()) Free(other);
}

bool ReadyLinks::Lock() {
  // The newest is stored first, and so ends up behind the others.
  std::copy_if(record_.pending.rbegin(), record_.pending.rend(), std::back_inserter(ends_),
               [](const PendingEnd& end) { return !end.other->dirty; });
  return std::ranges::all_of(ends_, [&](const PendingEnd& end) {
    return end.other_type ? locks_.emplace_back(*end.other).Check() : CheckExists(*end.other);
  });
}

bool ReadyLinks::Store() {
  return std::ranges::all_of(ends_, [&](const PendingEnd& end) {
    return StoreLink(record_, end.type, *end.other, end.other_type);
  });
}

void ReadyLinks::Forget() {
  locks_.clear();
  for (const PendingEnd& end : ends_) DropPendingLink(record_, end);
}

}  // namespace brevon::portdb
