// QWSHDENG: the people of one meeting, in memory.
//
// A list has an entry for the originator and one for each attendee. An entry belongs to its list,
// and carries the message that its person is to be sent next. Nothing is stored before
// `SCHEDCOMMITATTENDEECHANGES`. The "host" is the meeting's calendar record: it may be null, and
// stays the caller's. Names are compared exactly.
#pragma once

#include "foundation/memory.h"
#include "platform/owner.h"
#include "portdb/types.h"
#include "sched/brs.h"
#include "sched/message_type.h"
#include "sched/session.h"

namespace brevon::sched {
struct Attendee;
struct AttendeeList;
}  // namespace brevon::sched

using SCHEDATTENDEE = brevon::sched::Attendee*;
using SCHEDATTENDEELIST = brevon::sched::AttendeeList*;
inline const SCHEDATTENDEE SCHEDATTENDEE_ERROR = reinterpret_cast<SCHEDATTENDEE>(-1);
inline const SCHEDATTENDEELIST SCHEDATTENDEELIST_ERROR = reinterpret_cast<SCHEDATTENDEELIST>(-1);

/// What has happened to the meeting, for `SCHEDRESOLVEATTENDEEMESSAGES`.
enum SCHEDREQUESTKIND : uint16_t {
  kRequestChange = 0,        ///< It is new, or its attendees have changed.
  kRequestReschedule = 1,    ///< From an attendee this is a proposal.
  kRequestCancel = 2,        ///< An attendee declines.
  kRequestCancelSeries = 3,  ///< Likewise.
  kRequestPencilIn = 4,      ///< For the originator, this and the next are `kRequestChange`.
  kRequestAccept = 5,
};

namespace brevon {

// `BRSADDRESS::status`
inline constexpr uint16_t kStatusInvited = 0;
inline constexpr uint16_t kStatusAccepted = 1;
inline constexpr uint16_t kStatusDeclined = 2;  ///< Or has handed the meeting on; gets no messages.

// `BRSADDRESS::state`
inline constexpr uint16_t kStateOriginator = 0x0002;
inline constexpr uint16_t kStateDelegated = 0x0004;  ///< Has handed the meeting on.
inline constexpr uint16_t kStateDelegate = 0x0008;   ///< Was handed the meeting.
inline constexpr uint16_t kStateReinvited = 0x0040;  ///< The next invitation forgets their answer.
inline constexpr uint16_t kStatePencilledIn = 0x0080;
inline constexpr uint16_t kStateNoMail = 0x0200;  ///< Is sent nothing, and counts as accepting.
inline constexpr uint16_t kStateRoom = 0x0400;

// `PersonField::kProperties`
inline constexpr uint16_t kPropertyRemoved = 0x0001;
inline constexpr uint16_t kPropertyNoLookUp = 0x0002;
inline constexpr uint16_t kPropertyFullName = 0x0004;

// The options of `SCHEDADDATTENDEE`.
inline constexpr uint16_t kAddAsDelegate = 0x0001;
inline constexpr uint16_t kAddWithoutLookUp = 0x0002;
inline constexpr uint16_t kAddWithFullName = 0x0008;

/// How a person's status and state are shown; it numbers the pictures and the texts.
enum StatusIndex : uint16_t {
  kShownInvited,
  kShownDeclined,
  kShownAccepted,
  kShownDelegated,
  kShownPencilledIn,
  kShownDelegateInvited,
  kShownDelegateAccepted,
  kShownDelegateDeclined,
  kShownOriginator,
  kShownRoom,
  kStatusIndexCount,
};

constexpr StatusIndex StatusIndexOf(const BRSADDRESS& person) {
  if (person.state & kStateRoom) return kShownRoom;
  if (person.state & kStateOriginator) return kShownOriginator;
  if (person.state & kStateDelegated) return kShownDelegated;
  if (person.state & kStatePencilledIn) return kShownPencilledIn;
  constexpr uint16_t kLastStatus = 4;
  const bool delegate = person.state & kStateDelegate;
  if (person.status == kStatusAccepted) return delegate ? kShownDelegateAccepted : kShownAccepted;
  if (person.status == kStatusDeclined) return delegate ? kShownDelegateDeclined : kShownDeclined;
  return delegate && person.status <= kLastStatus ? kShownDelegateInvited : kShownInvited;
}

}  // namespace brevon

