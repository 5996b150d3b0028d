/*
 * Lists the translation or collation tables of the shared TableLibrary, switches a session to one
 * of them, and reports what a table's header says. Handles join the calls: each listed entry
 * carries a TableHandle, and the later calls pass theirs to HeaderAt. The caller owns the list and
 * returns it through KQSTRFREETABLELIST, whose delete[] matches the array new that made it.
 */
#include "charset/tables.h"

#include <string>

#include "charset/engine/translation.h"

using namespace brevon;
using namespace brevon::charset;

namespace {

/// For a translation table, the name of the direction out of the session's character set.
std::string_view NameFor(Header table, const Session* session) {
  // A table that translates has a name for each direction. With a session, the first name is used
  // if the table's first charset is the session's; without one, if that charset is VMBCS or
  // Unicode.
  const kqtSTRCharSet first = table.charset();
  const bool forward =
      session ? first == session->charset() : first == KQSTR_CS_VMBCS || first == KQSTR_CS_UNICODE;
  return forward || !table.translates() ? table.name() : table.second_name();
}

template <size_t N>
std::span<char> AsCharacters(char16_t (&buffer)[N]) {
  return {reinterpret_cast<char*>(buffer), sizeof buffer};
}

/// The name stays empty when no table leads from ASCII into the session's character set.
void Describe(Header table, Session* session, kqtSTRTableListTag& entry) {
  const std::string_view name = NameFor(table, session);
  // The handle is the address of the chosen name, so it differs with the direction.
  entry.TableHandle = name.data();
  if (!session) {
    CopyText(AsCharacters(entry.TableName), name);
    return;
  }
  const ByteSpan target(reinterpret_cast<uint8_t*>(entry.TableName), sizeof entry.TableName);
  // The temporary string supplies the terminator that a string_view does not promise, and lives
  // until the call returns.
  Translate(*session, Session(KQSTR_CS_ASCII), target, std::string(name).c_str(), {});
}

}  // namespace

kqtSTATUS KQSTRGETTABLELIST(kqtSTRHStr session, uint16_t type, kqtSTRTableListTag** list) {
  if (!list) return KQSTR_ERR_FAIL;
  *list = nullptr;
  TableLibrary& library = TableLibrary::Instance();
  if (const kqtSTATUS status = library.ReadIndex()) return status;
  if (type != KQSTR_TABLES_TRANSLATION && type != KQSTR_TABLES_COLLATION) return KQSTR_ERR_TABLE;

  const TableClass table_class =
      type == KQSTR_TABLES_TRANSLATION ? TableClass::kTranslation : TableClass::kCollate;
  const Headers found =
      FindTables(library.index(), table_class, session ? session->charset() : kAnyCharset, {});
  *list = new kqtSTRTableListTag[found.size() + 1]();
  // The array is one entry longer than what was found and starts out zeroed, so 3 tables are
  // followed by a fourth entry that stays all zero.
  for (size_t i = 0; i < found.size(); ++i) Describe(found[i], session, (*list)[i]);
  return KQSTR_OK;
}

kqtSTATUS KQSTRFREETABLELIST(kqtSTRTableListTag* list) {
  delete[] list;
  return KQSTR_OK;
}

kqtSTATUS KQSTRSETTABLE(kqtSTRHStr session, kqtSTRTableHandle table) {
  const std::optional<Header> entry = TableLibrary::Instance().HeaderAt(table);
  return session && entry ? session->SetTable(*entry) : KQSTR_ERR_FAIL;
}

kqtSTATUS KQSTRGETTABLEINFO(kqtSTRHStr /*session*/, kqtSTRTableHandle table,
                            kqtSTRTableInfoTag* info) {
  if (!info) return KQSTR_ERR_FAIL;
  *info = {};
  const std::optional<Header> entry = TableLibrary::Instance().HeaderAt(table);
  // The caller's structure was cleared before the lookup, so a refusal here leaves it zeroed.
  if (!entry || !entry->is_signed()) return KQSTR_ERR_FAIL;
  info->Csid[0] = static_cast<int16_t>(entry->charset());
  if (entry->translates()) info->Csid[1] = static_cast<int16_t>(entry->second_charset());
  info->Revision = entry->revision();
  CopyText(AsCharacters(info->Ctry), entry->country(0));
  CopyText(AsCharacters(info->Lang), entry->language(0));
  return KQSTR_OK;
}
