/*
 * Finds the table library file, keeps its index in memory and loads single tables on demand. The
 * file holds a fixed header, the index, a directory of offsets and sizes, and the tables.
 * ReadIndex has to succeed before LoadTable, which checks numbers against the index and finds the
 * directory by the index's size. The file is opened anew for each of these reads and closed
 * afterwards.
 */
#include "charset/engine/library.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/file.h"
#include "platform/module.h"

namespace brevon::charset {
namespace {

/// The room for a path, its terminator included.
constexpr size_t kMaxSearchPath = 256;
constexpr size_t kMinStride = header::kNumber + 2;  // Room for "#1".

UniqueFile OpenIn(std::string_view directory) {
  if (directory.empty()) return {};
  std::string path(directory);
  if (!path.ends_with('\\') && !path.ends_with('/')) path += '/';
  path += library::kFileName;
  if (path.size() >= kMaxSearchPath) return {};  // Too long to be looked in: skipped.
  return UniqueFile(_lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE));
}

// The first directory where the file opens wins: the program's own, the current one, the one from
// the environment, then the library's. `libraries` is a named string because the array holds only
// views.
UniqueFile OpenLibraryFile() {
  char program[kMaxSearchPath] = "";
  GetModuleFileName(nullptr, program, sizeof program);
  const std::string libraries = LibraryDirectory();
  const std::string_view directories[] = {DirectoryName(program), ".",
                                          TextOrEmpty(std::getenv("VANTOR_CLS")), libraries};
  for (const std::string_view directory : directories) {
    if (UniqueFile file = OpenIn(directory)) return file;
  }
  return {};
}

/// Exactly `size` bytes, or nothing.
std::optional<Bytes> ReadAt(const UniqueFile& file, size_t position, size_t size) {
  // These limits make the casts below lossless and bound the allocation, whatever sizes the file
  // claims.
  if (position > INT32_MAX || size > kMaxTableSize) return std::nullopt;
  const auto offset = static_cast<int32_t>(position);
  const auto count = static_cast<int32_t>(size);
  Bytes bytes(size);
  if (_llseek(file.get(), offset, kSeekSet) != offset) return std::nullopt;
  if (count > 0 && _lread(file.get(), bytes.data(), count) != count) return std::nullopt;
  return bytes;
}

/// The number, from 1, of the table that an index header stands for; 0 when it has none.
size_t NumberOf(Header entry) {
  // Taking the front needs at least one byte past kNumber, which ReadIndex ensures through
  // kMinStride. "#12" gives 12; text without a leading number gives 0.
  const std::string_view text = AsText(entry.bytes().subspan(header::kNumber));
  size_t number = 0;
  if (text.front() == '#') std::from_chars(text.data() + 1, text.data() + text.size(), number);
  return number;
}

}  // namespace

TableLibrary& TableLibrary::Instance() { return LibraryData<TableLibrary>(); }

kqtSTATUS TableLibrary::ReadIndex() {
  if (has_index_) return KQSTR_OK;
  const UniqueFile file = OpenLibraryFile();
  if (!file) return KQSTR_ERR_NO_TLB;
  const std::optional<Bytes> start = ReadAt(file, 0, library::kHeaderSize);
  if (!start) return KQSTR_ERR_TABLE;

  ByteReader reader(*start);
  reader.Skip(library::kNameSize);
  const uint16_t signature = reader.U16();
  const size_t count = reader.U16();
  const size_t header_size = reader.U16();
  const size_t stride = header_size + reader.U16();
  // With a stride of 328, for instance, at most 98 headers fit: 98 * 328 = 32144, while 99 would
  // exceed 32200.
  if (!IsSignature(signature) || count * stride > library::kMaxIndexSize) return KQSTR_ERR_TABLE;
  if (count > 0 && stride < kMinStride) return KQSTR_ERR_TABLE;

  std::optional<Bytes> bytes = ReadAt(file, library::kHeaderSize, count * stride);
  if (!bytes) return KQSTR_ERR_TABLE;
  // The headers are views into these bytes, so the bytes must reach their final place before the
  // loop and stay unchanged after it.
  index_bytes_ = std::move(*bytes);
  for (size_t i = 0; i < count; ++i) {
    index_.emplace_back(ByteView(index_bytes_).subspan(i * stride, stride));
  }
  has_index_ = true;
  return KQSTR_OK;
}

// An address below the index wraps to a huge offset, so one test rejects both sides, and an empty
// index as well. With a stride of 328, offset 700 falls in index_[2].
std::optional<Header> TableLibrary::HeaderAt(const void* address) const {
  const auto offset = static_cast<size_t>(ToParam(address)) - ToParam(index_bytes_.data());
  if (offset >= index_bytes_.size()) return std::nullopt;
  return index_[offset / index_.front().bytes().size()];
}

kqtSTATUS TableLibrary::LoadTable(Header entry, SharedTable& table) {
  const size_t number = NumberOf(entry);
  if (number == 0 || number > index_.size()) return KQSTR_ERR_TABLE;
  // A failure below leaves this entry null, so the next call tries the file again.
  SharedTable& loaded = loaded_[number];
  if (!loaded) {
    const UniqueFile file = OpenLibraryFile();
    if (!file) return KQSTR_ERR_NO_TLB;
    // The directory follows the index. With three headers of 328 bytes it starts at 40 + 984 =
    // 1024, and table 3 has its entry at 1040.
    const size_t directory = library::kHeaderSize + index_bytes_.size();
    const std::optional<Bytes> place =
        ReadAt(file, directory + (number - 1) * library::kDirectoryEntrySize,
               library::kDirectoryEntrySize);
    if (!place) return KQSTR_ERR_TABLE;

    ByteReader reader(*place);
    // Read in a statement of its own, since the order in which arguments are evaluated is not
    // fixed and the offset comes before the size.
    const uint32_t offset = reader.U32();
    std::optional<Bytes> bytes = ReadAt(file, offset, reader.U32());
    if (!bytes || !Header(*bytes).is_signed()) return KQSTR_ERR_TABLE;
    loaded = std::make_shared<const Table>(std::move(*bytes));
  }
  table = loaded;
  return KQSTR_OK;
}

}  // namespace brevon::charset
