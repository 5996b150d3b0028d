// The directory in memory: indexed, and read again whenever its file has changed.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/address_book.h"

namespace brevon::directory {

/// Records an `RV_NetworkDirectoryError` and returns `kDirFailed`.
DIRRESULT DirectoryFailure(DIRERROR error, std::string_view subject = {}, uint32_t detail = 0);

/// Pointers to entries are valid until the next call of `Current`.
class Book {
 public:
  using Matches = std::span<const Entry* const>;

  /// The book as its file is now; null, with the error recorded, when that is faulty.
  static Book* Current();

  const std::vector<Entry>& entries() const { return entries_; }

  /// The entry of exactly this name, in any case; or null.
  const Entry* Named(std::string_view name) const;

  /// The entry of this name or, failing that, all with this full name or address.
  Matches Match(std::string_view name) const;

  /// A number that stands for the entry's name as long as the library runs; never 0.
  uint32_t ReferenceTo(const Entry& entry);

  /// Null for a reference that was never given out, or whose entry has gone.
  const Entry* Referenced(uint32_t reference) const;

 private:
  struct FileStamp {
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t changed_ns = 0;

    bool operator==(const FileStamp&) const = default;
  };

  bool Refresh();
  bool Load(bool exists);
  void Index();

  std::optional<FileStamp> loaded_;
  std::vector<Entry> entries_;
  // The keys are in lower case.
  std::unordered_map<std::string, const Entry*> by_name_;
  std::unordered_map<std::string, std::vector<const Entry*>> by_alias_;
  std::unordered_map<std::string, uint32_t> references_;
  std::vector<std::string> referenced_names_;
};

/// `kDirOk` for exactly one match; else `kDirNotFound` or `kDirAmbiguous`.
inline DIRRESULT ResultOf(Book::Matches matches) {
  if (matches.empty()) return kDirNotFound;
  return matches.size() == 1 ? kDirOk : kDirAmbiguous;
}

}  // namespace brevon::directory
