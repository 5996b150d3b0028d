// A message leaves its old place only once it is safe in the new one, so a kill can repeat it but
// never lose it.
#include "services/forwarding.h"

#include "platform/descriptor.h"
#include "portdb/file.h"
#include "sched/attachment_copies.h"
#include "sched/brs.h"
#include "sched/message_box.h"
#include "services/logon.h"
#include "services/mail/transport/errors.h"
#include "services/mail_store.h"

namespace brevon::transport {
namespace {

const ModuleDeclaration kModule({.name = "QWFORWRD"});

/// One message that cannot be moved must not hold up the others. The first failure is reported.
bool MoveEach(auto& messages, auto move) {
  std::optional<OSERRORINFO> failure;
  for (auto& message : messages) {
    if (move(message)) continue;
    if (!failure) failure = *OSERRORGETERRORINFO();
    OSERRORCLEARERROR();
  }
  if (failure) *OSERRORGETERRORINFO() = *failure;
  return !failure;
}

bool Send(HXPORT transport, const char* user, MSGHANDLE message) {
  uint32_t size = 0;
  const void* data = MSGGETMESSAGEDATA(message, &size);
  return XPORTSENDMESSAGE(transport, user, MSGGETMESSAGERECIPIENTLIST(message),
                          MSGGETMESSAGESUBJECT(message), MSGGETMESSAGETEXT(message), data, size,
                          MSGGETMESSAGEDATANAME(message), MSGGETMESSAGEATTACHMENTLIST(message),
                          MSGGETMESSAGEATTLISTALIAS(message));
}

/// The message is locked first, so that two who forward at once do not both send it.
bool SendAndDelete(HXPORT transport, const char* user, MSGHANDLE message) {
  if (const ExpectedError gone(RV_RemoteDelete); !MSGENSUREMESSAGEDELETE(message)) {
    return gone.Take() || Fail(RV_RecordLocked);
  }
  if (Send(transport, user, message)) return !MSGDELETEMESSAGE(message);
  MSGABORTMESSAGEDELETE(message);
  return false;
}

bool IsSchedulingMail(const mail::Mail& mail) {
  return !mail.is_delivery_report && !mail.items.empty() &&
         (mail.items[0].name == kAgentDataName || mail.items[0].name == kPersonDataName);
}

OSDATETIME DateOfMail(const mail::Mail& mail) {
  if (!mail.date) return Now();
  const DOSDATETIME& sent = *mail.date;
  const OSDATETIME date{sent.year, sent.month, sent.day, sent.hour, sent.minute, sent.second};
  return OSISVALIDDATETIME(&date) ? date : Now();
}

bool Store(DBFILE file, const char* user, const char* user_file, const mail::Mail& mail) {
  AttachmentCopies copies(nullptr, user_file);
  TextList aliases;
  for (const mail::Item& item : std::span(mail.items).subspan(1)) {
    if (!copies.Write(item.bytes)) return false;
    aliases.Add(item.name.empty() ? TextsIn(copies.names().get()).back() : item.name);
  }
  const OSDATETIME date = DateOfMail(mail);
  const TextList recipients(user);
  const mail::Item& data = mail.items[0];
  const MSGBOXRECORD record{.messageClass = kCalendarItem,
                            .dateTime = &date,
                            .recipientList = recipients.get(),
                            .sender = mail.sender.empty() ? nullptr : mail.sender.c_str(),
                            .subject = mail.subject.c_str(),
                            .text = mail.text.c_str(),
                            .dataLength = static_cast<uint32_t>(data.bytes.size()),
                            .data = data.bytes.data(),
                            .dataName = data.name.c_str(),
                            .attachments = copies.names().get(),
                            .attachmentsAlias = aliases.get()};
  BoxWriter box(file, user, kInboundBox);
  if (!box || !box.Write(record) || !box.Commit()) return false;
  copies.Keep();
  return true;
}

bool StoreAndRemove(DBFILE file, const char* user, const char* user_file,
                    const mail::Mailbox& mailbox, mail::Place& place) {
  mail::Mail mail;
  mail::StoreError error = mailbox.Read(place, mail);
  if (error == 0 && IsSchedulingMail(mail)) {
    // An unshared file would keep the message in memory only.
    if (!Store(file, user, user_file, mail) || !DBFILECOMMIT(file)) return false;
    error = mailbox.Remove(place);
  }
  return error == ENOENT || StoreSucceeded(error);
}

}  // namespace
}  // namespace brevon::transport

using namespace brevon;
using namespace brevon::transport;

BOOL FORWARDOUTBOUND(HXPORT transport, void* file, const char* user) {
  const UniqueMessageBox box(MSGOPENMESSAGEBOX(static_cast<DBFILE>(file), user, kOutboundBox, 0));
  if (!box) return false;
  // A deletion moves the place of the walk, so the walk comes first.
  std::vector<MSGHANDLE> messages;
  for (MSGHANDLE message = MSGFINDFIRSTMESSAGE(box.get(), 0, 0); message;
       message = MSGFINDNEXTMESSAGE(message)) {
    if (message == MSGHANDLE_ERROR) return false;
    messages.push_back(message);
  }
  return MoveEach(messages,
                  [&](MSGHANDLE message) { return SendAndDelete(transport, user, message); });
}

BOOL FORWARDINBOUND(HXPORT, void* file, const char* user) {
  const auto database = static_cast<DBFILE>(file);
  directory::Entry owner;
  char user_file[kVirtualNameSize];
  if (directory::FindEntry(user, owner) != kDirOk) return Fail(RV_NoNamedFile, user);
  if (!DBMEMFILETOVIRTUALFILE(database, user_file)) return false;

  // A mail is in both places for a while, and a second receiver would file it again. That one does
  // not wait, since the first may be waiting for a lock that it holds on the user's file.
  const mail::Mailbox mailbox(owner.mail_file);
  const Descriptor turn = LockDirectory(mailbox.Path(), IfLocked::kFail);
  if (!turn) {
    if (errno == EWOULDBLOCK) return TransportFailure(kXportErrorSessionBusy);
    return errno == ENOENT || StoreSucceeded(errno);  // The first delivery makes the mailbox.
  }

  std::vector<mail::Place> places;
  if (!StoreSucceeded(mailbox.List({}, places))) return false;
  return MoveEach(places, [&](mail::Place& place) {
    return StoreAndRemove(database, user, user_file, mailbox, place);
  });
}
