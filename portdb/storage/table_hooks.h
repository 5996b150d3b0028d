// What a file needs from the table layer above it.
#pragma once

#include <vector>

#include "portdb/types.h"

namespace brevon::portdb {

/// Gives a new file its table "__Files". It runs under the write lock.
bool CreateFileRefTable(File& file);

/// Opens and holds every table but "__Files", up to the first failure.
bool OpenAllTables(File& file);

/// Closes every open table with its records, "__Files" too, whoever holds them: the file is being
/// closed. Its `open_count` no longer matters, and `DBFILECLOSE` on it does no harm meanwhile.
void CloseAllTables(File& file);

/// The files that hold the data of the open included tables.
std::vector<File*> IncludedFiles(const File& file);

/// Why open tables and records are compared with the file.
enum class Resync {
  kChanged,  ///< Another user committed.
  kForced,   ///< Our own work was dropped; a record that is gone was not deleted by another user.
  kRebuilt,  ///< The file was repaired: every object is somewhere else.
};

/// All tables go through the first pass before any goes through the second.
enum class ResyncPass { kDescriptor, kContent };

bool ResyncTable(Table& table, Resync reason, ResyncPass pass);

/// Ends the file's filter, if it has one, and closes and deletes its file. With `notify` the
/// tables that were filtered are told through their change callbacks.
void RemoveFilter(File& file, bool notify);

/// Removes the filter that the table has, telling the changed tables and, with `tell_user`, the
/// user as well.
void EndFilterOf(Table& table, bool tell_user);

}  // namespace brevon::portdb
