// Features, logons and sending.
#include "services/transport.h"

#include <map>

#include "platform/file.h"
#include "platform/text_list.h"
#include "services/ids/post_office.h"
#include "services/logon.h"
#include "services/mail/transport/errors.h"
#include "services/mail/transport/own_vim_session.h"
#include "services/mail_store.h"

namespace brevon::transport {
namespace {

const ModuleDeclaration kModule({.name = "QWXPORT"});

struct Feature {
  const char* key;
  XPORTFEATURE number;
  // The answer when the settings do not have `key`.
  bool fallback;
};
constexpr Feature kFeatures[] = {
    {"AgentMailText", kXportAgentMailText, true},
    {"Sends", kXportSends, false},
    {"OwnsVimSession", kXportOwnsVimSession, false},
    {"StandAlone", kXportStandAlone, false},
    {"Remote", kXportRemote, false},
};

/// What the transport keeps of a logon; the directory keeps whose it is.
struct Logon {
  std::string password;
  std::string container_path;
  uint32_t sent_count = 0;
  OwnVimSession vim;
};

// A map keeps each `Logon` in place while others come and go. That matters because `OwnVimSession`
// can be neither copied nor moved, and because `FindLogon` hands out pointers.
auto& Logons() { return LibraryData<std::map<HXPORT, Logon>>(); }

/// Null, with the error recorded, for a handle that is not logged on.
Logon* FindLogon(HXPORT transport) {
  const auto found = Logons().find(transport);
  if (found != Logons().end()) return &found->second;
  TransportFailure(kXportErrorNotLoggedOn);
  return nullptr;
}

auto BindDelivery() {
  return services::BindLate<decltype(&MAILDELIVER)>(mail::kLibrary, "MAILDELIVER");
}

// One unknown name fails the whole list, and so does an empty list. After a failure `recipients`
// still holds the entries made so far, the last of them unresolved, so it must not be used.
bool FindRecipients(const char* list, std::vector<directory::Entry>& recipients) {
  for (const char* name : TextsIn(list)) {
    const DIRRESULT found = directory::FindEntry(name, recipients.emplace_back());
    if (found != kDirOk) return TransportFailure(kXportErrorUnknownRecipient, name);
  }
  return !recipients.empty() || TransportFailure(kXportErrorUnknownRecipient);
}

bool AttachFiles(const char* files, const char* aliases, std::vector<mail::Item>& items) {
  // Labels go with files by position, and a file beyond the last label goes by its base name:
  // "a.txt" and "b.txt" with the single alias "x" become "x" and "b.txt".
  const std::vector<const char*> labels = TextsIn(aliases);
  // The limit is for all the files together: after files of 3 and 5 bytes, the next may have
  // `kMaxContentSize` - 8.
  uint32_t room = mail::kMaxContentSize;
  for (size_t index = 0; const char* path : TextsIn(files)) {
    std::optional<Bytes> bytes = ReadWholeFile(path, room);
    if (!bytes) return TransportFailure(kXportErrorAttachment, path);
    // Relies on `ReadWholeFile` returning no more than `room` bytes; with more, the unsigned
    // subtraction would wrap around.
    room -= bytes->size();
    items.push_back(
        {std::string(index < labels.size() ? labels[index] : BaseName(path)), std::move(*bytes)});
    ++index;
  }
  return true;
}

// `size` is the room in `buffer` on entry and the bytes used on return. If the item does not fit,
// nothing is copied and `size` stays as it was.
bool AnswerItem(const void* item, size_t item_size, uint16_t* size, void* buffer) {
  if (item_size > *size) return Fail(RV_BufferTooSmall);
  std::memcpy(buffer, item, item_size);
  *size = static_cast<uint16_t>(item_size);
  return true;
}

bool AnswerItem(const std::string& text, uint16_t* size, void* buffer) {
  // The terminating null is counted: a text of 8 characters needs 9 bytes.
  return AnswerItem(text.c_str(), text.size() + 1, size, buffer);
}

}  // namespace
}  // namespace brevon::transport

using namespace brevon;
using namespace brevon::transport;

int16_t XPORTUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show, const char* caption,
                           uint16_t flags) {
  return services::ShowErrorAbout(ids::kTransportError, owner, *error, show, caption, flags);
}

BOOL XPORTQUERYFEATURE(uint16_t feature) {
  // A number that is not in the table is a feature that is off, not an error.
  for (const auto& [key, number, fallback] : kFeatures) {
    if (number == feature) return services::NumberSetting(kSettings, key, fallback) != 0;
  }
  return false;
}

// Binds the delivery function only to learn whether the store can be reached; sending binds it
// again.
BOOL XPORTSTART() { return BindDelivery() != nullptr; }

