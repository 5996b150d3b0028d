// Links as a whole: both ends, and the handles that callers hold.
#pragma once

#include "portdb/link/chain.h"

namespace brevon::portdb {

/// An open end. It holds one open of its record, and one of the other once that has been opened.
struct Link {
  Record& record;
  Object end;
  Record* destination = nullptr;
};

/// Opens the file at the other side of an end in `file`, which may be the same one.
DatabaseFile OpenOtherFile(File& file, const Object& end, bool no_prompt);
/// Opens the record there, as `DBLINKOPENDESTRECEX` does.
Record* OpenOtherRecord(File& file, const Object& end, bool no_prompt);

/// Stores an end for each side whose type is not 0. Both records are stored, and such sides locked.
bool StoreLink(Record& a, int32_t type_a, Record& b, int32_t type_b);

/// Frees a record's ends and those at the other side, under the write lock.
bool RemoveAllLinks(Record& record);

/// For a handle that is being freed: frees its open links, and makes others let go of it.
void DetachLinks(Record& record);

}  // namespace brevon::portdb
