// The types of value that a field can hold: how each is copied, written and read.
#pragma once

#include <string>

#include "sched/engine/brs/message.h"
#include "sched/engine/brs/value_reader.h"

namespace brevon::sched {

struct ValueType {
  /// Puts a deep copy into a field; false with the error recorded.
  bool (*copy)(const void* value, BrsField& field);
  /// The value as text.
  std::string (*write)(const void* value);
  /// Appends a field with the value read, unless the reader fails.
  bool (*read)(ValueReader& reader, uint16_t keyword, FieldList& fields);
  /// The size of a value that may be overwritten in place; 0 for the others.
  size_t plain_size = 0;
};

extern const ValueType kNoValue;

/// Exists for `char`, which stands for a text, and every other `BrsValue`.
template <typename T>
struct TypeOfValue {
  static const ValueType kType;
};
template <>
const ValueType TypeOfValue<char>::kType;
// Made once, beside their definition.
extern template struct TypeOfValue<uint16_t>;
extern template struct TypeOfValue<uint32_t>;
extern template struct TypeOfValue<OSDATETIME>;
extern template struct TypeOfValue<BRSUNIQUEID>;
extern template struct TypeOfValue<BRSADDRESS>;
extern template struct TypeOfValue<BRSREPEATALGORITHM>;
extern template struct TypeOfValue<BRSCUSTOMDATES>;
extern template struct TypeOfValue<BRSREPEATACTION>;
extern template struct TypeOfValue<BRSCREATORAPP>;

}  // namespace brevon::sched
