#include "charset/engine/selection.h"

namespace brevon::charset {
namespace {

enum class Fit { kNone, kLoose, kExact };

bool IsGeneric(std::string_view code) { return code == KQSTR_GENERIC; }

Fit FitOf(Header table, Locale locale) {
  const bool any_country = IsGeneric(locale.country);
  const bool any_language = IsGeneric(locale.language);
  if (any_country && (any_language || table.language(0) == locale.language)) return Fit::kLoose;
  if (any_language && table.country(0) == locale.country) return Fit::kLoose;

  for (size_t cell = 0; cell < header::kCells; ++cell) {
    const std::string_view country = table.country(cell);
    const std::string_view language = table.language(cell);
    if (country.empty() || language.empty()) break;
    if ((IsGeneric(country) || country == locale.country) &&
        (IsGeneric(language) || language == locale.language)) {
      return IsGeneric(country) || IsGeneric(language) ? Fit::kLoose : Fit::kExact;
    }
  }
  return Fit::kNone;
}

Headers Select(const Headers& index, TableClass table_class, Locale locale, auto reads_charset) {
  Headers found;
  bool has_exact = false;
  for (const Header table : index) {
    if (!table.is_signed()) return {};
    if (table.table_class() != table_class || !reads_charset(table)) continue;
    const Fit fit = FitOf(table, locale);
    if (fit != Fit::kNone) found.push_back(table);
    has_exact = has_exact || fit == Fit::kExact;
  }
  if (has_exact) {
    std::erase_if(found, [](Header table) {
      return IsGeneric(table.country(0)) && IsGeneric(table.language(0));
    });
  }
  uint16_t newest = 0;
  for (const Header table : found) newest = std::max(newest, table.revision());
  std::erase_if(found, [newest](Header table) { return table.revision() != newest; });
  return found;
}

}  // namespace

Headers FindTables(const Headers& index, TableClass table_class, kqtSTRCharSet charset,
                   Locale locale) {
  return Select(index, table_class, locale, [charset](Header table) {
    return charset == kAnyCharset || table.charset() == kAnyCharset || table.Reads(charset);
  });
}

std::optional<Header> ChooseTable(const Headers& index, TableClass table_class,
                                  kqtSTRCharSet charset, Locale locale) {
  for (const Header table : FindTables(index, table_class, charset, locale)) {
    if (IsGeneric(locale.country) && !IsGeneric(table.country(0))) continue;
    if (IsGeneric(locale.language) && !IsGeneric(table.language(0))) continue;
    return table;
  }
  return std::nullopt;
}

std::optional<Header> ChooseTranslation(const Headers& index, kqtSTRCharSet a, kqtSTRCharSet b) {
  const Headers found = Select(index, TableClass::kTranslation, {},
                               [=](Header table) { return table.Reads(a) && table.Reads(b); });
  return found.empty() ? std::nullopt : std::optional(found.front());
}

}  // namespace brevon::charset
