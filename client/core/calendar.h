// One user's calendar, as a calendar program works with it.
//
// Texts are in the system's code page. A call that fails records its error, a mistake of the user's
// as an `RV_FormattedText` sentence, and leaves the file as it was. Mail goes only once the change
// is committed: a call whose mail then fails keeps the change, records the transport's error, and
// can say what it kept (see `Untold`).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/datetime.h"
#include "portdb/owners.h"
#include "sched/attendees.h"
#include "sched/message_box.h"
#include "services/directory.h"

namespace brevon {
class MailHold;
}  // namespace brevon

namespace brevon::client {

/// Names an entry within one user's file, for good.
using EntryId = uint32_t;

/// A change that is committed, but whose mail failed after the commit: the call fails with the
/// transport's error recorded, and fills this in.
struct Untold {
  EntryId entry = 0;     ///< The entry that the change made or changed; 0 when it removed it.
  std::string sentence;  ///< Says what is kept, and whom the mail that failed was for.
};

enum class Repeat { kNever, kDaily, kWeekly, kMonthly, kYearly };

struct Invitation {
  std::vector<std::string> attendees;  ///< Any names that the directory can resolve.
  OSDATETIME start{};
  uint16_t minutes = 0;
  std::string text;
  Repeat repeat = Repeat::kNever;
  OSDATETIME until{};                    ///< The last day of a series.
  std::vector<std::string> attachments;  ///< Paths, as platform/path.h reads them.
};

/// Where a person stands, as far as this file has been told.
enum class Standing { kOrganiser, kNoAnswer, kAccepted, kPencilledIn, kDeclined, kDelegated };

struct Participant {
  std::string name;
  Standing standing;

  friend bool operator==(const Participant&, const Participant&) = default;
};

struct Entry {
  EntryId id;
  OSDATETIME start;
  uint32_t minutes;
  std::string text;
  std::vector<Participant> participants;  ///< The organiser, then the attendees by name.
};

/// The entries of a calendar, in the order of their starts.
struct Listing {
  std::vector<Entry> entries;
  std::vector<EntryId> damaged;  ///< Those whose stored start or end cannot be, left out.
};

/// Names a message of the user's inbox until it is answered, whatever comes or goes beside it.
using MessageId = uint32_t;

/// A message that waits for the user.
struct InboxMessage {
  MessageId id;
  SCHEDMESSAGETYPE type;  ///< `kMsgNone` when it cannot be read; any answer discards it.
  std::string sender;
  std::string subject;
  OSDATETIME start;  ///< No-date-low when it names none.
  uint16_t minutes;
  std::string text;
  bool repeats;
  std::vector<std::string> attachments;  ///< The paths of the user's copies.
  /// One for each copy: the file's name where it was sent from, empty when the message lacks it.
  std::vector<std::string> attachment_names;
};

enum class Choice { kAccept, kDecline, kDelegate };

enum class Outcome {
  kDone,
  kConflict,   ///< It was accepted but overlaps another entry, so it was declined, or a part of it.
  kDiscarded,  ///< It was outdated, unreadable or only to be noted, and nothing changed.
  kDeclinedBefore,  ///< A copy of a request that the user had declined: the decline went again.
};

class Calendar {
 public:
  /// Opens the file of the user who is logged on to `transport`; the logon must outlive the result.
  /// A file that is damaged is named by its host path, with what mends it.
  static std::optional<Calendar> Open(HXPORT transport);

  /// Opens `user`'s file `name`, a virtual file name, as `Open` opens it, for somebody who is not
  /// logged on. Nothing, with the error recorded, when it does not open.
  static std::optional<Calendar> OpenUnattended(const char* name, const std::string& user,
                                                HDIRCONTEXT context);

  /// Lets the agent apply every message to this calendar, where it would file it in the inbox.
  bool ApplyRequestsUnasked();

