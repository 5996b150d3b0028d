/*
 * Orders two strings by comparing character weights pair by pair. The constructor works out the
 * weights of low units that need no context, and Compare runs on those alone until it meets a unit
 * whose stored weight is 0. From that unit on, CompareThroughTables takes over with one Cursor per
 * string, which asks the session's tables and handles contractions and expansions. The stored
 * weights are not refreshed, so they match only the tables present at construction.
 */
#include "charset/engine/collation.h"

#include <optional>
#include <utility>

#include "charset/compare.h"
#include "charset/engine/reader.h"

namespace brevon::charset {
namespace {

constexpr size_t kUnit = sizeof(char16_t);
constexpr size_t kWeightSize = sizeof(uint32_t);
constexpr int kPrimaryShift = 24;
constexpr uint32_t kPrimaryBits = 0xFFU << kPrimaryShift;
constexpr uint32_t kContextBits = kContractsBit | kExpandsBit;
constexpr uint32_t kAccentBits = kSecondaryBit - 1;

// Without tables, the apostrophe, the hyphen and the space sort before everything, and the other
// punctuation after the letters, by its code.
constexpr int kPlaceShift = 16;
constexpr uint32_t kApostropheWeight = 1U << kPlaceShift;
constexpr uint32_t kHyphenWeight = 2U << kPlaceShift;
constexpr uint32_t kSpaceWeight = 4U << kPlaceShift;
constexpr uint32_t kPunctuationPrimary = 0x7F;

/// How ASCII letters are weighed.
struct LetterRules {
  uint32_t lower_bit = 1;
  uint32_t upper_bit = 2;
  bool built_in = true;
};

// Letters get built-in weights when the session has neither contractions nor expansions, or when
// the collation table's header says so. The header gives case bits as numbers from 1: 9 yields
// 0x100, while 0 or anything above 32 yields no bit.
LetterRules LetterRulesOf(const Session& session) {
  LetterRules rules;
  rules.built_in =
      !session.table(TableClass::kContraction) && !session.table(TableClass::kExpansion);
  if (const Table* table = session.table(TableClass::kCollate)) {
    const ByteView bytes = table->header().bytes();
    const auto bit_at = [bytes](size_t offset) {
      const uint8_t number = Load<uint8_t>(bytes, offset);
      return number >= 1 && number <= 32 ? 1U << (number - 1) : 0;
    };
    rules.lower_bit = bit_at(header::kLowerCaseBit);
    rules.upper_bit = bit_at(header::kUpperCaseBit);
    rules.built_in = rules.built_in || Load<uint8_t>(bytes, header::kPlainLetters) != 0;
  }
  return rules;
}

/// 0 for a unit that the tables weigh.
uint32_t BuiltInWeight(uint32_t unit, const LetterRules& rules) {
  if (!IsPlain(unit)) return 0;
  if (unit >= 'A' && unit <= 'Z')
    return rules.built_in ? unit << kPrimaryShift | rules.upper_bit : 0;
  // Both cases share the capital's code as the top byte. With the default bits 'a' is 0x41000001
  // and 'A' is 0x41000002, so they differ from each other by less than from 'b', 0x42000001.
  if (unit >= 'a' && unit <= 'z') {
    return rules.built_in ? (unit - 'a' + 'A') << kPrimaryShift | rules.lower_bit : 0;
  }
  if (unit >= '0' && unit <= '9') return unit << kPrimaryShift;
  if (unit == '\'') return kApostropheWeight;
  if (unit == '-') return kHyphenWeight;
  if (unit == ' ') return kSpaceWeight;
  return kPunctuationPrimary << kPrimaryShift | unit << kPlaceShift;
}

/// A weight as a comparison with these flags sees it.
uint32_t Effective(uint32_t weight, uint32_t mask, uint16_t flags) {
  // Moves the top byte of the digits from 0x30-0x39 to 0x60-0x69, above 'Z' at 0x5A and still
  // below the punctuation at 0x7F.
  constexpr uint32_t kPastLetters = 0x30U << kPrimaryShift;
  const bool moves =
      (flags & KQSTR_DIGITS_LAST) && IsDigit(static_cast<char>(weight >> kPrimaryShift));
  return (moves ? weight + kPastLetters : weight) & mask;
}

}  // namespace

/// Hands out the weights of one string in turn.
class Collation::Cursor {
 public:
  Cursor(const Collation& collation, const uint8_t* text, size_t count)
      : collation_(collation), session_(collation.session_), text_(text), count_(count) {}

  bool at_end() const { return count_ == 0 || WideUnitAt(text_) == 0; }

  // Must not be called at the end of the string, because Advance would take the unsigned count
  // below zero.
  kqtSTATUS Next(uint32_t& weight) {
    // A second weight is the character's last, whatever its bits: the string moves on with it.
    if (pending_) {
      weight = *std::exchange(pending_, std::nullopt) & ~kContextBits;
      return Advance(kUnit, 1);
    }
    weight = collation_.KnownWeight(WideUnitAt(text_));
    if (weight != 0) return Advance(kUnit, 1);
    const kqtSTATUS status = LookUp(ReadCharacter(session_, text_), weight);
    weight &= ~kContextBits;
    return status;
  }

