// Bringing what a file holds in memory up to date with what is stored.
#pragma once

#include "portdb/storage/object.h"
#include "portdb/storage/table_hooks.h"

namespace brevon::portdb {

enum class ObjectState {
  kUnreadable,  ///< The error is recorded.
  kUnchanged,
  kReloaded,  ///< It was rewritten in place, and the copy now holds the new content.
  kReplaced,  ///< Its place holds another object, or one of another size.
};

/// Compares a copy's header with the stored object's.
ObjectState CompareObject(File& file, Object& copy);

/// Updates the header, the open tables and their records, and calls the change callbacks. It runs
/// under a lock. An error that was pending before is pending afterwards, whatever the tables clear.
bool Resynchronise(File& file, Resync reason);

}  // namespace brevon::portdb
