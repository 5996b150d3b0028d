// What a scheduling message says: the values of `BRS_TYPE`. docs/life-of-a-meeting.md shows who
// sends which, and when.
#pragma once

#include <cstdint>

enum SCHEDMESSAGETYPE : int16_t {
  kMsgNone = -1,  ///< As a pending message: nothing is to be sent.

  // Requests, from the originator; a delegation comes from the attendee who hands the meeting on.
  kMsgInvitation = 0,
  kMsgReschedule = 1,
  kMsgCancellation = 2,
  kMsgDelegation = 3,
  kMsgUpdate = 4,  ///< Other attendees, or their answers, have changed.
  kMsgConfirmation = 5,
  kMsgProposalRefused = 6,

  // Replies, to the originator.
  kMsgAccepted = 9,
  kMsgDeclined = 10,
  kMsgDelegated = 11,  ///< `BRS_RESPONSE` names the delegate.
  kMsgProposal = 12,   ///< Asks for another time.
  kMsgPencilledIn = 13,

  // The same replies about a whole series.
  kMsgSeriesAccepted = 14,
  kMsgSeriesDeclined = 15,
  kMsgSeriesDelegated = 16,
  kMsgSeriesProposal = 17,
  kMsgSeriesPencilledIn = 18,

  kMsgNonDelivery = 32,  ///< From an agent that has given a message up.
};

namespace brevon {

constexpr bool IsRequest(int type) { return type >= kMsgInvitation && type <= kMsgProposalRefused; }
constexpr bool IsReply(int type) { return type >= kMsgAccepted && type <= kMsgSeriesPencilledIn; }

}  // namespace brevon
