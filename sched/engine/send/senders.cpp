// The three occasions for scheduling mail: a change by the user, an answer, and a follow-up.
#include "sched/engine/send/senders.h"

#include "sched/brs_fields.h"
#include "sched/engine/send/mailing.h"
#include "sched/engine/session/session.h"

namespace brevon::sched {
namespace {

/// By `SCHEDREPLY`.
constexpr SCHEDMESSAGETYPE kReplyTypes[] = {kMsgAccepted, kMsgDeclined, kMsgDelegated,
                                            kMsgPencilledIn, kMsgProposal};

bool ListInItem(BRSDECOMPOSEDITEM item, const Attendee& person) {
  return AppendField<BRS_EVENTATTENDEE>(item, person.address);
}

/// Those who are being sent a cancellation attend no more.
bool ListIfAttending(BRSDECOMPOSEDITEM item, const Attendee& person) {
  // Leaving somebody out for a cancellation is a success; false means that the field could not be
  // added.
  return person.pending == kMsgCancellation || ListInItem(item, person);
}

// Nothing pending is a success too, so the callers can stop at the first false.
bool AddIfPending(Mailing& mailing, const Attendee& person, const Cover& cover = {}) {
  return person.pending == kMsgNone || mailing.Add(person, cover);
}

/// The entry of that name with its directory details. A missing one records `if_missing`.
Attendee* FindReachable(const Mailing& mailing, HWND owner, AttendeeList& list, const char* name,
                        bool include_removed, RV if_missing) {
  // A null name is treated like one that is not in the list. `if_missing` is recorded for these
  // two cases only, not when the directory call fails.
  Attendee* person = name ? list.Find(name, include_removed) : nullptr;
  if (!person) Fail(if_missing, "");
  return person && SCHEDADDDIRECTORYDETAILS(owner, mailing.directory(), person) ? person : nullptr;
}

// Stamps the list with the item's start and a creation time, which is the current time if the
// caller gives none. An item without a start fails.
bool StampUniqueId(AttendeeList& list, BRSDECOMPOSEDITEM item, const OSDATETIME* created) {
  const OSDATETIME* start = FindField<BRS_EVENTDATETIME>(item);
  const OSDATETIME now = Now();
  return start && SCHEDSTAMPATTENDEEUNIQUE(&list, start, created ? created : &now);
}

// Completes the item with the unique id, the stage and the people, then sends it. An originating
// user mails everybody who has something pending; any other user can mail only the originator.
bool SendRequest(const Session& session, Mailing& mailing, AttendeeList& list,
                 BRSDECOMPOSEDITEM item, const OSDATETIME* created) {
  const bool originating = list.user_is_originator();
  Attendee& originator = list.originator;
  // This has to come before the next step, which copies `list.unique` into the item.
  if (originating && !StampUniqueId(list, item, created)) return false;
  if (!AppendField<BRS_EVENTUNIQUEID>(item, list.unique) ||
      !AppendField<BRS_MSGSTAGE>(item, static_cast<uint16_t>(originator.serial_sent)) ||
      !ListInItem(item, originator)) {
    return false;
  }
  for (const auto& person : list.attendees) {
    if (person->removed()) continue;
    // An entry that takes no mail is set to accepted. It must happen before the entry is listed
    // below, because the item takes the address together with its status.
    if (person->address.state & kStateNoMail) person->address.status = kStatusAccepted;
    if (originating && !AddIfPending(mailing, *person)) return false;
    if (!ListIfAttending(item, *person)) return false;
  }
  if (originating) return mailing.Send(item, originator, {.list = &list});

  // For a user who is not the originator the loop has only listed the people, so the mailing is
  // still empty here.
  if (originator.pending == kMsgNone) return true;
  if (!mailing.Add(originator)) return false;
  // The stage is counted in the sender's own entry, so the user must have one that has not been
  // removed.
  Attendee* user = list.Find(session.user_name, false);
  return user ? mailing.Send(item, *user, {.list = &list}) : Fail(RV_Failure, "");
}

// Without a record there is nothing to link the files to, which counts as success.
bool LinkAttachedFiles(const AttendeeList& list, DBRECORD record) {
  return !record || SCHEDLINKFILESTOITEM(DBRECTABLE(record), record, list.attached_files.c_str());
}

// Adds the delegate's message to the mailing that `SendReply` is filling; nothing is sent here.
// The delegate must be in the list already, with a message pending.
bool AddDelegate(Mailing& mailing, const SCHEDPREPROCESSINFO& request, const BRSADDRESS& asker,
                 const Reply& reply) {
  AttendeeList& list = *request.list;
  // A request that was itself handed on does not list the user yet.
  if (HasField(request.message, BRS_MSGORIGINALSENDER)) {
    const Attendee* user = FindReachable(mailing, reply.owner, list,
                                         request.session->user_name.c_str(), true, RV_Warning);
    if (!user || !ListInItem(request.item, *user)) return false;
  }
  const Attendee* delegate =
      FindReachable(mailing, reply.owner, list, reply.response, true, RV_Warning);
  if (!delegate) return false;
  // A delegate with nothing pending is taken to be in the meeting already, and the whole reply
  // fails.
  if (delegate->pending == kMsgNone) return Fail(RV_AlreadyInvited, delegate->name);
  return mailing.Add(*delegate, {.response = reply.to_delegate, .original_sender = &asker});
}

}  // namespace

// Mails the answer to the asker, whose entry must be in the list and not removed, and counts the
// stages in the user's entry. For a delegation the same mailing also carries the request to the
// delegate.
bool SendReply(const SCHEDPREPROCESSINFO& request, Attendee& user, const BRSADDRESS& asker,
               const Reply& reply) {
  Mailing mailing(*request.session);
  if (!mailing || !SCHEDADDDIRECTORYDETAILS(reply.owner, mailing.directory(), &user)) return false;
  Attendee* recipient =
      FindReachable(mailing, reply.owner, *request.list, asker.name, false, RV_Failure);
  if (!recipient) return false;
  // The kind is used as an index below, so anything past the table's five entries is refused
  // first.
  if (reply.kind >= std::size(kReplyTypes)) {
    return Fail(RV_Warning, "Wrong type of response for a reply");
  }
  // `Add` picks the group by the pending type, so this must be set before it is called.
  recipient->pending = kReplyTypes[reply.kind];
  const Cover cover{.response = reply.response,
                    .second_response = reply.second_response,
                    .with_attachments = false};
  // Everybody is added before anything is sent: if the delegate cannot be reached, the asker gets
  // no answer either.
  return mailing.Add(*recipient, cover) &&
         (reply.kind != kReplyDelegate || AddDelegate(mailing, request, asker, reply)) &&
         mailing.Send(request.item, user, {request.list, request.message});
}

bool SendFollowUp(const SCHEDPREPROCESSINFO& reply, const char* response, bool resend,
                  bool notify) {
  AttendeeList& list = *reply.list;
  BOOL to_send = false;
  if (!SCHEDRESOLVEATTENDEEMESSAGES(&list, &to_send, resend ? kRequestReschedule : kRequestChange,
                                    notify)) {
    return false;
  }
  // Returning here leaves the item as it was, since its fields are stripped only below.
  if (!to_send) return true;

  // The people are listed anew from `list` further down; without this the item would hold the
  // reply's attendee fields as well. The repeat fields are not put back.
  for (const BRSKEYWORD keyword :
       {BRS_EVENTATTENDEE, BRS_REPEATALGORITHM, BRS_REPEATCUSTOM, BRS_REPEATACTION}) {
    StripItemFields(reply.item, keyword);
  }
  Mailing mailing(*reply.session);
  const auto look_up = [&](Attendee& person) {
    return SCHEDADDDIRECTORYDETAILS(nullptr, mailing.directory(), &person);
  };
  if (!mailing || !look_up(list.originator) || !ListInItem(reply.item, list.originator)) {
    return false;
  }
  for (const auto& person : list.attendees) {
    if (person->removed()) continue;
    // The lookup comes first because `Add` reads the agent and the state in the person's address.
    if (!look_up(*person) || !AddIfPending(mailing, *person, {.response = response}) ||
        !ListIfAttending(reply.item, *person)) {
      return false;
    }
  }
  // No attachment source is given, so the groups go out with an empty one whatever their cover
  // says.
  return mailing.Send(reply.item, list.originator);
}

}  // namespace brevon::sched

using namespace brevon::sched;

// Resolves who needs a message and sends the request. A repeat copy mails nobody: it only gets the
// attendee list and the files tied to its record.
BOOL SCHEDGROUPREQUEST(SCHEDSESSION session, SCHEDATTENDEELIST list, BRSDECOMPOSEDITEM item,
                       uint16_t kind, BOOL notify, const OSDATETIME* created, BOOL repeat_copy,
                       DBRECORD record) {
  if (!CheckHandle(list)) return false;
  if (repeat_copy) {
    // A record that is already committed is left alone, and the call succeeds.
    return DBRECISCOMMITTED(record) ||
           (SCHEDREPEATATTENDEELIST(list, session, record) && LinkAttachedFiles(*list, record));
  }
  Mailing mailing(*session);
  BOOL to_send = false;
  if (!mailing || !SCHEDRESOLVEATTENDEEMESSAGES(list, &to_send, kind, notify)) return false;
  // The files are linked only after the request has gone out without failure.
  return !to_send ||
         (SendRequest(*session, mailing, *list, item, created) && LinkAttachedFiles(*list, record));
}
