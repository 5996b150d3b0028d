// Who is sent which message.
#include "sched/engine/attendees/list.h"
#include "sched/engine/session/session.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

/// An attendee has one message to send: the reply to the originator.
void ResolveReply(AttendeeList& list, uint16_t kind, BOOL& to_send) {
  // Null when the user is not listed or is removed. A proposal or a declined series needs no entry
  // of the user's own; the other replies record the answer in it first, and without it they return
  // with `to_send` as the caller passed it.
  Attendee* const user = list.Find(list.session.user_name, false);
  SCHEDMESSAGETYPE reply;
  switch (kind) {
    case kRequestReschedule:
      reply = kMsgProposal;
      break;
    case kRequestCancelSeries:
      reply = kMsgSeriesDeclined;
      break;
    case kRequestCancel:
      if (!user) return;
      user->address.status = kStatusDeclined;
      reply = kMsgDeclined;
      break;
    case kRequestPencilIn:
      if (!user) return;
      user->address.state |= kStatePencilledIn;
      reply = kMsgPencilledIn;
      break;
    case kRequestAccept:
      if (!user) return;
      user->address.state &= ~kStatePencilledIn;
      reply = kMsgAccepted;
      break;
    default:
      to_send = false;
      return;
  }
  list.originator.pending = reply;
  to_send = true;
}

/// Readies an entry for its pending invitation. Returns whether an earlier answer was forgotten.
bool Readmit(Attendee& entry) {
  entry.MarkRemoved(false);
  // Only somebody invited again has an answer to forget. Without that flag the status and the
  // state stay as they are, and just the removal mark goes.
  if (!(entry.address.state & kStateReinvited)) return false;
  entry.address.status = kStatusInvited;
  entry.address.state &= ~(kStateDelegated | kStateDelegate | kStateReinvited | kStatePencilledIn);
  return true;
}

// With nothing pending, `takes_part` comes down to being neither marked removed nor declined.
// Callers use this to avoid overwriting a message that already waits.
bool IsIdle(const Attendee& entry) { return entry.pending == kMsgNone && entry.takes_part(); }

// Entries that have declined and have nothing pending fall into none of the branches, so they hear
// nothing of the new time.
bool ResolveReschedule(AttendeeList& list) {
  for (const auto& entry : list.attendees) {
    if (IsIdle(*entry)) {
      entry->pending = kMsgReschedule;
      entry->address.status = kStatusInvited;
      entry->address.state &= ~kStatePencilledIn;
    } else if (entry->pending == kMsgCancellation) {
      // The pending cancellation stays, so `removed()` remains false until that message is no
      // longer pending.
      entry->MarkRemoved(true);
    } else if (entry->pending == kMsgInvitation) {
      Readmit(*entry);
    }
  }
  return true;
}

bool ResolveCancellation(AttendeeList& list) {
  list.originator.address.status = kStatusDeclined;
  bool to_send = false;
  for (const auto& entry : list.attendees) {
    // Somebody marked removed whose message is still pending passes this test as well. Whatever
    // was pending is replaced by the cancellation.
    if (!entry->takes_part()) continue;
    entry->pending = kMsgCancellation;
    to_send = true;
  }
  return to_send;
}

// `concerns_others` asks for an update to the other attendees; `to_send` says that this entry
// itself has a message waiting.
struct Change {
  bool concerns_others = false;
  bool to_send = false;
};

/// What has happened to one attendee since the list was stored.
Change Settle(Attendee& entry, bool notify) {
  // An entry without a record is new since the last commit, so there is nothing stored to compare
  // it with.
  if (!entry.record) return {.concerns_others = true, .to_send = notify};
  BRSADDRESS& now = entry.address;
  switch (entry.pending) {
    case kMsgCancellation:
      entry.MarkRemoved(true);
      return {.concerns_others = true, .to_send = true};
    case kMsgInvitation:
      // `Readmit` is called for its effect too. When it forgets an earlier answer, the person was
      // already known to the others, and they are not told.
      return {.concerns_others = !Readmit(entry), .to_send = true};
    case kMsgProposalRefused:
      // Sets the status to accepted and compares the one it replaces: a declined attendee becomes
      // accepted and concerns the others, while one who had accepted already does not.
      return {.concerns_others = std::exchange(now.status, kStatusAccepted) != kStatusAccepted,
              .to_send = true};
    default:
      break;
  }
  if (entry.removed()) return {};
  // The record still holds what was last stored, while `entry.address` holds the present values;
  // the difference between them is the change.
  const auto state = entry.record.Get<uint16_t>(PersonField::kState);
  const auto status = entry.record.Get<uint16_t>(PersonField::kStatus);
  // Stored as declined but now, say, invited: the attendee is back and needs a fresh invitation,
  // which is why `pending` is set before the caller looks at it.
  const bool is_back = status == kStatusDeclined && now.status != kStatusDeclined;
  if (is_back) entry.pending = kMsgInvitation;
  return {.concerns_others = state != now.state || status != now.status, .to_send = is_back};
}

/// Has the others told of a change to `changed`. Returns whether there are any to tell.
bool UpdateOthers(AttendeeList& list, const Attendee& changed) {
  bool any = false;
  for (const auto& other : list.attendees) {
    // A new delegate has only just been sent the meeting, by the attendee who handed it on.
    const bool is_new_delegate = !other->record && (other->address.state & kStateDelegate);
    // The idle test keeps stronger messages, such as an invitation, from being replaced, and it
    // means that several changes in one pass leave a single update per person.
    if (other.get() == &changed || is_new_delegate || !IsIdle(*other)) continue;
    other->pending = kMsgUpdate;
    any = true;
  }
  return any;
}

bool ResolveChange(AttendeeList& list, bool notify) {
  bool to_send = false;
  for (const auto& entry : list.attendees) {
    // `Settle` has to come first, because it may give the entry an invitation, and the test below
    // confirms only entries that still have nothing pending.
    const Change change = Settle(*entry, notify);
    to_send |= change.to_send;
    if (entry->pending == kMsgNone && list.confirmed) {
      if (!entry->takes_part()) continue;
      entry->pending = kMsgConfirmation;
      to_send = true;
    } else if (change.concerns_others && notify) {
      // This can set `pending` on entries before and after the present one; those still to come
      // reach `Settle` with the update already waiting.
      to_send |= UpdateOthers(list, *entry);
    }
  }
  return to_send;
}

// For the originator, cancelling one meeting and cancelling a series take the same path, and so do
// changing, pencilling in and accepting. An unknown kind sends nothing and alters no entry.
bool ResolveRequest(AttendeeList& list, uint16_t kind, bool notify) {
  switch (kind) {
    case kRequestReschedule:
      return ResolveReschedule(list);
    case kRequestCancel:
    case kRequestCancelSeries:
      return ResolveCancellation(list);
    case kRequestChange:
    case kRequestPencilIn:
    case kRequestAccept:
      return ResolveChange(list, notify);
    default:
      return false;
  }
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon::sched;

BOOL SCHEDRESOLVEATTENDEEMESSAGES(SCHEDATTENDEELIST list, BOOL* to_send, uint16_t kind,
                                  BOOL notify) {
  if (!CheckHandle(list)) return false;
  // The originator writes to everybody on the list; anyone else only answers the originator.
  if (list->user_is_originator()) {
    *to_send = ResolveRequest(*list, kind, notify);
  } else {
    ResolveReply(*list, kind, *to_send);
  }
  return true;
}
