// Getting, putting and comparing the values of an open record.
#include <algorithm>

#include "portdb/record/record.h"

namespace brevon::portdb {
namespace {

// The handle is checked before its table is touched, so callers may pass a bad one and need to
// test only for null.
const Field* FieldOf(Record* record, uint16_t number) {
  return CheckHandle(record) ? record->table.field(number) : nullptr;
}

// The id comes from the handle, not from the image, whose own id may differ. Its bytes are a view
// into the record.
std::optional<Value> ValueOf(const Record& record, const Field& field) {
  if (field.number() != kUniqueIdField) return FindValue(record.image, field);
  return Value{BytesOf(record.id), field.slot()};
}

// Adds an empty note on first use. That may move the list, so the reference holds only until
// another field gets its first note.
Record::FieldNote& NoteOn(Record& record, uint16_t field) {
  const auto note = std::ranges::find(record.notes, field, &Record::FieldNote::field);
  return note != record.notes.end() ? *note : record.notes.emplace_back(Record::FieldNote{field});
}

int16_t CompareValues(const Record& a, const Field& field_a, const Record& b,
                      const Field& field_b) {
  const auto value_a = ValueOf(a, field_a);
  const auto value_b = ValueOf(b, field_b);
  if (!value_a || !value_b) return kCompareFailed;
  const auto left = field_a.Elements(value_a->bytes);
  const auto right = field_b.Elements(value_b->bytes);
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    if (const int order = field_a.Compare(left[i], right[i]).value_or(kCompareFailed)) return order;
  }
  // All shared elements are equal here, so the longer list ranks higher: three elements against
  // two give 1 - 0 = 1.
  return (left.size() > right.size()) - (left.size() < right.size());
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

const void* DBFIELDGET(DBRECORD record, uint16_t number) {
  const Field* field = FieldOf(record, number);
  const auto value = field ? ValueOf(*record, *field) : std::nullopt;
  if (!value) return nullptr;
  const auto* in_place = value->bytes.data();
  // A direct pointer needs a fixed-size value that is aligned for its type: at an address ending
  // in 6, a type aligned to 4 leaves 2 and gets a copy.
  if (value->offset && !field->variable() && field->type().number != kTypeTriple &&
      reinterpret_cast<uintptr_t>(in_place) % field->type().alignment == 0) {
    return in_place;
  }
  Bytes& copy = NoteOn(*record, number).copy;
  // The converted copy is reused by later calls. A failed conversion leaves it empty, so the next
  // call tries again.
  if (copy.empty()) copy = field->FromStored(value->bytes).value_or(Bytes());
  return copy.empty() ? nullptr : copy.data();
}

DBRECORD DBFIELDPUT(DBRECORD record, uint16_t number, const void* value, int32_t length) {
  const Field* field = FieldOf(record, number);
  if (!field || !CheckWritable(*record) || !CheckExists(record->table)) return nullptr;
  // Nothing is stored or marked as changed, and this still counts as success, even for a field
  // that the next test would refuse.
  if (length == 0) return record;
  if (number == kConfidentialField && IsPublic(record->image)) {
    Fail(RV_Warning, "");
    return nullptr;
  }
  const auto stored = field->ToStored(value, length);
  if (!stored || !PutValue(record->table, record->image, *field, *stored)) return nullptr;
  // Replacing the whole note also drops the converted copy; otherwise `DBFIELDGET` would go on
  // returning the old value. A put that failed above leaves note and flag alone.
  NoteOn(*record, number) = {.field = number, .was_put = true};
  record->dirty = true;
  return record;
}

uint32_t DBFIELDGETSIZE(DBRECORD record, uint16_t number) {
  const Field* field = FieldOf(record, number);
  if (!field) return 0;
  // A fixed size is given even when the record has no such value.
  if (!field->variable()) return field->size();
  const auto value = FindValue(record->image, *field);
  return value && value->offset ? static_cast<uint32_t>(value->bytes.size()) : 0;
}

BOOL DBFIELDHASCHANGED(DBRECORD record, uint16_t number) {
  // Putting an equal value counts too, since `DBFIELDPUT` compares nothing.
  return FieldOf(record, number) && NoteOn(*record, number).was_put;
}

int16_t DBFIELDCOMPARE(DBRECORD a, DBRECORD b, uint16_t field) {
  return DBFIELDCOMPAREEX(a, b, field, field);
}

int16_t DBFIELDCOMPAREEX(DBRECORD a, DBRECORD b, uint16_t field_a, uint16_t field_b) {
  const Field* left = FieldOf(a, field_a);
  const Field* right = FieldOf(a, field_b);
  if (!left || !right || !CheckHandle(b) || a == b) return kCompareFailed;
  // Types match only if they are the same object; otherwise the answer is -1 without reading
  // either value.
  return &left->type() == &right->type() ? CompareValues(*a, *left, *b, *right) : -1;
}

int16_t DBFIELDCOMPAREDATA(DBRECORD record, const void* data, uint16_t number) {
  const Field* field = FieldOf(record, number);
  if (!field) return kCompareFailed;
  if (!data) return -1;
  const auto value = ValueOf(*record, *field);
  const auto stored = field->ElementToStored(data);
  if (!value || !stored) return kCompareFailed;
  for (const ByteView element : field->Elements(value->bytes)) {
    // The first element that differs from the data decides: 5, 5, 7 against 5 gives the order of 7
    // and 5.
    if (const int order = field->Compare(element, *stored).value_or(kCompareFailed)) return order;
  }
  return 0;
}