// Making and destroying lists.

/// A registered list for a new meeting; null on failure.
BRV_EXPORT SCHEDATTENDEELIST SCHEDNEWATTENDEELIST(SCHEDSESSION session, DBRECORD host,
                                                  const char* originator);

/// The list of a stored meeting, which keeps `originator` locked and CLOSES it in the end. After a
/// failure (`SCHEDATTENDEELIST_ERROR`; `RV_Warning` if it is locked) the record stays the caller's.
BRV_EXPORT SCHEDATTENDEELIST SCHEDBUILDATTENDEELIST(SCHEDSESSION session, DBRECORD host,
                                                    DBRECORD originator, BOOL registered);

/// The list that a received item describes. `SCHEDATTENDEELIST_ERROR` with `RV_Failure` unless it
/// has a unique id and exactly one originator, who is the one named in the id.
BRV_EXPORT SCHEDATTENDEELIST SCHEDBUILDBRSATTENDEELIST(SCHEDSESSION session, DBRECORD host,
                                                       BRSDECOMPOSEDITEM item);

/// Stores the attendees of a calendar record of a 1.x file, if it has any, as the meeting of
/// `host`. `image` is the whole record; `RV_Brv10FileCorrupt` when it points beyond its own length.
BRV_EXPORT BOOL SCHEDLINK1XATTENDEELIST(uint32_t unused, DBTABLE originators, DBTABLE attendees,
                                        DBRECORD host, const void* image);

/// `RV_ListBroken` for what is not a live list.
BRV_EXPORT BOOL SCHEDDESTROYATTENDEELIST(SCHEDATTENDEELIST list);

// Reading a list.

/// `user_is_originator` may be null.
BRV_EXPORT SCHEDATTENDEE SCHEDGETORIGINATOR(SCHEDATTENDEELIST list, BOOL* user_is_originator);

/// Walk the attendees, except those whose removal is complete; null at the end.
BRV_EXPORT SCHEDATTENDEE SCHEDFIRSTATTENDEE(SCHEDATTENDEELIST list);
BRV_EXPORT SCHEDATTENDEE SCHEDNEXTATTENDEE(SCHEDATTENDEELIST list);

/// The originator or the first attendee of this name, or null. Without `include_removed`, neither a
/// removed attendee nor one who is about to be sent a cancellation.
BRV_EXPORT SCHEDATTENDEE SCHEDFINDATTENDEE(SCHEDATTENDEELIST list, const char* name,
                                           BOOL include_removed);

/// The entry's address, whose status and state may be changed. Null and -1 are passed through.
BRV_EXPORT BRSADDRESS* SCHEDGETATTENDEEDETAILS(SCHEDATTENDEE entry);

/// Whether the entry is the session's user.
BRV_EXPORT BOOL SCHEDISTHISME(SCHEDATTENDEE entry);

/// The meeting's unique id, which the list owns; null for a bad list.
BRV_EXPORT const BRSUNIQUEID* SCHEDGETATTENDEEUNIQUE(SCHEDATTENDEELIST list);

/// The registered list with this host, or null.
BRV_EXPORT SCHEDATTENDEELIST SCHEDATTENDEELISTFROMHOSTREC(DBRECORD host);

// Changing a list.

/// Invites a person, or invites a removed one again; a removal that is not yet sent is withdrawn.
/// The two texts may be null, and tell namesakes apart. Null with `RV_AlreadyInvited`.
BRV_EXPORT SCHEDATTENDEE SCHEDADDATTENDEE(SCHEDATTENDEELIST list, const char* name,
                                          const char* mail_address, const char* full_name,
                                          uint16_t options);

/// An entry that was never stored is freed. Any other stays, to be sent a cancellation unless its
/// person has declined.
BRV_EXPORT BOOL SCHEDREMOVEATTENDEE(SCHEDATTENDEE entry);

/// Sets the dates of the unique id, unless the meeting is stored already.
BRV_EXPORT BOOL SCHEDSTAMPATTENDEEUNIQUE(SCHEDATTENDEELIST list, const OSDATETIME* original,
                                         const OSDATETIME* created);

/// Makes `host`, which the caller keeps, the calendar entry of the meeting.
BRV_EXPORT BOOL SCHEDSETATTENDEELISTHOSTREC(SCHEDATTENDEELIST list, DBRECORD host);

