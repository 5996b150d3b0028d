// The keys that a record has in a tree, and their order.
#include <algorithm>

#include "portdb/index/tree.h"

namespace brevon::portdb {
namespace {

/// Where the text that starts at `start` in the record at `record` has to end: at the end of the
/// value that holds it, of the index's field or of a secondary one, since a text cut to its stored
/// length has no terminator; else at the end of the record. Nothing when the record cannot be read.
std::optional<uint32_t> TextEnd(const Table& table, uint16_t field, const Secondaries& secondaries,
                                uint32_t record, uint32_t start, uint32_t size) {
  Bytes scratch;
  const auto word = [&](uint32_t at) -> std::optional<uint16_t> {
    if (!Fits(at, sizeof(uint16_t), size)) return 0;
    const auto bytes = table.file.buffer->View(record + at, sizeof(uint16_t), scratch);
    return bytes ? std::optional(Load<uint16_t>(*bytes, 0)) : std::nullopt;
  };
  const std::optional<uint16_t> slots = word(record_header::kFieldCount.offset);
  if (!slots) return std::nullopt;
  for (size_t i = 0; i <= secondaries.size(); ++i) {
    const uint16_t number = i == 0 ? field : secondaries[i - 1];
    if (number >= table.fields.size() || !table.fields[number].text()) break;
    if (number >= *slots) continue;  // The record has no value for it yet.
    const std::optional<uint16_t> value = word(table.fields[number].slot());
    const std::optional<uint16_t> length = value && *value ? word(*value) : value;
    if (!length) return std::nullopt;
    const uint32_t first = *value + sizeof(uint16_t);
    if (*value && start >= first && start < first + *length) return std::min(first + *length, size);
  }
  return size;
}

}  // namespace

Object Tree::ReadImage(uint32_t record) {
  auto image = ok() ? ReadRecord(table_, record) : std::nullopt;
  return store_.Check(image.has_value()) ? std::move(*image) : Object();
}

/// The value that the record is filed under in the tree of `node`, and the field that it is from.
Value Tree::FilingValue(const Object& record, const Node& node, const Field*& field) {
  const auto value_of = [&](const Field& source) {
    const auto value = ok() ? FindValue(record, source) : std::nullopt;
    return store_.Check(value.has_value()) ? *value : Value{source.empty_value(), 0};
  };
  field = &FieldOf(node);
  Value value = value_of(*field);
  if (!field->text() || !IsEmptyText(value.bytes)) return value;

  for (const uint16_t number : node.secondaries()) {
    if (number >= table_.fields.size() || !table_.fields[number].text()) break;
    const Value substitute = value_of(table_.fields[number]);
    if (IsEmptyText(substitute.bytes)) continue;
    field = &table_.fields[number];
    return substitute;
  }
  // A key must name a place that reads as no text: the empty slot, if the record has one.
  const bool has_slot = field->number() < record.Get(record_header::kFieldCount);
  if (!value.offset) value.offset = has_slot ? field->slot() : record_header::kZero.offset;
  return value;
}

Value Tree::FirstKeyOf(const Object& record, const Node& node) {
  const Field* field = nullptr;
  const Value value = FilingValue(record, node, field);
  return {field->FirstElement(value.bytes), value.offset};
}

/// Each element of a list in an index's own tree. A group has each of its records once.
std::vector<Value> Tree::KeysOf(const Object& record, const Node& node) {
  const Field* field = nullptr;
  const Value value = FilingValue(record, node, field);
  if (!field->is(kFieldList) || node.level() > 0) {
    return {{field->FirstElement(value.bytes), value.offset}};
  }
  std::vector<Value> keys;
  for (const ByteView element : field->Elements(value.bytes)) {
    const auto within = static_cast<uint32_t>(element.data() - value.bytes.data());
    keys.push_back({element, value.offset + within});
  }
  return keys;
}

/// The key by which a record of the entry for `element` is there.
Value Tree::KeyEqualTo(const Object& record, const Node& node, ByteView element) {
  for (const Value& key : KeysOf(record, node)) {
    if (Compare(node, element, key.bytes) == 0) return key;
  }
  store_.Require(false);
  return {};
}

/// Valid until the tree is next used.
ByteView Tree::ElementAt(const Node& node, uint32_t index) {
  constexpr uint32_t kFirstGuess = 64;
  const ByteView key = node.KeyAt(index);
  if (!FieldOf(node).text()) return key;

  const uint32_t record = Get(key, text_key::kRecord);
  const uint32_t start = Get(key, text_key::kText);
  const uint32_t size = ok() ? CheckObject(table_.file, record, table_.type()) : 0;
  if (!store_.Check(size != 0) || !store_.Require(start < size)) return {};
  const std::optional<uint32_t> end =
      TextEnd(table_, node.field(), node.secondaries(), record, start, size);
  if (!store_.Check(end.has_value())) return {};
  for (uint32_t length = kFirstGuess;; length *= 4) {
    const auto bytes =
        table_.file.buffer->View(record + start, std::min(length, *end - start), text_);
    if (!store_.Check(bytes.has_value())) return {};
    const ByteView text = FirstText(*bytes);
    if (IsTerminated(text) || length >= *end - start) return text;
  }
}

int Tree::Compare(const Node& node, ByteView a, ByteView b, Case letter_case) {
  const Field& field = FieldOf(node);
  if (!field.text()) {  // Of longer elements, an index keeps only the start.
    a = a.first(std::min<size_t>(a.size(), field.type().key_size));
    b = b.first(std::min<size_t>(b.size(), field.type().key_size));
  }
  const auto order = ok() ? field.Compare(a, b, letter_case) : std::nullopt;
  return store_.Check(order.has_value()) ? *order : 0;
}

Tree::Probe Tree::Search(const Node& node, ByteView element) {
  uint32_t low = 1;
  uint32_t high = node.count();
  while (low <= high) {
    const uint32_t middle = (low + high) / 2;
    const int order = Compare(node, element, ElementAt(node, middle));
    if (order == 0) return {middle, true};
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return {high, false};
}

bool Tree::CheckKeys(const Object& record) {
  if (!ok()) return false;
  std::vector<Value> keys = KeysOf(record, root_);
  const auto order = [&](const Value& a, const Value& b) {
    return Compare(root_, a.bytes, b.bytes);
  };
  std::ranges::stable_sort(keys, [&](const Value& a, const Value& b) { return order(a, b) < 0; });
  const auto twice = std::ranges::adjacent_find(
      keys, [&](const Value& a, const Value& b) { return !order(a, b); });
  return ok() && (twice == keys.end() || Fail(RV_DuplicateValueInField, root_.field()));
}

}  // namespace brevon::portdb
