#include "charset/engine/table.h"

#include "charset/engine/vmbcs.h"

namespace brevon::charset {
namespace {

// The bits of a translation that hold its first unit: two bytes in a table per sub-table, else one.
constexpr uint32_t kWideTarget = 0xFFFF;
constexpr uint32_t kByteTarget = 0xFF;

Target Verbatim(ByteView bytes) { return Target(kOneByte, bytes, kNoGroup); }

size_t UnitSize(kqtSTRCharSet charset) { return IsUnicodeForm(charset) ? sizeof(char16_t) : 1; }

Direction DirectionAt(ByteView table, size_t offset, kqtSTRCharSet from, kqtSTRCharSet to) {
  Direction direction{Chain(table, offset, true)};
  for (uint32_t unit = 1; unit < direction.units.size(); ++unit) {
    if (IsPlain(unit)) continue;
    const uint8_t bytes[] = {LOBYTE(unit), 0};
    const Target target = direction.chain.Find({.bytes = {bytes, UnitSize(from)}, .key = unit},
                                               kMaxTranslationSize, kNoGroup);
    if (target.bytes().size() == UnitSize(to)) direction.units[unit] = LOWORD(target.value());
  }
  return direction;
}

}  // namespace

constexpr UnitMap kPlainUnits = [] {
  UnitMap units{};
  for (char16_t unit = ' '; IsPlain(unit); ++unit) units[unit] = unit;
  return units;
}();

Chain::Chain(ByteView table, size_t offset, bool translates) {
  ByteReader reader(table);
  reader.Seek(offset);
  kind_ = reader.U8();
  on_failure_ = reader.Read<FailureAction>();
  if (translates) hole_mask_ = kind_ == kPerSubTable ? kWideTarget : kByteTarget;

  // Every step leads forward, so even a damaged chain ends.
  for (size_t step = reader.U16(); reader.ok() && Fits(offset, step, table.size());) {
    offset += step;
    const std::optional<SubTable> sub_table = SubTable::Parse(table.subspan(offset), kind_);
    if (!sub_table) return;
    sub_tables_.push_back(*sub_table);
    step = sub_table->next();
    intact_ = step == 0;
    if (intact_) return;
  }
}

Target Chain::Find(const Character& character, size_t room, uint8_t group) const {
  if (character.state != Outcome::kOk) return Target(character.state);
  if (room < WidthOf(kind_)) return Target(Outcome::kTooWide);
  const Target target = Resolve(character, group);
  return target.bytes().size() <= room ? target : Target(Outcome::kTooWide);
}

Target Chain::Resolve(const Character& character, uint8_t group) const {
  for (const SubTable& sub_table : sub_tables_) {
    if (const std::optional<size_t> entry = sub_table.Locate(character)) {
      const Target target = sub_table.TargetOf(*entry, group);
      return hole_mask_ != 0 && (target.value() & hole_mask_) == 0 ? Miss(character) : target;
    }
  }
  return intact_ ? Miss(character) : Target(Outcome::kBadTable);
}

Target Chain::Miss(const Character& character) const {
  static constexpr uint8_t kZeros[4] = {};
  static constexpr uint8_t kTrue[] = {1};
  switch (on_failure_) {
    case FailureAction::kEcho:
      return Verbatim(character.bytes);
    case FailureAction::kOne:
      return Verbatim(kTrue);
    case FailureAction::kZero:
    case FailureAction::kZeroByte:
      return Verbatim({kZeros, 1});
    case FailureAction::kZeroWord:
      return Verbatim({kZeros, 2});
    case FailureAction::kZeroLong:
      return Verbatim(kZeros);
    default:
      return Target(Outcome::kNoTarget);
  }
}

Table::Table(Bytes bytes) : bytes_(std::move(bytes)) {
  if (!header().translates()) {
    forward_.chain = Chain(bytes_, header::kSize, false);
    return;
  }
  const kqtSTRCharSet first = header().charset();
  const kqtSTRCharSet second = header().second_charset();
  forward_ = DirectionAt(bytes_, header::kTranslationSize, first, second);
  reverse_ = DirectionAt(bytes_, Load<uint16_t>(bytes_, header::kReverseChain), second, first);
}

}  // namespace brevon::charset
