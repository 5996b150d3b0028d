// The image of a record: a header, a slot for each field, and then the variable values.
#pragma once

#include "portdb/table/table.h"

namespace brevon::portdb {

namespace record_header {
inline constexpr uint32_t kSize = 44;
inline constexpr Member<DBUNIQID> kTable{24};
inline constexpr Member<uint32_t> kFirstLink{32};
inline constexpr Member<uint16_t> kFlags{36};
inline constexpr Member<uint16_t> kConfidential{38};
/// Fields that the table has gained since have no slot.
inline constexpr Member<uint16_t> kFieldCount{40};
inline constexpr Member<uint16_t> kZero{42};

inline constexpr uint16_t kPublic = 4;
}  // namespace record_header

inline bool IsConfidential(const Object& image) { return image.Get(record_header::kConfidential); }
inline bool IsPublic(const Object& image) {
  return image.Get(record_header::kFlags) & record_header::kPublic;
}

inline std::optional<Object> ReadRecord(const Table& table, uint32_t offset) {
  return ReadObject(table.file, offset, table.type(), record_header::kSize);
}

/// The image of a record in which nothing is put.
Object EmptyImage(const Table& table);

struct Value {
  ByteView bytes;
  uint32_t offset;  ///< In the image; 0 when it has no value and `bytes` is the field's empty one.
};

/// Nothing, with `RV_Warning`, when the value does not lie within the image.
std::optional<Value> FindValue(const Object& image, const Field& field);

/// Sets a field to a stored value; an empty one clears it. A failure changes nothing.
bool PutValue(const Table& table, Object& image, const Field& field, ByteView value);

/// The same values laid out for the table's present fields. It checks every size and offset.
std::optional<Object> Conform(const Table& table, const Object& image);

}  // namespace brevon::portdb