/// The next request confirms the meeting to everybody who is sent nothing else.
BRV_EXPORT BOOL SCHEDCONFIRMATTENDEES(SCHEDATTENDEELIST list);

/// Replaces the files to attach with a copy of a double-NUL list of `size` bytes (-1: measure it),
/// or with none.
BRV_EXPORT BOOL SCHEDSETATTACHFILELIST(SCHEDATTENDEELIST list, const char* files, int16_t size);
/// Copies at most `size` bytes of them.
BRV_EXPORT BOOL SCHEDGETATTACHFILELIST(SCHEDATTENDEELIST list, char* files, uint16_t size);
/// Their size with the final NUL; 0 without any.
BRV_EXPORT uint16_t SCHEDGETATTACHFILELISTLEN(SCHEDATTENDEELIST list);

/// Kept for callers; does nothing and returns 0.
BRV_EXPORT BOOL SCHEDATTENDEERELINKHOST(uint16_t, uint16_t, uint16_t);

// Messages and storage.

/// Decides which message each person gets for a `SCHEDREQUESTKIND`, and whether there is anything
/// to send. New attendees count, and the others hear of changes, only with `notify`.
BRV_EXPORT BOOL SCHEDRESOLVEATTENDEEMESSAGES(SCHEDATTENDEELIST list, BOOL* to_send, uint16_t kind,
                                             BOOL notify);

/// Stores the list and links it to its host, all or nothing.
BRV_EXPORT BOOL SCHEDCOMMITATTENDEECHANGES(SCHEDATTENDEELIST list, uint16_t unused = 0);

/// By how much the item's stage is above the highest received from the message's sender; 1 for a
/// sender who is not listed. 0, with nothing recorded, when the sender or the stage is missing.
BRV_EXPORT BOOL SCHEDDIFFRECEIVEDMESSAGESTAGE(SCHEDATTENDEELIST list, BRSDECOMPOSED message,
                                              BRSDECOMPOSEDITEM item, int32_t* difference);
/// Notes that stage as received, unless a higher one was.
BRV_EXPORT BOOL SCHEDSETRECEIVEDMESSAGESTAGE(SCHEDATTENDEELIST list, BRSDECOMPOSED message,
                                             BRSDECOMPOSEDITEM item);

/// Gives `instance`, a further calendar record of a series, copies of the records of a committed
/// list in the tables of `session`. Their unique id has the instance's own start.
BRV_EXPORT BOOL SCHEDREPEATATTENDEELIST(SCHEDATTENDEELIST list, SCHEDSESSION session,
                                        DBRECORD instance);

/// The calendar record of the series' instance that was first to begin at `start`; null for none,
/// `DBRECORD_ERROR` on failure. `*create` is 1, unless `later` is set and the file knows the date.
BRV_EXPORT DBRECORD SCHEDFINDREPEATENTITY(SCHEDATTENDEELIST list, BOOL later,
                                          const OSDATETIME* start, BOOL* create);

// The directory.

/// Looks up the kind and the four directory texts of an entry, unless it has any or is not to be
/// looked up. An unknown person is no failure. With an `owner` the user chooses among namesakes.
BRV_EXPORT BOOL SCHEDADDDIRECTORYDETAILS(HWND owner, HDIRCONTEXT context, SCHEDATTENDEE entry);

/// The same for an address. Each text that it gains is a block of `heap`, which the caller frees.
BRV_EXPORT BOOL SCHEDGETDIRECTORYDETAILS(HDIRCONTEXT context, OSFARHEAP heap, BRSADDRESS* address);

/// Gives the entry the parts of a directory reference that it lacks; a null part is all zeros.
BRV_EXPORT BOOL SCHEDALLOCATTENDEEREFS(SCHEDATTENDEE entry, const void* part_a, const void* part_b);

namespace brevon {

/// Owns a list; the result of a failed build counts as none.
class OwnedAttendeeList : public Unique<SCHEDATTENDEELIST, SCHEDDESTROYATTENDEELIST> {
 public:
  explicit OwnedAttendeeList(SCHEDATTENDEELIST list = nullptr)
      : Unique(IsObject(list) ? list : nullptr) {}
};

}  // namespace brevon
