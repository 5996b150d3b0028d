// Loading the mail library, and learning what kind of mail system it serves.
#include "agent/engine/agent.h"
#include "platform/text.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

constexpr char kSchedulingSection[] = "Scheduling";
// One less than the library's buffer, which leaves room for the terminator. Names from the
// settings are cut to the same length before they are compared or shown.
constexpr size_t kMaxSystemName = kVimSystemNameSize - 1;

struct KnownSystem {
  std::string_view name;
  MailSystemKind kind;
  uint16_t shown_name;
};
constexpr KnownSystem kKnownSystems[] = {
    {"KQPOST", MailSystemKind::kKqPost, ids::kKqPostName},
    {"VESMER", MailSystemKind::kVesmer, ids::kVesmerName},
};

// Serves the messages only. If the path cannot be had, the bare library name stands in for it.
std::string LibraryPath() {
  char path[kTextSize];
  const bool fits = GetModuleFileName(TheAgent().mail.library.get(), path, sizeof path) > 0;
  return fits ? Utf8ToAnsi(path) : kVimLibrary;
}

// Fills the call table by ordinal. The first three calls are optional and stay null when the
// library lacks them, so test them before use. The rest are required: the chain stops at the first
// one missing and reports its ordinal.
bool AGENTBINDORDINALS(HINSTANCE library, VimCalls& vim) {
  const auto find = [&]<typename Call>(Call& call, uint16_t ordinal) {
    call = Bind<Call>(library, ordinal);
    return call != nullptr;
  };
  const auto need = [&](auto& call, uint16_t ordinal) {
    return find(call, ordinal) || Refuse(ids::kMailCallMissing, LibraryPath(), ordinal);
  };
  find(vim.open_gateway_session, kVimOrdinalOpenGatewaySession);
  find(vim.file_message, kVimOrdinalFileMessage);
  find(vim.remove_from_folder, kVimOrdinalRemoveFromFolder);
  return need(vim.initialize, kVimOrdinalInitialize) &&
         need(vim.query_capability, kVimOrdinalQueryCapability) &&
         need(vim.get_defaults, kVimOrdinalGetDefaults) &&
         need(vim.open_session, kVimOrdinalOpenSession) &&
         need(vim.close_session, kVimOrdinalCloseSession) &&
         need(vim.terminate, kVimOrdinalTerminate) &&
         need(vim.status_text, kVimOrdinalStatusText) &&
         need(vim.create_message, kVimOrdinalCreateMessage) &&
         need(vim.set_header, kVimOrdinalSetHeader) &&
         need(vim.add_recipient, kVimOrdinalAddRecipient) &&
         need(vim.add_item, kVimOrdinalAddItem) &&
         need(vim.submit_message, kVimOrdinalSubmitMessage) &&
         need(vim.end_message, kVimOrdinalEndMessage) &&
         need(vim.open_container, kVimOrdinalOpenContainer) &&
         need(vim.list_messages, kVimOrdinalListMessages) &&
         need(vim.remove_message, kVimOrdinalRemoveMessage) &&
         need(vim.close_container, kVimOrdinalCloseContainer) &&
         need(vim.open_message, kVimOrdinalOpenMessage) &&
         need(vim.read_headers, kVimOrdinalReadHeaders) &&
         need(vim.list_items, kVimOrdinalListItems) && need(vim.save_item, kVimOrdinalSaveItem);
}

// The type of `value` decides the size that the library is told: 2 bytes for a `uint16_t`, 4 for
// an `int32_t`, the whole array for a name. Changing a variable's type therefore changes the
// request.
bool Query(VIMCAPABILITY capability, auto& value) {
  return Check(TheAgent().vim.query_capability(capability, sizeof value, &value));
}

// Cleans up nothing itself on failure; the scope exit in `AGENTBINDMAIL` does that for every
// return.
bool LoadMailLibrary(AGENTCONTEXT& agent) {
  MailSystem& mail = agent.mail;
  mail.library.reset(LoadLibrary(kVimLibrary));
  if (!mail.library) return Fail(RV_ExecuteError, kVimLibrary, 0);
  if (!AGENTBINDORDINALS(mail.library.get(), agent.vim)) return false;
  if (!mail.transport_owns_session) {
    if (!Check(agent.vim.initialize())) return false;
    // Set only after success, so that `AGENTUNBINDMAIL` terminates the library just when this code
    // initialized it.
    mail.initialized = true;
  }
  char name[kVimSystemNameSize] = {};
  if (!Query(kVimCapSystemName, name)) return false;
  mail.name = TextIn({name, kMaxSystemName});
  return true;
}

