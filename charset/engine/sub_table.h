// One link of a table's chain: a set of keys and their targets.
#pragma once

#include <optional>

#include "charset/engine/layout.h"
#include "charset/engine/target.h"

namespace brevon::charset {

/// A character as the tables see it.
struct Character {
  ByteView bytes;                ///< Where it lies in its string.
  uint32_t key = 0;              ///< Meaningless for a sequence.
  bool is_sequence = false;      ///< More than two Unicode units: `bytes` is the key.
  Outcome state = Outcome::kOk;  ///< Anything else is the result of every lookup.
};

/// Everything is checked against the table's size once, in `Parse`; lookups then cannot stray.
class SubTable {
 public:
  /// `bytes` runs from the sub-table to the end of the table, and `kind` is the chain's kind of
  /// target. Nothing when the sub-table is damaged.
  static std::optional<SubTable> Parse(ByteView bytes, uint8_t kind);

  /// The offset from this sub-table to the next; 0 for the last.
  uint16_t next() const { return next_; }

  /// The number of the character's entry, if it has one here.
  std::optional<size_t> Locate(const Character& character) const {
    if (type_ == SubTableType::kSorted) return Search(character);
    if (character.is_sequence || character.key < low_ || character.key > high_) return std::nullopt;
    return character.key - low_;
  }

  Target TargetOf(size_t entry, uint8_t group) const {
    if (type_ == SubTableType::kComputed)
      return Compute(low_ + static_cast<uint32_t>(entry), group);
    return Target(kind_, data_.subspan(entry * stride_ + key_size_, target_size_), group);
  }

 private:
  bool HoldsEntries() const;
  bool ReadOperation(ByteView bytes);
  std::optional<size_t> Search(const Character& character) const;
  Target Compute(uint32_t key, uint8_t group) const;

  SubTableType type_ = SubTableType::kArray;
  uint32_t low_ = 0;
  uint32_t high_ = 0;
  uint16_t next_ = 0;

  ByteView data_;
  uint64_t entries_ = 1;
  size_t stride_ = 0;
  size_t key_size_ = 0;
  size_t width_ = 0;
  size_t target_size_ = 0;
  uint8_t chain_kind_ = 0;
  uint8_t kind_ = 0;

  Operation operation_ = Operation::kKeep;
  uint32_t operand_ = 0;
};

}  // namespace brevon::charset
