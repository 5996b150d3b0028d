// A small table for tests of what lies below tables, and a look at a file's bytes.
#pragma once

#include <bit>
#include <map>
#include <optional>

#include "tests/portdb/layout.h"
#include "tests/support/database.h"
#include "tests/support/site.h"

namespace brevon::testing {

enum class Item { kNumber = kFirstOwnField, kText };
inline constexpr uint32_t kItemType = 77;
/// Where an item's number and the place of its text lie in its record.
inline constexpr uint32_t kItemNumberSlot = 44;
inline constexpr uint32_t kItemTextSlot = 48;

using Items = std::map<int32_t, std::string>;

inline Table NewItems(DBFILE file) {
  return NewTable(file, "Items", kItemType,
                  {{0, "Number", kTypeLong | kFieldIndexed, 1}, {0, "Text", kTypeText, 1}});
}

inline Record FindItem(const Table& table, int32_t number) {
  return FindRecord(table.get(), Item::kNumber, number);
}

inline bool AddItem(const Table& table, int32_t number, std::string_view text = "") {
  const Record item = CreateRecord(table.get());
  return item && item.Put(Item::kNumber, number) && item.Put(Item::kText, text) && item.Commit();
}

/// Adds `count` items from `first` on, in one step.
inline bool AddItems(const Table& table, int32_t first, int32_t count, std::string_view text = "") {
  TableWriteLock lock(table.get());
  for (int32_t number = first; lock && number < first + count; ++number) {
    if (!AddItem(table, number, text)) return false;
  }
  return lock.Commit();
}

inline bool EditItem(const Table& table, int32_t number, std::string_view text) {
  TableWriteLock lock(table.get());
  const Record item = lock ? FindItem(table, number) : Record();
  return item && item.Put(Item::kText, text) && item.Commit() && lock.Commit();
}

/// What the file holds now; nothing when it cannot be read or its two indexes disagree.
inline std::optional<Items> ReadItems(DBFILE file) {
  const FileReadLock lock(file);
  const Table table = lock ? OpenTable(file, "Items") : Table();
  if (!table) return std::nullopt;
  Items items;
  for (int32_t position = 1;; ++position) {
    const Record item = OpenRecord(table.get(), Item::kNumber, position);
    if (item.failed()) return std::nullopt;
    if (!item) break;
    items[item.Get<int32_t>(Item::kNumber)] = item.GetText(Item::kText);
  }
  if (DBINDEXGETRECCOUNT(table.get(), kUniqueIdField) != std::ssize(items)) return std::nullopt;
  return items;
}

inline constexpr size_t kMarkerOffset = 24;

/// The bytes with each word rotated to the left; by -1 they are as on the disk again.
inline Bytes Rotated(ByteView stored, int bits = 1) {
  Bytes bytes(stored.begin(), stored.end());
  for (size_t at = 0; at < bytes.size(); at += sizeof(uint16_t)) {
    Store<uint16_t>(bytes, at, std::rotl(Load<uint16_t>(bytes, at), bits));
  }
  return bytes;
}

/// A database file's content, read and changed behind the library's back.
struct PlainFile {
  struct Object {
    uint32_t offset;
    int32_t tag;
    uint32_t size;
  };

  explicit PlainFile(const Site& site, const char* name = kSharedFile)
      : bytes(Rotated(AsBytes(site.Read(name)))) {}

  void Save(const Site& site, const char* name = kSharedFile) const {
    site.Write(name, AsText(Rotated(bytes, -1)));
  }

  uint32_t Long(size_t offset) const { return Load<uint32_t>(bytes, offset); }
  void SetLong(size_t offset, uint32_t value) { Store<uint32_t>(bytes, offset, value); }

  /// Every object, in the order of the file: each ends where the next begins.
  std::vector<Object> Objects() const {
    std::vector<Object> objects;
    uint32_t at = 0;
    while (const uint32_t size = Long(at + layout::object::kSize)) {
      objects.push_back({at, Load<int32_t>(bytes, at), size});
      at += size;
    }
    return objects;
  }

  std::vector<Object> ObjectsTagged(int32_t tag) const {
    std::vector<Object> objects = Objects();
    std::erase_if(objects, [tag](const Object& object) { return object.tag != tag; });
    return objects;
  }

  Bytes bytes;
};

}  // namespace brevon::testing
