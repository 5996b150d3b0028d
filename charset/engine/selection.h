// Choosing tables from the index. An index with an unsigned header offers none.
#pragma once

#include <optional>
#include <vector>

#include "charset/engine/header.h"

namespace brevon::charset {

/// ISO codes, each of which may be "**" for any.
struct Locale {
  std::string_view country = KQSTR_GENERIC;
  std::string_view language = KQSTR_GENERIC;
};

using Headers = std::vector<Header>;

/// The newest tables of a class that read `charset` (which may be `kAnyCharset`) and suit the
/// locale. A table made for that very country and language displaces those made for all.
Headers FindTables(const Headers& index, TableClass table_class, kqtSTRCharSet charset,
                   Locale locale);

/// The table for a new session: the first of those that is generic wherever the locale is.
std::optional<Header> ChooseTable(const Headers& index, TableClass table_class,
                                  kqtSTRCharSet charset, Locale locale);

/// The newest table between two character sets, in either direction.
std::optional<Header> ChooseTranslation(const Headers& index, kqtSTRCharSet a, kqtSTRCharSet b);

}  // namespace brevon::charset
