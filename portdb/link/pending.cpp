#include "portdb/link/pending.h"

#include <ranges>

#include "portdb/link/link.h"
#include "portdb/sharing/locks.h"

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
  for (const PendingEnd& end : std::views::reverse(record_.pending)) {
    Record& other = *end.other;
    if (other.dirty) continue;
    // A record that another user has deleted, with its table or alone, is not there to link to:
    // its link waits, and the rest of the commit goes on. A read of its file brings that news.
    const ReadLock fresh(other.file());
    if (!fresh) return false;
    if (other.state == Record::State::kDeletedElsewhere) continue;
    if (end.other_type && !locks_.emplace_back(other).Check()) return false;
    ends_.push_back(end);
  }
  return true;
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
