// A loaded table, and looking characters up in it.
#pragma once

#include <array>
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

/// The most bytes that one character may be translated into.
inline constexpr size_t kMaxTranslationSize = 26;

/// For each of the first 256 units, its translation where that is one unit; else 0.
using UnitMap = std::array<char16_t, 256>;

/// Holds only the characters that are the same everywhere.
extern const UnitMap kPlainUnits;

/// One way through a translation table.
struct Direction {
  Chain chain;
  UnitMap units = kPlainUnits;  ///< Spares most characters the walk along the chain.
};

/// Immutable, and shared by all sessions that use it.
class Table {
 public:
  explicit Table(Bytes bytes);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  Header header() const { return Header(bytes_); }
  const Chain& chain() const { return forward_.chain; }

  /// The direction of a translation table that reads `source`.
  const Direction& DirectionFrom(kqtSTRCharSet source) const {
    return header().charset() == source ? forward_ : reverse_;
  }

 private:
  Bytes bytes_;
  Direction forward_;
  Direction reverse_;
};

}  // namespace brevon::charset
