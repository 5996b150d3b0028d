/*
 * Shows the agent's settings in a modal dialog and writes the changed ones to the private profile.
 * Run hands the object to the dialog, AGENTPREFSPROC ties it to the window, and Procedure then
 * receives the messages. The fields are filled from the held settings; OK compares each field with
 * its held value and passes a difference through StoreText or StoreNumber to Write. The methods
 * record an error and return false, and Procedure shows it in one place after the message is
 * handled.
 */
#include "agent/solo/preferences.h"

#include <cstdlib>

#include "foundation/error_display.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/window_state.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

constexpr uint16_t kNameLimit = kTextSize - 1;
constexpr uint16_t kPathLimit = 255;
constexpr uint16_t kMaxLogFilesLimit = 3;
constexpr uint16_t kLogFilesDirLimit = 127;
constexpr uint16_t kFrequencyLimit = 5;  ///< The length of 65535.
constexpr uint16_t kDetailCount = 4;

// A text longer than the buffer is cut to `kTextSize` - 1 characters.
std::string FieldText(HWND dialog, uint16_t id) {
  char text[kTextSize] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

void Limit(HWND dialog, uint16_t id, uint16_t length) {
  SendDlgItemMessage(dialog, id, EM_LIMITTEXT, length);
}

void EnableField(HWND dialog, uint16_t id, bool enabled) {
  EnableWindow(GetDlgItem(dialog, id), enabled);
}

std::string Decimal(uint16_t value) { return std::to_string(value); }

/// `ATOL`, of which a frequency keeps the low 16 bits.
uint16_t NumberIn(const std::string& text) {
  // Text that does not start with a number gives 0, which for a frequency means never. Five
  // characters can exceed the range: 70000 becomes 70000 - 65536 = 4464.
  return static_cast<uint16_t>(std::atol(text.c_str()));
}

}  // namespace

// The dialog keeps only a pointer to this object. That holds because DialogBoxParam returns only
// once the dialog has ended; its result is the value given to EndDialog.
int16_t Preferences::Run(HINSTANCE resources, HWND owner) {
  return DialogBoxParam(resources, ids::kPreferencesDialog, owner, AGENTPREFSPROC, ToParam(this));
}

bool Preferences::AgentNameFollows() const {
  return !agent_.settings.agent_name_configured && agent_.mail.needs_user_name;
}

LRESULT Preferences::Procedure(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
  // A WM_COMMAND packs the notification code in the high word and the control's handle in the low
  // one. Code 0 from a control is a button's click.
  const uint16_t code = HIWORD(lparam);
  const HWND control{LOWORD(lparam)};
  if (message == WM_COMMAND && code == 0 && control) SetFocus(control);
  if (message == WM_COMMAND && wparam == ids::kPrefsHelp && code == 0) {
    OSHELP(dialog);
    return 1;
  }

  LRESULT result = 0;
  bool handled = true;
  switch (message) {
    case WM_INITDIALOG:
      result = AGENTPREFSINIT(dialog);
      // The -1 becomes Run's result. The error that stopped the filling is still recorded, and is
      // shown further down.
      if (!result) EndDialog(dialog, -1);
      break;
    case WM_COMMAND:
      AGENTPREFSCOMMAND(dialog, wparam, code);
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off before
      // the comparison. Closing by the system menu then takes the same path as Cancel.
      handled = (wparam & kSystemCommandMask) == SC_CLOSE;
      if (handled) SendMessage(dialog, WM_COMMAND, IDCANCEL);
      break;
    default:
      handled = false;
  }
  if (OSERRORGETERRORVALUE() != RV_Success) {
    // The handler may have ended the dialog, so the error falls back to the parent as its owner.
    const bool exists = IsWindow(dialog);
    UIHANDLEERROREX(exists ? dialog : GetParent(dialog), exists);
  }
  const HWND parent = GetParent(dialog);
  if (message == WM_COMMAND && (wparam == IDOK || wparam == IDCANCEL) && IsWindow(parent)) {
    UpdateWindow(parent);
  }
  // Dialog procedures return the result of WM_INITDIALOG directly. For the other messages the
  // return value only tells whether the message was handled, and the result travels in
  // DWL_MSGRESULT.
  if (message == WM_INITDIALOG) return result;
  if (handled && IsWindow(dialog)) SetWindowLong(dialog, DWL_MSGRESULT, result);
  return handled;
}

bool Preferences::AGENTPREFSINIT(HWND dialog) {
  // A failed read is shown but does not stop the dialog, so that missing settings can be entered
  // here.
  if (!agent_.settings.was_read && !AGENTREADCONFIG()) ShowError();
  return ShowMailFields(dialog) && ShowOutputFields(dialog);
}