// The store stays loaded, and a logon lasts until its own logoff.
void XPORTSTOP() {}

BOOL XPORTLOGON(HWND, const char* container_path, const char* user, const char* password,
                uint16_t) {
  // A null or empty user stands for the directory's default one.
  const std::string name = user && *user ? user : directory::DefaultUser();
  directory::Entry entry;
  if (directory::Authenticate(name, TextOrEmpty(password), entry) != kDirOk) {
    return TransportFailure(kXportErrorLogonRefused, name);
  }
  // Begun under the name from the directory entry, which `Authenticate` filled in, rather than the
  // name as the caller gave it.
  MailLogon transport(directory::BeginLogon(entry.name));
  if (!transport) return Fail(RV_OutOfLocalMemory, sizeof(Logon));

  Logon& logon = Logons()[transport.get()];
  logon.password = TextOrEmpty(password);
  logon.container_path = container_path && *container_path ? container_path : mail::kStorePath;
  if (XPORTQUERYFEATURE(kXportOwnsVimSession) &&
      !logon.vim.Open(container_path, entry.name.c_str(), password)) {
    return false;
  }
  return static_cast<bool>(transport.release());
}

BOOL XPORTGETHANDLE(HWND, HXPORT* transport) {
  *transport = directory::LatestLogon();
  return FindLogon(*transport) != nullptr;
}

void XPORTLOGOFF(HWND) { XPORTLOGOFFHANDLE(directory::LatestLogon()); }

void XPORTLOGOFFHANDLE(HXPORT transport) {
  // `extract` takes the logon out of the map without moving the object. The VIM session is closed
  // explicitly because its destructor does not do so, and before the directory ends the logon it
  // belongs to.
  if (auto logon = Logons().extract(transport)) logon.mapped().vim.Close();
  directory::EndLogon(transport);
}

BOOL XPORTGETUSER(HXPORT transport, BOOL* logged_on, uint32_t, uint32_t, const char** name) {
  // A handle that is not logged on is no failure here: the result is still true, with `logged_on`
  // false and an empty name. Either pointer may be null. The name is the directory's own text, not
  // a copy.
  const char* user = directory::UserOf(transport);
  if (logged_on) *logged_on = user != nullptr;
  if (name) *name = user ? user : "";
  return true;
}

BOOL XPORTGETSESSIONINFO(HXPORT transport, uint16_t item, uint16_t* size, void* buffer) {
  const Logon* logon = FindLogon(transport);
  if (!logon) return false;
  const VIMSESSION session = logon->vim.get();
  switch (item) {
    case kXportItemVimSession:
      // Without a VIM session of its own, the logon answers as for an unknown item.
      if (session == VIMSESSION{}) break;
      return AnswerItem(&session, sizeof session, size, buffer);
    case kXportItemSentCount:
      return AnswerItem(&logon->sent_count, sizeof logon->sent_count, size, buffer);
    case kXportItemPassword:
      return AnswerItem(logon->password, size, buffer);
    case kXportItemContainerPath:
      return AnswerItem(logon->container_path, size, buffer);
  }
  return TransportFailure(kXportErrorBadRequest, Format("session item %u", item));
}

BOOL XPORTSENDMESSAGE(HXPORT transport, const char* sender, const char* recipients,
                      const char* subject, const char* text, const void* data, uint32_t data_length,
                      const char* data_name, const char* files, const char* aliases) {
  Logon* logon = FindLogon(transport);
  if (!logon) return false;
  mail::Mail mail{.sender = std::string(TextOrEmpty(sender)),
                  .subject = std::string(TextOrEmpty(subject)),
                  .text = std::string(TextOrEmpty(text))};
  // Checked before recipients are looked up or files are read, so a refused sender causes no
  // further work.
  if (directory::AuthorizeSender(directory::UserOf(transport), mail.sender) != kDirOk) {
    return TransportFailure(kXportErrorSenderRefused, mail.sender);
  }
  std::vector<directory::Entry> entries;
  if (!FindRecipients(recipients, entries)) return false;

  // Checked before the bytes are copied into the mail.
  if (data_length > mail::kMaxContentSize) return TransportFailure(kXportErrorTooLarge);
  // Data that is null or empty adds no item, even if it has a name.
  if (data && data_length > 0) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    mail.items.push_back({std::string(TextOrEmpty(data_name)), {bytes, bytes + data_length}});
  }
  if (!AttachFiles(files, aliases, mail.items)) return false;

  const auto deliver = BindDelivery();
  if (!deliver || !StoreSucceeded(deliver(mail, entries))) return false;
  // Counts messages that the store has accepted, one for each call however many recipients it has.
  ++logon->sent_count;
  return true;
}
