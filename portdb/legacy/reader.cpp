#include "portdb/legacy/reader.h"

#include <limits>

namespace brevon::portdb {

legacy::Cursor legacy::ReadCursor(ByteView bytes, size_t counts, size_t entries, uint32_t id) {
  Cursor cursor{.id = id};
  ByteReader in(bytes);
  in.Seek(counts);
  cursor.entry_count = static_cast<uint16_t>(in.U32());
  cursor.record_count = in.U16();
  cursor.integer_keys = in.U16() != 0;
  in.Seek(entries);
  for (DirectoryEntry& entry : cursor.entries) {
    entry = {.index = in.U32(), .key_offset = in.U16(), .key_kind = in.U16(), .key_size = in.U8()};
  }
  return cursor;
}

bool legacy::ReadAt(HFILE file, uint64_t offset, ByteSpan bytes) {
  constexpr uint64_t kFarthest = std::numeric_limits<int32_t>::max();
  if (offset > kFarthest || bytes.size() > kFarthest - offset) return false;
  if (_llseek(file, static_cast<int32_t>(offset), kSeekSet) != static_cast<int32_t>(offset)) {
    return false;
  }
  const auto count = static_cast<int32_t>(bytes.size());
  return _lread(file, bytes.data(), count) == count;
}

LegacyReader::LegacyReader(VirtualFile file, std::string path, uint32_t size, Bytes header)
    : file_(std::move(file)),
      path_(std::move(path)),
      size_(size),
      header_(std::move(header)),
      root_(legacy::ReadCursor(header_, legacy::kRootCursor + legacy::kCursorCounts,
                               legacy::kRootCursor + legacy::kCursorEntries,
                               Load<uint32_t>(header_, legacy::kRootCursor + legacy::kCursorId))) {}

}  // namespace brevon::portdb
