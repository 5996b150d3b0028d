// The weights of the Unicode collation table; docs/table-library.md describes the order.

#include "charset/builder/character_tables.h"
#include "charset/builder/collation_source.h"
#include "charset/engine/vmbcs.h"

namespace brevon::charset {
namespace {

// The upper half of a weight names the letter. Below it lie the case and then the variant.
constexpr int kLetterShift = 16;
constexpr uint8_t kLowerCaseBitNumber = 12;
constexpr uint8_t kUpperCaseBitNumber = 13;
constexpr uint32_t kLowerCaseBit = 1 << (kLowerCaseBitNumber - 1);
constexpr uint32_t kUpperCaseBit = 1 << (kUpperCaseBitNumber - 1);
constexpr uint32_t kVariants = kLowerCaseBit;

/// These units would fall among the digits and the Latin letters by their code. They move into the
/// gap after Z: kana each with a place of its own, the others as variants of a few places.
constexpr uint32_t kFirstMoved = 0x3000;
constexpr uint32_t kLastKana = 0x30FF;
constexpr uint32_t kFirstKana = 0x3040;
constexpr uint32_t kLastMoved = 0x5AFF;
constexpr uint32_t kPlaceAfterZ = 0x5A01;

uint32_t WeightAt(uint32_t place) { return place << kLetterShift; }

void AddFamily(Mapping& weights, std::u16string_view pairs) {
  const uint32_t base = WeightAt(IsAscii(pairs[0]) ? pairs[1] << 8 : pairs[0]);
  for (uint32_t i = 0; i < pairs.size(); ++i) {
    if (IsAscii(pairs[i])) continue;
    weights[pairs[i]] = LongTarget(base | (i % 2 == 0 ? kLowerCaseBit : kUpperCaseBit) | i / 2);
  }
}

Mapping ListedWeights() {
  Mapping weights;
  // The first places belong to the apostrophe, the hyphen and the space.
  for (uint32_t unit = 1; !IsPlain(unit); ++unit) weights[unit] = LongTarget(WeightAt(' ' + unit));
  for (const std::u16string_view family : kLetterFamilies) AddFamily(weights, family);
  for (size_t i = 0; i < kLoneLetters.size(); i += 2) AddFamily(weights, kLoneLetters.substr(i, 2));

  // Ideographs whose code is the place of ASCII punctuation, or of a digit that sorts last.
  const auto step_aside = [&](uint32_t unit) {
    weights[unit] = LongTarget(WeightAt(unit) | kSecondaryBit | 1);
  };
  for (uint32_t unit = 0x7F21; unit <= 0x7F7F; ++unit) step_aside(unit);
  for (uint32_t unit = 0x6000; unit <= 0x6900; unit += 0x100) step_aside(unit);
  return weights;
}

void AddMovedUnits(ChainWriter& chain) {
  uint32_t place = kPlaceAfterZ;
  Mapping kana;
  for (uint32_t unit = kFirstMoved; unit <= kLastKana; ++unit) {
    kana[unit] =
        LongTarget(unit < kFirstKana ? WeightAt(place) + unit - kFirstMoved : WeightAt(++place));
  }
  chain.Array(kLong, kana);
  for (uint32_t first = kLastKana + 1; first <= kLastMoved; first += kVariants) {
    const uint32_t last = std::min(first + kVariants - 1, kLastMoved);
    chain.Computed(kLong, first, last, Operation::kAdd, WeightAt(++place) - first);
  }
}

}  // namespace

Bytes CollationTable() {
  ChainWriter chain(kLong);
  chain.Pack(kLong, sizeof(char16_t), ListedWeights(), Holes::kForbidden);
  AddMovedUnits(chain);
  chain.Computed(kOneByte, 0x80, 0xFFFF, Operation::kShiftLeft, kLetterShift);
  return WriteTable({.table_class = TableClass::kCollate,
                     .charset = KQSTR_CS_UNICODE,
                     .name = "Unicode collation",
                     .lower_case_bit = kLowerCaseBitNumber,
                     .upper_case_bit = kUpperCaseBitNumber,
                     .plain_letters = true},
                    chain);
}

}  // namespace brevon::charset
