#include "agent/engine/errors.h"

#include "agent/engine/output.h"
#include "foundation/error_display.h"
#include "foundation/format.h"
#include "platform/message_box.h"
#include "platform/path.h"
#include "platform/text.h"
#include "portdb/damage.h"
#include "services/address_book.h"
#include "services/ids/agent.h"
#include "services/net.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

constexpr char kEncodedName = '\xFF';
constexpr RV kErrorsAboutFiles[] = {RV_OutOfDisk,    RV_FileLocked,       RV_FileCreationError,
                                    RV_NoFile,       RV_IntegrityFailure, RV_FileExists,
                                    RV_OSError,      RV_SeekFailure,      RV_ReadFailure,
                                    RV_WriteFailure, RV_MediaFailure,     RV_ExecuteError,
                                    RV_ReadPastEOF,  RV_WriteProtect,     RV_NetworkAccessDenied};

/// Room for the mail library's text of a status.
constexpr size_t kStatusTextSize = 256;

/// Our own words, unless the library knows more: a reason in the high word, or a code new to us.
std::string StatusText(const AGENTCONTEXT& agent, VIMSTATUS status) {
  const std::string ours = SystemString(ids::kFirstMailStatus + VimStatusCode(status));
  char theirs[kStatusTextSize] = {};
  if (agent.vim.status_text) {
    agent.vim.status_text(agent.session.vim, status, 0, sizeof theirs, theirs);
  }
  return theirs[0] && (HIWORD(status) || ours.empty()) ? std::string(TextIn(theirs)) : ours;
}

/// Before there is a session, the reason for a status is the transport's to explain.
void ShowTransportReason(const AGENTCONTEXT& agent, VIMSTATUS status) {
  if (!agent.mail.transport_sends || agent.mail.transport_owns_session ||
      agent.session.vim != VIMSESSION{} || HIWORD(status) == 0) {
    return;
  }
  OSERRORINFO error{
      .rv = RV_NetworkTransportError, .number = kXportErrorMailSystem, .number2 = HIWORD(status)};
  XPORTUIHANDLEERROR(nullptr, &error, _AGENTDISPLAYERROR, "", MB_OKCANCEL);
}

bool FormatString(std::span<char> text, uint16_t string_id, ArgList args) {
  std::string format;
  if (!LoadSystemString(string_id, format)) return false;
  CopyText(text, FormatPositional(format, args));
  return true;
}

void DecodeFileName(OSERRORINFO& error) {
  static_assert(sizeof error.text == kVirtualNameSize && kVirtualNameSize >= kMaxPath);
  char name[kVirtualNameSize];
  std::ranges::copy(error.text, name);
  const DirectoryContext context(DIROPENCONTEXT(TheAgent().session.transport.get()));
  if (!context || !NETGETLOCALPATH(context.get(), name, error.text)) {
    NETGETDISPLAYNAME(name, error.text, sizeof error.text, nullptr);
  }
}

/// The user's file that `error` names, by its virtual file name or by its user, or else the file
/// of the recipient being served, where the error names none: the file's name and the user, or
/// nothing for a file of nobody.
std::optional<std::pair<std::string, std::string>> UserFileOf(const OSERRORINFO& error) {
  const auto entries = directory::ListEntries();
  const DirectoryContext context(DIROPENCONTEXT(TheAgent().session.transport.get()));
  if (!entries || !context) return std::nullopt;
  const std::string given(TextIn(error.text));
  const CollectedErrors* collected = TheAgent().collected_errors;
  const bool served = given.empty() && collected && !collected->recipient.empty();
  for (const directory::Entry& entry : *entries) {
    char name[kVirtualNameSize];
    int16_t order = 1;
    if (entry.file.empty() ||
        !NETMAKEUSERFILENAME(context.get(), name, entry.location.c_str(), entry.file.c_str())) {
      continue;
    }
    const bool names_file =
        NETCOMPARENAMES(context.get(), name, given.c_str(), &order) && order == 0;
    const bool is_served = served && EqualIgnoringCase(entry.name, collected->recipient);
    if (names_file || is_served || NamesUser(error, entry.name)) {
      return std::pair(std::string(name), entry.name);
    }
  }
  return std::nullopt;
}

