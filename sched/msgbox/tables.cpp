// Message files, and the boxes in them.
#include "sched/msgbox/tables.h"

#include "services/directory.h"

namespace brevon::msgbox {
namespace {

// Only kClass is indexed; finding, counting and walking messages all go by it.
constexpr DBFIELDDEF kFields[] = {
    {kClass, "Class", kTypeLong | kFieldIndexed, 1},
    {kDateTime, "DateTime", kTypeDateTime, 1},
    {kRecipientList, "RecipientList", kTypeText | kFieldList, 1},
    {kSender, "Sender", kTypeText, 1},
    {kSubject, "Subject", kTypeText, 1},
    {kText, "Text", kTypeText, 1},
    {kDataName, "DataName", kTypeText, 1},
    {kData, "Data", kTypeData, 1},
    {kStatus, "Status", kTypeLong, 1},
    {kAttachments, "Attachments", kTypeText | kFieldList, 1},
    {kAttachmentsAlias, "Attachments Alias", kTypeText | kFieldList, 1},
};
constexpr int16_t kFieldCount = std::size(kFields);

/// Empty, with the error recorded, when they name no table. The database would cut a long name,
/// and so might join two mailboxes.
std::string TableName(const char* mailbox, uint16_t selector) {
  if (mailbox && selector <= kOutboundBox) {
    // Mailbox "ann" gives "__INBOUND_ann" or "__OUTBOUND_ann". The outbound prefix is one
    // character longer, so it decides how long a mailbox name may be when both boxes are added.
    std::string name =
        std::string(selector == kInboundBox ? "__INBOUND_" : "__OUTBOUND_") + mailbox;
    if (name.size() < kTableNameSize) return name;
  }
  Fail(RV_BadParms, "mailbox");
  return {};
}

bool AddBox(DBFILE file, const char* mailbox, MSGBOXSELECTOR selector, uint32_t type) {
  const std::string name = TableName(mailbox, selector);
  if (name.empty()) return false;
  const ExpectedError exists(RV_TableExists);
  // A table that exists already counts as added, without a look at its fields; any other error is
  // a failure.
  if (!DBTABLECREATE(file, name.c_str(), type)) return exists.Take();

  const Table table = OpenTable(file, name.c_str());
  if (!table) return Fail(RV_Failure);
  // The list ends with 0. Inbound messages of one class are ordered by date; the outbound box goes
  // without this second order.
  constexpr uint16_t kThenByDate[] = {kDateTime, 0};
  return DBFIELDCREATEINDIRECT(table.get(), kFields, kFieldCount) == kFieldCount &&
         (selector == kOutboundBox || DBINDEXSETSECONDARY(table.get(), kClass, kThenByDate));
}

}  // namespace

Table OpenOrAddBox(DBFILE file, const char* mailbox, uint16_t selector) {
  Table table(MSGOPENTABLE(file, mailbox, selector));
  // Null means that the box is missing and may be added; a failed table is an error and is
  // returned as it is.
  if (table || table.failed() || !MSGADDMESSAGEBOXES(file, mailbox, DBTABLETYPE_MSGBOX)) {
    return table;
  }
  table.reset(MSGOPENTABLE(file, mailbox, selector));
  if (!table) Fail(RV_Failure);
  return table;
}

}  // namespace brevon::msgbox

using namespace brevon;
using namespace brevon::msgbox;

BOOL MSGCREATEMESSAGEFILE(HWND owner, const char* name, uint32_t tag, HXPORT transport) {
  const DirectoryContext context(DIROPENCONTEXT(transport));
  return context &&
         DBFILECREATE(owner, name, tag, DBACCESS_CREATE, transport, context.get(), false);
}

DBFILE MSGOPENMESSAGEFILE(HWND owner, const char* name, uint32_t tag, HXPORT transport) {
  const DirectoryContext context(DIROPENCONTEXT(transport));
  if (!context) return nullptr;
  const uint32_t tags[] = {tag, 0};
  return DBFILEOPEN(owner, name, tags, transport, context.get(), DBACCESS_CREATE);
}

// A file that could not be closed is handed back, so anything but null tells the caller of the
// failure.
DBFILE MSGCLOSEMESSAGEFILE(DBFILE file) { return DBFILECLOSE(file) ? nullptr : file; }

BOOL MSGADDMESSAGEBOXES(DBFILE file, const char* mailbox, uint32_t table_type) {
  FileWriteLock lock(file);
  // Both boxes are added under one lock and committed together; a failure at either returns
  // without the commit. Boxes that are there already do no harm, so the call can be repeated.
  return lock && AddBox(file, mailbox, kInboundBox, table_type) &&
         AddBox(file, mailbox, kOutboundBox, table_type) && lock.Commit();
}

DBTABLE MSGOPENTABLE(DBFILE file, const char* mailbox, uint16_t selector) {
  const std::string name = TableName(mailbox, selector);
  // A bad name answers DBTABLE_ERROR and not null, because null would make OpenOrAddBox try to add
  // the box.
  return name.empty() ? DBTABLE_ERROR : DBTABLEOPEN(file, name.c_str());
}

BOOL MSGCLOSETABLE(DBTABLE table) {
  CloseTable(table);
  return true;
}
