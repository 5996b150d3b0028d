// Writing tables and the library file that holds them. What does not fit the format throws.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "charset/engine/layout.h"
#include "charset/session.h"
#include "platform/bytes.h"

namespace brevon::charset {

/// Keys, and the bytes of their targets.
using Mapping = std::map<uint32_t, std::string>;

/// A number as a target, low byte first.
std::string WordTarget(uint16_t value);
std::string LongTarget(uint32_t value);

/// Whether an array may span keys that have no target, and give them zeros.
enum class Holes { kForbidden, kAllowed };

/// A main header and its sub-tables, in the order of lookup. `size` is a sub-table's size byte: a
/// width or a kind. Shorter targets are padded to that width.
class ChainWriter {
 public:
  explicit ChainWriter(uint8_t kind, FailureAction on_failure = FailureAction::kNoTarget)
      : kind_(kind), on_failure_(on_failure) {}

  ChainWriter& Array(uint8_t size, const Mapping& targets);
  ChainWriter& Sorted(uint8_t size, uint8_t key_size, const Mapping& targets);
  ChainWriter& Sequences(uint8_t size, const std::map<std::u16string, std::string>& targets);
  ChainWriter& Range(uint8_t size, uint32_t low, uint32_t high, const std::string& target);
  ChainWriter& Computed(uint8_t size, uint32_t low, uint32_t high, Operation operation,
                        uint32_t operand);

  /// Ranges for long runs of one target, arrays where the keys are dense, and one sorted sub-table
  /// for the rest.
  ChainWriter& Pack(uint8_t size, uint8_t key_size, const Mapping& targets, Holes holes);

  Bytes Finish() const;

 private:
  ChainWriter& Add(SubTableType type, uint8_t size, uint32_t low, uint32_t high, ByteView body);
  ChainWriter& AddSorted(uint8_t size, size_t key_size, ByteView entries);
  Mapping PackRanges(uint8_t size, const Mapping& targets);

  uint8_t kind_;
  FailureAction on_failure_;
  std::vector<Bytes> sub_tables_;
};

struct TableHeading {
  TableClass table_class;
  kqtSTRCharSet charset;
  std::string name;
  uint16_t revision = 0x0100;
  std::vector<std::string> countries = {KQSTR_GENERIC};
  std::vector<std::string> languages = {KQSTR_GENERIC};

  // Of a collation table.
  uint8_t lower_case_bit = 0;
  uint8_t upper_case_bit = 0;
  bool plain_letters = false;

  // Of a translation table.
  kqtSTRCharSet second_charset = 0;
  std::string second_name;
};

Bytes WriteTable(const TableHeading& heading, const ChainWriter& chain);
Bytes WriteTranslation(const TableHeading& heading, const ChainWriter& forward,
                       const ChainWriter& reverse);

/// The size of one header of the index that `WriteLibrary` writes.
inline constexpr size_t kIndexStride = 328;

Bytes WriteLibrary(const std::vector<Bytes>& tables);

}  // namespace brevon::charset
