// Finding a record through a section's sorted indexes, and reading it.
#include <algorithm>
#include <cstring>

#include "foundation/memory.h"
#include "platform/text.h"
#include "portdb/legacy/reader.h"

namespace brevon::portdb {
namespace {

using namespace legacy;

constexpr uint16_t kModeMask = 0x0F;

struct Slot {
  uint32_t record = 0;
  ByteView key;
  std::array<uint8_t, sizeof(uint32_t) + kMaxKeySize> bytes{};
};

/// Reads the slot at `position`. One outside the file is damage; a read that fails is not.
bool ReadSlot(const LegacyReader& reader, const DirectoryEntry& entry, uint16_t position,
              Slot& slot) {
  const uint64_t at = entry.slot(position);
  if (!Fits(at, entry.slot_size(), reader.size())) return reader.Corrupt();
  const ByteSpan bytes = ByteSpan(slot.bytes).first(entry.slot_size());
  if (!reader.Read(at, bytes)) return Fail(RV_Warning, "");
  slot.record = Load<uint32_t>(bytes, 0);
  slot.key = ByteView(bytes).subspan(sizeof(uint32_t));
  return true;
}

/// The text in a slot's key, which ends with the key if it has no end of its own.
std::string KeyText(ByteView key, bool upper) {
  std::string text(AsText(key).substr(0, AsText(key).find('\0')));
  if (upper) AnsiUpper(text.data());
  return text;
}

/// A search key as an index of its kind compares it with the keys in its slots.
class SearchKey {
 public:
  SearchKey(const Cursor& cursor, uint16_t entry, uint16_t flags, const void* key)
      : entry_(cursor.entries[entry]), key_(static_cast<const uint8_t*>(key)) {
    if (entry == 0 && cursor.integer_keys) {
      kind_ = kNumber;
      std::memcpy(&number_, key_, sizeof number_);
    } else if (entry_.key_kind != kByteKeys) {
      kind_ = kText;
      upper_ = (flags & BRV10_NO_CASE) != 0;
      // The slot keeps room for the text's end, so a longer search text is cut to fit.
      const size_t longest = entry_.key_size == 0 ? 0 : entry_.key_size - 1u;
      const auto* text = static_cast<const char*>(key);
      text_ = KeyText(AsBytes({text, std::min(strnlen(text, entry_.key_size), longest)}), upper_);
    }
  }

  /// Below 0, 0 or above 0 as the search key lies before, at or after the slot's key.
  int Compare(ByteView slot_key) const {
    switch (kind_) {
      case kNumber: {
        uint32_t number = 0;
        std::memcpy(&number, slot_key.data(), std::min(slot_key.size(), sizeof number));
        return number_ < number ? -1 : number_ > number;
      }
      case kText:
        return lstrcmp(text_.c_str(), KeyText(slot_key, upper_).c_str());
      case kBytes:
        break;
    }
    return OSMEMCMP(key_, slot_key.data(), entry_.key_size);
  }

 private:
  enum Kind { kBytes, kNumber, kText };

