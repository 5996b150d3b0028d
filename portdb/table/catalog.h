// The chain of a file's table descriptors. All of this runs under a lock.
#pragma once

#include "portdb/table/table.h"

namespace brevon::portdb {

/// All descriptors, in order of creation.
std::optional<std::vector<Object>> ReadDescriptors(File& file);

/// These give an empty object when there is no such table.
std::optional<Object> FindDescriptor(File& file, const std::u16string& name);
std::optional<Object> FindDescriptor(File& file, DBUNIQID id);

/// Names are equal when they collate alike, with case counting.
bool SameName(const std::u16string& a, const std::u16string& b);

/// A caller's name for a table in the stored form.
std::optional<std::u16string> StoredTableName(const char* name);

/// A descriptor with a new id and no fields.
Object NewDescriptor(File& file, const std::u16string& name, Tag type);

/// Stores a descriptor at the end of the chain. Needs level 4.
bool AppendDescriptor(File& file, Object& descriptor);

/// Takes a descriptor out of the chain and frees it.
bool RemoveDescriptor(File& file, DBUNIQID id);

/// Writes a stored name into a caller's buffer: cut to fit, terminated and padded with zeros.
bool CopyName(const std::u16string& name, char* buffer, uint16_t size);

}  // namespace brevon::portdb
