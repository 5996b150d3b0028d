#include "agent/engine/notices.h"

#include "agent/engine/agent.h"
#include "agent/engine/directory_entry.h"
#include "agent/engine/outgoing_mail.h"
#include "foundation/format.h"
#include "sched/brs_fields.h"
#include "sched/message_type.h"
#include "sched/wording.h"
#include "services/ids/agent_client.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

/// Every notice has this code; its reason tells the rest.
constexpr uint32_t kNoticeCode = 0;

/// A mail that carries the request's attachments.
OutgoingMail MailAbout(const Request& request, const std::string& from, const std::string& to) {
  return {.sender = from,
          .recipients = TextList(to),
          .files = request.Files(),
          .aliases = request.Aliases()};
}

/// Makes it a mail for an agent.
bool Enclose(BRSDECOMPOSED message, OutgoingMail& mail) {
  mail.subject = kAgentMailSubject;
  mail.data_name = kAgentDataName;
  mail.data = ComposeBrs(message);
  return !mail.data.empty();
}

UniqueMessage RetryMessage(const Request& request, const DestinationList& failures) {
  UniqueMessage retry(BRSNEWDECOMPOSEDCOPY(request.message.get(), &kCreator, true));
  if (!retry || !AppendField<BRS_AGENTNAME>(retry.get(), TheAgent().settings.agent_name)) return {};
  for (const auto& block : request.Blocks()) {
    for (const BRSADDRESS* recipient : block) {
      if (!failures.Contains(recipient->name)) continue;
      if (!AppendField<BRS_AGENTRECIPIENT>(retry.get(), *recipient)) return {};
    }
  }
  return retry;
}

/// The canonical name of the agent that serves `sender`: empty without one, nothing on failure.
std::optional<std::string> AgentOf(const char* sender) {
  const DirectoryEntry entry(sender);
  std::string name;
  if (!entry.found() || entry.Read(kDirAttrServingAgent, name) != kDirOk) {
    Refuse(entry.result() == kDirAmbiguous ? ids::kNameAmbiguous : ids::kSenderNotListed, sender);
    return std::nullopt;
  }
  if (name.empty()) return name;

  const DirectoryEntry serving(name);
  if (serving.failed()) return std::nullopt;
  if (!serving.found()) {
    Say(kLevelWarning,
        serving.result() == kDirAmbiguous ? ids::kNameAmbiguous : ids::kAgentNotListed, name);
    return "";
  }
  Say(kLevelDiagnostic, ids::kSenderServedBy, sender, serving.name());
  return serving.name();
}

void Describe(const Destination& failure) {
  Say(kLevelDiagnostic, ids::kNoticeCode, kNoticeCode);
  Say(kLevelDiagnostic, ids::kNoticeReason, failure.reason);
  Say(kLevelDiagnostic, ids::kNoticeRecipient, failure.recipients.front());
  const auto indented = Indent();
  for (const std::string& name : std::span(failure.recipients).subspan(1)) {
    Say(kLevelDiagnostic, ids::kPlainText, name);
  }
}

UniqueMessage NoticeMessage(const Request& request, const std::string& serving_agent,
                            const Destination& failure) {
  UniqueMessage owner(BRSNEWDECOMPOSEDCOPY(request.message.get(), &kCreator, true));
  const BRSDECOMPOSED notice = owner.get();
  bool built = notice && BRSCHANGEMSGTYPE(notice, kMsgNonDelivery) &&
               AppendField<BRS_MSGORIGINALTYPE>(notice, BRSMSGTYPE(request.message.get())) &&
               AppendField<BRS_AGENTNAME>(notice, serving_agent) &&
               AppendField<BRS_AGENTRECIPIENT>(notice, *request.sender) &&
               AppendField<BRS_MSGNONDELIVERYCODE>(notice, kNoticeCode) &&
               AppendField<BRS_MSGNONDELIVERYSTRING>(notice, failure.reason);
  for (const std::string& name : failure.recipients) {
    built = built && AppendField<BRS_MSGNONDELIVERYRECIPIENT>(notice, name);
  }
  return built ? std::move(owner) : UniqueMessage();
}

