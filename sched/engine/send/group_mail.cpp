#include "sched/engine/send/group_mail.h"

#include "platform/text_list.h"
#include "sched/brs_fields.h"
#include "sched/engine/session/session.h"
#include "sched/wording.h"
#include "services/ids/calendar.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

/// A message's header says who somebody is and where their file lies, and no more.
BRSADDRESS Reduced(const BRSADDRESS& person) {
  return {.name = person.name,
          .location = person.location,
          .file = person.file,
          .fullName = person.fullName};
}

std::vector<std::string> NamesOf(const People& people) {
  std::vector<std::string> names;
  for (const Attendee* person : people) names.push_back(person->name);
  return names;
}

TextList AddressesOf(const People& people) {
  TextList addresses;
  for (const Attendee* person : people) {
    addresses.Add(person->mail_address.empty() ? person->name : person->mail_address);
  }
  return addresses;
}

/// For the person who opens an agent's mail by mistake.
std::optional<std::string> AgentMailText() {
  if (!XPORTQUERYFEATURE(kXportAgentMailText)) return "";
  std::string opening;
  std::string closing;
  if (!LoadSystemString(ids::kMailOpening, opening) ||
      !LoadSystemString(ids::kMailClosing, closing)) {
    return std::nullopt;
  }
  return opening + closing;
}

class GroupMail {
 public:
  GroupMail(Session& session, const MessageGroup& group, BRSDECOMPOSEDITEM item,
            const BRSADDRESS& sender, AttachmentSource attachments, BoxWriter* outbox)
      : session_(session), group_(group), item_(item), sender_(sender), outbox_(outbox) {
    if (attachments.list) files_ = TextList(TextsIn(attachments.list->attached_files.c_str()));
    if (attachments.message) aliases_.emplace(FindFields<BRS_ATTACHMENT>(attachments.message));
  }

  bool ToReaders() const { return ToPeople(group_.readers, sender_.name, {}); }

  bool ToImporters() const {
    const std::string data = Compose([&](BRSDECOMPOSED message) {
      return AppendResponses(message) && AppendOriginalSender(message);
    });
    return !data.empty() && ToPeople(group_.importers, session_.user_name.c_str(), data);
  }

  bool ToAgents() const {
    const std::string data = Compose([&](BRSDECOMPOSED message) {
      return AppendOriginalSender(message) && AppendAgents(message) && AppendResponses(message);
    });
    const auto text = data.empty() ? std::nullopt : AgentMailText();
    if (!text) return false;
    TextList agents;
    std::vector<std::string> users;
    for (const AgentAddress& agent : group_.agents) {
      agents.Add(agent.name);
      std::ranges::move(NamesOf(agent.users), std::back_inserter(users));
    }
    const std::string& from =
        session_.caller_owns_tables ? session_.user_name : session_.transport_user;
    return Transmit(from, agents, std::move(users), kAgentMailSubject, *text, data, kAgentDataName);
  }

 private:
  bool ToPeople(const People& people, const char* named_in_subject, std::string_view data) const {
    const Cover& cover = group_.cover;
    const auto subject = MailSubject(item_, group_.type, named_in_subject);
    if (!subject) return false;
    const auto text = MailText(item_, group_.type, sender_.name,
                               cover.original_sender ? cover.original_sender->name : "",
                               cover.response, cover.second_response);
    return text && Transmit(session_.user_name, AddressesOf(people), NamesOf(people), *subject,
                            *text, data, data.empty() ? nullptr : kPersonDataName);
  }

  /// The message, with `append_middle`'s fields between its sender and its attachments. Empty on
  /// failure.
  std::string Compose(auto append_middle) const {
    const UniqueMessage owner(BRSNEWDECOMPOSED(group_.type));
    const BRSDECOMPOSED message = owner.get();
    const BRSCREATORAPP creator{session_.creator_name.c_str(), session_.creator_number};
    const bool complete = message && AppendField<BRS_MSGCREATORAPP>(message, creator) &&
                          AppendField<BRS_SENDER>(message, Reduced(sender_)) &&
                          append_middle(message) && AppendAttachments(message) &&
                          BRSDECOMPOSEDAPPENDJOINITEM(message, item_);
    return complete ? ComposeBrs(message) : std::string();
  }

  bool AppendResponses(BRSDECOMPOSED message) const {
    const Cover& cover = group_.cover;
    return (!cover.response || AppendField<BRS_RESPONSE>(message, cover.response)) &&
           (!cover.second_response || AppendField<BRS_RESPONSE2>(message, cover.second_response));
  }

  bool AppendOriginalSender(BRSDECOMPOSED message) const {
    const BRSADDRESS* original = group_.cover.original_sender;
    return !original || AppendField<BRS_MSGORIGINALSENDER>(message, Reduced(*original));
  }

  bool AppendAgents(BRSDECOMPOSED message) const {
    for (const AgentAddress& agent : group_.agents) {
      if (!AppendField<BRS_AGENTNAME>(message, agent.name)) return false;
      for (const Attendee* user : agent.users) {
        if (!AppendField<BRS_AGENTRECIPIENT>(message, Reduced(user->address))) return false;
      }
    }
    return true;
  }

  bool AppendAttachments(BRSDECOMPOSED message) const {
    for (const char* name : TextsIn(attachment_names().get())) {
      if (!AppendField<BRS_ATTACHMENT>(message, name)) return false;
    }
    return true;
  }

  const TextList& attachment_names() const { return aliases_ ? *aliases_ : files_; }

  bool Transmit(const std::string& from, const TextList& to, std::vector<std::string> people,
                const std::string& subject, const std::string& text, std::string_view data,
                const char* data_name) const {
    const MSGBOXRECORD mail{.messageClass = BRSITEMTYPE(item_),
                            .recipientList = to.get(),
                            .subject = subject.c_str(),
                            .text = text.c_str(),
                            .dataLength = static_cast<uint32_t>(data.size()),
                            .data = data.data(),
                            .dataName = data_name,
                            .attachments = files_.get(),
                            .attachmentsAlias = aliases_ ? aliases_->get() : nullptr};
    if (mail.messageClass == kAnyItem) return false;
    if (outbox_) return outbox_->Write(mail);
    return Post(session_,
                {.from = from,
                 .to = to,
                 .subject = subject,
                 .text = text,
                 .data = std::string(data),
                 .data_name = data_name ? std::optional<std::string>(data_name) : std::nullopt,
                 .files = files_,
                 .aliases = attachment_names(),
                 .people = std::move(people)});
  }

  Session& session_;
  const MessageGroup& group_;
  BRSDECOMPOSEDITEM item_;
  const BRSADDRESS& sender_;
  BoxWriter* outbox_;
  TextList files_;
  std::optional<TextList> aliases_;
};

}  // namespace

bool SendGroup(Session& session, const MessageGroup& group, BRSDECOMPOSEDITEM item,
               const BRSADDRESS& sender, AttachmentSource attachments, BoxWriter* outbox) {
  const GroupMail mail(session, group, item, sender, attachments, outbox);
  return (group.readers.empty() || mail.ToReaders()) &&
         (group.importers.empty() || mail.ToImporters()) &&
         (group.agents.empty() || mail.ToAgents());
}

}  // namespace brevon::sched
