#include "sched/received_message.h"

#include <span>

#include "sched/brs_fields.h"
#include "sched/engine/attendees/list.h"
#include "sched/engine/calendar/period.h"
#include "sched/engine/items/conflict.h"
#include "sched/engine/session/session.h"

namespace brevon {
namespace {

/// The replies that say where an attendee stands.
bool IsAnswer(uint16_t type) {
  return type == kMsgAccepted || type == kMsgDeclined || type == kMsgDelegated ||
         type == kMsgPencilledIn;
}

/// The requests that offer a time; to decline one is to leave the meeting.
bool IsOffer(uint16_t type) {
  return type == kMsgInvitation || type == kMsgReschedule || type == kMsgDelegation;
}

/// A series that is delivered again is accepted again, as a whole and under a new stage; but the
/// instances that were declined meanwhile do not come back into the attendee's calendar.
bool AcceptsWhatWasDeclined(const SCHEDPREPROCESSINFO& reply) {
  if (reply.messageType != kMsgAccepted && reply.messageType != kMsgPencilledIn) return false;
  const BRSADDRESS* sender = FindField<BRS_SENDER>(reply.message);
  const sched::Attendee* attendee = sender ? reply.list->Find(sender->name, true) : nullptr;
  return attendee && attendee->address.status == kStatusDeclined;
}

}  // namespace

ReceivedMessage::ReceivedMessage(SCHEDSESSION session, DBTABLE items, BRSDECOMPOSED message,
                                 BRSDECOMPOSEDITEM item)
    : original_item_(item),
      item_(CopyItem(item)),
      info_{.session = session,
            .itemTable = items,
            .message = message,
            .item = item_.get(),
            .messageType = BRSMSGTYPE(message)} {}

ReceivedMessage::~ReceivedMessage() {
  // The info closes a stored meeting's entry itself.
  if (left_ && info_.entry == left_.get() && !info_.listFromMessage) {
    static_cast<void>(left_.release());
  }
  SCHEDFREEPREPROCESSINFO(&info_);
}

bool ReceivedMessage::Preprocess() {
  return SCHEDPREPROCESSGROUPREQUEST(0, &info_, nullptr, nullptr);
}

bool ReceivedMessage::IsObsolete() const {
  // The sub-code of a series speaks for its first instance only.
  return info_.subCode != kSubNormal && info_.subCode != kSubConflict && !IsReplyToSeries();
}

bool ReceivedMessage::SenderIsEntitled() const {
  const uint16_t type = info_.messageType;
  // A delegation comes from an attendee by its nature.
  if (info_.listFromMessage || type == kMsgDelegation) return true;
  const BRSADDRESS* sender = FindField<BRS_SENDER>(info_.message);
  if (!sender) return false;
  sched::AttendeeList& list = *info_.list;
  const sched::Attendee* listed = list.Find(sender->name, false);
  if (IsRequest(type)) return listed == &list.originator;
  if (!IsReply(type)) return true;

  // A reply is entered for its original sender, who must therefore be the one who sent it. They
  // need not be listed: a delegate's answer can overtake the delegation.
  const BRSADDRESS* author = FindField<BRS_MSGORIGINALSENDER>(info_.message);
  if (author && std::string_view(author->name) != sender->name) return false;
  return type != kMsgProposal ||
         (list.user_is_originator() && listed && listed != &list.originator);
}

bool ReceivedMessage::Accept() {
  const uint16_t type = info_.messageType;
  if (IsObsolete()) return true;
  if (IsReplyToSeries()) return AcceptReplyToSeries();
  // What looks like a conflict may be the meeting's own entry, kept without its records.
  if (info_.subCode == kSubConflict && IsOffer(type) && !info_.entry) {
    if (!TakeBackLeftEntry() || (info_.entry && !CheckConflict())) return false;
  }
  if (info_.subCode == kSubConflict) {
    conflicted_ = true;
    return (!IsOffer(type) || RemoveEntry()) && Process(kReplyDecline);
  }
  if (IsOffer(type) || type == kMsgUpdate || type == kMsgConfirmation) return PlaceEntry(false);
  if (type == kMsgProposal) return PlaceEntry(true);
  if (IsAnswer(type) && info_.listFromMessage) return MakeEntry();
  return (type != kMsgCancellation || RemoveEntry()) && Process(kReplyAccept);
}

bool ReceivedMessage::IsRepeat() const {
  // Only those whose stage is checked; a request comes from the originator.
  if (!info_.list || info_.listFromMessage || HasField(original_item_, BRS_REPEATALGORITHM) ||
      (IsRequest(info_.messageType) && info_.list->user_is_originator())) {
    return false;
  }
  int32_t difference = 1;
  return SCHEDDIFFRECEIVEDMESSAGESTAGE(info_.list, info_.message, info_.item, &difference) &&
         difference == 0;
}

/// A reply is never entered again: the organiser may have changed the meeting since, and its
/// follow-up is still on its way. It is told again only while the entry is as the reply left it.
bool ReceivedMessage::ServeAgain(const char* delegate) {
  if (IsRequest(info_.messageType)) return AnswerAgain(delegate);
  // Another sub-code says that the meeting has moved on already.
  if (info_.subCode != kSubStale || !info_.entry) return true;
  BOOL differs = true;
  if (!SCHEDCOMPAREITEM(info_.session, info_.itemTable, info_.entry, BRSITEMTYPE(info_.item),
                        info_.item, &differs)) {
    return false;
  }
  if (differs) return true;
  info_.subCode = kSubNormal;
  return Process(kReplyAccept, nullptr, info_.messageType == kMsgProposal);
}

ReceivedMessage::Left ReceivedMessage::UserLeft() const {
  const sched::Attendee* user =
      info_.list ? info_.list->Find(info_.session->user_name, true) : nullptr;
  if (!user || user->address.status != kStatusDeclined) return Left::kNot;
  return user->address.state & kStateDelegated ? Left::kHandedOn : Left::kDeclined;
}

bool ReceivedMessage::IsDelegate(const char* delegate) const {
  // The records of a meeting that the user has left are kept as removed.
  const sched::Attendee* handed = delegate ? info_.list->Find(delegate, true) : nullptr;
  return handed && handed->address.state & kStateDelegate;
}

bool ReceivedMessage::TakeAfresh() {
  info_.reply = true;
  return TakeBackLeftEntry() && CheckConflict() && Accept();
}

/// A commit that a kill cut short, and the repair after it, may keep the meeting's entry without
/// the records that link it to the meeting. An entry made from a scheduling item for the very time
/// that the request offers, and that belongs to no meeting, is then the meeting's own: taken as one
/// that it meets, it would decline the meeting while the calendar holds it.
bool ReceivedMessage::TakeBackLeftEntry() {
  if (info_.entry || !IsOffer(info_.messageType)) return true;
  const auto period = sched::Period::Of(info_.item);
  if (!period) return true;
  left_.reset(sched::FindUnlinkedEntry(info_.itemTable, *period));
  if (left_.failed() || !left_) return !left_.failed();
  info_.entry = left_.get();
  return SCHEDSETATTENDEELISTHOSTREC(info_.list, info_.entry);
}

bool ReceivedMessage::CheckConflict() {
  BOOL conflict = false;
  if (!SCHEDCHECKITEMCONFLICT(info_.session, info_.itemTable, info_.entry, BRSITEMTYPE(info_.item),
                              info_.item, &conflict)) {
    return false;
  }
  info_.subCode = conflict ? kSubConflict : kSubNormal;
  return true;
}

/// Only an answer that the calendar bears out is given: a decline, a delegation to the delegate
/// listed, or an acceptance of the entry as the message has it. A cancellation was never answered,
/// and an update or a confirmation is answered only when preprocessing asked for it.
bool ReceivedMessage::AnswerAgain(const char* delegate) {
  const sched::Attendee* user = info_.list->Find(info_.session->user_name, true);
  if (info_.messageType == kMsgCancellation) return true;
  // The repair may have kept the meeting's records at this stage but not the user's.
  if (!user) return !IsOffer(info_.messageType) || TakeAfresh();
  const BRSADDRESS& standing = user->address;
  std::optional<SCHEDREPLY> answer;
  switch (UserLeft()) {
    case Left::kDeclined:
      answer = kReplyDecline;
      break;
    case Left::kHandedOn:
      if (!IsDelegate(delegate)) break;
      // What is stored of the delegate no longer says that the meeting is to be sent on.
      info_.list->Find(delegate, true)->pending = kMsgDelegation;
      answer = kReplyDelegate;
      break;
    case Left::kNot:
      if (standing.status == kStatusAccepted && info_.entry) {
        BOOL differs = true;
        if (!SCHEDCOMPAREITEM(info_.session, info_.itemTable, info_.entry, BRSITEMTYPE(info_.item),
                              info_.item, &differs)) {
          return false;
        }
        if (!differs) answer = standing.state & kStatePencilledIn ? kReplyPencilIn : kReplyAccept;
      }
      // A commit that a kill cut short, and the repair after it, may keep the meeting's records
      // at this stage but not its entry, or not the answer: a request that offers a time is then
      // taken as if it came for the first time, for the calendar to hold what the answer tells.
      if (!answer && IsOffer(info_.messageType)) return TakeAfresh();
  }
  if (!answer) return true;
  if (info_.messageType != kMsgUpdate && info_.messageType != kMsgConfirmation) info_.reply = true;
  return Process(*answer, *answer == kReplyDelegate ? delegate : nullptr);
}

DBRECORD ReceivedMessage::Entry() const {
  const DBRECORD entry = made_ ? made_.get() : info_.entry;
  return entry && DBRECISCOMMITTED(entry) ? entry : nullptr;
}

bool ReceivedMessage::Decline() {
  return (!IsRequest(info_.messageType) || RemoveEntry()) && Process(kReplyDecline);
}

bool ReceivedMessage::Delegate(const char* delegate) {
  return SCHEDADDATTENDEE(info_.list, delegate, nullptr, nullptr, kAddAsDelegate) &&
         RemoveEntry() && Process(kReplyDelegate, delegate);
}

bool ReceivedMessage::IsReplyToSeries() const {
  return IsAnswer(info_.messageType) && !info_.listFromMessage &&
         HasField(original_item_, BRS_REPEATALGORITHM);
}

bool ReceivedMessage::AcceptReplyToSeries() {
  const BRSCUSTOMDATES* dates = FindField<BRS_REPEATCUSTOM>(original_item_);
  if (!dates) return Fail(RV_Failure, "");
  for (const OSDATETIME& start : std::span(dates->starts, dates->count)) {
    if (!AcceptReplyToInstance(start)) return false;
  }
  return true;
}

/// Each instance is a meeting of its own, whose id holds the instance's first start.
bool ReceivedMessage::AcceptReplyToInstance(const OSDATETIME& start) {
  if (!SCHEDFREEPREPROCESSINFO(&info_)) return false;
  item_ = CopyItem(original_item_);
  info_.item = item_.get();
  BRSUNIQUEID* unique = FindField<BRS_EVENTUNIQUEID>(info_.item);
  unique->original = start;
  if (!BRSDECOMPOSEDITEMCHANGEFIELD(info_.item, BRS_EVENTDATETIME, &start) ||
      !SCHEDPREPROCESSGROUPREQUESTEX(0, &info_, nullptr, nullptr, unique, nullptr)) {
    return false;
  }
  if (info_.listFromMessage || info_.subCode != kSubNormal) return true;
  return AcceptsWhatWasDeclined(info_) || Process(kReplyAccept);
}

/// Making the entry processes the message too.
bool ReceivedMessage::MakeEntry() {
  made_.reset(SCHEDAPPLYITEM(info_.session, info_.itemTable, BRSITEMTYPE(info_.item), info_.item,
                             false, &context_));
  info_.entry = nullptr;  // It was only lent.
  return static_cast<bool>(made_);
}

bool ReceivedMessage::PlaceEntry(bool resend) {
  if (!info_.entry) return MakeEntry();
  if (!SCHEDUPDATEITEM(info_.session, info_.itemTable, info_.entry, BRSITEMTYPE(info_.item),
                       info_.item, false, &context_)) {
    return false;
  }
  // A move that met a conflict has declined already.
  return conflicted_ || Process(kReplyAccept, nullptr, resend);
}

bool ReceivedMessage::RemoveEntry() {
  if (!info_.entry) return true;
  return SCHEDREMOVEITEM(info_.session, info_.itemTable, info_.entry, BRSITEMTYPE(info_.item),
                         info_.item, &context_) &&
         SCHEDSETATTENDEELISTHOSTREC(info_.list, nullptr);
}

bool ReceivedMessage::Process(SCHEDREPLY reply, const char* response, bool resend) {
  return SCHEDPROCESSGROUPREQUEST(nullptr, &info_, reply, response, nullptr, nullptr, resend, false,
                                  false, nullptr);
}

}  // namespace brevon
