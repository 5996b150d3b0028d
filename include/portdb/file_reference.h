// QWPORTDB: the table "__Files", which names each file that inclusions and links lead to.
#pragma once

#include "portdb/types.h"

namespace brevon {
inline constexpr char kFileReferenceTable[] = "__Files";

enum FileReferenceField : uint16_t {
  kReferenceFileName = 2,     ///< "__VirtFileName", indexed
  kReferenceIncluded = 3,     ///< "__fIncluded"
  kReferenceCount = 4,        ///< "__dwReferenced"
  kReferenceDescription = 5,  ///< "Alternate Link Description": a text for the caller
};
}  // namespace brevon

/// Counts one more use of the file `name`, creating its reference record if need be. Needs level 3.
/// Returns the committed record, locked if it existed, for the caller to close; or null.
BRV_EXPORT DBRECORD DBFILEADDFILEREFERENCE(DBFILE file, const char* name);

/// Counts one use less; a reference without uses and links is deleted. Needs level 3. The caller
/// still closes `reference`.
BRV_EXPORT BOOL DBFILEDELETEFILEREFERENCE(DBFILE file, DBRECORD reference);

/// Whether the record is one of "__Files".
BRV_EXPORT BOOL DBFILEISRECORDFILEREFERENCE(DBRECORD record);
