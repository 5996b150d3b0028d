#include "agent/engine/process.h"

#include "agent/engine/agent.h"
#include "agent/engine/notices.h"
#include "agent/engine/open_mail.h"
#include "agent/engine/sender_check.h"
#include "foundation/datetime_text.h"
#include "platform/path.h"
#include "platform/text.h"
#include "portdb/damage.h"
#include "portdb/file.h"
#include "sched/brs_fields.h"
#include "services/ids/agent_client.h"
#include "services/net.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

/// Records why the recipient's file `name`, a virtual file name, is damaged, and what mends it;
/// without a name, that the directory names no file of the recipient to tell it by. Where the table
/// of reasons has none, the error is put back as it was.
bool RefuseDamaged(const OSERRORINFO& error, const std::string& user, const char* name) {
  if (!name[0]) return Refuse(ids::kDamagedFileUnnamed);
  if (const std::optional<std::string> damage = DescribeDamage(error, name, user)) {
    return Refuse(ids::kPlainText, *damage);
  }
  *OSERRORGETERRORINFO() = error;
  return false;
}

/// Shows why a recipient failed, and returns the reason to give the sender.
std::string ExplainFailure(const CollectedErrors& collected, const BRSADDRESS& recipient,
                           BRSDECOMPOSED message) {
  for (const std::string& text : collected.texts) Say(kLevelError, ids::kPlainText, text);
  if (!collected.texts.empty()) {
    const std::string& first = collected.texts.front();
    return first.empty() ? NameError(collected.first_code) : first;
  }
  const RV code = OSERRORGETERRORVALUE();
  // Damage that the error display does not tell is told by the recipient's file.
  if (IsDamageError(*OSERRORGETERRORINFO())) {
    const OSERRORINFO error = *OSERRORGETERRORINFO();
    OSERRORCLEARERROR();
    // The file that the message names for the recipient, or else the one that the directory does.
    const HDIRCONTEXT directory = TheAgent().session.directory.get();
    char name[kVirtualNameSize] = "";
    if (!BRSCREATEVIRTUALFILE(directory, message, name, recipient.name) &&
        !NETMAKENAME(directory, recipient.name, name)) {
      name[0] = '\0';
    }
    OSERRORCLEARERROR();
    RefuseDamaged(error, recipient.name, name);
  } else if (code == RV_Success) {
    Refuse(ids::kNoReasonGiven);
  }
  return ExplainError();
}

class Processing {
 public:
  Processing(AGENTCYCLEKIND kind, const Envelope& envelope, MessageDisposition& disposition)
      : kind_(kind), envelope_(envelope), disposition_(disposition) {}

  bool Run() {
    if (envelope_.mail_class == kVimClassNonDelivery) {
      return Reject(DISP_NOT_REQUEST | DISP_GIVE_UP, ids::kDeliveryReport);
    }
    return mail_.Open(envelope_.reference) && ReadMessage() && ReadDate() && Admit() &&
           AGENTSAVEATTACHMENTS() && ServeRecipients() && Conclude();
  }

 private:
  bool Reject(MessageDisposition disposition, uint16_t string_id, const auto&... details) {
    disposition_ |= disposition;
    return Refuse(string_id, envelope_.sender, details...);
  }

  bool ReadMessage() {
    std::optional<VIMITEM> item;
    if (!mail_.NextFile(item)) return false;
    if (!item) return Reject(DISP_NOT_REQUEST | DISP_OTHER_MAIL, ids::kMailLacksData);
    data_name_ = item->name[0] ? TextIn(item->name) : kAgentDataName;

    const TempFile file(kDataFile);
    if (!file) return false;
    Say(kLevelDiagnostic, ids::kSavingData, data_name_, file.path());
    if (!mail_.Save(*item, file)) return false;
    const std::optional<Bytes> data = ReadWholeFile(file.path());
    return data ? Parse(AsText(*data)) : Fail(RV_OSError, file.path());
  }

