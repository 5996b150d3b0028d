// Building and submitting a message.
#include "platform/file.h"
#include "services/logon.h"
#include "services/mail/vim/objects.h"
#include "services/support.h"

namespace brevon::vim {
namespace {

using services::NumberSetting;

/// Runs one step on a draft. A step that fails spoils it, so that no incomplete mail goes out.
VIMSTATUS Build(VIMMESSAGE message, auto step) {
  Draft* draft = TheObjects().drafts.Find(message);
  if (!draft) return kVimBadHandle;
  const VIMSTATUS status = step(*draft);
  if (status != kVimOk && status != kVimRecipientFormRefused) draft->state = Draft::kSpoilt;
  return status;
}

std::string_view NameOf(const VIMRECIPIENT& person) {
  return person.address[0] ? TextIn(person.address) : TextIn(person.secondName);
}

VIMSTATUS SetOriginator(Draft& draft, const VIMRECIPIENT& originator) {
  const std::string& user = TheObjects().sessions.Find(draft.session)->user.name;
  draft.mail.sender = NameOf(originator);
  return StatusOf(directory::AuthorizeSender(user, draft.mail.sender), kVimAccessDenied);
}

VIMSTATUS MakeReady(Draft& draft) {
  if (const VIMSTATUS refusal{NumberSetting(kSettings, kReadyStatusKey)}) return refusal;
  if (draft.state == Draft::kSpoilt || draft.recipients.empty()) return kVimIncompleteMessage;
  draft.state = Draft::kReady;
  return kVimOk;
}

VIMSTATUS SetHeader(Draft& draft, VIMSELECTOR selector, ByteView data) {
  switch (selector) {
    case kVimHeaderSubject:
      draft.mail.subject = TextIn(AsText(data));
      return kVimOk;
    case kVimHeaderFolder:
      draft.folder = TextIn(AsText(data));
      return kVimOk;
    case kVimHeaderOriginator:
      if (data.size() < sizeof(VIMRECIPIENT)) return kVimBadParameter;
      return SetOriginator(draft, *reinterpret_cast<const VIMRECIPIENT*>(data.data()));
    case kVimHeaderReady:
      return Load<uint16_t>(data, 0) == 1 ? MakeReady(draft) : kVimBadParameter;
    default:
      return kVimBadSelector;
  }
}

std::optional<Bytes> ContentOf(const VIMFILE& content) {
  if (content.path) return ReadWholeFile(content.path, mail::kMaxContentSize);
  if (!content.buffer && content.size > 0) return std::nullopt;
  const auto* bytes = static_cast<const uint8_t*>(content.buffer);
  return Bytes(bytes, bytes + content.size);
}

VIMSTATUS AddItem(Draft& draft, VIMITEMCLASS item_class, std::string_view name, Bytes bytes) {
  if (item_class == kVimItemFile) {
    draft.mail.items.push_back({std::string(name), std::move(bytes)});
    return kVimOk;
  }
  if (item_class != kVimItemText) return kVimBadSelector;
  const int32_t limit = MaxTextItem();
  if (limit >= 0 && bytes.size() > static_cast<size_t>(limit)) return kVimTooLarge;
  draft.mail.text += TextIn(AsText(bytes));
  return kVimOk;
}

/// Lets the session's open containers find the message under `kVimFilterSubmitted`.
void NoteSubmitted(const Draft& draft, const mail::Place& place) {
  auto& containers = TheObjects().containers;
  for (const VIMCONTAINER handle : containers.Handles()) {
    Container& container = *containers.Find(handle);
    const auto gets_it = [&](const directory::Entry& recipient) {
      return container.Is(mail::Mailbox(recipient.mail_file));
    };
    if (container.session() == draft.session &&
        std::any_of(draft.recipients.begin(), draft.recipients.end(), gets_it)) {
      container.NoteSubmitted(place);
    }
  }
}

VIMSTATUS Submit(const Draft& draft) {
  mail::Place place;
  const mail::StoreError error = mail::Deliver(draft.mail, draft.recipients, draft.folder, place);
  if (!error && draft.folder.empty()) NoteSubmitted(draft, place);
  return StatusOf(error);
}

}  // namespace
}  // namespace brevon::vim

using namespace brevon;
using namespace brevon::vim;

VIMSTATUS VIMCREATEMESSAGE(VIMSESSION handle, const char* message_class, VIMMESSAGE* message) {
  *message = {};
  const Session* session = TheObjects().sessions.Find(handle);
  if (!session) return kVimBadHandle;
  if (TextOrEmpty(message_class) != kVimClassMail) return kVimNotSupported;
  return Issue(TheObjects().drafts, Draft{handle, {.sender = session->user.name}}, message);
}

VIMSTATUS VIMSETHEADER(VIMMESSAGE message, VIMSELECTOR selector, uint16_t size, const void* data) {
  const ByteView bytes(static_cast<const uint8_t*>(data), data ? size : 0);
  return Build(message, [&](Draft& draft) { return SetHeader(draft, selector, bytes); });
}

VIMSTATUS VIMADDRECIPIENT(VIMMESSAGE message, uint32_t, const VIMRECIPIENT* recipient) {
  return Build(message, [&](Draft& draft) {
    if (!recipient) return kVimBadParameter;
    if (recipient->address[0] && NumberSetting(kSettings, kRefuseAddressesKey)) {
      return kVimRecipientFormRefused;
    }
    directory::Entry entry;
    const DIRRESULT found = directory::FindEntry(NameOf(*recipient), entry);
    if (found == kDirOk) draft.recipients.push_back(std::move(entry));
    return StatusOf(found, kVimUnknownRecipient);
  });
}

VIMSTATUS VIMADDITEM(VIMMESSAGE message, VIMITEMCLASS item_class, const char*, uint32_t,
                     const char* name, const VIMFILE* content) {
  return Build(message, [&](Draft& draft) {
    std::optional<Bytes> bytes = content ? ContentOf(*content) : std::nullopt;
    if (!bytes) return kVimBadParameter;
    return AddItem(draft, item_class, TextOrEmpty(name), std::move(*bytes));
  });
}

VIMSTATUS VIMSUBMITMESSAGE(VIMMESSAGE message) {
  const VIMSTATUS ready = Build(message, MakeReady);
  const VIMSTATUS ended = VIMENDMESSAGE(message);
  return ready == kVimOk ? ended : ready;
}

VIMSTATUS VIMENDMESSAGE(VIMMESSAGE message) {
  if (TheObjects().messages.Remove(message)) return kVimOk;
  const std::unique_ptr<Draft> draft = TheObjects().drafts.Remove(message);
  if (!draft) return kVimBadHandle;
  return draft->state == Draft::kReady ? Submit(*draft) : kVimOk;
}
