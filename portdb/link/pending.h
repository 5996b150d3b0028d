// Links that wait in memory until a commit leaves both of their records clean.
#pragma once

#include <algorithm>

#include "portdb/record/record.h"

namespace brevon::portdb {

void AddPendingLink(Record& a, int32_t type_a, Record& b, int32_t type_b);

/// Frees the other record too, if only this link held it.
void DropPendingLink(Record& record, PendingEnd end);

/// Drops the pending links to those records for which `which` holds.
void DropPendingLinks(Record& record, auto which) {
  for (size_t i = record.pending.size(); i > 0; --i) {
    if (const PendingEnd end = record.pending[i - 1]; which(*end.other))
      DropPendingLink(record, end);
  }
}

/// The pending links that the commit of a record stores: those whose other record is clean.
class ReadyLinks {
 public:
  explicit ReadyLinks(Record& record) : record_(record) {}

  /// Locks the other records, before the commit writes anything.
  bool Lock();
  bool Store();
  /// Once the commit is certain, they are no longer pending.
  void Forget();

 private:
  Record& record_;
  std::vector<PendingEnd> ends_;
  std::vector<RecordLock> locks_;
};

}  // namespace brevon::portdb
