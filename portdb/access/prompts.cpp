#include "portdb/access/prompts.h"

#include "portdb/access.h"
#include "portdb/access/dialog.h"
#include "portdb/storage/file.h"

namespace brevon::portdb {
namespace {

class PasswordDialog final : public DatabaseDialog {
 public:
  explicit PasswordDialog(std::string_view caption)
      : DatabaseDialog(ids::kPasswordHelp), caption_(caption) {}

  TypedPassword Ask(HWND owner, const char* name) {
    const int16_t button = Run(name, owner);
    return {button, button == IDOK ? std::move(text_) : std::string()};
  }

 private:
  bool OnInit() override {
    if (!caption_.empty()) SetWindowText(window(), caption_.c_str());
    SendDlgItemMessage(window(), ids::kPasswordText, EM_LIMITTEXT, DBACL_MAX_PASSWORD);
    return true;
  }

  void OnCommand(uint16_t id, uint16_t) override {
    if (id == IDOK) text_ = ItemText(ids::kPasswordText, DBACL_MAX_PASSWORD);
    if (id == IDOK || id == IDCANCEL) End(id);
  }

  std::optional<LRESULT> OnOther(uint16_t message, WPARAM wparam, LPARAM lparam) override {
    if (message != WM_ENTERIDLE) return std::nullopt;
    return SendMessage(GetParent(window()), message, wparam, lparam);
  }

  std::string caption_;
  std::string text_;
};

class NoPasswordDialog final : public DatabaseDialog {
 public:
  explicit NoPasswordDialog(File& file) : DatabaseDialog(0), file_(file) {}

 private:
  void OnCommand(uint16_t id, uint16_t) override {
    if (id == IDCANCEL) return End(IDCANCEL);
    if (id != IDOK && id != DBACL_SET_PASSWORD) return;
    file_.header.Set(header::kNoPasswordWarning, IsDlgButtonChecked(window(), ids::kDoNotWarnBox));
    if (id == DBACL_SET_PASSWORD) DBACLSETPASSWORD(window(), &file_);
    End(id);
  }

  File& file_;
};

const char* TemplateOf(PasswordPrompt prompt) {
  switch (prompt) {
    case PasswordPrompt::kEnter:
      return ids::kPasswordDialog;
    case PasswordPrompt::kVerify:
      return ids::kVerifyPasswordDialog;
    case PasswordPrompt::kLegacy:
      return ids::kLegacyPasswordDialog;
  }
  return ids::kPasswordDialog;
}

}  // namespace

TypedPassword AskPassword(HWND owner, PasswordPrompt prompt, std::string_view caption) {
  if (!owner) return {IDCANCEL};
  return PasswordDialog(caption).Ask(owner, TemplateOf(prompt));
}

int16_t WarnOfNoPassword(HWND owner, File& file) {
  if (!owner || !file.owner) return IDCANCEL;
  return NoPasswordDialog(file).Run(ids::kNoPasswordDialog, owner);
}

}  // namespace brevon::portdb
