// Locking, changing and deleting messages.
#include "sched/msgbox/box.h"

namespace brevon::msgbox {
namespace {

/// Stores what `edit` puts, and leaves the message as locked or unlocked as it was.
bool Change(Message& message, auto edit) {
  const DBRECORD record = message.record.get();
  TableWriteLock lock(message.box.table.get());
  if (!lock) return false;
  const auto commit = DBRECISLOCKED(record) ? DBRECCOMMITWITHLOCK : DBRECCOMMIT;
  if (edit(message.record) && commit(record)) return lock.Commit();
  // Drops what `edit` put, so that the open record does not go on answering with values that were
  // not stored.
  DBRECDISCARDCHANGES(record);
  return false;
}

bool ChangeStatus(Message& message, uint32_t set, uint32_t cleared) {
  return Change(message, [&](const Record& record) {
    // Clearing comes last and wins over setting: status 5 with 2 set and 1 cleared becomes 6.
    return record.Put(kStatus, (record.Get<uint32_t>(kStatus) | set) & ~cleared);
  });
}

}  // namespace
}  // namespace brevon::msgbox

using namespace brevon;
using namespace brevon::msgbox;

int16_t MSGLOCKMESSAGE(MSGHANDLE message, BOOL lock) {
  if (!CheckHandle(message)) return DBLOCK_ERROR;
  if (!lock) return message->Unlock();
  // Locks do not nest: a second request is answered from the flag, and one unlock ends both.
  if (message->locked) return DBLOCK_LOCKED;
  const DBLOCKRESULT result = DBRECLOCK(message->record.get());
  // Set only for a lock gained here, since Unlock and the destructor release what it marks.
  message->locked = result == DBLOCK_LOCKED;
  return result;
}

BOOL MSGSETMESSAGESTATUSFLAG(MSGHANDLE message, uint32_t flags) {
  return CheckHandle(message) && ChangeStatus(*message, flags, 0);
}

BOOL MSGRESETMESSAGESTATUSFLAG(MSGHANDLE message, uint32_t flags) {
  return CheckHandle(message) && !DBRECISLOCKED(message->record.get()) &&
         ChangeStatus(*message, 0, flags);
}

BOOL MSGWRITEATTACHMENTLIST(MSGHANDLE message, const char* attachments) {
  return CheckHandle(message) && Change(*message, [&](const Record& record) {
           // PutText passes over a null text and would leave the old list, so null clears the
           // field instead.
           return attachments ? PutText(record, kAttachments, attachments)
                              : record.Clear(kAttachments);
         });
}

BOOL MSGENSUREMESSAGEDELETE(MSGHANDLE message) {
  if (!CheckHandle(message)) return false;
  if (!message->deletion) message->deletion.emplace(message->box.table.get());
  // The table's lock is taken before the record's. On success both stay held until
  // MSGDELETEMESSAGE or MSGABORTMESSAGEDELETE; without the record's lock the table's is given
  // back.
  if (*message->deletion && MSGLOCKMESSAGE(message, true) == DBLOCK_LOCKED) return true;
  message->deletion.reset();
  return false;
}

BOOL MSGABORTMESSAGEDELETE(MSGHANDLE message) {
  if (!CheckHandle(message)) return false;
  const bool unlocked = message->Unlock();
  message->deletion.reset();
  return unlocked;
}

MSGHANDLE MSGDELETEMESSAGE(MSGHANDLE message) {
  if (!CheckHandle(message)) return message;
  // Read while the record still exists, for `after_deleted` below.
  const int32_t number = DBGETRECNOFROMINDEX(message->record.get(), kClass);
  if (!DBRECDELETE(message->record.get()) || (message->deletion && !message->deletion->Commit())) {
    MSGABORTMESSAGEDELETE(message);
    return message;
  }
  // The record is gone, so the destructor must not try to unlock it.
  message->locked = false;
  Box& box = message->box;
  if (box.last == message) {
    box.last = nullptr;
    box.after_deleted = number;  // The record after it has moved up to its place.
  }
  // Destroys the message, and with it the table's lock if one was held; the caller's handle is
  // dead from here.
  message->box.messages.erase(message->place);
  return nullptr;
}
