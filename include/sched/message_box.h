// QWMSGBOX: mail kept in a database file. Each mailbox name has two boxes, which are tables.
//
// A "list" is texts that each end in a NUL, followed by one more NUL. The calls that end or close
// something return 0 FOR SUCCESS.
#pragma once

#include "foundation/datetime.h"
#include "platform/owner.h"
#include "portdb/types.h"
#include "services/contexts.h"

namespace brevon::msgbox {
struct Writer;
struct Box;
struct Message;
}  // namespace brevon::msgbox

using MSGWRITEHANDLE = brevon::msgbox::Writer*;
using MSGBOXHANDLE = brevon::msgbox::Box*;
using MSGHANDLE = brevon::msgbox::Message*;
inline const MSGHANDLE MSGHANDLE_ERROR = reinterpret_cast<MSGHANDLE>(-1);

inline constexpr uint32_t DBTABLETYPE_MSGBOX = 0xFEFFFFFB;

enum MSGBOXSELECTOR : uint16_t { kInboundBox = 0, kOutboundBox = 1 };

/// A message to write. One that breaks a rule below is refused with `RV_BadMessage`.
struct MSGBOXRECORD {
  uint32_t messageClass;       ///< The writer's choice; scheduling uses the item's type.
  const OSDATETIME* dateTime;  ///< May be null, but not zeroed.
  const char* recipientList;   ///< A list of at least one.
  const char* sender;          ///< May be null, but not empty.
  const char* subject;         ///< May be null.
  const char* text;            ///< May be empty, but not null.
  uint32_t dataLength;
  const void* data;
  const char* dataName;          ///< Required with data.
  uint32_t status;               ///< Flags of the box's users.
  const char* attachments;       ///< A list of file names, or null.
  const char* attachmentsAlias;  ///< A list of the names shown for them, or null.
};

/// Creates a database file in which anybody may add boxes, and leaves it closed.
BRV_EXPORT BOOL MSGCREATEMESSAGEFILE(HWND owner, const char* name, uint32_t tag, HXPORT transport);
/// Null on failure.
BRV_EXPORT DBFILE MSGOPENMESSAGEFILE(HWND owner, const char* name, uint32_t tag, HXPORT transport);
/// Returns null, or `file` when it could not be closed.
BRV_EXPORT DBFILE MSGCLOSEMESSAGEFILE(DBFILE file);

/// Creates whichever of a name's two boxes is missing. Needs level 4.
BRV_EXPORT BOOL MSGADDMESSAGEBOXES(DBFILE file, const char* mailbox, uint32_t table_type);

/// Write-locks the file, for writing to that box of any mailbox. Null on failure.
BRV_EXPORT MSGWRITEHANDLE MSGSTARTMESSAGEFILEWRITE(DBFILE file, uint16_t selector);
/// Writes to every mailbox in the list, adding boxes as needed; stops at the first failure.
BRV_EXPORT BOOL MSGWRITEFILEMESSAGE(MSGWRITEHANDLE writer, const char* mailboxes,
                                    const MSGBOXRECORD* message);

/// Write-locks one box, which is added if need be. Null on failure.
BRV_EXPORT MSGWRITEHANDLE MSGSTARTMESSAGEBOXWRITE(DBFILE file, const char* mailbox,
                                                  uint16_t selector);
/// Appends `message` to the box; the caller keeps `message`.
BRV_EXPORT BOOL MSGWRITEBOXMESSAGE(MSGWRITEHANDLE writer, const MSGBOXRECORD* message);

/// Keep or drop all that was written, and free the handle. Nonzero when it could not be kept.
BRV_EXPORT int16_t MSGENDMESSAGEFILEWRITE(MSGWRITEHANDLE writer, BOOL commit);
BRV_EXPORT int16_t MSGENDMESSAGEBOXWRITE(MSGWRITEHANDLE writer, BOOL commit);

/// Opens a box for reading; one that does not exist is empty. `value` is ignored. Null on failure.
BRV_EXPORT MSGBOXHANDLE MSGOPENMESSAGEBOX(DBFILE file, const char* mailbox, uint16_t selector,
                                          uint16_t value);
/// Closes the box with every message that was found in it. Returns null.
BRV_EXPORT MSGBOXHANDLE MSGCLOSEMESSAGEBOX(MSGBOXHANDLE box);

/// Gives `*count` the number of messages in the box: 0 for a box that does not exist.
BRV_EXPORT BOOL MSGHOWMANYMESSAGES(MSGBOXHANDLE box, uint32_t* count);