  const DirectoryEntry& entry_;
  const uint8_t* key_;
  Kind kind_ = kBytes;
  uint32_t number_ = 0;
  std::string text_;
  bool upper_ = false;
};

enum class Found { kRecord, kNone, kError };

struct Location {
  Found found = Found::kNone;
  uint16_t position = 0;
  uint32_t record = 0;
};

Location At(const LegacyReader& reader, const DirectoryEntry& entry, uint32_t position) {
  Slot slot;
  if (!ReadSlot(reader, entry, static_cast<uint16_t>(position), slot)) return {Found::kError};
  return {Found::kRecord, static_cast<uint16_t>(position), slot.record};
}

/// The first slot whose key is not below the search key; without `BRV10_EXACT` a key above all
/// finds the last record.
Location Search(const LegacyReader& reader, const Cursor& cursor, uint16_t entry, uint16_t flags,
                const void* key) {
  const DirectoryEntry& index = cursor.entries[entry];
  const SearchKey search(cursor, entry, flags, key);
  const bool exact = (flags & BRV10_EXACT) != 0;
  Slot slot;
  uint32_t low = 0;
  uint32_t high = cursor.record_count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (!ReadSlot(reader, index, static_cast<uint16_t>(middle), slot)) return {Found::kError};
    if (search.Compare(slot.key) > 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == cursor.record_count) {
    if (exact || low == 0) return {};
    return At(reader, index, low - 1);
  }
  if (!ReadSlot(reader, index, static_cast<uint16_t>(low), slot)) return {Found::kError};
  if (exact && search.Compare(slot.key) != 0) return {};
  return {Found::kRecord, static_cast<uint16_t>(low), slot.record};
}

/// Where the record that `mode` asks for lies.
Location Locate(const LegacyReader& reader, const Cursor& cursor, uint16_t mode, uint16_t entry,
                intptr_t key) {
  const DirectoryEntry& index = cursor.entries[entry];
  const uint16_t count = cursor.record_count;
  switch (mode & kModeMask) {
    case BRV10_FIND:
      if (key == 0) {
        Fail(RV_Warning, "");
        return {Found::kError};
      }
      return Search(reader, cursor, entry, mode, reinterpret_cast<const void*>(key));
    case BRV10_FIRST:
      return count == 0 ? Location{} : At(reader, index, 0);
    case BRV10_NEXT: {
      const auto next = static_cast<uint16_t>(cursor.position + 1);
      return next >= count ? Location{} : At(reader, index, next);
    }
    case BRV10_POSITION: {
      const auto position = static_cast<uint16_t>(key);
      return position >= count ? Location{} : At(reader, index, position);
    }
    default:
      reader.Corrupt();
      return {Found::kError};
  }
}

struct RecordBlock : BRV10RECORD {
  UniqueGlobal owner;
};

/// Reads the whole record at `offset`, or its head with `BRV10_HEAD_ONLY`, into a global block.
UniqueGlobal ReadRecord(const LegacyReader& reader, uint32_t offset, uint16_t mode) {
  std::array<uint8_t, kRecordHeadSize> head;
  if (!Fits(offset, head.size(), reader.size()) || !reader.Read(offset, head)) {
    reader.Corrupt();
    return {};
  }
  const uint32_t length = Load<uint32_t>(head, kRecordLength);
  if (length <= kRecordHeadSize || !Fits(offset, length, reader.size())) {
    reader.Corrupt();
    return {};
  }
  const uint32_t size = (mode & BRV10_HEAD_ONLY) ? std::min(length, kHeadOnlySize) : length;
  UniqueGlobal data(OSGLOBALALLOC(GHND, size));
  if (!data) return {};
  const ByteSpan bytes = GlobalBytes(data.get());
  if (!reader.Read(offset, bytes)) {
    reader.Corrupt();
    return {};
  }
  if (bytes[kRecordFlags] & kRecordTurned) {
    std::ranges::transform(bytes.subspan(kRecordHeadSize), bytes.begin() + kRecordHeadSize, Plain);
  }
  return data;
}

}  // namespace

BRV10RECORD* OpenLegacyRecord(LegacyReader& reader, Cursor& cursor, BRV10SECTION section,
                              uint16_t mode, uint16_t entry, intptr_t key) {
  if (entry >= cursor.entry_count) {
    Fail(RV_Warning, "");
    return BRV10RECORD_ERROR;
  }
  if (entry >= kMaxEntries) {
    reader.Corrupt();
    return BRV10RECORD_ERROR;
  }
  const Location location = Locate(reader, cursor, mode, entry, key);
  if (location.found == Found::kError) return BRV10RECORD_ERROR;
  if (location.found == Found::kNone) {
    // A walk by position starts again from the first entry.
    cursor.entry = (mode & kModeMask) == BRV10_POSITION ? 0 : entry;
    cursor.position = 0;
    return nullptr;
  }
  cursor.entry = entry;
  cursor.position = location.position;
  if (mode & BRV10_MOVE_ONLY) return nullptr;

  UniqueGlobal data = ReadRecord(reader, location.record, mode);
  if (!data) return BRV10RECORD_ERROR;
  auto* block = new RecordBlock;
  block->offset = location.record;
  block->sectionId = cursor.id;
  block->position = location.position;
  block->entry = entry;
  block->dataBlock = data.get();
  block->data = GlobalBytes(data.get()).data();
  block->section = section;
  block->owner = std::move(data);
  return block;
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BRV10RECORD* BRV10_DBRECOPEN(BRV10SECTION section, uint16_t mode, uint16_t entry, intptr_t key) {
  if (!CheckLegacyHandle(section)) return BRV10RECORD_ERROR;
  return OpenLegacyRecord(*section->reader, section->cursor, section, mode, entry, key);
}

BOOL BRV10_DBRECCLOSE(BRV10RECORD* record) {
  if (IsObject(record)) {
    delete static_cast<RecordBlock*>(record);
  } else {
    Fail(RV_Warning, "");
  }
  return false;
}
