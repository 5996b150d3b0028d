// What UnicodeData.txt says about the 16-bit characters.
#pragma once

#include <map>
#include <string>

namespace brevon::charset {

struct UnicodeCharacter {
  std::string category;  ///< "Lu", "Nd" and so on.
  char16_t upper = 0;    ///< 0 here and below: none.
  char16_t lower = 0;
  char16_t base = 0;  ///< The character is canonically `base` followed by `mark`.
  char16_t mark = 0;
};

using UnicodeData = std::map<char16_t, UnicodeCharacter>;

/// Throws when the file cannot be read.
UnicodeData ReadUnicodeData(const std::string& path);

}  // namespace brevon::charset
