#include "sched/engine/receive/agent_policy.h"

#include "sched/brs_fields.h"
#include "sched/engine/attendees/list.h"
#include "sched/options.h"

namespace brevon::sched {

uint16_t OptionFor(uint16_t message_type) {
  constexpr std::pair<SCHEDMESSAGETYPE, SCHEDATTENDEEOPTION> kOptions[] = {
      {kMsgInvitation, kAutoInvitations},
      {kMsgReschedule, kAutoReschedules},
      {kMsgCancellation, kAutoCancellations},
      {kMsgDelegation, kAutoInvitations},
      {kMsgUpdate, kAutoUpdates},
      {kMsgConfirmation, kAutoConfirmations},
      {kMsgProposalRefused, kAutoReschedules},
      {kMsgAccepted, kAutoAcceptances},
      {kMsgDeclined, kAutoDeclines},
      {kMsgDelegated, kAutoDelegatedReplies},
      {kMsgProposal, kAutoProposals},
      {kMsgPencilledIn, kAutoAcceptances},
      {kMsgNonDelivery, kAutoDeclines},
  };
  for (const auto& [type, option] : kOptions) {
    if (type == message_type) return option;
  }
  return kOptionsUnavailable;
}

bool NeedsAttention(BRSDECOMPOSED message, BRSDECOMPOSEDITEM item) {
  const uint16_t type = BRSMSGTYPE(message);
  const BRSKEYWORD comment = type == kMsgDelegated ? BRS_RESPONSE2 : BRS_RESPONSE;
  const bool begins = type == kMsgInvitation || type == kMsgDelegation;
  return HasField(message, comment) || HasField(message, BRS_ATTACHMENT) ||
         (begins && HasField(item, BRS_REPEATALGORITHM));
}

bool SenderIsEntitled(const SCHEDPREPROCESSINFO& info) {
  const uint16_t type = info.messageType;
  // A delegation comes from an attendee by its nature.
  if (info.listFromMessage || type == kMsgDelegation) return true;
  const BRSADDRESS* sender = FindField<BRS_SENDER>(info.message);
  if (!sender) return false;
  AttendeeList& list = *info.list;
  const Attendee* listed = list.Find(sender->name, false);
  if (IsRequest(type)) return listed == &list.originator;
  if (!IsReply(type)) return true;

  // A reply is entered for its original sender, who must therefore be the one who sent it. They
  // need not be listed: a delegate's answer can overtake the delegation.
  const BRSADDRESS* author = FindField<BRS_MSGORIGINALSENDER>(info.message);
  if (author && std::string_view(author->name) != sender->name) return false;
  return type != kMsgProposal ||
         (list.user_is_originator() && listed && listed != &list.originator);
}

}  // namespace brevon::sched
