// Walking a box and reading its messages.
#include "sched/msgbox/box.h"

namespace brevon::msgbox {
namespace {

// Puts the record into the box's list and makes it the walk's position. No record gives null and a
// failed one MSGHANDLE_ERROR; both leave the position as it was.
MSGHANDLE Adopt(Box& box, Record record, int32_t class_limit) {
  if (!record) return record.failed() ? MSGHANDLE_ERROR : nullptr;
  // A list never moves its elements, so the handle stays good while others come and go.
  // MSGDELETEMESSAGE erases the message by its `place`.
  const auto place = box.messages.emplace(box.messages.end(), box, std::move(record), class_limit);
  place->place = place;
  box.last = &*place;
  box.after_deleted = 0;
  return &*place;
}

int32_t NextPosition(const Box& box) {
  if (box.last) {
    // Asked afresh each time: if the message found at 3 has moved to 2 after a deletion before it,
    // the next one is at 3, not 4. If the message at 3 was itself deleted, `after_deleted` is 3
    // and is used without adding one.
    const int32_t number = DBGETRECNOFROMINDEX(box.last->record.get(), kClass);
    return number > 0 ? number + 1 : DBREC_NEXT;
  }
  return box.after_deleted > 0 ? box.after_deleted : DBREC_NEXT;
}

template <typename T>
const T* ValueOf(const Message* message, Field field) {
  if (!CheckHandle(message)) return nullptr;
  return static_cast<const T*>(DBFIELDGET(message->record.get(), field));
}

}  // namespace
}  // namespace brevon::msgbox

using namespace brevon;
using namespace brevon::msgbox;

MSGBOXHANDLE MSGOPENMESSAGEBOX(DBFILE file, const char* mailbox, uint16_t selector, uint16_t) {
  if (!DBFILEPERFORMCHANGECHECK(file)) return nullptr;
  Table table(MSGOPENTABLE(file, mailbox, selector));
  // A box that does not exist still gets a handle, with an empty table; only an error gives null.
  return table.failed() ? nullptr : new Box{std::move(table)};
}

MSGBOXHANDLE MSGCLOSEMESSAGEBOX(MSGBOXHANDLE box) {
  // The messages are declared after the table and so go first, unlocking their records while it is
  // still open. Every message handle of the box dies here.
  delete box;
  return nullptr;
}

BOOL MSGHOWMANYMESSAGES(MSGBOXHANDLE box, uint32_t* count) {
  if (!CheckHandle(box)) return false;
  // A missing box holds 0 messages and succeeds; a negative count is a failure, reported as 0 with
  // false.
  const int32_t records = box->table ? DBINDEXGETRECCOUNT(box->table.get(), kClass) : 0;
  *count = std::max(records, 0);
  return records >= 0;
}

MSGHANDLE MSGFINDFIRSTMESSAGE(MSGBOXHANDLE box, uint32_t first_class, uint32_t class_limit) {
  if (!CheckHandle(box)) return MSGHANDLE_ERROR;
  if (!box->table) return nullptr;
  Record first = first_class != 0 ? FindRecord(box->table.get(), kClass, first_class)
                                  : OpenRecord(box->table.get(), kClass, DBREC_FIRST);
  return Adopt(*box, std::move(first), static_cast<int32_t>(class_limit));
}

MSGHANDLE MSGFINDNEXTMESSAGE(MSGHANDLE message) {
  if (!CheckHandle(message)) return MSGHANDLE_ERROR;
  const int32_t limit = message->class_limit;
  // Goes on from the message that the box found last, which need not be the one passed in; that
  // one only gives the box and the limit.
  Record next = OpenRecord(message->box.table.get(), kClass, NextPosition(message->box));
  // The limit itself is still included: with 5, class 5 is found and class 6 ends the walk.
  if (next && limit != 0 && next.Get<int32_t>(kClass) > limit) return nullptr;
  return Adopt(message->box, std::move(next), limit);
}

uint32_t MSGGETMESSAGECLASS(MSGHANDLE message) {
  return CheckHandle(message) ? message->record.Get<uint32_t>(kClass) : 0;
}

int32_t MSGGETMESSAGESTATUS(MSGHANDLE message) {
  return ValueOf<void>(message, kStatus) ? message->record.Get<int32_t>(kStatus) : -1;
}

const OSDATETIME* MSGGETMESSAGEDATETIME(MSGHANDLE message) {
  return ValueOf<OSDATETIME>(message, kDateTime);
}

const char* MSGGETMESSAGERECIPIENTLIST(MSGHANDLE message) {
  return ValueOf<char>(message, kRecipientList);
}

const char* MSGGETMESSAGESENDER(MSGHANDLE message) { return ValueOf<char>(message, kSender); }

const char* MSGGETMESSAGESUBJECT(MSGHANDLE message) {
  const char* subject = ValueOf<char>(message, kSubject);
  // An empty subject falls back to the text; a missing one stays null.
  return subject && !*subject ? MSGGETMESSAGETEXT(message) : subject;
}

const char* MSGGETMESSAGETEXT(MSGHANDLE message) { return ValueOf<char>(message, kText); }

const char* MSGGETMESSAGEDATANAME(MSGHANDLE message) { return ValueOf<char>(message, kDataName); }

const void* MSGGETMESSAGEDATA(MSGHANDLE message, uint32_t* size) {
  const ByteView data = CheckHandle(message) ? message->record.GetBytes(kData) : ByteView();
  *size = static_cast<uint32_t>(data.size());
  return data.empty() ? nullptr : data.data();
}

const char* MSGGETMESSAGEATTACHMENTLIST(MSGHANDLE message) {
  return ValueOf<char>(message, kAttachments);
}

const char* MSGGETMESSAGEATTLISTALIAS(MSGHANDLE message) {
  return ValueOf<char>(message, kAttachmentsAlias);
}
