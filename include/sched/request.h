// QWSHDENG: sending a meeting's messages, and taking in those that arrive.
//
// A message is taken in by three steps: preprocess it, change the calendar entry as it asks
// (sched/items.h), process it. docs/life-of-a-meeting.md follows a meeting through them.
#pragma once

#include "sched/attendees.h"
#include "sched/brs.h"
#include "sched/message_box.h"
#include "sched/message_type.h"
#include "sched/session.h"

/// What the user is asked about a message. The values are sets of possible answers.
enum SCHEDACTION : uint16_t {
  kActionNone = 0,       ///< Not preprocessed yet.
  kActionNote = 1,       ///< Nothing to answer.
  kActionSpecial = 2,    ///< The sub-code says why.
  kActionDecline = 3,    ///< An attendee declined, and may be invited again.
  kActionProposal = 11,  ///< An attendee proposes another time.
  kActionAnswer = 31,    ///< A request, which the user is to answer.
};

enum SCHEDSUBCODE : uint16_t {
  kSubNormal = 0,
  kSubUserHasLeft = 1,      ///< The user has declined the meeting, or handed it on.
  kSubOutdatedReply = 2,    ///< An acceptance of another time than the calendar's.
  kSubDelegateInvited = 3,  ///< The delegate is an attendee in their own right.
  kSubAlreadyKnown = 4,     ///< A delegation of a meeting that the file knows.
  kSubStale = 5,            ///< Not newer than the last message from that sender.
  kSubConflict = 7,         ///< Overlaps another calendar entry.
};

/// The user's answer. The originator can only accept a reply or refuse it: refusing a decline
/// invites the attendee again, and refusing a proposal sends `kMsgProposalRefused`.
enum SCHEDREPLY : uint16_t {
  kReplyAccept = 0,
  kReplyDecline = 1,
  kReplyDelegate = 2,  ///< First add the delegate to the list, as a delegate.
  kReplyPencilIn = 3,
  kReplyPropose = 4,
};

/// A received message and what the user's file knows of its meeting. The caller fills the first
/// five members, zeroes the rest, and ends with `SCHEDFREEPREPROCESSINFO`, also after a failure.
struct SCHEDPREPROCESSINFO {
  SCHEDSESSION session;
  DBTABLE itemTable;  ///< From `SCHEDITEMTABLEFROMFILE`.
  BRSDECOMPOSED message;
  BRSDECOMPOSEDITEM item;
  uint16_t messageType;

  SCHEDATTENDEELIST list;
  BOOL listFromMessage;  ///< The file does not know the meeting.
  /// The meeting's calendar record, or null. With `listFromMessage`, a record put here later stays
  /// the caller's to close.
  DBRECORD entry;
  SCHEDACTION action;
  SCHEDSUBCODE subCode;
  BOOL reply;  ///< Processing will send the user's answer.
};

/// Stands in for `SCHEDCOMPAREITEM`: sets `*differs`, and returns 0 on failure.
using SCHEDCOMPAREPROC = BOOL (*)(uint16_t value, BRSDECOMPOSEDITEM item, DBRECORD entry,
                                  void* data, BOOL* differs);

/// Works out who is to be told what (`SCHEDRESOLVEATTENDEEMESSAGES` with `kind` and `notify`),
/// completes `item` with the unique id, stage and attendees, and sends the mails. `created` (null:
/// now) stamps a new meeting. The list's attached files are linked to `record`, which may be null.
/// The caller then commits the list, and should hold the mails until then (sched/mail_hold.h):
/// without a hold, mails sent before a failure stay sent, unless the session stores and forwards.
///
/// With `repeat_copy` nothing is sent: `record`, a further instance that is not yet committed, gets
/// its own copy of the meeting's records.
BRV_EXPORT BOOL SCHEDGROUPREQUEST(SCHEDSESSION session, SCHEDATTENDEELIST list,
                                  BRSDECOMPOSEDITEM item, uint16_t kind, BOOL notify,
                                  const OSDATETIME* created, BOOL repeat_copy, DBRECORD record);

/// Finds the meeting `unique` in the user's file and classifies the message; nothing is stored. An
/// item with a repeat `rule` is not checked for its stage, differences or conflicts. `compare` may
/// be null; it is called with `value` and `data`.
BRV_EXPORT BOOL SCHEDPREPROCESSGROUPREQUESTEX(uint16_t value, SCHEDPREPROCESSINFO* info,
                                              SCHEDCOMPAREPROC compare,
                                              const BRSREPEATALGORITHM* rule,
                                              const BRSUNIQUEID* unique, void* data);

/// The same with the item's own rule and unique id. Without an id: 0, and nothing is recorded.
BRV_EXPORT BOOL SCHEDPREPROCESSGROUPREQUEST(uint16_t value, SCHEDPREPROCESSINFO* info,
                                            SCHEDCOMPAREPROC compare, void* data);

/// Enters a preprocessed message into the meeting's records, and sends the answer to a request or
/// whatever a reply calls for. `response` and `second_response` go with the answer; for
/// `kReplyDelegate`, `response` is the delegate's name and `to_delegate` goes to them. All three
/// may be null. After a reply, `resend` invites everybody anew and `notify` tells the others.
/// `repeat_copy` and `record` are as for `SCHEDGROUPREQUEST`. The mails go once the records are
/// committed, and none when that fails; a caller that holds a write lock of the file around the
/// call holds them until its own commit (sched/mail_hold.h).
BRV_EXPORT BOOL SCHEDPROCESSGROUPREQUEST(HWND owner, SCHEDPREPROCESSINFO* info, uint16_t reply,
                                         const char* response, const char* to_delegate,
                                         const char* second_response, BOOL resend, BOOL notify,
                                         BOOL repeat_copy, DBRECORD record);

/// Releases the list and the entry that preprocessing found; the info can be preprocessed again.
BRV_EXPORT BOOL SCHEDFREEPREPROCESSINFO(SCHEDPREPROCESSINFO* info);

/// Files the BRS text in the file `path` in the inbound box of the user who is logged on. A file
/// that cannot be opened is reported by a message box, and records nothing.
BRV_EXPORT BOOL SCHEDBRSTOINBOUND(HWND owner, HXPORT transport, const char* path);

/// Tells the session's user by plain mail, from `sender`, about `message`, with the attachments of
/// `record`. The responses may be null. An update is worth no mail, and gives 1.
BRV_EXPORT BOOL SCHEDSENDMAILTICKLER(SCHEDSESSION session, BRSDECOMPOSEDITEM item,
                                     uint16_t message_type, const char* sender, const char* subject,
                                     const char* response, const char* second_response,
                                     const MSGBOXRECORD* record, BRSDECOMPOSED message);

/// Links `record` of `table` to a file reference for each path in the list `files`, which may be
/// null. After a failure the earlier links stay.
BRV_EXPORT BOOL SCHEDLINKFILESTOITEM(DBTABLE table, DBRECORD record, const char* files);
