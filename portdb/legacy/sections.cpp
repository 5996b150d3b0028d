// Sections, the tables of a 1.x file, which its root lists as records.
#include <algorithm>
#include <cstring>
#include <optional>

#include "portdb/legacy/reader.h"

namespace brevon::portdb {
namespace {

using namespace legacy;

/// Reads a record of the root. Null when there is none, or with the error recorded.
UniqueLegacyRecord ReadSectionRecord(LegacyReader& reader, uint16_t mode, uint16_t entry,
                                     intptr_t key) {
  BRV10RECORD* record = OpenLegacyRecord(reader, reader.root(), nullptr, mode, entry, key);
  if (!IsObject(record)) return UniqueLegacyRecord();
  UniqueLegacyRecord owner(record);
  if (GlobalSize(record->dataBlock) < kSectionRecordSize) {
    reader.Corrupt();
    return UniqueLegacyRecord();
  }
  return owner;
}

/// The name that a section record holds, or nothing with the damage recorded.
std::optional<std::string_view> SectionName(const LegacyReader& reader, ByteView record) {
  const size_t at = Load<uint16_t>(record, kSectionNameOffset);
  const std::string_view rest = at < record.size() ? AsText(record.subspan(at)) : "";
  const size_t end = rest.find('\0');
  if (end >= BRV10_SECTION_NAME_SIZE) {  // Also when it has no end.
    reader.Corrupt();
    return std::nullopt;
  }
  return rest.substr(0, end + 1);
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;
using namespace brevon::portdb::legacy;

BRV10SECTION BRV10_DBTABLEOPEN(BRV10FILE file, const char* key) {
  if (!CheckLegacyHandle(file)) return nullptr;
  LegacyReader& reader = *file->reader;
  reader.root().entry = reader.root().position = kNowhere;
  // The file says how many bytes of the name a search compares; they must all be ours to read.
  std::array<char, kMaxKeySize + 1> name{};
  if (key != nullptr) std::copy_n(key, strnlen(key, kMaxKeySize), name.begin());
  const UniqueLegacyRecord record =
      key ? ReadSectionRecord(reader, BRV10_FIND | BRV10_EXACT, kRootByName,
                              reinterpret_cast<intptr_t>(name.data()))
          : ReadSectionRecord(reader, BRV10_FIRST, 0, 0);
  if (!record) {
    Fail(RV_Warning, "");
    return nullptr;
  }
  const ByteView bytes = GlobalBytes(record.get()->dataBlock);
  return new LegacySection{file->reader, ReadCursor(bytes, kSectionCounts, kSectionEntries,
                                                    Load<uint32_t>(bytes, kRecordId))};
}

BOOL BRV10_DBTABLECLOSE(BRV10SECTION section) {
  if (IsObject(section)) {
    delete section;
  } else {
    Fail(RV_Warning, "");
  }
  return false;
}

BOOL BRV10_DBTABLEENUM(BRV10SECTION section, uint16_t number, char* name) {
  if (!CheckLegacyHandle(section)) return false;
  if (name == nullptr) return Fail(RV_Warning, "");
  LegacyReader& reader = *section->reader;
  const UniqueLegacyRecord record = ReadSectionRecord(reader, BRV10_POSITION, 0, number);
  if (!record) return false;
  const std::optional<std::string_view> text =
      SectionName(reader, GlobalBytes(record.get()->dataBlock));
  if (!text) return false;
  std::ranges::copy(*text, name);
  return true;
}

uint32_t BRV10_DBTABLEUNIQID(BRV10SECTION section) {
  return CheckLegacyHandle(section) ? section->cursor.id : 0;
}

uint32_t BRV10_SECTIONID(BRV10SECTION section) { return BRV10_DBTABLEUNIQID(section); }

uint16_t BRV10_DBGETRECCOUNT(BRV10SECTION section) {
  return CheckLegacyHandle(section) ? section->cursor.record_count : 0;
}
