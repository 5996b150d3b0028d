#include "tests/portdb/legacy_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text.h"

namespace brevon::testing {
namespace {

constexpr size_t kHeaderSize = 451;
constexpr uint32_t kStamp = 0x19940307;  ///< What follows the signature.
constexpr size_t kPasswordFields[] = {10, 35, 60};
constexpr size_t kPasswordSize = 25;
constexpr size_t kRootCursor = 291;
constexpr size_t kEntries = 10;
constexpr size_t kEntrySize = 9;
constexpr size_t kIndexLead = 5;
constexpr size_t kRecordHeadSize = 10;
constexpr size_t kSectionRecordSize = 110;
constexpr uint8_t kNameKeySize = 32;
constexpr uint8_t kTurned = 0x80;

// A cursor, from the root's start: its counts, and its directory entries.
constexpr size_t kCursorIndexes = 8;
constexpr size_t kCursorRecords = 12;
constexpr size_t kCursorIntegerKeys = 14;
constexpr size_t kCursorEntries = 70;
// Fields of the root that the reader ignores, filled as a writer of the format leaves them: its
// current entry and position, nowhere; and where each of its entries lies.
constexpr size_t kCursorEntryNow = 20;
constexpr size_t kCursorPositionNow = 22;
constexpr size_t kCursorEntryPlaces = 30;
constexpr uint16_t kNowhere = 0xFFFF;
/// The entries of a section record.
constexpr size_t kSectionEntries = 18;

// A directory entry: where its index lies, a word the reader ignores, the key kind and size.
constexpr size_t kEntryIgnored = 4;
constexpr size_t kEntryKeyKind = 6;
constexpr size_t kEntryKeySize = 8;

uint8_t Turn(uint8_t byte) { return std::rotr(byte, 1); }

Bytes Fit(const Bytes& key, size_t size) {
  Bytes fitted(key.begin(), key.begin() + std::min(key.size(), size));
  fitted.resize(size);
  return fitted;
}

std::string KeyText(const Bytes& key) {
  const std::string_view text = AsText(key);
  return std::string(text.substr(0, text.find('\0')));
}

/// An index: its kind, and a slot for each record.
struct Index {
  LegacyIndexModel model;
  bool numbers = false;
  std::vector<std::pair<Bytes, uint32_t>> slots;  ///< Key, record offset.

