// An open box, and the messages that were found in it.
#pragma once

#include <list>
#include <optional>

#include "sched/msgbox/tables.h"

namespace brevon::msgbox {

struct Message {
  Message(Box& owner, Record found, int32_t limit)
      : box(owner), record(std::move(found)), class_limit(limit) {}
  ~Message() { Unlock(); }

  /// Gives up the record's lock, if this handle holds it.
  bool Unlock() {
    return !std::exchange(locked, false) || !DBRECISLOCKED(record.get()) ||
           DBRECUNLOCK(record.get());
  }

  Box& box;
  std::list<Message>::iterator place;
  Record record;
  int32_t class_limit;  ///< 0 for none.
  bool locked = false;
  std::optional<TableWriteLock> deletion;  ///< Held from its preparation to its end.
};

struct Box {
  Table table;  ///< Empty for a box that does not exist.
  std::list<Message> messages;
  /// Where the walk goes on. The table's own position is a plain number that a deletion before it
  /// shifts, so the walk keeps to the message found last, or to the place of one deleted since.
  const Message* last = nullptr;
  int32_t after_deleted = 0;
};

}  // namespace brevon::msgbox