bool ReportBinding(const AGENTCONTEXT& agent) {
  const MailSystem& mail = agent.mail;
  if (mail.transport_owns_session) {
    Say(kLevelDiagnostic, ids::kTransportOwnsSession);
  } else if (mail.transport_sends) {
    Say(kLevelDiagnostic, ids::kTransportSends);
  }
  int32_t value = 0;
  if (!Query(kVimCapVersion, value)) return false;
  Put(kLevelDiagnostic, kLineUnstamped, ids::kMailVersion, mail.name, value, LibraryPath());

  // Asked without `Query`, because a library that does not know this capability is a normal case
  // and not an error to record.
  const VIMSTATUS extended = agent.vim.query_capability(kVimCapExtensions, sizeof value, &value);
  if (VimStatusCode(extended) != kVimUnknownCapability) {
    if (!Query(kVimCapExtensionVersion, value)) return false;
    const auto indented = Indent();
    Put(kLevelDiagnostic, kLineUnstamped, ids::kMailExtensions, mail.name, value);
  }
  PutEmptyLine(kLevelDiagnostic, kLineUnstamped);
  return true;
}

// Compares without regard to case or to blanks around an entry. An empty list holds no name.
bool IsListed(std::string_view name, std::string_view list) {
  while (!list.empty()) {
    const std::string_view entry = list.substr(0, list.find(','));
    if (EqualIgnoringCase(Trim(entry), name)) return true;
    // With "KQPOST, VESMER" the first turn removes 7 characters and leaves " VESMER". That last
    // entry has no comma, so 8 would be removed from 7; the minimum keeps the prefix within the
    // list.
    list.remove_prefix(std::min(entry.size() + 1, list.size()));
  }
  return false;
}

// Applies two tests, and a name must pass both: `ExpectedVIM`, if set, demands one system, and
// `SupportedVIM` must list the name even when it was the expected one.
bool IsAccepted(const std::string& name) {
  const std::string expected =
      TextSetting("ExpectedVIM", {}, kProfilePrivateThenShared, kSchedulingSection)
          .substr(0, kMaxSystemName);
  if (!expected.empty() && !EqualIgnoringCase(expected, name)) {
    return Refuse(ids::kMailSystemUnexpected, expected, name, LibraryPath(), name);
  }
  const std::string supported =
      TextSetting("SupportedVIM", SystemString(ids::kSupportedMailSystems),
                  kProfilePrivateThenShared, kSchedulingSection);
  return IsListed(name, supported) || Refuse(ids::kMailSystemUnsupported, name, LibraryPath());
}

// Must run after `IsAccepted`, since it may replace the library's own name, which the settings are
// compared with, by the one to show. A name not in the table is no error: it stays as it is, with
// the kind `kOther`.
bool LearnCapabilities(MailSystem& mail) {
  const auto* known = std::ranges::find(kKnownSystems, mail.name, &KnownSystem::name);
  if (known != std::end(kKnownSystems)) {
    mail.kind = known->kind;
    mail.name = SystemString(known->shown_name).substr(0, kMaxSystemName);
  }
  uint16_t needs_path = 0;
  uint16_t needs_name = 0;
  // Takes answers that nobody reads; the queries must succeed all the same.
  uint16_t unused = 0;
  const bool answered =
      Query(kVimCapNeedsContainerPath, needs_path) && Query(kVimCapNeedsUserName, needs_name) &&
      Query(kVimCapNeedsPassword, unused) && Query(kVimCapMaxTextItem, mail.max_text_item) &&
      Query(kVimCapTextForm, mail.text_form) && Query(kVimCapRichText, mail.rich_text) &&
      Query(kVimCapAttachments, unused);
  mail.needs_container_path = needs_path != 0;
  mail.needs_user_name = needs_name != 0;
  return answered;
}

}  // namespace

bool AGENTBINDMAIL() {
  if (!XPORTSTART()) return false;
  // From here each failing return unbinds whatever has been set up so far. A transport that did
  // not start has returned above and is not stopped.
  ScopeExit unbind(AGENTUNBINDMAIL);
  AGENTCONTEXT& agent = TheAgent();
  MailSystem& mail = agent.mail;
  // Replaces the whole record, so nothing learnt from an earlier binding remains. The transport
  // must be running before it is asked for its features.
  mail = {.transport_owns_session = XPORTQUERYFEATURE(kXportOwnsVimSession) != 0,
          .transport_sends = XPORTQUERYFEATURE(kXportSends) != 0};

  if (!LoadMailLibrary(agent)) return false;
  if (IsWanted(kLevelDiagnostic) && !ReportBinding(agent)) return false;
  // Where the transport owns the session, the name of the mail system is not tested.
  if (!mail.transport_owns_session && !IsAccepted(mail.name)) return false;
  if (!LearnCapabilities(mail)) return false;

  mail.send_through_vim = !mail.transport_sends;
  // Filing and removing are needed together to move a message between folders, so one without the
  // other counts as having none.
  mail.folders_usable = agent.vim.file_message && agent.vim.remove_from_folder;
  if (!mail.folders_usable) Say(kLevelWarning, ids::kNoFolders);
  unbind.Dismiss();
  return true;
}

void AGENTUNBINDMAIL() {
  AGENTCONTEXT& agent = TheAgent();
  // The order matters: `terminate` points into the library and must be called before the
  // unloading, and the table is emptied so that no pointer into unloaded code remains. The
  // exchange keeps a second call from terminating twice.
  if (std::exchange(agent.mail.initialized, false)) agent.vim.terminate();
  agent.vim = {};
  agent.mail.library.reset();
  XPORTSTOP();
}

}  // namespace brevon::agent
