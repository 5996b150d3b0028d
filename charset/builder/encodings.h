// The character sets that we ship, and the translation tables between them.
#pragma once

#include "charset/builder/table_writer.h"

namespace brevon::charset {

/// A character set as the builder sees it: which keys it reads, and how it writes each unit.
struct Encoding {
  kqtSTRCharSet charset;
  std::string name;
  uint8_t key_size;  ///< The bytes of the widest key that its characters are read as.
  std::map<uint32_t, std::u16string> decoded;  ///< What each key stands for.
  std::map<char16_t, std::string> encoded;     ///< How each unit is written.
};

/// By the code page's number.
using CodePages = std::map<uint16_t, Encoding>;

/// Asks iconv about every character of every code page.
CodePages ReadCodePages();

// The sets that stand apart from the code pages. VMBCS gathers those of its groups from `pages`.
Encoding UnicodeEncoding();
Encoding AsciiEncoding();
Encoding VmbcsEncoding(const CodePages& pages);

/// The table that takes whatever both sets have from either into the other.
Bytes TranslationTable(const Encoding& first, const Encoding& second);

}  // namespace brevon::charset
