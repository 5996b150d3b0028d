// The library's ordinals, its capabilities, its statuses and its sessions.
#include <cerrno>
#include <charconv>
#include <cstring>

#include "services/logon.h"
#include "services/mail/vim/objects.h"
#include "services/support.h"

namespace brevon::vim {
namespace {

using services::NumberSetting;
using services::TextSetting;

struct StatusText {
  VIMSTATUS status;
  std::string_view text;
};
constexpr StatusText kStatusTexts[] = {
    {kVimOk, "Done"},
    {kVimFailure, "The mail store cannot be used"},
    {kVimBadHandle, "The session, container or message is not open"},
    {kVimBadParameter, "The request is not valid"},
    {kVimBufferTooSmall, "The answer does not fit its buffer"},
    {kVimBadSelector, "The mail system has no such header or filter"},
    {kVimNotInitialized, "The mail system has not been started"},
    {kVimLogonRefused, "The name is not in the directory, or the password is wrong"},
    {kVimAccessDenied, "The directory does not let this user act under that name"},
    {kVimUnknownRecipient, "A recipient is not in the directory"},
    {kVimDiskFull, "The mail cannot be stored"},
    {kVimTooLarge, "The mail is too large"},
    {kVimUnknownCapability, "The mail system has no such capability"},
    {kVimNoSuchMessage, "The message is no longer there"},
    {kVimIncompleteMessage, "The message is incomplete"},
    {kVimRecipientFormRefused, "The form of the recipient is not accepted"},
    {kVimNotSupported, "The mail system does not support this"},
    {kVimNoMoreMessages, "There are no more messages"},
    {kVimItemNotSaved, "The attached item cannot be saved"},
};

int32_t LongSetting(const char* key, int32_t fallback) {
  const std::string text = TextSetting(kSettings, key);
  std::from_chars(text.data(), text.data() + text.size(), fallback);
  return fallback;
}

bool IsOmitted(std::string_view list, uint16_t ordinal) {
  while (!list.empty()) {
    uint16_t number = 0;
    const char* end = std::from_chars(list.begin(), list.end(), number).ptr;
    if (number == ordinal) return true;
    list.remove_prefix(std::max<size_t>(end - list.begin(), 1));
  }
  return false;
}

BOOL LibMain(HINSTANCE) {
  std::vector<Ordinal>& ordinals = ThisImage().definition.ordinals;
  ordinals = {
      {kVimOrdinalInitialize, VIMINITIALIZE},
      {kVimOrdinalQueryCapability, VIMQUERYCAPABILITY},
      {kVimOrdinalGetDefaults, VIMGETDEFAULTS},
      {kVimOrdinalOpenSession, VIMOPENSESSION},
      {kVimOrdinalCloseSession, VIMCLOSESESSION},
      {kVimOrdinalTerminate, VIMTERMINATE},
      {kVimOrdinalStatusText, VIMSTATUSTEXT},
      {kVimOrdinalCreateMessage, VIMCREATEMESSAGE},
      {kVimOrdinalSetHeader, VIMSETHEADER},
      {kVimOrdinalAddRecipient, VIMADDRECIPIENT},
      {kVimOrdinalAddItem, VIMADDITEM},
      {kVimOrdinalSubmitMessage, VIMSUBMITMESSAGE},
      {kVimOrdinalEndMessage, VIMENDMESSAGE},
      {kVimOrdinalOpenContainer, VIMOPENCONTAINER},
      {kVimOrdinalListMessages, VIMLISTMESSAGES},
      {kVimOrdinalRemoveMessage, VIMREMOVEMESSAGE},
      {kVimOrdinalCloseContainer, VIMCLOSECONTAINER},
      {kVimOrdinalOpenMessage, VIMOPENMESSAGE},
      {kVimOrdinalReadHeaders, VIMREADHEADERS},
      {kVimOrdinalListItems, VIMLISTITEMS},
      {kVimOrdinalSaveItem, VIMSAVEITEM},
      {kVimOrdinalOpenGatewaySession, VIMOPENGATEWAYSESSION},
      {kVimOrdinalRemoveFromFolder, VIMREMOVEFROMFOLDER},
      {kVimOrdinalFileMessage, VIMFILEMESSAGE},
  };
  const std::string omitted = TextSetting(kSettings, kOmitOrdinalsKey);
  std::erase_if(ordinals, [&](const Ordinal& each) { return IsOmitted(omitted, each.number); });
  return true;
}

const ModuleDeclaration kModule({.name = "VIM", .start = LibMain});

template <typename T>
VIMSTATUS Answer(std::type_identity_t<T> value, ByteSpan buffer) {
  return Store<T>(buffer, 0, value) ? kVimOk : kVimBufferTooSmall;
}

}  // namespace

int32_t MaxTextItem() { return LongSetting("MaxTextItem", kVimNoLimit); }

VIMSTATUS StatusOf(mail::StoreError error) {
  if (error == 0) return kVimOk;
  if (error == ENOENT) return kVimNoSuchMessage;
  if (error == EFBIG) return kVimTooLarge;
  return VIMSTATUS{
      MAKELONG(error == ENOSPC || error == EDQUOT ? kVimDiskFull : kVimFailure, error)};
}

}  // namespace brevon::vim

