// A loaded table, and looking characters up in it.
#pragma once

#include <vector>

#include "charset/engine/header.h"
#include "charset/engine/sub_table.h"

namespace brevon::charset {

/// A main header and its sub-tables: the mapping of a table, or of one of its two directions.
class Chain {
 public:
  /// Every lookup in it finds the table bad.
  Chain() = default;
  Chain(ByteView table, size_t offset, bool translates);

  /// The character's target, of at most `room` bytes, from the first sub-table that covers it.
  /// VMBCS is written with the optimisation group `group`. Damage shows only when it is reached.
  Target Find(const Character& character, size_t room, uint8_t group) const;

 private:
  Target Resolve(const Character& character, uint8_t group) const;
  Target Miss(const Character& character) const;

  std::vector<SubTable> sub_tables_;
  bool intact_ = false;  ///< False when a damaged sub-table follows the last of `sub_tables_`.
  uint8_t kind_ = 0;
  FailureAction on_failure_ = FailureAction::kNoTarget;
  uint32_t hole_mask_ = 0;  ///< A translation with none of these bits is a hole in an array.
};

/// Immutable, and shared by all sessions that use it.
class Table {
 public:
  explicit Table(Bytes bytes);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  Header header() const { return Header(bytes_); }
  const Chain& chain() const { return forward_; }

  /// The direction of a translation table that reads `source`.
  const Chain& ChainFrom(kqtSTRCharSet source) const {
    return header().charset() == source ? forward_ : reverse_;
  }

 private:
  Bytes bytes_;
  Chain forward_;
  Chain reverse_;
};

}  // namespace brevon::charset