bool Preferences::ShowMailFields(HWND dialog) {
  const Settings& settings = agent_.settings;
  const MailSystem& mail = agent_.mail;
  // What the mail system would take by default; only a value that it does not need is shown so.
  char default_path[kPathLimit + 1] = {};
  char default_name[kTextSize] = {};
  // When nothing has to be filled in, the mail library is not asked and both defaults stay empty.
  const bool complete = !settings.user_name.empty() &&
                        (!mail.needs_container_path || !settings.container_path.empty());
  if (!complete && !Check(agent_.vim.get_defaults(sizeof default_path, default_path,
                                                  sizeof default_name, default_name))) {
    return false;
  }
  if (mail.needs_user_name) default_name[0] = '\0';
  if (mail.needs_container_path) default_path[0] = '\0';

  // ES_OEMCONVERT makes an edit field keep to characters that the OEM character set has.
  const uint32_t oem = mail.kind == MailSystemKind::kKqPost ? ES_OEMCONVERT : 0;
  SetDlgItemText(dialog, ids::kPrefsMailSystem, mail.name.c_str());

  // The two branches differ in type, so the result is a temporary string, which the reference
  // keeps alive to the end of the method.
  const std::string& user_name = settings.user_name.empty() ? default_name : settings.user_name;
  SetDlgItemText(dialog, ids::kPrefsUserName, user_name.c_str());
  SetStyleBits(GetDlgItem(dialog, ids::kPrefsUserName), oem, true);
  EnableField(dialog, ids::kPrefsUserNameLabel, mail.needs_user_name);
  EnableField(dialog, ids::kPrefsUserName, mail.needs_user_name);

  const std::string& path =
      settings.container_path.empty() ? default_path : settings.container_path;
  SetDlgItemText(dialog, ids::kPrefsContainerPath, path.c_str());
  EnableField(dialog, ids::kPrefsContainerPathLabel, mail.needs_container_path);
  EnableField(dialog, ids::kPrefsContainerPath, mail.needs_container_path);

  CheckDlgButton(dialog, ids::kPrefsGatewaySession, settings.gateway_session == 1);

  const HWND agent_name = GetDlgItem(dialog, ids::kPrefsAgentName);
  // This reads the user name back from its field, so that field must be filled first.
  if (AgentNameFollows()) {
    SetDlgItemText(dialog, ids::kPrefsAgentName, FieldText(dialog, ids::kPrefsUserName).c_str());
    SetStyleBits(agent_name, ES_READONLY | WS_DISABLED, true);
  } else {
    SetDlgItemText(dialog, ids::kPrefsAgentName, settings.agent_name.c_str());
    SetStyleBits(agent_name, oem, true);
    Limit(dialog, ids::kPrefsAgentName, kNameLimit);
  }
  if (mail.needs_user_name) Limit(dialog, ids::kPrefsUserName, kNameLimit);
  if (mail.needs_container_path) Limit(dialog, ids::kPrefsContainerPath, kPathLimit);
  return true;
}

bool Preferences::ShowOutputFields(HWND dialog) {
  const Settings& settings = agent_.settings;
  for (uint16_t detail = 0; detail < kDetailCount; ++detail) {
    std::string name;
    if (!LoadSystemString(ids::kFirstDetailName + detail, name)) return false;
    if (SendDlgItemMessage(dialog, ids::kPrefsOutputDetail, CB_ADDSTRING, 0,
                           ToParam(name.c_str())) == CB_ERR) {
      return Fail(RV_UserError, "CB_ADDSTRING");
    }
  }
  // Details count from 1 and list positions from 0: detail 2 selects position 1. Apply adds the 1
  // back.
  SendDlgItemMessage(dialog, ids::kPrefsOutputDetail, CB_SETCURSEL, settings.output_detail - 1);
  SetDlgItemText(dialog, ids::kPrefsMaxLogFiles, Decimal(log_.max_files).c_str());
  SetDlgItemText(dialog, ids::kPrefsLogFilesDir, log_.directory.c_str());
  SetDlgItemText(dialog, ids::kPrefsPollFrequency, Decimal(settings.poll_frequency).c_str());
  SetDlgItemText(dialog, ids::kPrefsRetryFrequency, Decimal(settings.retry_frequency).c_str());
  Limit(dialog, ids::kPrefsMaxLogFiles, kMaxLogFilesLimit);
  Limit(dialog, ids::kPrefsLogFilesDir, kLogFilesDirLimit);
  Limit(dialog, ids::kPrefsPollFrequency, kFrequencyLimit);
  Limit(dialog, ids::kPrefsRetryFrequency, kFrequencyLimit);
  return true;
}

void Preferences::AGENTPREFSCOMMAND(HWND dialog, uint16_t id, uint16_t code) {
  // EN_UPDATE comes with each edit of the user name, so the read-only agent name keeps up while
  // the user types.
  if (id == ids::kPrefsUserName && code == EN_UPDATE && AgentNameFollows()) {
    SetDlgItemText(dialog, ids::kPrefsAgentName, FieldText(dialog, ids::kPrefsUserName).c_str());
  } else if (id == IDCANCEL) {
    EndDialog(dialog, 0);
  } else if (id == IDOK && Apply(dialog)) {
    EndDialog(dialog, 1);
    if (!changed_) Say(kLevelAlways, ids::kSettingsUnchanged);
  }
}

