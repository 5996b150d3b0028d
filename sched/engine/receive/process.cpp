// Entering a received message into its meeting's records.
#include "sched/brs_fields.h"
#include "sched/engine/send/senders.h"
#include "sched/engine/session/session.h"
#include "sched/mail_hold.h"

namespace brevon::sched {
namespace {

/// How each answer shows in its giver's entry.
void NoteAnswer(Attendee& person, uint16_t answer) {
  struct Mark {
    uint16_t status;
    uint16_t state;
  };
  // Indexed by the answer's number, so the rows must keep the order of the reply kinds. There are
  // five rows, for 0 to 4; a higher number leaves the entry as it was.
  constexpr Mark kByReply[] = {{kStatusAccepted, 0},
                               {kStatusDeclined, 0},
                               {kStatusDeclined, kStateDelegated},
                               {kStatusAccepted, kStatePencilledIn},
                               {kStatusAccepted, 0}};
  if (answer >= std::size(kByReply)) return;
  person.address.status = kByReply[answer].status;
  // `kStateDelegate` is not cleared, since a delegate remains one whatever they answer. With
  // answer 0, a pencilled-in delegate ends up accepted, with `kStateDelegate` kept and
  // `kStatePencilledIn` gone.
  person.address.state &= ~(kStateDelegated | kStatePencilledIn);
  person.address.state |= kByReply[answer].state;
}

Attendee* FindOrAdd(AttendeeList& list, const char* name) {
  Attendee* person = list.Find(name, true);
  return person ? person : SCHEDADDATTENDEE(&list, name, nullptr, nullptr, 0);
}

/// Somebody who answers without being listed is a delegate whose delegation is still on its way.
Attendee* NoteAnswerOf(AttendeeList& list, const char* name, SCHEDREPLY answer) {
  // Must be asked before `FindOrAdd`, after which the name is listed in any case.
  const bool listed = list.Find(name, true);
  Attendee* person = FindOrAdd(list, name);
  if (!person) return nullptr;
  if (!listed) {
    person->pending = kMsgNone;
    person->address.state |= kStateDelegate;
  }
  NoteAnswer(*person, answer);
  return person;
}

// When the user refuses the decline, the entry still shows it, but an invitation is marked as
// pending again and the person as reinvited.
bool NoteDecline(AttendeeList& list, const char* name, bool refused) {
  Attendee* person = NoteAnswerOf(list, name, kReplyDecline);
  if (person && refused) {
    person->pending = kMsgInvitation;
    person->address.state |= kStateReinvited;
  }
  return person;
}

// The one who delegates is added if not listed; the delegate's name is required. By the time a
// missing name is found, the list may already have a new entry, and it is the false result that
// keeps `SCHEDPROCESSGROUPREQUEST` from committing it.
bool NoteDelegation(AttendeeList& list, const char* name, const char* delegate_name) {
  Attendee* person = FindOrAdd(list, name);
  if (!person || !delegate_name) return false;
  NoteAnswer(*person, kReplyDelegate);
  Attendee* delegate = list.Find(delegate_name, false);
  if (!delegate)
    delegate = SCHEDADDATTENDEE(&list, delegate_name, nullptr, nullptr, kAddAsDelegate);
  if (!delegate) return false;
  delegate->address.state |= kStateDelegate;
  delegate->pending = kMsgNone;  // Whoever delegated has told them.
  return true;
}

bool RefuseProposal(AttendeeList& list, const char* name) {
  Attendee* person = FindOrAdd(list, name);
  if (person) person->pending = kMsgProposalRefused;
  return person;
}

// A delegation is noted for the message's sender, the other answers for its author. The types left
// to the default, such as a proposal, change the list only when the user refuses them.
bool NoteReply(const SCHEDPREPROCESSINFO& info, const BRSADDRESS& sender, const BRSADDRESS& author,
               bool refused) {
  AttendeeList& list = *info.list;
  switch (info.messageType) {
    case kMsgAccepted:
    case kMsgSeriesAccepted:
      return NoteAnswerOf(list, author.name, kReplyAccept);
    case kMsgPencilledIn:
    case kMsgSeriesPencilledIn:
      return NoteAnswerOf(list, author.name, kReplyPencilIn);
    case kMsgDeclined:
    case kMsgSeriesDeclined:
      return NoteDecline(list, author.name, refused);
    case kMsgDelegated:
    case kMsgSeriesDelegated:
      return NoteDelegation(list, sender.name, FindField<BRS_RESPONSE>(info.message));
    default:
      return !refused || RefuseProposal(list, author.name);
  }
}

bool NoteStage(const SCHEDPREPROCESSINFO& info) {
  return SCHEDSETRECEIVEDMESSAGESTAGE(info.list, info.message, info.item);
}

// Settles the delegator first, then the user, then the stage, and sends the reply last, so that
// the reply is made from a list that already shows the answer.
bool AnswerRequest(const SCHEDPREPROCESSINFO& info, const BRSADDRESS& sender,
                   const BRSADDRESS& author, const Reply& reply) {
  const bool delegated = info.messageType == kMsgDelegation;
  if (delegated) {
    Attendee* delegator = FindOrAdd(*info.list, sender.name);
    if (!delegator) return false;
    NoteAnswer(*delegator, kReplyDelegate);
    // Somebody who was a delegate and has passed the meeting on is shown only as having delegated.
    delegator->address.state &= ~kStateDelegate;
  }
  Attendee* user = FindOrAdd(*info.list, info.session->user_name.c_str());
  if (!user) return false;
  // The mark is set anew from this message: a delegation makes the user a delegate, any other
  // request removes the mark.
  user->address.state &= ~kStateDelegate;
  if (delegated) user->address.state |= kStateDelegate;
  NoteAnswer(*user, reply.kind);
  return NoteStage(info) && SendReply(info, *user, author, reply);
}

bool Process(const SCHEDPREPROCESSINFO& info, const Reply& reply, bool resend, bool notify) {
  const BRSADDRESS* sender = FindField<BRS_SENDER>(info.message);
  if (!sender) return Fail(RV_Warning, "");
  const BRSADDRESS* original_sender = FindField<BRS_MSGORIGINALSENDER>(info.message);
  // Where the message names an original sender, that person counts as the author of the answer or
  // request, not whoever sent it on.
  const BRSADDRESS& author = original_sender ? *original_sender : *sender;

  // A reply is noted, staged and followed up, in that order, and each step runs only if the one
  // before succeeded. A request for which preprocessing wants no answer, and any other message,
  // only has its stage recorded.
  if (IsReply(info.messageType)) {
    return NoteReply(info, *sender, author, reply.kind == kReplyDecline) && NoteStage(info) &&
           SendFollowUp(info, reply.response, resend, notify);
  }
  if (IsRequest(info.messageType) && info.reply) return AnswerRequest(info, *sender, author, reply);
  return NoteStage(info);
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL SCHEDPROCESSGROUPREQUEST(HWND owner, SCHEDPREPROCESSINFO* info, uint16_t reply,
                              const char* response, const char* to_delegate,
                              const char* second_response, BOOL resend, BOOL notify,
                              BOOL repeat_copy, DBRECORD record) {
  if (!CheckHandle(info->list)) return false;
  // For a repeat copy the message is not processed again: the list, as it stands, is repeated to
  // `record`, and a record that is already committed counts as done.
  if (repeat_copy) {
    return DBRECISCOMMITTED(record) || SCHEDREPEATATTENDEELIST(info->list, info->session, record);
  }
  // The answer and the follow-ups go once the file holds what they tell, and with a failure never.
  MailHold hold(info->session);
  // Declared after `hold`, so on every way out the lock is given up before the held mail is
  // disposed of. If writing the attendee changes fails, neither the commit nor the sending is
  // reached.
  TableWriteLock lock(info->session->originators);
  return lock &&
         Process(*info, {owner, reply, response, to_delegate, second_response}, resend, notify) &&
         SCHEDCOMMITATTENDEECHANGES(info->list) && lock.Commit() && hold.Send();
}
