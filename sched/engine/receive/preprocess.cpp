// What a received message means for the user's file.
#include "sched/brs_fields.h"
#include "sched/engine/attendees/list.h"
#include "sched/engine/items/conflict.h"
#include "sched/engine/session/session.h"
#include "sched/request.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

/// Some programs do not count the stages of their replies, so an originator can't go by them.
bool CreatorStagesReplies(BRSDECOMPOSED message) {
  // Creators are told apart by number: 3 is in the list and gives false, 4 is not and gives true.
  // A message that names no creator counts as one without stages.
  constexpr uint16_t kUncounted[] = {0, 1, 2, 3, 6, 7};
  const BRSCREATORAPP* creator = FindField<BRS_MSGCREATORAPP>(message);
  return creator && std::ranges::count(kUncounted, creator->number) == 0;
}

/// Gives the info the meeting's list and entry, if the file knows the meeting.
bool OpenStoredMeeting(SCHEDPREPROCESSINFO& info, const BRSUNIQUEID* unique) {
  // There are three outcomes: false for an error; true with `info` untouched when the meeting is
  // unknown; true with the stored list when it is known. Even then `entry` may be null, since only
  // a failed lookup stops the work.
  Record originator(SCHEDORIGINATORFROMUNIQUE(info.session, unique));
  if (!originator) return !originator.failed();
  Record entry(SCHEDHOSTRECFROMORIGINATOR(info.session, originator.get()));
  if (entry.failed()) return false;
  const SCHEDATTENDEELIST list =
      SCHEDBUILDATTENDEELIST(info.session, entry.get(), originator.get(), false);
  if (!IsObject(list)) return false;
  static_cast<void>(originator.release());  // The list closes it.
  info.list = list;
  info.listFromMessage = false;
  info.entry = entry.release();
  return true;
}

// Marks an old message as stale but does not refuse it. A difference of 0, the stage already
// known, is stale too; only a later stage, such as 1, stays normal.
bool CheckStage(SCHEDPREPROCESSINFO& info) {
  if (info.list->user_is_originator() && !CreatorStagesReplies(info.message)) return true;
  int32_t difference = 0;
  if (!SCHEDDIFFRECEIVEDMESSAGESTAGE(info.list, info.message, info.item, &difference)) return false;
  if (difference <= 0) info.subCode = kSubStale;
  return true;
}

// Makes sure that there is a list from here on. A stored one takes in the attendees of a request
// but not those of a reply; otherwise the message's own list is used, and `listFromMessage` tells
// `Classify` that the meeting is not stored.
bool CompleteList(SCHEDPREPROCESSINFO& info) {
  if (info.list) {
    if (IsRequest(info.messageType)) MergeAttendees(*info.list, info.item);
    return true;
  }
  const SCHEDATTENDEELIST list = SCHEDBUILDBRSATTENDEELIST(info.session, info.entry, info.item);
  if (!IsObject(list)) return false;
  info.list = list;
  info.listFromMessage = true;
  return true;
}

struct Verdict {
  SCHEDACTION action;
  SCHEDSUBCODE special = kSubNormal;  ///< With `kActionSpecial`.
};

// A user who is not in the list at all has not left.
bool UserHasLeft(const SCHEDPREPROCESSINFO& info) {
  const Attendee* user = info.list->Find(info.session->user_name, true);
  return user && user->address.status == kStatusDeclined;
}

/// Nothing when the reply does not name its delegate.
std::optional<Verdict> ClassifyDelegated(const SCHEDPREPROCESSINFO& info) {
  const char* name = FindField<BRS_RESPONSE>(info.message);
  if (!name) return std::nullopt;
  const Attendee* delegate = info.list->Find(name, false);
  // With neither state bit, the person named as delegate is in the meeting in their own right,
  // which makes the delegation a special case.
  if (delegate && !(delegate->address.state & (kStateDelegate | kStateDelegated))) {
    return Verdict{kActionSpecial, kSubDelegateInvited};
  }
  return Verdict{kActionNote};
}

