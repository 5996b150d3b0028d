/*
 * Parses the lines of a Unicode character file into a map keyed by 16-bit character.
 * ReadUnicodeData splits each line with Fields, turns hexadecimal fields into units with UnitOf,
 * and needs the lines in ascending order of code to fill in a block.
 */
#include "charset/builder/unicode_data.h"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace brevon::charset {
namespace {

enum Field { kCode, kName, kCategory, kDecomposition = 5, kUpper = 12, kLower };

std::vector<std::string_view> Fields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  // The test is <= so that an empty last field counts: "a;" gives "a" and "".
  for (size_t start = 0; start <= line.size(); start += fields.back().size() + 1) {
    fields.push_back(line.substr(start, line.find(separator, start) - start));
  }
  return fields;
}

/// 0 for an empty field, a tag such as "<compat>", or a character beyond 16 bits.
char16_t UnitOf(std::string_view field) {
  uint16_t unit = 0;
  std::from_chars(field.data(), field.data() + field.size(), unit, 16);
  return unit;
}

}  // namespace

UnicodeData ReadUnicodeData(const std::string& path) {
  std::ifstream file(path);
  UnicodeData data;
  for (std::string line; std::getline(file, line);) {
    const auto fields = Fields(line, ';');
    const char16_t unit = UnitOf(fields.at(kCode));
    if (unit == 0) continue;
    UnicodeCharacter character{std::string(fields.at(kCategory)), UnitOf(fields.at(kUpper)),
                               UnitOf(fields.at(kLower))};
    if (const auto parts = Fields(fields[kDecomposition], ' ');
        parts.size() == 2 && UnitOf(parts[0])) {
      character.base = UnitOf(parts[0]);
      character.mark = UnitOf(parts[1]);
    }
    // A block of like characters is given by its first and its last.
    const bool ends_block = fields[kName].ends_with("Last>");
    // Filling starts at the highest key so far, which is the block's first line. Counting in 32
    // bits lets the loop end even for a block that reaches 0xFFFF.
    for (uint32_t code = ends_block ? data.rbegin()->first : unit; code <= unit; ++code) {
      data[static_cast<char16_t>(code)] = character;
    }
  }
  if (data.empty()) throw std::runtime_error("cannot read " + path);
  return data;
}

}  // namespace brevon::charset
