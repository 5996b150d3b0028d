// Messages, items and fields as the library holds them.
#pragma once

#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <span>
#include <vector>

#include "foundation/error.h"
#include "sched/brs.h"

namespace brevon::sched {

/// Owns a value and everything that it points to.
class ValueStore {
 public:
  /// A copy that lives as long as the store; null for no elements.
  template <typename T>
  T* Keep(std::span<const T> elements) {
    if (elements.empty()) return nullptr;
    void* block = blocks_.emplace_back(new std::byte[elements.size_bytes()]).get();
    return static_cast<T*>(std::memcpy(block, elements.data(), elements.size_bytes()));
  }
  char* KeepText(const char* text) {
    return text ? Keep<char>({text, std::strlen(text) + 1}) : nullptr;
  }

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

struct BrsField {
  uint16_t keyword = 0;
  void* value = nullptr;
  ValueStore store;
  std::list<BrsField>::iterator place;
};

/// The fields of a header or an item, with the cursor of its own walk.
class FieldList {
 public:
  auto begin() { return fields_.begin(); }
  auto end() { return fields_.end(); }
  bool empty() const { return fields_.empty(); }

  /// Appends a deep copy of `value`; false with the error recorded.
  bool Append(uint16_t keyword, const void* value);
  void AppendWithoutValue(uint16_t keyword) { Link({.keyword = keyword}); }

  /// The first field behind `after` (null: the very first) with the keyword, or `kAnyKeyword`.
  BrsField* Find(uint16_t keyword, const BrsField* after = nullptr);

  void Remove(const BrsField& field);
  void RemoveAll(uint16_t keyword);

  BrsField* cursor = nullptr;

 private:
  void Link(BrsField field);

  std::list<BrsField> fields_;
};

struct BrsItem {
  uint16_t type = 0;
  uint32_t references = 1;
  FieldList fields;
};

struct BrsMessage {
  uint16_t type = 0;
  FieldList header;
  std::deque<UniqueItem> items;

  /// The index of the item that the walk is at, which is over when that lies beyond the last.
  size_t item_cursor = SIZE_MAX;
  uint16_t item_filter = kAnyItem;

  /// Null when the filter refuses it.
  BrsItem* ItemAtCursor() const {
    BrsItem* item = items[item_cursor].get();
    return item_filter == kAnyItem || item->type == item_filter ? item : nullptr;
  }
};

// A message or an item is refused only when null; the engine's other handles also when they are
// `..._ERROR`, by `brevon::CheckHandle`.
inline bool CheckHandle(const BrsMessage* message) { return message || Fail(RV_Warning, ""); }
inline bool CheckHandle(const BrsItem* item) { return item || Fail(RV_Warning, ""); }

}  // namespace brevon::sched
