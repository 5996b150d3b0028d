// Writing messages into boxes.
#include <memory>
#include <optional>

#include "platform/text.h"
#include "platform/text_list.h"
#include "sched/msgbox/tables.h"

namespace brevon::msgbox {

/// Writes either to one box, or to that box of any mailbox in the file.
struct Writer {
  Writer(DBFILE file, uint16_t selector, Table box = {})
      : file(file), selector(selector), box(std::move(box)) {}

  DBFILE file;
  uint16_t selector;
  // Empty when writing to any mailbox; End picks the lock to commit by this.
  Table box;
  // Declared after the box, so that the lock goes before the table is closed.
  std::optional<TableWriteLock> box_lock;
  std::optional<FileWriteLock> file_lock;
};

namespace {

bool IsEmpty(const char* text) { return TextOrEmpty(text).empty(); }

// The recipient list must hold something, and the text must be there but may be empty. Date and
// sender may be null, but a date of year 0 or an empty sender is refused. Data needs a name too.
bool IsAcceptable(const MSGBOXRECORD& message) {
  return (!message.dateTime || message.dateTime->year != 0) && !IsEmpty(message.recipientList) &&
         (!message.sender || !IsEmpty(message.sender)) && message.text &&
         (message.dataLength == 0 ||
          (message.data && message.dataLength <= INT32_MAX && !IsEmpty(message.dataName)));
}

bool PutData(const Record& record, const MSGBOXRECORD& message) {
  const ByteView data(static_cast<const uint8_t*>(message.data), message.dataLength);
  // Without data the name is not stored either, even if one is given.
  return data.empty() ||
         (PutText(record, kDataName, message.dataName) && record.PutBytes(kData, data));
}

bool Write(DBTABLE box, const MSGBOXRECORD* message) {
  if (!message || !IsAcceptable(*message)) return Fail(RV_BadMessage);
  const Record record = CreateRecord(box);
  // The first put that fails ends the chain before Commit. PutText succeeds on null, so a missing
  // optional text does not stop it.
  return record && record.Put(kClass, message->messageClass) &&
         (!message->dateTime || record.Put(kDateTime, *message->dateTime)) &&
         PutText(record, kRecipientList, message->recipientList) &&
         PutText(record, kSender, message->sender) && PutText(record, kSubject, message->subject) &&
         PutText(record, kText, message->text) && PutData(record, *message) &&
         PutText(record, kAttachments, message->attachments) &&
         PutText(record, kAttachmentsAlias, message->attachmentsAlias) &&
         record.Put(kStatus, message->status) && record.Commit();
}

int16_t End(Writer* handle, bool commit) {
  if (!CheckHandle(handle)) return 1;
  // Takes the writer over first: whatever the outcome, the handle is dead afterwards.
  const std::unique_ptr<Writer> writer(handle);
  // 0 is success and 1 failure. Without `commit` the answer is 0, and the lock goes uncommitted.
  return commit && !(writer->box ? writer->box_lock->Commit() : writer->file_lock->Commit());
}

}  // namespace
}  // namespace brevon::msgbox

using namespace brevon;
using namespace brevon::msgbox;

MSGWRITEHANDLE MSGSTARTMESSAGEFILEWRITE(DBFILE file, uint16_t selector) {
  auto writer = std::make_unique<Writer>(file, selector);
  return writer->file_lock.emplace(file) ? writer.release() : nullptr;
}

BOOL MSGWRITEFILEMESSAGE(MSGWRITEHANDLE writer, const char* mailboxes,
                         const MSGBOXRECORD* message) {
  if (!CheckHandle(writer)) return false;
  for (const char* mailbox : TextsIn(mailboxes)) {
    const Table box = OpenOrAddBox(writer->file, mailbox, writer->selector);
    // Stops at the first mailbox that fails. Messages written before it are still under the file
    // lock, and the caller decides in MSGENDMESSAGEFILEWRITE whether to commit them.
    if (!box || !Write(box.get(), message)) return false;
  }
  return true;
}

int16_t MSGENDMESSAGEFILEWRITE(MSGWRITEHANDLE writer, BOOL commit) { return End(writer, commit); }

MSGWRITEHANDLE MSGSTARTMESSAGEBOXWRITE(DBFILE file, const char* mailbox, uint16_t selector) {
  // Runs before the box is locked: a box added here has been committed by MSGADDMESSAGEBOXES,
  // apart from what the writer does later.
  auto writer = std::make_unique<Writer>(file, selector, OpenOrAddBox(file, mailbox, selector));
  return writer->box && writer->box_lock.emplace(writer->box.get()) ? writer.release() : nullptr;
}

BOOL MSGWRITEBOXMESSAGE(MSGWRITEHANDLE writer, const MSGBOXRECORD* message) {
  // Needs a writer from MSGSTARTMESSAGEBOXWRITE; one for the whole file has no box of its own.
  return CheckHandle(writer) && Write(writer->box.get(), message);
}

int16_t MSGENDMESSAGEBOXWRITE(MSGWRITEHANDLE writer, BOOL commit) { return End(writer, commit); }