  bool Parse(std::string_view text) {
    const ExpectedError bad_text(RV_BadBrs);
    request_.message = DecomposeBrs(text);
    if (!bad_text.Take()) return static_cast<bool>(request_.message);

    const OSERRORINFO& error = *OSERRORGETERRORINFO();
    if (error.high != kBrsNoBody) {
      const uint16_t keyword = error.low;
      return Reject(DISP_GIVE_UP | DISP_MALFORMED, ids::kMessageMalformed, keyword);
    }
    ++agent_.statistics.foreign_items;
    return Reject(DISP_DONE | DISP_NOT_REQUEST, ids::kNotSchedulingData);
  }

  bool ReadDate() {
    date_ = mail_.Date();
    if (!date_) return false;
    if (!IsWanted(kLevelDiagnostic)) return true;
    Say(kLevelDiagnostic, ids::kMessageDate,
        DateTimeText(*date_, nullptr, kShortDate | kTimeWithMinutes));
    const uint16_t type = BRSMSGTYPE(message());
    std::string type_name;
    if (!LoadSystemString(ids::kFirstMessageTypeName + type, type_name)) return false;
    Say(kLevelDiagnostic, ids::kMessageType, type_name, type);
    return true;
  }

  /// Whether the message is complete and genuine.
  bool Admit() {
    request_.sender = FindField<BRS_SENDER>(message());
    if (!request_.sender) return Reject(DISP_GIVE_UP | DISP_MALFORMED, ids::kMessageLacksSender);
    if (!EqualIgnoringCase(request_.sender->name, envelope_.sender)) {
      Say(kLevelProgress, ids::kSentOnBehalf, request_.sender->name);
    }
    request_.item = BRSGETFIRSTITEM(message(), kAnyItem);
    if (!request_.item) return Reject(DISP_GIVE_UP | DISP_MALFORMED, ids::kMessageLacksItem);

    const Verdict verdict = CheckSender(request_);
    if (verdict == Verdict::kForged) disposition_ |= DISP_GIVE_UP;
    return verdict == Verdict::kGenuine;
  }

  /// The files that follow the data belong to the message's attachment fields, in order. A field
  /// that is left over is dropped.
  bool AGENTSAVEATTACHMENTS() {
    const std::vector<const char*> aliases = FindFields<BRS_ATTACHMENT>(message());
    if (aliases.empty()) Say(kLevelDiagnostic, ids::kNoAttachments);
    for (const char* alias : aliases) {
      std::optional<VIMITEM> item;
      if (!mail_.NextFile(item)) return false;
      if (!item) {
        Say(kLevelWarning, ids::kAttachmentMissing, alias);
        BRSDECOMPOSEDDELETEFIELD(message(), BRS_ATTACHMENT, alias);
        continue;
      }
      TempFile file(kAttachmentFile);
      if (!file) return false;
      Say(kLevelDiagnostic, ids::kSavingAttachment, alias, item->name);
      if (!mail_.Save(*item, file)) return false;
      std::string label(TextOrEmpty(alias).empty() ? BaseName(file.path()) : alias);
      request_.attachments.push_back({std::move(file), std::move(label)});
    }
    return true;
  }

  bool ServeRecipients() {
    const std::string data = ComposeForInbox();
    if (data.empty()) return false;
    const TextList files = request_.Files();
    const MSGBOXRECORD record = {
        .messageClass = static_cast<uint32_t>(static_cast<int16_t>(BRSITEMTYPE(request_.item))),
        .dateTime = &*date_,
        .sender = envelope_.sender.c_str(),
        .text = TextOrEmpty(FindField<BRS_BODY>(request_.item)).data(),
        .dataLength = static_cast<uint32_t>(data.size()),
        .data = data.data(),
        .dataName = data_name_.c_str(),
        .attachments = files.get()};

    for (const auto& block : request_.Blocks()) {
      Say(kLevelDiagnostic, ids::kAgentBlock, agent_.settings.agent_name);
      for (const BRSADDRESS* recipient : block) {
        if (agent_.front_end.AGENTPUMPMESSAGE() || !agent_.session.transport) {
          return Reject(DISP_INTERRUPTED, ids::kMessageInterrupted);
        }
        Serve(*recipient, record);
      }
    }
    return true;
  }

