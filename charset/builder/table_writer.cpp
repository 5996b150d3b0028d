/*
 * Turns mappings from keys to target bytes into the binary table library. ChainWriter collects
 * finished sub-tables in the order in which they are added, and Pack chooses between ranges,
 * arrays and sorted lists. Finish joins them into a chain, and WriteTable or WriteTranslation puts
 * the heading in front. WriteLibrary then reads those headings back to fill its index, and places
 * a directory and the tables behind it. Padded throws when a value does not fit its field.
 */
#include "charset/builder/table_writer.h"

#include <stdexcept>

#include "charset/engine/header.h"

namespace brevon::charset {
namespace {

/// Every sub-table lengthens each lookup behind it, so it must stand for at least this many keys.
constexpr size_t kMinArray = 24;
constexpr size_t kMinRange = 128;

/// The furthest that neighbouring keys of an array with holes lie apart.
constexpr uint32_t kMaxStep = 4;

void Require(bool condition, const std::string& complaint) {
  if (!condition) throw std::length_error(complaint);
}

ByteWriter& Padded(ByteWriter& out, std::string_view bytes, size_t size) {
  Require(bytes.size() <= size, "a value is wider than its field");
  return out.Append(AsBytes(bytes)).Zeros(size - bytes.size());
}

void WriteCells(ByteWriter& out, const std::vector<std::string>& codes) {
  for (size_t cell = 0; cell < header::kCells; ++cell) {
    Padded(out, cell < codes.size() ? codes[cell] : "", header::kCellSize);
  }
}

ByteWriter WriteHeader(const TableHeading& heading) {
  ByteWriter out;
  Padded(out.U16(kSignature), heading.name, header::kNameSize);
  out.U16(heading.charset).Write<TableClass>(heading.table_class).U16(heading.revision);
  WriteCells(out, heading.countries);
  WriteCells(out, heading.languages);
  out.U8(0).U8(heading.lower_case_bit).U8(heading.upper_case_bit).U8(heading.plain_letters);
  out.Zeros(header::kSize - out.size());
  return out;
}

/// Splits a mapping wherever `continues` does not hold for an entry and the one after it.
std::vector<Mapping> Split(const Mapping& targets, auto continues) {
  std::vector<Mapping> runs;
  for (const auto& entry : targets) {
    // The next entry is compared with the last one of the current run, not the first, so a run can
    // grow to any length in small steps.
    if (runs.empty() || !continues(*runs.back().rbegin(), entry)) runs.emplace_back();
    runs.back().insert(runs.back().end(), entry);
  }
  return runs;
}

}  // namespace

// The low half comes first, so 0x0041 becomes the bytes 41 00.
std::string WordTarget(uint16_t value) { return LongTarget(value).substr(0, sizeof value); }

std::string LongTarget(uint32_t value) {
  return std::string(AsText(ByteWriter().U32(value).bytes()));
}

// Needs at least one target. A value's place follows from its key's distance to the lowest: with
// two-byte cells and the keys 0x100 and 0x103, four zeros fill the gap and the second value lands
// at offset 6.
ChainWriter& ChainWriter::Array(uint8_t size, const Mapping& targets) {
  const uint32_t low = targets.begin()->first;
  ByteWriter body;
  for (const auto& [key, target] : targets) {
    Padded(body.Zeros((key - low) * WidthOf(size) - body.size()), target, WidthOf(size));
  }
  return Add(SubTableType::kArray, size, low, targets.rbegin()->first, body.bytes());
}

// Keys are written high byte first, so the map's ascending order is also the order of their bytes;
// 0x8140 becomes 81 40.
ChainWriter& ChainWriter::Sorted(uint8_t size, uint8_t key_size, const Mapping& targets) {
  ByteWriter body;
  for (const auto& [key, target] : targets) {
    for (int byte = key_size - 1; byte >= 0; --byte) body.U8(static_cast<uint8_t>(key >> byte * 8));
    Padded(body, target, WidthOf(size));
  }
  return AddSorted(size, key_size, body.bytes());
}

ChainWriter& ChainWriter::Sequences(uint8_t size,
                                    const std::map<std::u16string, std::string>& targets) {
  // Shorter keys are filled up with zeros, and the extra unit gives even the longest a closing
  // zero. If the longest has 3 units, each key takes 8 bytes.
  size_t longest = 0;
  for (const auto& [key, target] : targets) longest = std::max(longest, key.size());
  ByteWriter body;
  for (const auto& [key, target] : targets) {
    for (size_t i = 0; i <= longest; ++i) body.U16(i < key.size() ? key[i] : 0);
    Padded(body, target, WidthOf(size));
  }
  return AddSorted(size, (longest + 1) * sizeof(char16_t), body.bytes());
}

ChainWriter& ChainWriter::Range(uint8_t size, uint32_t low, uint32_t high,
                                const std::string& target) {
  ByteWriter body;
  return Add(SubTableType::kRange, size, low, high, Padded(body, target, WidthOf(size)).bytes());
}

ChainWriter& ChainWriter::Computed(uint8_t size, uint32_t low, uint32_t high, Operation operation,
                                   uint32_t operand) {
  return Add(SubTableType::kComputed, size, low, high,
             ByteWriter().Write<Operation>(operation).U32(operand).bytes());
}

// Ranges are taken out first, then dense runs become arrays, and what is left goes into one sorted
// list behind them.
ChainWriter& ChainWriter::Pack(uint8_t size, uint8_t key_size, const Mapping& targets,
                               Holes holes) {
  const uint32_t max_step = holes == Holes::kAllowed ? kMaxStep : 1;
  const auto is_near = [=](const auto& a, const auto& b) { return b.first - a.first <= max_step; };
  Mapping scattered;
  for (Mapping& run : Split(PackRanges(size, targets), is_near)) {
    const size_t span = run.rbegin()->first - run.begin()->first + 1;
    // An array must also be smaller than the same entries sorted. With two-byte keys and cells, 30
    // keys that lie two apart span 59 cells: 118 bytes against 120, so the array wins.
    if (run.size() >= kMinArray && span * WidthOf(size) < run.size() * (key_size + WidthOf(size))) {
      Array(size, run);
    } else {
      scattered.merge(run);
    }
  }
  return scattered.empty() ? *this : Sorted(size, key_size, scattered);
}

/// Returns what the ranges do not cover.
Mapping ChainWriter::PackRanges(uint8_t size, const Mapping& targets) {
  const auto repeats = [](const auto& a, const auto& b) {
    return b.first == a.first + 1 && b.second == a.second;
  };
  Mapping rest;
  for (Mapping& run : Split(targets, repeats)) {
    if (run.size() >= kMinRange) {
      Range(size, run.begin()->first, run.rbegin()->first, run.begin()->second);
    } else {
      rest.merge(run);
    }
  }
  return rest;
}

ChainWriter& ChainWriter::AddSorted(uint8_t size, size_t key_size, ByteView entries) {
  const size_t stride = key_size + WidthOf(size);
  // The field for the lowest key holds the layout instead: the count in the low word, stride and
  // key size in the high one. Four-byte keys with two-byte values have a stride of 6, which gives
  // 0x0604.
  return Add(SubTableType::kSorted, size, MAKELONG(entries.size() / stride, stride << 8 | key_size),
             0, entries);
}

ChainWriter& ChainWriter::Add(SubTableType type, uint8_t size, uint32_t low, uint32_t high,
                              ByteView body) {
  // The data of a computed sub-table starts at the operand, behind the operation.
  const size_t data =
      kSubTableHeaderSize + (type == SubTableType::kComputed ? sizeof(Operation) : 0);
  ByteWriter out;
  out.Write<SubTableType>(type).U8(size).U16(WordOf(kSubTableHeaderSize + body.size()));
  sub_tables_.push_back(out.U16(WordOf(data)).U32(low).U32(high).Append(body).Finish());
  return *this;
}

Bytes ChainWriter::Finish() const {
  constexpr size_t kNextField = 2;
  Require(!sub_tables_.empty(), "a chain has no sub-table");
  ByteWriter out;
  out.U8(kind_).Write<FailureAction>(on_failure_).U16(kMainHeaderSize);
  for (const Bytes& sub_table : sub_tables_) out.Append(sub_table);
  // Each sub-table carries its own length as the distance to the next; a 0 in the last one ends
  // the chain.
  Store<uint16_t>(out.bytes(), out.size() - sub_tables_.back().size() + kNextField, 0);
  return out.Finish();
}

Bytes WriteTable(const TableHeading& heading, const ChainWriter& chain) {
  return WriteHeader(heading).Append(chain.Finish()).Finish();
}

Bytes WriteTranslation(const TableHeading& heading, const ChainWriter& forward,
                       const ChainWriter& reverse) {
  // The forward chain is finished first because its size fixes the offset of the reverse chain,
  // which is stored ahead of both.
  const Bytes first = forward.Finish();
  ByteWriter out = WriteHeader(heading);
  Padded(out, heading.second_name, header::kNameSize).U16(heading.second_charset);
  out.U32(static_cast<uint32_t>(header::kTranslationSize + first.size()));
  return out.Append(first).Append(reverse.Finish()).Finish();
}

Bytes WriteLibrary(const std::vector<Bytes>& tables) {
  Require(tables.size() * kIndexStride <= library::kMaxIndexSize, "the index is full");
  ByteWriter out;
  Padded(out, "Brevon table library", library::kNameSize);
  out.U16(kSignature).U16(WordOf(tables.size()));
  out.U16(header::kTranslationSize).U16(kIndexStride - header::kTranslationSize);

  size_t number = 0;
  for (const Bytes& table : tables) {
    const Header heading(table);
    Require(table.size() <= kMaxTableSize, std::string(heading.name()) + " is too large");
    // Only a translation has a second name and charset behind the common heading. In other tables
    // the chain starts there, and the index gets zeros instead.
    const size_t copied = heading.translates() ? header::kNumber : header::kSize;
    Padded(out, AsText(table).substr(0, copied), header::kNumber);
    Padded(out, "#" + std::to_string(++number), kIndexStride - header::kNumber);
  }
  // The directory is not written yet, so its size is added in advance. If the first table starts
  // at S and has 100 bytes, the second starts at S + 100.
  size_t offset = out.size() + tables.size() * library::kDirectoryEntrySize;
  for (const Bytes& table : tables) {
    out.U32(static_cast<uint32_t>(offset)).U32(static_cast<uint32_t>(table.size()));
    offset += table.size();
  }
  for (const Bytes& table : tables) out.Append(table);
  return out.Finish();
}

}  // namespace brevon::charset