 private:
  kqtSTATUS LookUp(const Character& character, uint32_t& weight) {
    const Target own = session_.Find(TableClass::kCollate, character, kWeightSize);
    if (!own) return KQSTR_ERR_TABLE;
    weight = own.value();

    // A contraction takes in the following unit, so that unit must lie within the count and not be
    // the terminator. When the pair has no joint weight, the character keeps its own and only that
    // one is passed.
    if ((weight & kContractsBit) && count_ > 1 && session_.table(TableClass::kContraction) &&
        WideUnitAt(text_ + character.bytes.size()) != 0) {
      const Character both = WithNextUnit(character);
      const Target joint = session_.Find(TableClass::kContraction, both, kWeightSize);
      if (joint.outcome() == Outcome::kBadTable) return VNL_ERR_TABLE;
      if (joint.value() != 0) {
        weight = joint.value();
        return Advance(both.bytes.size(), 2);
      }
    } else if ((weight & kExpandsBit) && session_.table(TableClass::kExpansion)) {
      const Target second = session_.Find(TableClass::kExpansion, character, kWeightSize);
      if (!second) return VNL_ERR_TABLE;
      if (second.value() != 0) {
        // The text stays where it is until the second weight is handed out. That keeps at_end
        // false in between, so the string cannot end with half of its last character compared.
        pending_ = second.value();
        weight &= kPrimaryBits | collation_.case_bits_;
        return KQSTR_OK;
      }
    }
    return Advance(character.bytes.size(), 1);
  }

  kqtSTATUS Advance(size_t bytes, size_t characters) {
    text_ += bytes;
    count_ -= characters;
    return KQSTR_OK;
  }

  const Collation& collation_;
  const Session& session_;
  const uint8_t* text_;
  size_t count_;
  std::optional<uint32_t> pending_;  ///< The second weight of the character at `text_`.
};

Collation::Collation(const Session& session) : session_(session) {
  const LetterRules rules = LetterRulesOf(session);
  case_bits_ = rules.lower_bit | rules.upper_bit;
  // Where marks attach to the unit before them, no weight from the tables is the unit's alone.
  const bool units_stand_alone = ReadsUnitByUnit(session);
  // Starts at 1 so that the terminator keeps weight 0, which is what stops Compare from running
  // past it.
  for (char16_t unit = 1; unit < kKnownUnits; ++unit) {
    weights_[unit] = BuiltInWeight(unit, rules);
    if (weights_[unit] != 0 || !units_stand_alone) continue;
    const Character character = ReadCharacter(session, reinterpret_cast<const uint8_t*>(&unit));
    const uint32_t weight = session.Find(TableClass::kCollate, character, kWeightSize).value();
    // A weight with a context bit depends on more than the unit itself, so the entry stays 0 and
    // the unit goes through a Cursor each time.
    if ((weight & kContextBits) == 0) weights_[unit] = weight;
  }
}

uint32_t Collation::MaskFor(uint16_t flags) const {
  uint32_t ignored = 0;
  if (flags & KQSTR_IGNORE_CASE) ignored |= case_bits_;
  if (flags & KQSTR_IGNORE_SECONDARY) ignored |= kSecondaryBit;
  // The accent bits are 0x1FFF, and the case bits may lie among them. With case bits 0x3 only
  // 0x1FFC is ignored, so ignoring accents alone still tells 'a' from 'A'.
  if (flags & KQSTR_IGNORE_ACCENTS) ignored |= kAccentBits & ~case_bits_;
  return ~ignored;
}

// Nearly every comparison of the database ends within this loop.
kqtSTATUS Collation::Compare(const uint8_t* a, const uint8_t* b, uint16_t flags, size_t count,
                             int16_t& order) const {
  for (; count > 0; --count, a += kUnit, b += kUnit) {
    const char16_t unit_a = WideUnitAt(a);
    const char16_t unit_b = WideUnitAt(b);
    const uint32_t weight_a = KnownWeight(unit_a);
    // Equal units with a known weight stay equal under any flags, so no mask is needed. Equal
    // terminators have weight 0 and go on to the next test.
    if (unit_a == unit_b && weight_a != 0) continue;
    if (unit_a == 0 || unit_b == 0) {
      // The string that ends first sorts first: for "ab" and "abc" this is 0 - 1 = -1, and 0 when
      // both end together.
      order = static_cast<int16_t>((unit_a != 0) - (unit_b != 0));
      return KQSTR_OK;
    }
    const uint32_t weight_b = KnownWeight(unit_b);
    // Leaves before the pointers move, so the cursors begin with this very pair; all pairs before
    // it were equal under the flags.
    if (weight_a == 0 || weight_b == 0) break;

    const uint32_t mask = MaskFor(flags);
    const uint32_t left = Effective(weight_a, mask, flags);
    const uint32_t right = Effective(weight_b, mask, flags);
    if (left != right) {
      order = left < right ? -1 : 1;
      return KQSTR_OK;
    }
  }
  return CompareThroughTables({*this, a, count}, {*this, b, count}, flags, order);
}

// Draws one weight from each side per round, so a character with two weights is set against two
// weights of the other string. The cursors are copies and may be used up. On a failed lookup the
// status is returned and `order` is left unset.
kqtSTATUS Collation::CompareThroughTables(Cursor a, Cursor b, uint16_t flags,
                                          int16_t& order) const {
  const uint32_t mask = MaskFor(flags);
  uint32_t left = 0;
  uint32_t right = 0;
  while (left == right) {
    if (a.at_end() || b.at_end()) {
      order = static_cast<int16_t>(b.at_end() - a.at_end());
      return KQSTR_OK;
    }
    if (const kqtSTATUS status = a.Next(left)) return status;
    if (const kqtSTATUS status = b.Next(right)) return status;
    left = Effective(left, mask, flags);
    right = Effective(right, mask, flags);
  }
  order = left < right ? -1 : 1;
  return KQSTR_OK;
}

}  // namespace brevon::charset
