/*
 * Builds the tables that describe single characters, and the one that composes two keys into a
 * character. CharacterTables walks an encoding's keys, looks their units up in the Unicode data
 * and gathers four mappings, which ChainWriter packs and WriteTable puts behind a heading.
 * ComposeTable reads the same data backwards, from base and mark to the accented letter.
 */
#include "charset/builder/character_tables.h"

#include "charset/engine/vmbcs.h"

namespace brevon::charset {
namespace {

struct Block {
  char16_t first;
  char16_t last;

  constexpr bool Has(char16_t unit) const { return unit >= first && unit <= last; }
};

constexpr Block kAccents = {0x0300, 0x036F};

/// Kana and ideographs, which are written without spaces.
constexpr Block kUnspaced[] = {
    {0x3040, 0x30FF}, {0x3400, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF66, 0xFF9F}};
constexpr Block kWideHexDigits[] = {{u'０', u'９'}, {u'Ａ', u'Ｆ'}, {u'ａ', u'ｆ'}};

/// Letters with a stroke, which Unicode does not take apart, each followed by its base.
constexpr std::u16string_view kStroked = u"ØOøoĐDđdĦHħhŁLłlŦTŧt";

/// The key that stands for each combining mark.
const std::map<char16_t, char16_t> kAccentKeys = {
    {0x0300, u'`'}, {0x0301, u'\''}, {0x0302, u'^'}, {0x0303, u'~'}, {0x0304, u'-'}, {0x0307, u'.'},
    {0x0308, u'"'}, {0x030A, u'*'},  {0x030C, u'<'}, {0x0327, u','}, {0x0328, u';'}};

/// Two keys and what they make.
constexpr std::u16string_view kOtherCompositions[] = {
    u"ssß", u"aeæ", u"AEÆ", u"oeœ", u"OEŒ", u"o/ø", u"O/Ø", u"l/ł", u"L/Ł", u"thþ", u"THÞ", u"d-đ",
    u"D-Đ", u"!!¡", u"??¿", u"<<«", u">>»", u"c/¢", u"L-£", u"Y=¥", u"C=€", u"co©", u"ro®", u"+-±"};

bool InAny(std::span<const Block> blocks, char16_t unit) {
  return std::any_of(blocks.begin(), blocks.end(), [unit](Block block) { return block.Has(unit); });
}

// The order of the tests matters: Lu and Lt must go before the general L, and Nd before the
// general N, which leaves a fraction such as ½ (No) as punctuation. The category must not be
// empty.
uint16_t PropertiesOfCategory(std::string_view category) {
  if (category == "Lu" || category == "Lt") return kUpperCase;
  // Only a case makes a letter, so letters without one, and their marks, count as lower case.
  if (category[0] == 'L' || category[0] == 'M') return kLowerCase;
  if (category == "Nd") return kDigit;
  if (category[0] == 'P' || category[0] == 'S' || category[0] == 'N') return kPunctuation;
  if (category[0] == 'Z') return kSpace;
  return category == "Cc" || category == "Cf" ? kControl : 0;
}

// The forced break needs a category that gave lower case: U+3042 (Lo) gets it, but the middle dot
// U+30FB (Po) in the same block stays punctuation.
uint16_t PropertiesOf(char16_t unit, const UnicodeCharacter& character) {
  const uint16_t properties = PropertiesOfCategory(character.category);
  return properties | (properties == kLowerCase && InAny(kUnspaced, unit) ? kForcedBreak : 0) |
         (InAny(kWideHexDigits, unit) ? kHexDigit : 0);
}

/// 0 for a character without accents.
char16_t WithoutAccents(char16_t unit, const UnicodeData& data) {
  // Only even positions hold a stroked letter. O is found at 1 and must fall through, or it would
  // become ø.
  if (const size_t at = kStroked.find(unit); at != kStroked.npos && at % 2 == 0)
    return kStroked[at + 1];
  const UnicodeCharacter& character = data.at(unit);
  if (!kAccents.Has(character.mark) || !character.category.starts_with('L')) return 0;
  // U+1EAD has the base U+1EA1, whose own base is a, so the marks come off one at a time.
  const char16_t plainer = WithoutAccents(character.base, data);
  return plainer != 0 ? plainer : character.base;
}

}  // namespace

std::vector<Bytes> CharacterTables(const Encoding& encoding, const UnicodeData& data) {
  Mapping upper, lower, stripped, properties;
  for (const auto& [key, units] : encoding.decoded) {
    const auto found = data.find(units[0]);
    if (IsAscii(key) || found == data.end()) continue;
    const auto& [unit, character] = *found;
    // A result that the encoding cannot write is left out, and so is 0, which has no entry in
    // `encoded`. In code page 437 ÿ gets no upper case, since Ÿ is missing there.
    const auto add = [&encoding, key = key](Mapping& mapping, char16_t result) {
      if (encoding.encoded.contains(result)) mapping[key] = encoding.encoded.at(result);
    };
    add(upper, character.upper);
    add(lower, character.lower);
    add(stripped, WithoutAccents(unit, data));
    if (const uint16_t bits = PropertiesOf(unit, character)) properties[key] = WordTarget(bits);
  }

  const auto table = [&](TableClass table_class, const char* what, const Mapping& mapping) {
    return WriteTable({table_class, encoding.charset, encoding.name + what},
                      ChainWriter(kWord).Pack(kWord, encoding.key_size, mapping, Holes::kAllowed));
  };
  return {table(TableClass::kToUpper, " upper case", upper),
          table(TableClass::kToLower, " lower case", lower),
          table(TableClass::kStripAccents, " without accents", stripped),
          table(TableClass::kProperty, " properties", properties)};
}

Bytes ComposeTable(const UnicodeData& data) {
  Mapping pairs;
  const auto add = [&pairs](char16_t first, char16_t second, char16_t result) {
    // The first key goes into the high half, so a and ' make 0x00610027. The first claim on a pair
    // stands, so the listed compositions win over those derived from the data.
    pairs.try_emplace(MAKELONG(second, first), WordTarget(result));
  };
  for (const std::u16string_view keys : kOtherCompositions) add(keys[0], keys[1], keys[2]);
  for (const auto& [unit, character] : data) {
    if (!kAccents.Has(character.mark) || !character.category.starts_with('L')) continue;
    // For á this adds a with U+0301, then a with ' and ' with a. A mark without a key, such as
    // U+0323, gives only the first.
    add(character.base, character.mark, unit);
    if (const auto key = kAccentKeys.find(character.mark); key != kAccentKeys.end()) {
      add(character.base, key->second, unit);
      add(key->second, character.base, unit);
    }
  }
  return WriteTable({TableClass::kCompose, KQSTR_CS_UNICODE, "Unicode compose"},
                    ChainWriter(kWord).Sorted(kWord, sizeof(uint32_t), pairs));
}

}  // namespace brevon::charset