  /// The message under the agent's name, without its routing and with its attachments last.
  std::string ComposeForInbox() const {
    const UniqueMessage copy(BRSNEWDECOMPOSEDCOPY(message(), &kCreator, false));
    if (!copy) return {};
    for (const char* alias : FindFields<BRS_ATTACHMENT>(message())) {
      if (!AppendField<BRS_ATTACHMENT>(copy.get(), TextOrEmpty(alias))) return {};
    }
    return ComposeBrs(copy.get());
  }

  void Serve(const BRSADDRESS& recipient, const MSGBOXRECORD& record) {
    Say(kLevelProgress, ids::kServingRecipient, recipient.name);
    const auto indented = Indent();
    CollectedErrors collected{.recipient = recipient.name};
    const AGENTCLIENTRESULT result = CallClient(recipient, record, collected);
    if (result == kClientNotified) {
      failures_.AGENTADDDESTINATION(SystemString(ids::kNotifiedByMailOnly), recipient.name);
    } else if (result == kClientServed && collected.texts.empty()) {
      served_any_ = true;
    } else {
      Say(kLevelError, ids::kUserFileUnusable, recipient.name, envelope_.sender);
      failures_.AGENTADDDESTINATION(ExplainFailure(collected, recipient, message()),
                                    recipient.name);
    }
    ShowError();  // An error left pending would pass for the next recipient's.
    Statistics& counts = agent_.statistics;
    ++(kind_ == kCycleNewMail ? counts.new_recipients : counts.retried_recipients);
  }

  AGENTCLIENTRESULT CallClient(const BRSADDRESS& recipient, const MSGBOXRECORD& record,
                               CollectedErrors& collected) const {
    const ScopedValue collecting(agent_.collected_errors, &collected);
    return AGENTCLIENTPROCESS(
        agent_.session.transport.get(), agent_.session.directory.get(), &kCreator, message(),
        request_.item, &recipient, request_.sender, FindField<BRS_RESPONSE>(message()), &record,
        static_cast<int16_t>(agent_.settings.output_detail), _AGENTDISPLAYMESSAGE, kind_);
  }

  /// Those who failed get another try or, when there is none, the sender is told.
  bool Conclude() {
    const bool may_retry = kind_ != kCycleFinalRetry && agent_.mail.folders_usable &&
                           agent_.settings.retry_frequency != 0;
    bool settled = failures_.empty();
    if (!settled && may_retry) {
      if (!served_any_) return false;  // The mail as a whole moves on.
      settled = AGENTREQUEUEFAILED(kind_, request_, failures_);
      ExplainError();
    }
    settled = settled || AGENTSENDNONDELIVERY(request_, failures_);
    disposition_ |= settled ? DISP_DONE : DISP_GIVE_UP;
    return settled;
  }

  BRSDECOMPOSED message() const { return request_.message.get(); }

  AGENTCONTEXT& agent_ = TheAgent();
  const AGENTCYCLEKIND kind_;
  const Envelope& envelope_;
  MessageDisposition& disposition_;

  OpenMail mail_;
  std::string data_name_;
  std::optional<OSDATETIME> date_;
  Request request_{.mail_sender = envelope_.sender};
  DestinationList failures_;
  bool served_any_ = false;
};

}  // namespace

bool AGENTPROCESSMESSAGE(AGENTCYCLEKIND kind, const Envelope& envelope,
                         MessageDisposition& disposition) {
  disposition = TheAgent().mail.folders_usable ? 0 : DISP_DONE;
  return Processing(kind, envelope, disposition).Run();
}

}  // namespace brevon::agent