using namespace brevon;
using namespace brevon::vim;

VIMSTATUS VIMINITIALIZE() {
  ++TheObjects().uses;
  return kVimOk;
}

VIMSTATUS VIMTERMINATE() {
  Objects& objects = TheObjects();
  if (objects.uses == 0) return kVimNotInitialized;
  if (--objects.uses > 0) return kVimOk;
  for (const VIMSESSION session : objects.sessions.Handles()) VIMCLOSESESSION(session);
  return kVimOk;
}

VIMSTATUS VIMQUERYCAPABILITY(VIMCAPABILITY capability, uint16_t size, void* buffer) {
  if (!buffer) return kVimBadParameter;
  const ByteSpan answer(static_cast<uint8_t*>(buffer), size);
  switch (capability) {
    case kVimCapSystemName:
      CopyText({static_cast<char*>(buffer), size},
               TextSetting(kSettings, "Name", kVimDefaultSystemName));
      return kVimOk;
    case kVimCapAttachments:
    case kVimCapNeedsPassword:
      return Answer<uint16_t>(true, answer);
    case kVimCapNeedsUserName:
      return Answer<uint16_t>(NumberSetting(kSettings, "NeedsUserName", true), answer);
    case kVimCapNeedsContainerPath:
      return Answer<uint16_t>(NumberSetting(kSettings, "NeedsContainerPath"), answer);
    case kVimCapMaxTextItem:
      return Answer<int32_t>(MaxTextItem(), answer);
    case kVimCapRichText:
      return Answer<int32_t>(LongSetting("RichText", 0), answer);
    case kVimCapTextForm:
      return Answer<int32_t>(LongSetting("TextForm", kVimTextFormPlain), answer);
    case kVimCapVersion:
      return Answer<int32_t>(kVimVersion, answer);
    case kVimCapExtensions:
    case kVimCapExtensionVersion:
      if (const int32_t version = LongSetting("Extensions", 1)) {
        return Answer<int32_t>(version, answer);
      }
  }
  return kVimUnknownCapability;
}

VIMSTATUS VIMGETDEFAULTS(uint16_t path_size, char* path, uint16_t name_size, char* name) {
  const bool fits = CopyWholeText(TextBuffer(path, path_size), mail::kStorePath) &&
                    CopyWholeText(TextBuffer(name, name_size), directory::DefaultUser());
  return fits ? kVimOk : kVimBufferTooSmall;
}

VIMSTATUS VIMSTATUSTEXT(VIMSESSION, VIMSTATUS status, uint32_t, uint32_t size, char* text) {
  std::string sentence = "The mail system has failed";
  for (const auto& [code, meaning] : kStatusTexts) {
    if (code == VimStatusCode(status)) sentence = meaning;
  }
  if (const int reason = HIWORD(status)) sentence.append(": ").append(std::strerror(reason));
  CopyText(TextBuffer(text, static_cast<int>(size)), sentence + '.');
  return kVimOk;
}

VIMSTATUS VIMOPENSESSION(const char*, const char* user, const char* password, uint32_t, VIMCHARSET,
                         VIMSESSION* session) {
  *session = {};
  if (TheObjects().uses == 0) return kVimNotInitialized;
  directory::Entry entry;
  const DIRRESULT result = directory::Authenticate(TextOrEmpty(user), TextOrEmpty(password), entry);
  if (result != kDirOk) return StatusOf(result, kVimLogonRefused);
  return Issue(TheObjects().sessions, Session{std::move(entry)}, session);
}

// Who may send under other names is for the directory to say, so the two kinds are alike.
VIMSTATUS VIMOPENGATEWAYSESSION(const char* container_path, const char* user, const char* password,
                                uint32_t version, VIMCHARSET charset, VIMSESSION* session) {
  *session = {};
  if (const VIMSTATUS refusal{NumberSetting(kSettings, kGatewayStatusKey)}) return refusal;
  return VIMOPENSESSION(container_path, user, password, version, charset, session);
}

VIMSTATUS VIMCLOSESESSION(VIMSESSION session) {
  Objects& objects = TheObjects();
  if (!objects.sessions.Remove(session)) return kVimBadHandle;
  const auto close_in = [&](auto& table, auto session_of) {
    for (const auto handle : table.Handles()) {
      if (std::invoke(session_of, *table.Find(handle)) == session) table.Remove(handle);
    }
  };
  close_in(objects.containers, &Container::session);
  close_in(objects.messages, &OpenMessage::session);
  close_in(objects.drafts, &Draft::session);
  return kVimOk;
}
