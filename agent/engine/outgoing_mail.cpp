#include "agent/engine/outgoing_mail.h"

#include "agent/engine/errors.h"
#include "agent/engine/mail_list.h"
#include "agent/engine/open_mail.h"
#include "platform/text.h"

namespace brevon::agent {
namespace {

const char* TextTypeFor(const MailSystem& mail) {
  const bool has_rich_text =
      mail.rich_text == kVimRichTextAll || mail.rich_text == kVimRichTextSome;
  if (mail.kind == MailSystemKind::kVesmer && has_rich_text) return kVimTypeRichText;
  return mail.text_form == kVimTextFormPlain ? kVimTypeText : kVimTypeUnwrappedText;
}

/// A mail in the making, which is dropped unless it is submitted.
class Draft {
 public:
  bool Create() {
    VIMMESSAGE message{};
    if (!Check(vim_.create_message(agent_.session.vim, kVimClassMail, &message))) return false;
    message_.reset(message);
    return true;
  }

  bool AddRecipient(const char* name) const {
    VIMRECIPIENT recipient;
    CopyText(recipient.address, name);
    VIMSTATUS status = vim_.add_recipient(message_.get(), kVimRoleTo, &recipient);
    if (VimStatusCode(status) == kVimRecipientFormRefused) {
      std::swap(recipient.address, recipient.secondName);
      status = vim_.add_recipient(message_.get(), kVimRoleTo, &recipient);
    }
    return Check(status);
  }

  bool SetText(VIMSELECTOR header, std::string_view text) const {
    return text.empty() || Check(vim_.set_header(message_.get(), header,
                                                 static_cast<uint16_t>(text.size()), text.data()));
  }

  /// Only a gateway may send under another's name.
  bool SetOriginator(std::string_view name) const {
    if (!agent_.settings.gateway_session || name.empty()) return true;
    VIMRECIPIENT originator{.kind = kVimKindOriginator};
    CopyText(originator.address, name);
    return Check(
        vim_.set_header(message_.get(), kVimHeaderOriginator, sizeof originator, &originator));
  }

  bool AddBody(std::string_view body) const {
    const int32_t limit = agent_.mail.max_text_item;
    while (!body.empty()) {
      const std::string_view piece = limit > 0 ? body.substr(0, limit) : body;
      const VIMFILE content{static_cast<uint32_t>(piece.size()), piece.data()};
      if (!Check(vim_.add_item(message_.get(), kVimItemText, TextTypeFor(agent_.mail), 0, nullptr,
                               &content))) {
        return false;
      }
      body.remove_prefix(piece.size());
    }
    return true;
  }

  bool AddFile(const char* path, const char* name) const {
    const VIMFILE content{.path = path};
    return Check(vim_.add_item(message_.get(), kVimItemFile, nullptr, kVimNative, name, &content));
  }

  bool AddData(std::string_view data, const std::string& name) {
    if (data.empty()) return true;
    const TempFile& file = data_file_.emplace(kDataFile);
    if (!file) return false;
    UniqueFile out(_lcreat(file.path(), 0));
    const auto size = static_cast<int32_t>(data.size());
    if (!out || _lwrite(out.get(), data.data(), size) != size) return Fail(RV_OSError, file.path());
    out.reset();
    return AddFile(file.path(), name.c_str());
  }

  bool Submit() {
    constexpr uint16_t kReady = 1;
    const VIMSTATUS status =
        vim_.set_header(message_.get(), kVimHeaderReady, sizeof kReady, &kReady);
    const VIMSTATUS code = VimStatusCode(status);
    if (code == kVimNotSupported || code == kVimBadSelector || code == kVimUnknownCapability) {
      agent_.mail.send_through_vim = false;
      return false;
    }
    return Check(status) && Check(vim_.end_message(message_.release()));
  }

 private:
  AGENTCONTEXT& agent_ = TheAgent();
  const VimCalls& vim_ = agent_.vim;
  std::optional<TempFile> data_file_;  ///< The library may read it as late as the submission.
  VimMessage message_;
};

/// For a mail system that cannot deliver into a folder: moves what we have just sent ourselves.
bool FileSubmitted(const std::string& folder) {
  const AGENTCONTEXT& agent = TheAgent();
  MailList submitted(kVimFilterSubmitted);
  while (const std::optional<Envelope> mail = submitted.Next()) {
    if (!Check(agent.vim.file_message(agent.container, mail->reference, folder.c_str())) ||
        !Check(agent.vim.remove_message(agent.container, mail->reference))) {
      return false;
    }
  }
  return !submitted.failed();
}

}  // namespace

bool SendThroughTransport(const OutgoingMail& mail) {
  return XPORTSENDMESSAGE(TheAgent().session.transport.get(), mail.sender.c_str(),
                          mail.recipients.get(), mail.subject.c_str(), mail.body.c_str(),
                          mail.data.empty() ? nullptr : mail.data.data(),
                          static_cast<uint32_t>(mail.data.size()), mail.data_name.c_str(),
                          mail.files.get(), mail.aliases.get());
}

bool AGENTBUILDVIMMAIL(const OutgoingMail& mail, const std::string& folder) {
  Draft draft;
  if (!draft.Create()) return false;
  for (const char* name : TextsIn(mail.recipients.get())) {
    if (!draft.AddRecipient(name)) return false;
  }
  const bool delivers_to_folders = TheAgent().mail.kind != MailSystemKind::kKqPost;
  if ((delivers_to_folders && !draft.SetText(kVimHeaderFolder, folder)) ||
      !draft.SetOriginator(mail.sender) || !draft.SetText(kVimHeaderSubject, mail.subject) ||
      !draft.AddBody(mail.body) || !draft.AddData(mail.data, mail.data_name)) {
    return false;
  }
  const std::vector<const char*> files = TextsIn(mail.files.get());
  const std::vector<const char*> aliases = TextsIn(mail.aliases.get());
  for (size_t i = 0; i < std::min(files.size(), aliases.size()); ++i) {
    if (!draft.AddFile(files[i], aliases[i])) return false;
  }
  return draft.Submit() && (delivers_to_folders || folder.empty() || FileSubmitted(folder));
}

}  // namespace brevon::agent
