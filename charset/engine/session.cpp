#include "charset/engine/session.h"

namespace brevon::charset {

kqtSTATUS Session::LoadTables(Locale locale) {
  TableLibrary& library = TableLibrary::Instance();
  if (const kqtSTATUS status = library.ReadIndex()) return status;
  for (size_t slot = SlotOf(TableClass::kLeadByte); slot < kTableClasses; ++slot) {
    const auto table_class = static_cast<TableClass>(slot + 1);
    if (const auto entry = ChooseTable(library.index(), table_class, charset_, locale)) {
      if (const kqtSTATUS status = library.LoadTable(*entry, tables_[slot])) return status;
    }
  }
  ResetCollation();
  return KQSTR_OK;
}

kqtSTATUS Session::PrepareTranslation(kqtSTRCharSet source) {
  SharedTable& translation = tables_[SlotOf(TableClass::kTranslation)];
  if (translation && translation->header().Reads(source)) return KQSTR_OK;
  translation.reset();
  TableLibrary& library = TableLibrary::Instance();
  if (const kqtSTATUS status = library.ReadIndex()) return status;
  const std::optional<Header> entry = ChooseTranslation(library.index(), charset_, source);
  return entry ? library.LoadTable(*entry, translation) : KQSTR_ERR_TABLE;
}

kqtSTATUS Session::SetTable(Header entry) {
  const TableClass slot = entry.translates() ? TableClass::kTranslation : TableClass::kCollate;
  const kqtSTATUS status = TableLibrary::Instance().LoadTable(entry, tables_[SlotOf(slot)]);
  if (status == KQSTR_OK && slot == TableClass::kCollate) ResetCollation();
  return status;
}

void Session::ResetCollation() {
  if (is_unicode()) collation_ = std::make_unique<Collation>(*this);
}

}  // namespace brevon::charset
