#include "charset/engine/table.h"

#include "charset/engine/vmbcs.h"

namespace brevon::charset {
namespace {

Target Verbatim(ByteView bytes) { return Target(kOneByte, bytes, kNoGroup); }

}  // namespace

Chain::Chain(ByteView table, size_t offset, bool translates) {
  ByteReader reader(table);
  reader.Seek(offset);
  kind_ = reader.U8();
  on_failure_ = reader.Read<FailureAction>();
  if (translates) hole_mask_ = kind_ == kPerSubTable ? 0xFFFF : 0xFF;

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
  if (header().translates()) {
    forward_ = Chain(bytes_, header::kTranslationSize, true);
    reverse_ = Chain(bytes_, Load<uint16_t>(bytes_, header::kReverseChain), true);
  } else {
    forward_ = Chain(bytes_, header::kSize, false);
  }
}

}  // namespace brevon::charset
