// The chain of a table's field descriptors.
#pragma once

#include <functional>

#include "portdb/table/table.h"

namespace brevon::portdb {

/// The fields of the table with this descriptor. Each is checked to fit its records beside the
/// others.
std::optional<std::vector<Field>> ReadFields(File& file, const Object& descriptor);
/// The same from the field descriptors that `read` gives, each at least as large as a descriptor;
/// nothing, and no error, when one of them does not fit.
std::optional<std::vector<Field>> ReadFields(
    const Object& descriptor, const std::function<std::optional<Object>(uint32_t offset)>& read);

/// Whether a descriptor makes sense as the field of its number.
bool DefinesField(const Object& descriptor);

/// Null when there is none.
const Field* FindField(const Table& table, const std::u16string& name);

// The rest runs under the write lock.

/// Adds a field. Its slot is at `slot`, or for 0 behind the others.
bool AddField(Table& table, const DBFIELDDEF& definition, uint16_t slot = 0);
bool AddReservedFields(Table& table);

/// Stores a complete descriptor as the table's next field, and creates the index that it asks for.
/// A field that does not fit beside the others is refused with `RV_Warning`.
bool AppendField(Table& table, Object descriptor);

}  // namespace brevon::portdb