  /// Enters a meeting and invites the attendees. Returns the entry, of a series the first. A move
  /// of a single meeting without files that is kept untold to the start that it has sends the
  /// invitations again.
  std::optional<EntryId> Invite(const Invitation& invitation, Untold* untold = nullptr);

  /// Act on one instance and tell the attendees. When the user is only an attendee, a move is a
  /// proposal to the organiser, and a cancellation declines. A move that is kept untold goes again
  /// when it is made again; a cancellation cannot.
  bool Move(EntryId id, const OSDATETIME& start, Untold* untold = nullptr);
  bool Cancel(EntryId id, Untold* untold = nullptr);

  /// The oldest first.
  std::optional<std::vector<InboxMessage>> Inbox() const;

  /// Answers the message `id` of the inbox and removes it, once the answer has gone. Accepting also
  /// applies a move, a cancellation or a reply. Declining discards whatever expects no answer, or
  /// comes from somebody without a say in the meeting. Only a request can be delegated. A message
  /// whose answer is kept but could not be mailed stays, and answering it again sends it.
  std::optional<Outcome> Answer(MessageId id, Choice choice, const std::string& delegate = {},
                                Untold* untold = nullptr);

  std::optional<Listing> Entries() const;

  /// The sentence that names the file and says that it keeps no real time for `damaged`, with the
  /// copy that a repair kept; `rebuilt` says that a repair has just rebuilt the file.
  std::string DamagedTimes(const std::vector<EntryId>& damaged, bool rebuilt = false) const;
  /// Records that sentence as the error. Returns false.
  bool RefuseDamaged(const std::vector<EntryId>& damaged) const;

  /// Where the pending error is one that reading a damaged file gives, and names no file or this
  /// calendar's, restates it naming the file, the one that a command on it reads, with what mends
  /// it. Returns false.
  bool NameDamagedObject() const;

 private:
  Calendar() = default;

  /// Opens the file and its tables, once `user_` is set.
  bool OpenFile(const char* name, HXPORT transport, HDIRCONTEXT context);

  /// The directory's spelling of a name.
  std::optional<std::string> Resolve(const std::string& name) const;
  /// The entry, when its stored times can be its own.
  Record FindEntry(EntryId id) const;

  /// Commits the first record and, through `repeat`, the rest of the series.
  bool MakeEntries(const Invitation& invitation, Record& first, Record& repeat) const;
  OwnedAttendeeList NewList(const Invitation& invitation, DBRECORD host) const;
  std::optional<OSDATETIME> UnusedStamp(const std::vector<Record>& instances) const;
  OwnedAttendeeList StoredList(DBRECORD entry) const;
  /// Once the change is committed, sends the mail that `hold` kept back. When that fails, the
  /// sentence of `untold`, if given, is what `kept` makes of the names of those whom it was for.
  static bool SendHeld(MailHold& hold, EntryId entry,
                       const std::function<std::string(const std::string& names)>& kept,
                       Untold* untold);
  bool Tell(SCHEDATTENDEELIST list, BRSDECOMPOSEDITEM item, SCHEDREQUESTKIND kind,
            const OSDATETIME* created = nullptr, DBRECORD entry = nullptr) const;

  struct FiledMessage {
    UniqueMessageBox box;
    MSGHANDLE message;  ///< The box's; null when it has none of the id.
  };
  std::optional<FiledMessage> FindFiled(MessageId id) const;
  DBTABLE InboxTable() const;
  std::vector<std::string> AttachmentsOf(MSGHANDLE filed) const;
  std::optional<Outcome> CarryOut(BRSDECOMPOSED message, Choice choice, const std::string& delegate,
                                  std::vector<std::string>& attachments) const;

  std::string user_;
  std::string name_;  ///< Of the file, a virtual file name.
  DirectoryContext directory_;
  DatabaseFile file_;
  Table entries_;
  Table repeats_;
  SchedulingSession session_;
};

}  // namespace brevon::client