// A failed write stops here: what was handled before it stays written, and the dialog stays open.
bool Preferences::Apply(HWND dialog) {
  Settings& settings = agent_.settings;
  const MailSystem& mail = agent_.mail;
  if (mail.needs_user_name &&
      !StoreText(kUserNameKey, FieldText(dialog, ids::kPrefsUserName), settings.user_name, true)) {
    return false;
  }
  if (mail.needs_container_path &&
      !StoreText(kContainerPathKey, FieldText(dialog, ids::kPrefsContainerPath),
                 settings.container_path, true)) {
    return false;
  }
  const uint16_t gateway = IsDlgButtonChecked(dialog, ids::kPrefsGatewaySession) ? 1 : 0;
  // 1 is the removing value here: checking the box deletes the key, and clearing it writes 0.
  if (!StoreNumber(kGatewaySessionKey, gateway, settings.gateway_session, 1, kLevelProgress,
                   true)) {
    return false;
  }
  if (AgentNameFollows()) {
    // No key is written, so AgentName stays unconfigured and goes on following. The user name must
    // have been stored before this.
    settings.agent_name = settings.user_name;
  } else if (!StoreText(kAgentNameKey, FieldText(dialog, ids::kPrefsAgentName), settings.agent_name,
                        true)) {
    return false;
  }

  const LRESULT selection = SendDlgItemMessage(dialog, ids::kPrefsOutputDetail, CB_GETCURSEL);
  // With nothing selected the held detail is kept, which StoreNumber then sees as unchanged.
  const uint16_t detail = selection == CB_ERR ? settings.output_detail : selection + 1;
  if (!StoreNumber(kOutputDetailKey, detail, settings.output_detail, kDefaultOutputDetail,
                   kLevelAlways, false)) {
    return false;
  }
  const std::string max_files = FieldText(dialog, ids::kPrefsMaxLogFiles);
  // The typed text goes along and is what gets written: with 5 held, "007" is written as typed and
  // held as 7. An empty field counts as 0 and is written as "0".
  if (!StoreNumber(kMaxLogFilesKey, std::atoi(max_files.c_str()), log_.max_files,
                   kDefaultMaxLogFiles, kLevelProgress, true, max_files)) {
    return false;
  }
  // Typing the default directory deletes the key, though the typed text is still what is held.
  if (!StoreText(kLogFilesDirKey, FieldText(dialog, ids::kPrefsLogFilesDir), log_.directory, true,
                 SystemString(ids::kDefaultLogDirectory))) {
    return false;
  }
  // The retry frequency is tried only after the poll frequency succeeded. Neither asks for a
  // restart of the session.
  return StoreNumber(kPollFrequencyKey, NumberIn(FieldText(dialog, ids::kPrefsPollFrequency)),
                     settings.poll_frequency, kDefaultPollFrequency, kLevelAlways, false) &&
         StoreNumber(kRetryFrequencyKey, NumberIn(FieldText(dialog, ids::kPrefsRetryFrequency)),
                     settings.retry_frequency, kDefaultRetryFrequency, kLevelAlways, false);
}

bool Preferences::StoreText(const char* key, const std::string& text, std::string& value,
                            bool restart, const std::string& removing_value) {
  if (text == value) return true;
  // An empty `removing_value` means that no text removes the key, so an emptied field is written
  // as an empty text.
  const bool removes = !removing_value.empty() && text == removing_value;
  if (!Write(key, removes ? nullptr : text.c_str(), kLevelProgress, restart)) return false;
  // Set only after the write succeeded. After a failure the old value still differs from the
  // field, so the next OK tries again.
  value = text;
  return true;
}

bool Preferences::StoreNumber(const char* key, uint16_t number, uint16_t& value,
                              uint16_t removing_number, AGENTLEVEL level, bool restart,
                              const std::string& typed) {
  if (number == value) return true;
  const std::string text = typed.empty() ? Decimal(number) : typed;
  // A number equal to the removing one deletes the key: a retry frequency changed from 600 to 1800
  // leaves no RetryFrequency behind.
  if (!Write(key, number == removing_number ? nullptr : text.c_str(), level, restart)) return false;
  value = number;
  return true;
}

bool Preferences::Write(const char* key, const char* value, AGENTLEVEL level, bool restart) {
  if (!OSWRITEPROFILESTRING(kAgentSection, key, value, agent_.profile.c_str(), kProfilePrivate)) {
    return false;
  }
  if (value) {
    Say(level, ids::kSettingWritten, key, value);
  } else {
    Say(level, ids::kSettingRemoved, key);
  }
  changed_ = true;
  // Once set, the flag stays set through later writes that need no restart, and also when a partly
  // failed OK is followed by Cancel.
  restart_needed_ |= restart;
  return true;
}

}  // namespace brevon::agent

using namespace brevon;
using namespace brevon::agent;

LRESULT AGENTPREFSPROC(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
  // Messages that arrive before WM_INITDIALOG find no state attached and are answered with 0, as
  // not handled.
  if (message == WM_INITDIALOG) AttachState<Preferences*>(dialog, FromParam<Preferences>(lparam));
  const auto preferences = StateOf<Preferences*>(dialog);
  return preferences ? (**preferences).Procedure(dialog, message, wparam, lparam) : 0;
}
