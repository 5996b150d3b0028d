// The table library file. Its index and each table are read once, and kept for all sessions.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "charset/engine/table.h"

namespace brevon::charset {

using SharedTable = std::shared_ptr<const Table>;

class TableLibrary {
 public:
  static TableLibrary& Instance();

  /// Reads the index unless it has been read. A failure is not remembered.
  kqtSTATUS ReadIndex();

  /// The header of each table, in the file's order. They stay where they are from then on.
  const std::vector<Header>& index() const { return index_; }

  /// The header in the index that contains this address.
  std::optional<Header> HeaderAt(const void* address) const;

  /// Sets `table` to the one that a header of the index stands for; a failure leaves it alone.
  kqtSTATUS LoadTable(Header entry, SharedTable& table);

 private:
  bool has_index_ = false;
  Bytes index_bytes_;
  std::vector<Header> index_;
  std::map<size_t, SharedTable> loaded_;  ///< By number.
};

}  // namespace brevon::charset
