#include "portdb/access/password.h"

#include "platform/message_box.h"
#include "platform/text.h"
#include "portdb/access.h"
#include "portdb/access/access_list.h"
#include "portdb/access/prompts.h"
#include "services/ids/database.h"

using namespace brevon;
using namespace brevon::portdb;

namespace {

std::string_view PasswordOf(const File& file) {
  const std::string_view field = AsText(file.header.bytes(header::kPassword));
  return field.substr(0, field.find('\0'));
}

bool ShouldWarn(const File& file) {
  BOOL on_network = false;
  return PasswordOf(file).empty() && !file.header.Get(header::kNoPasswordWarning) &&
         file.level == DBACCESS_OWNER && NETISNETWORKNAME(file.name(), &on_network) && on_network;
}

}  // namespace

bool brevon::portdb::CheckFilePassword(File& file, HWND window) {
  if (PasswordOf(file).empty()) return true;
  if (!window) return Fail(RV_BadPassword);
  const TypedPassword typed = AskPassword(window, PasswordPrompt::kEnter);
  if (typed.button == IDCANCEL) {
    Fail(RV_UserTerminatedProcess);
    file.level = DBACCESS_NONE;
    return true;
  }
  return typed.button == IDOK && (typed.text == PasswordOf(file) || Fail(RV_BadPassword));
}

BOOL DBACLWRITEPASSWORD(DBFILE file, const char* password) {
  return ChangeAsOwner(file, [&] {
    const std::string_view text = TextOrEmpty(password);
    if (text.size() > DBACL_MAX_PASSWORD) return Fail(RV_Warning, "");
    const ByteSpan field = file->header.bytes(header::kPassword);
    std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), 0);
    return true;
  });
}

BOOL DBACLSETPASSWORD(HWND owner, DBFILE file) {
  if (!CheckHandle(file) || !RequireLevel(file->level, DBACCESS_OWNER)) return false;
  if (!file->owner) owner = nullptr;
  for (;;) {
    const TypedPassword first = AskPassword(owner, PasswordPrompt::kEnter);
    if (first.button != IDOK) return false;
    const TypedPassword second = AskPassword(owner, PasswordPrompt::kVerify);
    if (second.button != IDOK) return false;
    if (first.text == second.text) {
      if (!DBACLWRITEPASSWORD(file, first.text.c_str())) return false;
      if (!first.text.empty()) ShowMessage(owner, ids::kPasswordSet, MB_ICONINFORMATION);
      return true;
    }
    ShowMessage(owner, ids::kPasswordsDiffer, MB_ICONEXCLAMATION);
  }
}

int16_t DBACLCHECKNOPASSWORD(HWND owner, DBFILE file) {
  if (!CheckHandle(file) || !ShouldWarn(*file)) return DBACL_NOT_WARNED;
  WriteLock lock(*file);
  if (!lock) return DBACL_NOT_WARNED;
  const int16_t button = WarnOfNoPassword(owner, *file);
  if (button == kDialogFailed) Fail(RV_UserError);
  return lock.Finish(WriteHeader(*file)) ? button : DBACL_NOT_WARNED;
}
