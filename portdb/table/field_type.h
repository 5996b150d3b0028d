// A field of an open table, and all that depends on its type.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "portdb/field.h"
#include "portdb/storage/object.h"
#include "portdb/storage/text.h"

namespace brevon::portdb {

namespace field_descriptor {
inline constexpr uint32_t kSize = 88;
inline constexpr Member<DBUNIQID> kTable{24};
inline constexpr Member<uint32_t> kNext{32};
inline constexpr Member<uint16_t> kNumber{36};
inline constexpr Member<DBTYPEWORD> kTypeAndFlags{38};
/// The bytes of a fixed value; for a variable field, the element count that its creator gave.
inline constexpr Member<uint16_t> kValueSize{40};
inline constexpr Member<uint16_t> kSlot{42};
inline constexpr Member<uint16_t> kIndexWord{44};
inline constexpr Member<uint16_t> kIndexFlags{46};
inline constexpr Area kName{48, 32};
/// The greatest unique id whose keys are in the field's index.
inline constexpr Member<DBUNIQID> kIndexStamp{80};

inline constexpr uint16_t kHasIndexStamp = 1;
inline constexpr size_t kMaxName = kName.size / sizeof(char16_t) - 1;
}  // namespace field_descriptor

inline constexpr DBTYPEWORD kAnyIndex = kFieldIndexed | kFieldDescending;

struct FieldType {
  DBTYPEWORD number;
  uint16_t size;  ///< Of an element.
  uint16_t key_size;
  bool variable;
  /// Of the caller's form of a fixed value, which one that is handed out in place must keep.
  uint8_t alignment;
  int (*compare)(ByteView a, ByteView b);  ///< None for text, which the character sets collate.
};

/// Null for a type that does not exist.
const FieldType* FindFieldType(DBTYPEWORD word);

/// An id as an element of its field type.
inline ByteView BytesOf(const DBUNIQID& id) {
  return {reinterpret_cast<const uint8_t*>(&id), sizeof id};
}

/// The text that `bytes` starts with, with its terminator if it has one.
ByteView FirstText(ByteView bytes);
/// Whether the last unit of a stored text is a terminator.
bool IsTerminated(ByteView text);
inline bool IsEmptyText(ByteView text) { return Load<char16_t>(text, 0) == 0; }

/// Values and elements are in the stored form unless said otherwise.
class Field {
 public:
  Field(Object image, const FieldType& type);

  uint16_t number() const { return descriptor.Get(field_descriptor::kNumber); }
  DBTYPEWORD type_word() const { return descriptor.Get(field_descriptor::kTypeAndFlags); }
  const FieldType& type() const { return *type_; }
  uint16_t size() const { return descriptor.Get(field_descriptor::kValueSize); }
  std::u16string name() const { return LoadText(descriptor.bytes(field_descriptor::kName)); }

  bool is(DBTYPEWORD any_flag) const { return (type_word() & any_flag) != 0; }
  bool text() const { return type_->number == kTypeText; }
  bool variable() const { return type_->variable || is(kFieldList); }

  /// Where a record holds the value, or the offset of a variable one.
  uint16_t slot() const { return descriptor.Get(field_descriptor::kSlot); }
  /// For a variable field, also the size of the length in front of its value.
  uint32_t slot_size() const { return !variable() ? size() : text() ? 2 : 4; }

  /// What the field reads as in a record that has no value for it.
  ByteView empty_value() const { return empty_value_; }

  /// Splits a value into its elements, of which there is always one at least.
  std::vector<ByteView> Elements(ByteView value) const;
  ByteView FirstElement(ByteView value) const;

  /// Orders two elements as the field does: -1, 0 or 1.
  std::optional<int> Compare(ByteView a, ByteView b, Case letter_case = Case::kIgnored) const;

  /// From a caller's value and length, by the rules of `DBFIELDPUT`; empty removes the value.
  std::optional<Bytes> ToStored(const void* value, int32_t length) const;
  /// From one element of a caller's.
  std::optional<Bytes> ElementToStored(const void* element) const;
  /// To the caller's form, padded with zeros to the stored size at least.
  std::optional<Bytes> FromStored(ByteView value) const;

  Object descriptor;

 private:
  size_t element_size() const;
  Bytes CopyIn(const void* value, size_t stored_size) const;
  std::optional<Bytes> TextToStored(const char* value, int32_t length) const;

  const FieldType* type_;
  Bytes empty_value_;
};

}  // namespace brevon::portdb