/// Messages come by class, and inbound ones then by date. The walk starts at the first of exactly
/// `first_class` (0: at the very first) and ends after the class `class_limit` (0: at the very
/// last). Null when there is none; `MSGHANDLE_ERROR` on failure. The box owns the handles.
BRV_EXPORT MSGHANDLE MSGFINDFIRSTMESSAGE(MSGBOXHANDLE box, uint32_t first_class,
                                         uint32_t class_limit);
/// The message after the one found last in the box; `message` stays open.
BRV_EXPORT MSGHANDLE MSGFINDNEXTMESSAGE(MSGHANDLE message);

// A message's values, valid until it is changed or closed. A text or list that was not stored is
// empty, and a date-time no-date-low; null, and a status of -1, mean failure.
BRV_EXPORT uint32_t MSGGETMESSAGECLASS(MSGHANDLE message);
BRV_EXPORT int32_t MSGGETMESSAGESTATUS(MSGHANDLE message);
BRV_EXPORT const OSDATETIME* MSGGETMESSAGEDATETIME(MSGHANDLE message);
BRV_EXPORT const char* MSGGETMESSAGERECIPIENTLIST(MSGHANDLE message);
BRV_EXPORT const char* MSGGETMESSAGESENDER(MSGHANDLE message);
/// The text, when there is no subject.
BRV_EXPORT const char* MSGGETMESSAGESUBJECT(MSGHANDLE message);
BRV_EXPORT const char* MSGGETMESSAGETEXT(MSGHANDLE message);
BRV_EXPORT const char* MSGGETMESSAGEDATANAME(MSGHANDLE message);
/// Null, with a size of 0, when there is no data.
BRV_EXPORT const void* MSGGETMESSAGEDATA(MSGHANDLE message, uint32_t* size);
BRV_EXPORT const char* MSGGETMESSAGEATTACHMENTLIST(MSGHANDLE message);
BRV_EXPORT const char* MSGGETMESSAGEATTLISTALIAS(MSGHANDLE message);

/// The box's table, as `DBTABLEOPEN` gives it.
BRV_EXPORT DBTABLE MSGOPENTABLE(DBFILE file, const char* mailbox, uint16_t selector);
BRV_EXPORT BOOL MSGCLOSETABLE(DBTABLE table);

/// Locks a message, with a `DBLOCKRESULT` that is 1 also when this handle has the lock already; or
/// unlocks it, with 1 for success.
BRV_EXPORT int16_t MSGLOCKMESSAGE(MSGHANDLE message, BOOL lock);

/// Set flags or replace the attachments. The message stays as locked or unlocked as it was.
BRV_EXPORT BOOL MSGSETMESSAGESTATUSFLAG(MSGHANDLE message, uint32_t flags);
BRV_EXPORT BOOL MSGWRITEATTACHMENTLIST(MSGHANDLE message, const char* attachments);
/// Clears flags. Fails for a message that is locked, even by the caller.
BRV_EXPORT BOOL MSGRESETMESSAGESTATUSFLAG(MSGHANDLE message, uint32_t flags);

/// Takes the box's write lock and the message's lock, or neither. One of the next two must follow.
BRV_EXPORT BOOL MSGENSUREMESSAGEDELETE(MSGHANDLE message);
BRV_EXPORT BOOL MSGABORTMESSAGEDELETE(MSGHANDLE message);
/// Returns null and frees the handle; or returns the handle, with both locks given up.
BRV_EXPORT MSGHANDLE MSGDELETEMESSAGE(MSGHANDLE message);

namespace brevon {

using UniqueMessageBox = Unique<MSGBOXHANDLE, MSGCLOSEMESSAGEBOX>;

/// Writes to one box; what is not committed is dropped. Test it before use.
class [[nodiscard]] BoxWriter {
 public:
  BoxWriter(DBFILE file, const char* mailbox, MSGBOXSELECTOR selector)
      : writer_(MSGSTARTMESSAGEBOXWRITE(file, mailbox, selector)) {}

  explicit operator bool() const { return static_cast<bool>(writer_); }
  bool Write(const MSGBOXRECORD& message) { return MSGWRITEBOXMESSAGE(writer_.get(), &message); }
  bool Commit() { return MSGENDMESSAGEBOXWRITE(writer_.release(), true) == 0; }

 private:
  static void Drop(MSGWRITEHANDLE writer) { MSGENDMESSAGEBOXWRITE(writer, false); }

  Unique<MSGWRITEHANDLE, Drop> writer_;
};

}  // namespace brevon