// The order of the tests matters: an outdated acceptance is reported as such even if the user has
// left, and a user who has left comes before anything in the switch. Nothing is returned only for
// a delegated reply without a delegate's name.
std::optional<Verdict> Classify(const SCHEDPREPROCESSINFO& info, bool differs) {
  const uint16_t type = info.messageType;
  const bool stored = !info.listFromMessage;
  // Relies on the order of the message types: replies numbered after `kMsgPencilledIn` are merely
  // noted.
  const bool about_one_meeting = IsRequest(type) || (IsReply(type) && type <= kMsgPencilledIn);
  if (!about_one_meeting) return Verdict{kActionNote};
  // An acceptance of details other than the stored ones says nothing about the present meeting. A
  // decline is not held to this.
  if (differs && (type == kMsgAccepted || type == kMsgPencilledIn)) {
    return Verdict{kActionSpecial, kSubOutdatedReply};
  }
  if (stored && UserHasLeft(info)) return Verdict{kActionSpecial, kSubUserHasLeft};

  switch (type) {
    case kMsgInvitation:
    case kMsgReschedule:
    case kMsgProposalRefused:
      return Verdict{kActionAnswer};
    case kMsgDelegation:
      return stored ? Verdict{kActionSpecial, kSubAlreadyKnown} : Verdict{kActionAnswer};
    case kMsgUpdate:
    case kMsgConfirmation:
      // A stored meeting that the message leaves as it was needs no new answer; a changed or
      // unknown one does.
      return Verdict{stored && !differs ? kActionNote : kActionAnswer};
    case kMsgDeclined:
      return Verdict{kActionDecline};
    case kMsgDelegated:
      return stored ? ClassifyDelegated(info) : Verdict{kActionNote};
    case kMsgProposal:
      return Verdict{kActionProposal};
    default:
      return Verdict{kActionNote};
  }
}

bool CheckConflict(SCHEDPREPROCESSINFO& info) {
  BOOL conflict = false;
  if (!SCHEDCHECKITEMCONFLICT(info.session, info.itemTable, info.entry, BRSITEMTYPE(info.item),
                              info.item, &conflict)) {
    return false;
  }
  // A conflict replaces only the normal code: a stale message that also conflicts stays
  // `kSubStale`.
  if (conflict && info.subCode == kSubNormal) info.subCode = kSubConflict;
  return true;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

// Looks up the stored meeting, checks the stage, compares the item, completes the list, and only
// then classifies. A repeating item, one with a `rule`, skips the stage, the comparison and the
// conflict check, so it is classified as not differing.
BOOL SCHEDPREPROCESSGROUPREQUESTEX(uint16_t value, SCHEDPREPROCESSINFO* info,
                                   SCHEDCOMPAREPROC compare, const BRSREPEATALGORITHM* rule,
                                   const BRSUNIQUEID* unique, void* data) {
  info->subCode = kSubNormal;
  info->reply = true;
  if (!OpenStoredMeeting(*info, unique)) return false;
  // Has to come before `CompleteList`: up to there a list means a stored meeting, and afterwards
  // there is a list in any case.
  if (!rule && info->list && !CheckStage(*info)) return false;

  BOOL differs = false;
  if (!rule && info->entry) {
    const BOOL compared = compare ? compare(value, info->item, info->entry, data, &differs)
                                  : SCHEDCOMPAREITEM(info->session, info->itemTable, info->entry,
                                                     BRSITEMTYPE(info->item), info->item, &differs);
    if (!compared) return false;
  }
  if (!CompleteList(*info)) return false;

  const std::optional<Verdict> verdict = Classify(*info, differs);
  if (!verdict) return false;
  info->action = verdict->action;
  // A special verdict overwrites a stale mark set by `CheckStage`.
  if (verdict->action == kActionSpecial) info->subCode = verdict->special;
  info->reply = verdict->action == kActionAnswer || verdict->action == kActionProposal;
  // Conflicts matter only where the user is to answer, so the check is left out for all other
  // verdicts.
  return !info->reply || rule || CheckConflict(*info);
}

BOOL SCHEDPREPROCESSGROUPREQUEST(uint16_t value, SCHEDPREPROCESSINFO* info,
                                 SCHEDCOMPAREPROC compare, void* data) {
  const BRSUNIQUEID* unique = FindField<BRS_EVENTUNIQUEID>(info->item);
  const BRSREPEATALGORITHM* rule = FindField<BRS_REPEATALGORITHM>(info->item);
  // An item without a unique id fails here, before `info` is changed.
  return unique && SCHEDPREPROCESSGROUPREQUESTEX(value, info, compare, rule, unique, data);
}

// If the list can't be destroyed, both pointers stay as they were. After success they are null, so
// a second call does nothing.
BOOL SCHEDFREEPREPROCESSINFO(SCHEDPREPROCESSINFO* info) {
  if (info->list && !SCHEDDESTROYATTENDEELIST(info->list)) return false;
  if (info->entry && !info->listFromMessage) CloseRecord(info->entry);
  info->list = nullptr;
  info->entry = nullptr;
  return true;
}