  Bytes Write() {
    std::ranges::stable_sort(slots, [this](const auto& a, const auto& b) {
      if (numbers) {
        return Load<uint32_t>(Fit(a.first, sizeof(uint32_t)), 0) <
               Load<uint32_t>(Fit(b.first, sizeof(uint32_t)), 0);
      }
      if (model.key_kind != 0)
        return lstrcmp(KeyText(a.first).c_str(), KeyText(b.first).c_str()) < 0;
      return a.first < b.first;
    });
    ByteWriter out;
    out.Zeros(kIndexLead);
    for (const auto& [key, record] : slots) out.U32(record).Append(Fit(key, model.key_size));
    return out.Finish();
  }
};

void PutEntry(Bytes& bytes, size_t at, uint32_t index, const LegacyIndexModel& model) {
  Store<uint32_t>(bytes, at, index);
  Store<uint16_t>(bytes, at + kEntryIgnored, 0);
  Store<uint16_t>(bytes, at + kEntryKeyKind, model.key_kind);
  Store<uint8_t>(bytes, at + kEntryKeySize, model.key_size);
}

void WriteRecord(ByteWriter& out, uint32_t id, ByteView body, bool turned) {
  out.U8(0).U32(static_cast<uint32_t>(kRecordHeadSize + body.size())).U8(turned ? kTurned : 0);
  out.U32(id);
  for (const uint8_t byte : body) out.U8(turned ? Turn(byte) : byte);
}

}  // namespace

Bytes LegacyBytes(std::string_view text, bool end) {
  Bytes bytes(AsBytes(text).begin(), AsBytes(text).end());
  if (end) bytes.push_back(0);
  return bytes;
}

Bytes LegacyNumber(uint32_t value) {
  Bytes bytes(sizeof value);
  Store<uint32_t>(bytes, 0, value);
  return bytes;
}

namespace {

void WriteHeader(ByteWriter& out, const LegacyFileModel& model) {
  out.U32(model.signature).U32(kStamp);
  out.Zeros(kHeaderSize - out.size());
  for (size_t level = 0; level < model.passwords.size(); ++level) {
    const std::string_view password =
        std::string_view(model.passwords[level]).substr(0, kPasswordSize);
    std::ranges::transform(password, out.bytes().begin() + kPasswordFields[level],
                           [](char c) { return Turn(c); });
  }
}

/// The records of the root, one per section, with the root's two indexes over them.
std::array<Index, 2> WriteSectionRecords(ByteWriter& out, const LegacyFileModel& model,
                                         LegacyLayout& layout) {
  std::array<Index, 2> root{Index{{0, sizeof(uint32_t)}, true}, Index{{1, kNameKeySize}}};
  for (const LegacySectionModel& section : model.sections) {
    const auto at = static_cast<uint32_t>(out.size());
    layout.sections.push_back({at});
    const Bytes name = LegacyBytes(section.name, true);
    out.U8(0).U32(static_cast<uint32_t>(kSectionRecordSize + name.size())).U8(0).U32(section.id);
    out.U32(static_cast<uint32_t>(section.indexes.size()))
        .U16(static_cast<uint16_t>(section.records.size()))
        .U16(section.integer_keys);
    out.Zeros(kEntries * kEntrySize).U16(kSectionRecordSize).Append(name);
    root[0].slots.emplace_back(LegacyNumber(section.id), at);
    root[1].slots.emplace_back(name, at);
  }
  return root;
}

void WriteRoot(ByteWriter& out, std::array<Index, 2>& indexes, LegacyLayout& layout) {
  Bytes& bytes = out.bytes();
  const size_t root = kRootCursor;
  Store<uint32_t>(bytes, root + kCursorIndexes, static_cast<uint32_t>(indexes.size()));
  Store<uint16_t>(bytes, root + kCursorRecords, static_cast<uint16_t>(layout.sections.size()));
  Store<uint16_t>(bytes, root + kCursorIntegerKeys, 1);
  Store<uint16_t>(bytes, root + kCursorEntryNow, kNowhere);
  Store<uint16_t>(bytes, root + kCursorPositionNow, kNowhere);
  for (size_t i = 0; i < indexes.size(); ++i) {
    const size_t entry = root + kCursorEntries + kEntrySize * i;
    layout.root_indexes[i] = static_cast<uint32_t>(out.size());
    Store<uint32_t>(bytes, root + kCursorEntryPlaces + sizeof(uint32_t) * i,
                    static_cast<uint32_t>(entry));
    PutEntry(bytes, entry, layout.root_indexes[i], indexes[i].model);
    out.Append(indexes[i].Write());
  }
}

void WriteSectionIndexes(ByteWriter& out, const LegacySectionModel& section,
                         LegacyLayout::Section& placed) {
  for (size_t e = 0; e < section.indexes.size(); ++e) {
    Index index{section.indexes[e], e == 0 && section.integer_keys};
    for (size_t r = 0; r < section.records.size(); ++r) {
      const std::vector<Bytes>& keys = section.records[r].keys;
      index.slots.emplace_back(e < keys.size() ? keys[e] : Bytes{}, placed.records[r]);
    }
    placed.indexes.push_back(static_cast<uint32_t>(out.size()));
    PutEntry(out.bytes(), placed.record + kSectionEntries + kEntrySize * e, placed.indexes.back(),
             index.model);
    out.Append(index.Write());
  }
}

}  // namespace

LegacyLayout WriteLegacyFile(const LegacyFileModel& model) {
  LegacyLayout layout;
  ByteWriter out;
  WriteHeader(out, model);
  std::array<Index, 2> root = WriteSectionRecords(out, model, layout);
  for (size_t s = 0; s < model.sections.size(); ++s) {
    for (const LegacyRecordModel& record : model.sections[s].records) {
      layout.sections[s].records.push_back(static_cast<uint32_t>(out.size()));
      WriteRecord(out, record.id, record.body, record.turned);
    }
  }
  WriteRoot(out, root, layout);
  for (size_t s = 0; s < model.sections.size(); ++s) {
    WriteSectionIndexes(out, model.sections[s], layout.sections[s]);
  }
  layout.bytes = out.Finish();
  return layout;
}

LegacyFileModel LegacyCalendar() {
  LegacySectionModel diary{"Diary", 7, true, {{0, 4}, {1, 12}}};
  const char* const titles[] = {"lunch", "Budget", "dentist", "review", "Board", "quarterlyrev"};
  for (uint32_t i = 0; i < std::size(titles); ++i) {
    diary.records.push_back({100 + i,
                             LegacyBytes(titles[i], true),
                             {LegacyNumber(100 + i), LegacyBytes(titles[i])},
                             i % 2 == 1});
  }
  LegacySectionModel contacts{"Contacts", 3, false, {{0, 2}}};
  for (const uint8_t key : {1, 2, 2, 5}) {
    const auto id = static_cast<uint32_t>(200 + contacts.records.size());
    contacts.records.push_back({id, {key, 0x05, 0xFF}, {{key, 9}}, true});
  }
  return {.sections = {diary, contacts}};
}

std::vector<std::pair<std::string, Bytes>> LegacySamples() {
  LegacyFileModel locked = LegacyCalendar();
  locked.passwords = {"owner", "editor", "reader"};
  return {{"plain", WriteLegacyFile(LegacyCalendar()).bytes},
          {"passwords", WriteLegacyFile(locked).bytes},
          {"empty", WriteLegacyFile({}).bytes}};
}

}  // namespace brevon::testing
