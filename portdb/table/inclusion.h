// Included tables: a descriptor in one file that stands for a table of another.
#pragma once

#include "portdb/table/table.h"

namespace brevon::portdb {

/// Opens the table that an inclusion's descriptor stands for; `DBTABLE_ERROR` on failure.
Table* OpenIncluded(File& file, const Object& descriptor);

/// Ends the table's being open through `file`, which may close that. Returns the opens made so.
uint32_t EndInclusion(Table& table, File& file);

/// Removes the descriptor through which `file` includes the table, under its write lock.
bool DeleteInclusion(File& file, Table& table);

}  // namespace brevon::portdb
