#include "charset/engine/sub_table.h"

#include <compare>

#include "charset/engine/vmbcs.h"

namespace brevon::charset {
namespace {

constexpr uint32_t kKeyBits = 32;

/// The entry for which `compare` (the wanted key against that entry's) gives "equal".
std::optional<size_t> Bisect(size_t entries, auto compare) {
  for (size_t low = 0, high = entries; low < high;) {
    const size_t middle = (low + high) / 2;
    const std::strong_ordering order = compare(middle);
    if (std::is_eq(order)) return middle;
    if (std::is_lt(order)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return std::nullopt;
}

uint32_t BigEndian(ByteView bytes) {
  uint32_t number = 0;
  for (const uint8_t byte : bytes) number = number << 8 | byte;
  return number;
}

/// Each sequence ends at a zero unit or with its bytes.
std::strong_ordering CompareSequences(ByteView a, ByteView b) {
  for (size_t offset = 0;; offset += sizeof(char16_t)) {
    const auto unit = Load<char16_t>(a, offset);
    const auto order = unit <=> Load<char16_t>(b, offset);
    if (std::is_neq(order) || unit == 0) return order;
  }
}

uint8_t SecondByte(uint32_t key) { return HIBYTE(LOWORD(key)); }

/// Whether `Operation::kDropGroup` leaves one byte of the key rather than two.
bool IsSingleByte(uint32_t key) { return SecondByte(key) <= ' '; }

uint32_t Apply(Operation operation, uint32_t key, uint32_t operand) {
  switch (operation) {
    case Operation::kToWeight:
      return (IsGroupByte(SecondByte(key)) ? key & 0xFF : key) << 16;
    case Operation::kAdd:
      return key + operand;
    case Operation::kSubtract:
      return key - operand;
    case Operation::kMultiply:
      return key * operand;
    case Operation::kDivide:
      return key / operand;
    case Operation::kShiftLeft:
      return operand < kKeyBits ? key << operand : 0;
    case Operation::kShiftRight:
      return operand < kKeyBits ? key >> operand : 0;
    case Operation::kAnd:
      return key & operand;
    case Operation::kOr:
      return key | operand;
    case Operation::kAddGroup:
      return key | (SecondByte(key) == 0 ? operand << 16 : 0) | operand << 24;
    case Operation::kDropGroup:
      return key & (IsSingleByte(key) ? 0xFF : 0xFFFF);
    default:
      return key;
  }
}

}  // namespace

std::optional<SubTable> SubTable::Parse(ByteView bytes, uint8_t kind) {
  SubTable sub;
  ByteReader reader(bytes);
  sub.type_ = reader.Read<SubTableType>();
  const uint8_t own_kind = reader.U8();
  sub.next_ = reader.U16();
  const uint16_t data = reader.U16();
  if (sub.type_ == SubTableType::kSorted) {
    sub.entries_ = reader.U16();
    sub.key_size_ = reader.U8();
    sub.stride_ = reader.U8();
  } else {
    sub.low_ = reader.U32();
    sub.high_ = reader.U32();
  }
  reader.Seek(data);
  if (!reader.ok() || sub.type_ > SubTableType::kComputed) return std::nullopt;

  sub.data_ = bytes.subspan(data);
  sub.chain_kind_ = kind;
  sub.kind_ = kind == kPerSubTable ? own_kind : kind;
  sub.width_ = WidthOf(own_kind);
  sub.target_size_ = Target::StoredSize(sub.kind_, sub.width_);
  if (sub.type_ == SubTableType::kArray) {
    sub.entries_ = sub.low_ <= sub.high_ ? uint64_t{sub.high_} - sub.low_ + 1 : 0;
    sub.stride_ = sub.width_;
  }
  const bool sound =
      sub.type_ == SubTableType::kComputed ? sub.ReadOperation(bytes) : sub.HoldsEntries();
  return sound ? std::optional(sub) : std::nullopt;
}

bool SubTable::HoldsEntries() const {
  if (type_ == SubTableType::kSorted && (key_size_ == 0 || stride_ < key_size_)) return false;
  return entries_ == 0 || Fits((entries_ - 1) * stride_, key_size_ + target_size_, data_.size());
}

bool SubTable::ReadOperation(ByteView bytes) {
  if (bytes.size() <= kSubTableHeaderSize || width_ > std::min(sizeof operand_, data_.size())) {
    return false;
  }
  operation_ = Load<Operation>(bytes, kSubTableHeaderSize);
  std::memcpy(&operand_, data_.data(), width_);
  return operation_ != Operation::kDivide || operand_ != 0;
}

std::optional<size_t> SubTable::Search(const Character& character) const {
  const auto key_of = [this](size_t entry) { return data_.subspan(entry * stride_, key_size_); };
  if (character.is_sequence) {
    return Bisect(entries_,
                  [&](size_t entry) { return CompareSequences(character.bytes, key_of(entry)); });
  }
  if (key_size_ > sizeof character.key) return std::nullopt;  // It holds only sequences.
  const uint32_t key = character.key & (key_size_ == 1 ? 0xFF : key_size_ == 2 ? 0xFFFF : ~0U);
  return Bisect(entries_, [&](size_t entry) { return key <=> BigEndian(key_of(entry)); });
}

Target SubTable::Compute(uint32_t key, uint8_t group) const {
  const uint32_t result = Apply(operation_, key, operand_);
  const bool drops_group = operation_ == Operation::kDropGroup;
  const uint8_t dropped_kind = IsSingleByte(key) ? kOneByte : kTwoBytes;
  const uint8_t kind = drops_group ? dropped_kind : kind_;

  std::array<uint8_t, Target::kCapacity> stored{};
  if (!drops_group && (chain_kind_ == kWord || chain_kind_ == kLong)) {
    Store<uint32_t>(stored, 0, result);
  } else {
    size_t size = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
      if (const auto byte = static_cast<uint8_t>(result >> shift)) stored[size++] = byte;
    }
  }
  return Target(kind, ByteView(stored).first(Target::StoredSize(kind, width_)), group);
}

}  // namespace brevon::charset
