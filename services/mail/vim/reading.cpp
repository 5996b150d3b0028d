// Containers, and the messages in them.
#include "platform/file.h"
#include "platform/text.h"
#include "services/logon.h"
#include "services/mail/vim/objects.h"

namespace brevon::vim {
namespace {

constexpr std::string_view kServerSeparator = "!!";

VIMDATETIME DateHeader(const std::optional<DOSDATETIME>& date) {
  if (!date) return kVimNoDateTime;
  return {0, date->day, date->month, date->year, 0, date->second, date->minute, date->hour};
}

VIMSTATUS GiveText(const VIMATTRIBUTE& attribute, std::string_view text) {
  CopyText({static_cast<char*>(attribute.buffer), attribute.size}, text);
  return kVimOk;
}

VIMSTATUS GiveValue(const VIMATTRIBUTE& attribute, const auto& value) {
  if (attribute.size < sizeof value) return kVimBufferTooSmall;
  std::memcpy(attribute.buffer, &value, sizeof value);
  return kVimOk;
}

/// `reference` is none outside an enumeration.
VIMSTATUS GiveAttribute(const VIMATTRIBUTE& attribute, const mail::Mail& mail, VIMREF reference) {
  if (!attribute.buffer) return kVimBadParameter;
  switch (attribute.selector) {
    case kVimHeaderDate:
      return GiveValue(attribute, DateHeader(mail.date));
    case kVimHeaderSender:
      return GiveText(attribute, mail.sender);
    case kVimHeaderSubject:
      return GiveText(attribute, mail.subject);
    case kVimHeaderClass:
      return GiveText(attribute, mail.is_delivery_report ? kVimClassNonDelivery : kVimClassMail);
    case kVimHeaderReference:
      return reference == VIMREF{} ? kVimBadSelector : GiveValue(attribute, reference);
    default:
      return kVimBadSelector;
  }
}

VIMSTATUS GiveAttributes(std::span<const VIMATTRIBUTE> attributes, const mail::Mail& mail,
                         VIMREF reference = {}) {
  for (const VIMATTRIBUTE& attribute : attributes) {
    if (const VIMSTATUS status = GiveAttribute(attribute, mail, reference)) return status;
  }
  return kVimOk;
}

VIMSTATUS StartScan(Container& container, VIMFILTER filter, const void* value,
                    VIMPOSITION& position) {
  switch (filter) {
    case kVimFilterNewMail:
      return container.StartFolderScan({}, position);
    case kVimFilterFolder: {
      const std::string_view folder = TextOrEmpty(static_cast<const char*>(value));
      return folder.empty() ? kVimBadParameter : container.StartFolderScan(folder, position);
    }
    case kVimFilterSubmitted:
      container.StartSubmittedScan(position);
      return kVimOk;
    default:
      return kVimBadSelector;
  }
}

bool SaveBytes(const char* path, ByteView bytes) {
  const UniqueFile file(_lcreat(path, 0));
  const auto size = static_cast<int32_t>(bytes.size());
  return file && (size == 0 || _lwrite(file.get(), bytes.data(), size) == size);
}

}  // namespace
}  // namespace brevon::vim

using namespace brevon;
using namespace brevon::vim;

VIMSTATUS VIMOPENCONTAINER(VIMSESSION handle, const char* mail_file, VIMCONTAINER* container) {
  *container = {};
  const Session* session = TheObjects().sessions.Find(handle);
  if (!session) return kVimBadHandle;

  std::string_view name = TextOrEmpty(mail_file);
  if (const size_t server_end = name.find(kServerSeparator); server_end != name.npos) {
    name.remove_prefix(server_end + kServerSeparator.size());
  }
  if (name.empty()) name = session->user.mail_file;
  const DIRRESULT allowed = directory::AuthorizeReader(session->user.name, name);
  if (allowed != kDirOk) return StatusOf(allowed, kVimAccessDenied);
  return Issue(TheObjects().containers, Container(handle, name), container);
}

VIMSTATUS VIMCLOSECONTAINER(VIMCONTAINER container) {
  return TheObjects().containers.Remove(container) ? kVimOk : kVimBadHandle;
}

