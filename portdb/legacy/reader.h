// The open 1.x file, its sections and the cursors that walk their indexes.
//
// Every offset, length and count comes from a file that may be damaged, so each is checked against
// the file's size before anything is read or allocated for it.
#pragma once

#include <array>
#include <bit>
#include <memory>
#include <string>

#include "foundation/error.h"
#include "foundation/file.h"
#include "platform/memory.h"
#include "portdb/legacy.h"
#include "portdb/types.h"

namespace brevon::portdb {

namespace legacy {

// The file's header.
inline constexpr size_t kHeaderSize = 451;
inline constexpr size_t kSignature = 0;
inline constexpr size_t kPasswordSize = 25;  ///< The field, with room for the end of the text.
inline constexpr size_t kPasswordFields[] = {10, 35, 60};  ///< Full, middle and low level.
inline constexpr size_t kRootCursor = 291;

// The root cursor, from its start.
inline constexpr size_t kCursorCounts = 8;
inline constexpr size_t kCursorId = 16;
inline constexpr size_t kCursorEntries = 70;

// A record. The head is never stored turned.
inline constexpr size_t kRecordLength = 1;
inline constexpr size_t kRecordFlags = 5;
inline constexpr size_t kRecordId = 6;
inline constexpr size_t kRecordHeadSize = 10;
inline constexpr uint8_t kRecordTurned = 0x80;
inline constexpr uint32_t kHeadOnlySize = 1024;

// A section record, a record of the root: its cursor's counts, its entries and its name.
inline constexpr size_t kSectionCounts = 10;
inline constexpr size_t kSectionEntries = 18;
inline constexpr size_t kSectionNameOffset = 108;
inline constexpr size_t kSectionRecordSize = 110;

inline constexpr size_t kMaxEntries = 10;
inline constexpr size_t kMaxKeySize = 0xFF;
inline constexpr uint16_t kRootByName = 1;  ///< The root's entry sorted by section name.
inline constexpr size_t kIndexLead = 5;     ///< Bytes before an index's first slot.

/// "None" for a cursor's current entry and position, which the next record moves past.
inline constexpr uint16_t kNowhere = 0xFFFF;

/// The file stores password bytes and record bodies turned right by one bit.
constexpr uint8_t Stored(uint8_t byte) { return std::rotr(byte, 1); }
constexpr uint8_t Plain(uint8_t byte) { return std::rotl(byte, 1); }

/// An index of this kind compares its keys byte by byte; of any other, as texts.
inline constexpr uint16_t kByteKeys = 0;

/// One sorted index of a section: a slot per record, each a record offset and `key_size` bytes.
struct DirectoryEntry {
  uint32_t index = 0;  ///< The slots begin `kIndexLead` bytes further on.
  uint16_t key_offset = 0;
  uint16_t key_kind = 0;
  uint8_t key_size = 0;

  uint32_t slot_size() const { return key_size + sizeof(uint32_t); }
  uint64_t slot(uint16_t position) const {
    return uint64_t{index} + kIndexLead + uint64_t{position} * slot_size();
  }
};

/// A section as the reader walks it: the root of a file (its section directory) or an open section.
struct Cursor {
  uint32_t id = 0;
  uint16_t entry_count = 0;
  uint16_t record_count = 0;
  bool integer_keys = false;  ///< Entry 0 compares its keys as unsigned 32-bit numbers.
  std::array<DirectoryEntry, kMaxEntries> entries{};
  uint16_t entry = kNowhere;
  uint16_t position = kNowhere;
};

/// Reads a cursor whose counts begin at `counts` and whose entries begin at `entries`.
Cursor ReadCursor(ByteView bytes, size_t counts, size_t entries, uint32_t id);

/// Fills `bytes` from `offset`; false, with nothing recorded, for a failed seek or a short read.
bool ReadAt(HFILE file, uint64_t offset, ByteSpan bytes);

}  // namespace legacy

/// What sections share of an open file. It stays while any section refers to it, so that a file
/// closed too early leaves them refused rather than dangling.
class LegacyReader {
 public:
  LegacyReader(VirtualFile file, std::string path, uint32_t size, Bytes header);

  bool is_open() const { return static_cast<bool>(file_); }
  void Close() { file_.reset(); }
  const std::string& path() const { return path_; }
  uint32_t size() const { return size_; }
  const Bytes& header() const { return header_; }
  legacy::Cursor& root() { return root_; }

  bool Read(uint64_t offset, ByteSpan bytes) const {
    return legacy::ReadAt(file_.get(), offset, bytes);
  }

  /// Records `RV_Brv10FileCorrupt` with the path, and returns false.
  bool Corrupt() const { return Fail(RV_Brv10FileCorrupt, path_); }

 private:
  VirtualFile file_;
  std::string path_;
  uint32_t size_;
  Bytes header_;  ///< As read; passwords in their stored form.
  legacy::Cursor root_;
};

struct LegacyFile {
  std::shared_ptr<LegacyReader> reader;
  uint16_t level;
};

struct LegacySection {
  std::shared_ptr<LegacyReader> reader;
  legacy::Cursor cursor;
};

/// Finds a record of `cursor` and reads it, as `BRV10_DBRECOPEN` does.
BRV10RECORD* OpenLegacyRecord(LegacyReader& reader, legacy::Cursor& cursor, BRV10SECTION section,
                              uint16_t mode, uint16_t entry, intptr_t key);

/// Refuses a bad handle or one whose file was closed with `RV_Warning`.
template <typename T>
bool CheckLegacyHandle(const T* handle) {
  return (IsObject(handle) && handle->reader->is_open()) || Fail(RV_Warning, "");
}

}  // namespace brevon::portdb