/// Names a damaged user's file by its host path and says what to do, where the error display
/// would give the library's name and no remedy. Whether it did.
bool ShowDamage(const OSERRORINFO& error) {
  if (!IsDamageError(error)) return false;
  const auto user_file = UserFileOf(error);
  if (!user_file) return false;
  const auto damage = DescribeDamage(error, user_file->first.c_str(), user_file->second);
  if (!damage) return false;
  _AGENTDISPLAYERROR(nullptr, RESOURCEGETHANDLE(), "", ids::kPlainText, MB_ICONINFORMATION,
                     PackArgs(*damage));
  return true;
}

}  // namespace

void FormatAgentError(char* text, uint16_t capacity, ArgList args) {
  AGENTHANDLEERROR(text, capacity, args);
}

bool Check(VIMSTATUS status) {
  if (VimStatusCode(status) == kVimOk) return true;
  ShowError();  // The mail library may have left the deeper reason.
  Fail(RV_FormattedText, FormatAgentError, kMailStatusError, status);
  ShowError();
  return false;
}

void ShowError() { UIHANDLEERRORFUNC(nullptr, false, _AGENTDISPLAYERROR); }

std::string ExplainError() {
  AGENTCONTEXT& agent = TheAgent();
  const RV code = OSERRORGETERRORVALUE();
  std::string text;
  const ScopedValue capture(agent.captured_error, &text);
  ShowError();
  if (code == RV_Success || !text.empty()) return text;
  return NameError(code);
}

std::string NameError(RV code) {
  std::string name = OSERRORGETRVERRORSTRING(code);
  Say(kLevelError, ids::kErrorWithoutText, TheAgent().caption, name);
  if (code == RV_Cancel) Say(kLevelError, ids::kFileKeptLocked);
  return name;
}

}  // namespace brevon::agent

using namespace brevon;
using namespace brevon::agent;

BOOL AGENTHANDLEERROR(char* text, uint16_t capacity, ArgList args) {
  const AGENTCONTEXT& agent = TheAgent();
  const uint16_t kind = args.Next().Word();
  const Arg subject = args.Next();
  if (kind == kStringError) return FormatString(TextBuffer(text, capacity), subject.Word(), args);
  if (kind == kMailStatusError) {
    const VIMSTATUS status{subject.Long()};
    FormatString(TextBuffer(text, capacity), ids::kMailStatus,
                 PackArgs(agent.mail.name, StatusText(agent, status), status));
    ShowTransportReason(agent, status);
  }
  return true;
}

int16_t _AGENTDISPLAYERROR(HWND, HINSTANCE module, const char*, uint16_t string_id, uint16_t,
                           ArgList args) {
  const std::string format = ResourceString(module, string_id);
  if (format.empty()) {
    Fail(RV_StringNonExistant, string_id);
    return IDCANCEL;
  }
  const AGENTCONTEXT& agent = TheAgent();
  const std::string text = FormatPositional(format.substr(0, format.find('~')), args);
  if (agent.captured_error) *agent.captured_error = text.substr(0, kMaxLineLength);
  if (agent.collected_errors) {
    agent.collected_errors->texts.push_back(text);
  } else {
    Put(kLevelError, agent.no_log_file ? kLineStamped | kLineShown : kLineOrdinary, ids::kPlainText,
        text);
  }
  return IDCANCEL;
}

BOOL AGENT_ONERROR(HWND, OSERRORINFO* error) {
  error->messageFunc = _AGENTDISPLAYERROR;
  CollectedErrors* collected = TheAgent().collected_errors;
  if (collected && collected->texts.empty()) collected->first_code = error->rv;
  if (error->text[0] == kEncodedName && std::ranges::count(kErrorsAboutFiles, error->rv)) {
    DecodeFileName(*error);
  }
  return ShowDamage(*error);
}

BOOL AGENT_ONFATALERROR(uint16_t, OSERRORINFO* error) {
  Say(kLevelError, ids::kFatalErrorSurvived, TheAgent().caption,
      OSERRORGETRVERRORSTRING(error->rv));
  return false;
}