bool SendNotice(const Request& request, const std::string& serving_agent,
                const Destination& failure) {
  const UniqueMessage notice = NoticeMessage(request, serving_agent, failure);
  OutgoingMail mail = MailAbout(request, TheAgent().settings.agent_name, serving_agent);
  if (!notice || !Enclose(notice.get(), mail)) return false;
  Say(kLevelProgress, ids::kNoticeToAgent, serving_agent);
  return SendThroughTransport(mail);
}

bool AGENTSENDPLAINNOTICE(const Request& request, const Destination& failure) {
  const char* sender = request.sender->name;
  Say(kLevelProgress, ids::kSenderHasNoAgent, sender);
  Say(kLevelProgress, ids::kSendingMailNotice, sender);
  const auto subject = sched::MailSubject(request.item, kMsgNonDelivery, sender);
  const auto undelivered =
      sched::MailSubject(request.item, BRSMSGTYPE(request.message.get()), sender);
  std::string format;
  std::string separator;
  if (!subject || !undelivered || !LoadSystemString(ids::kPlainNotice, format) ||
      !LoadSystemString(ids::kNameSeparator, separator)) {
    return false;
  }

  std::string names;
  for (const std::string& name : failure.recipients) {
    names += names.empty() ? name : separator + name;
  }
  const std::string text = FormatPositional(format, PackArgs(*undelivered, names, failure.reason));
  const auto body =
      sched::MailText(request.item, kMsgNonDelivery, sender, "", text.c_str(), nullptr);
  if (!body) return false;

  OutgoingMail mail = MailAbout(request, TheAgent().settings.agent_name, sender);
  mail.subject = *subject;
  mail.body = *body;
  mail.data_name = kAgentMailSubject;
  return SendThroughTransport(mail);
}

}  // namespace

void DestinationList::AGENTADDDESTINATION(const std::string& reason, const std::string& recipient) {
  const auto same = std::ranges::find_if(destinations_, [&](const Destination& destination) {
    return EqualIgnoringCase(destination.reason, reason);
  });
  if (same == destinations_.end()) {
    destinations_.push_back({reason, {recipient}});
  } else {
    same->recipients.push_back(recipient);
  }
}

bool DestinationList::Contains(std::string_view recipient) const {
  const auto is_recipient = [&](const std::string& name) {
    return EqualIgnoringCase(name, recipient);
  };
  return std::ranges::any_of(destinations_, [&](const Destination& destination) {
    return std::ranges::any_of(destination.recipients, is_recipient);
  });
}

bool AGENTREQUEUEFAILED(AGENTCYCLEKIND kind, const Request& request,
                        const DestinationList& failures) {
  Say(kLevelProgress, ids::kMailingRetry);
  const auto indented = Indent();
  const AGENTCONTEXT& agent = TheAgent();
  const UniqueMessage retry = RetryMessage(request, failures);
  OutgoingMail mail = MailAbout(request, request.mail_sender, agent.settings.agent_name);
  std::string folder;
  if (!retry || !Enclose(retry.get(), mail) ||
      !LoadSystemString(kind == kCycleNewMail ? ids::kRetryFolder1 : ids::kRetryFolder2, folder)) {
    return false;
  }
  if (agent.mail.send_through_vim && AGENTBUILDVIMMAIL(mail, folder)) return true;
  return !agent.mail.send_through_vim && SendThroughTransport(mail);
}

bool AGENTSENDNONDELIVERY(const Request& request, const DestinationList& failures) {
  if (BRSMSGTYPE(request.message.get()) == kMsgNonDelivery) {
    return Refuse(ids::kNoticeUndeliverable);
  }
  std::optional<std::string> serving_agent;
  for (const Destination& failure : failures) {
    Say(kLevelProgress, ids::kReportingFailure);
    const auto indented = Indent();
    if (!serving_agent) serving_agent = AgentOf(request.sender->name);
    if (!serving_agent) return false;
    Describe(failure);
    const bool sent = serving_agent->empty() ? AGENTSENDPLAINNOTICE(request, failure)
                                             : SendNotice(request, *serving_agent, failure);
    if (!sent) return false;
  }
  return true;
}

}  // namespace brevon::agent
