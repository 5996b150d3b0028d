/*
 * Decides by message type and content, without touching any calendar, which option covers a
 * message and whether a person should look at it first.
 */
#include "sched/engine/receive/agent_policy.h"

#include "sched/brs_fields.h"
#include "sched/options.h"

namespace brevon::sched {

// Several types share an option: a non-delivery counts as a decline, for instance, and a
// delegation as an invitation. A type missing from the table gives `kOptionsUnavailable`.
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
  // In a delegated reply BRS_RESPONSE holds the delegate's name, so the comment is in
  // BRS_RESPONSE2.
  const BRSKEYWORD comment = type == kMsgDelegated ? BRS_RESPONSE2 : BRS_RESPONSE;
  const bool begins = type == kMsgInvitation || type == kMsgDelegation;
  return HasField(message, comment) || HasField(message, BRS_ATTACHMENT) ||
         (begins && HasField(item, BRS_REPEATALGORITHM));
}

}  // namespace brevon::sched