VIMSTATUS VIMLISTMESSAGES(VIMCONTAINER handle, VIMPOSITION* position, int32_t step,
                          uint16_t attribute_count, const VIMATTRIBUTE* attributes, uint16_t* count,
                          VIMFILTER filter, const void* filter_value, uint32_t, BOOL* more) {
  *count = 0;
  *more = false;
  Container* container = TheObjects().containers.Find(handle);
  if (!container) return kVimBadHandle;
  if (step != kVimForward) return kVimBadParameter;
  if (*position == VIMPOSITION{}) {
    if (const VIMSTATUS status = StartScan(*container, filter, filter_value, *position)) {
      return status;
    }
  }
  Container::Found found;
  if (const VIMSTATUS status = container->Next(*position, found)) return status;
  *count = 1;
  *more = found.more;
  return GiveAttributes({attributes, attribute_count}, *found.mail, found.reference);
}

VIMSTATUS VIMFILEMESSAGE(VIMCONTAINER handle, VIMREF reference, const char* folder) {
  Container* container = TheObjects().containers.Find(handle);
  if (!container) return kVimBadHandle;
  return folder && *folder ? container->File(reference, folder) : kVimBadParameter;
}

VIMSTATUS VIMREMOVEMESSAGE(VIMCONTAINER handle, VIMREF reference) {
  Container* container = TheObjects().containers.Find(handle);
  return container ? container->RemoveFrom(reference, {}) : kVimBadHandle;
}

VIMSTATUS VIMREMOVEFROMFOLDER(VIMCONTAINER handle, VIMREF reference, const char* folder) {
  Container* container = TheObjects().containers.Find(handle);
  if (!container) return kVimBadHandle;
  return folder && *folder ? container->RemoveFrom(reference, folder) : kVimBadParameter;
}

VIMSTATUS VIMOPENMESSAGE(VIMCONTAINER handle, VIMREF reference, uint32_t, VIMMESSAGE* message) {
  *message = {};
  Container* container = TheObjects().containers.Find(handle);
  if (!container) return kVimBadHandle;
  OpenMessage opened{container->session()};
  if (const VIMSTATUS status = container->Read(reference, opened.mail)) return status;
  return Issue(TheObjects().messages, std::move(opened), message);
}

VIMSTATUS VIMREADHEADERS(VIMMESSAGE handle, uint16_t attribute_count,
                         const VIMATTRIBUTE* attributes) {
  const OpenMessage* message = TheObjects().messages.Find(handle);
  return message ? GiveAttributes({attributes, attribute_count}, *message->mail) : kVimBadHandle;
}

// A position is the number of items passed, and so also the reference of the last one.
VIMSTATUS VIMLISTITEMS(VIMMESSAGE handle, VIMPOSITION* position, int32_t step, uint16_t* count,
                       VIMITEM* item, VIMFILTER filter, const void* filter_value, BOOL* more) {
  *count = 0;
  *more = false;
  const OpenMessage* message = TheObjects().messages.Find(handle);
  if (!message) return kVimBadHandle;
  if (step != kVimForward || !filter_value) return kVimBadParameter;
  if (filter != kVimFilterItemClass ||
      *static_cast<const VIMITEMCLASS*>(filter_value) != kVimItemFile) {
    return kVimBadSelector;
  }

  const std::vector<mail::Item>& items = message->mail->items;
  const auto index = static_cast<uint64_t>(*position);
  if (index >= items.size()) return kVimOk;
  *item = {.itemClass = kVimItemFile,
           .size = static_cast<uint32_t>(items[index].bytes.size()),
           .reference = VIMREF{index + 1}};
  CopyText(item->name, items[index].name);
  *position = VIMPOSITION{index + 1};
  *count = 1;
  *more = index + 1 < items.size();
  return kVimOk;
}

VIMSTATUS VIMSAVEITEM(VIMMESSAGE handle, VIMREF item, uint32_t, uint32_t, const VIMFILE* target) {
  const OpenMessage* message = TheObjects().messages.Find(handle);
  if (!message) return kVimBadHandle;
  const uint64_t index = static_cast<uint64_t>(item) - 1;
  if (index >= message->mail->items.size() || !target || !target->path) return kVimBadParameter;
  return SaveBytes(target->path, message->mail->items[index].bytes) ? kVimOk : kVimItemNotSaved;
}
