// Importing a message that came as a file, to somebody whom no agent serves.
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/text_list.h"
#include "portdb/owners.h"
#include "sched/brs_fields.h"
#include "sched/calendar.h"
#include "sched/request.h"
#include "sched/wording.h"
#include "services/directory.h"
#include "services/net.h"

namespace brevon::sched {
namespace {

// Asks twice: the first call has no buffer and must fail with `kDirBufferTooSmall`, which yields
// the size; any other result counts as having no user.
std::optional<std::string> CurrentUser(HWND owner, HDIRCONTEXT context) {
  uint16_t size = 0;
  if (DIRGETCURRENTUSER(owner, context, nullptr, 0, &size) != kDirBufferTooSmall) return {};
  std::string name(size, '\0');
  if (DIRGETCURRENTUSER(owner, context, name.data(), size, &size) == kDirFailed) return {};
  // Going through `c_str()` cuts the string at its first zero. Returned as it is, it would keep
  // the whole buffer's length, and the name would carry the terminator and any padding.
  return name.c_str();
}

// Refuses a message without an item, a sender or an event time before anything is written. The
// whole message goes along as the record's data, under the path as its name.
bool FileMessage(BoxWriter& inbox, const std::string& user, BRSDECOMPOSED message, ByteView data,
                 const char* path) {
  const BRSDECOMPOSEDITEM item = BRSGETFIRSTITEM(message, kAnyItem);
  const BRSADDRESS* sender = FindField<BRS_SENDER>(message);
  if (!item || !sender || !HasField(item, BRS_EVENTDATETIME)) return false;
  // Items of every type are announced in the calendar's words.
  const auto subject = TakeHeapText([&](OSFARHEAP heap) {
    return CALENG_MAKEITEMSUBJECT(heap, BRSMSGTYPE(message), sender->name);
  });
  const OSDATETIME now = Now();
  const TextList recipients(user);
  // The record only points at `now`, `recipients`, `subject` and `data`, so all of them must stay
  // alive until `Write` returns.
  return subject && inbox.Write({.messageClass = BRSITEMTYPE(item),
                                 .dateTime = &now,
                                 .recipientList = recipients.get(),
                                 .sender = sender->name,
                                 .subject = subject->c_str(),
                                 .text = FindField<BRS_BODY>(item),
                                 .dataLength = static_cast<uint32_t>(data.size()),
                                 .data = data.data(),
                                 .dataName = path});
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL SCHEDBRSTOINBOUND(HWND owner, HXPORT transport, const char* path) {
  // This handle only tests that the file can be opened, so that the user gets a message box; it is
  // closed at once, and `ReadWholeFile` works from the path.
  if (!UniqueFile(OpenFile(path, nullptr, OF_READ))) {
    MessageBox(owner, "Couldn't open the command line file", "BrvSched", MB_ICONSTOP | MB_OK);
    return false;
  }
  const std::optional<Bytes> data = ReadWholeFile(path);
  if (!data) return Fail(RV_ReadFailure, path);
  const UniqueMessage message = DecomposeBrs(AsText(*data));
  if (!message) return false;

  const DirectoryContext context(DIROPENCONTEXT(transport));
  const auto user = context ? CurrentUser(owner, context.get()) : std::nullopt;
  char name[kVirtualNameSize];
  // The name of the user's file is derived from the user's name, so without a current user there
  // is nowhere to file the message.
  if (!user || !NETMAKENAME(context.get(), user->c_str(), name)) return false;
  const DatabaseFile file(
      DBFILEOPEN(owner, name, kUserFileTags, transport, context.get(), DBACCESS_CREATE));
  if (!file) return false;
  BoxWriter inbox(file.get(), user->c_str(), kInboundBox);
  // The commit comes last and only after `FileMessage` has succeeded, so a message turned down
  // there is never committed to the inbox.
  return inbox && FileMessage(inbox, *user, message.get(), *data, path) && inbox.Commit();
}
