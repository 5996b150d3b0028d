// QWSHDENG: scheduling messages in memory, and the BRS text in which they travel by mail.
// docs/brs-format.md describes the text; sched/brs_fields.h gives typed access to fields.
//
// A message has a type, header fields and items; an item has a type and fields. Fields keep their
// order, and a keyword may repeat. A value belongs to its message or item, and stays where it is
// until its field is removed. A search that finds nothing returns null and records nothing.
#pragma once

#include "platform/owner.h"
#include "sched/brs_values.h"
#include "services/contexts.h"

namespace brevon::sched {
struct BrsMessage;
struct BrsItem;
struct BrsField;
}  // namespace brevon::sched

using BRSDECOMPOSED = brevon::sched::BrsMessage*;
using BRSDECOMPOSEDITEM = brevon::sched::BrsItem*;
/// A place among a message's header fields.
using BRSFIELDNODE = brevon::sched::BrsField*;

namespace brevon {

inline constexpr uint16_t kLastMessageType = 32;

// Item types.
inline constexpr uint16_t kAnyItem = 0;
inline constexpr uint16_t kCalendarItem = 1;
inline constexpr uint16_t kLastItemType = 3;

/// In a search of the header: whatever field comes next.
inline constexpr uint16_t kAnyKeyword = 0;

// How scheduling data is labelled in a mail to an agent, and in one to a person.
inline constexpr char kAgentMailSubject[] = "#!#Brevon Message#!#";
inline constexpr char kAgentDataName[] = "ATTACH";
inline constexpr char kPersonDataName[] = "C:\\BRVPLAN.BRS";

/// The first detail of an `RV_BadBrs`; the second is the keyword.
enum BrsFault : uint16_t {
  kBrsOutOfPlace = 0,
  kBrsBadValue = 1,
  kBrsStrayContinuation = 2,
  kBrsNoBody = 3,
};

}  // namespace brevon

/// Parses `length` bytes, which need no NUL, into a message with strings in the local code page.
/// Null with `RV_BadBrs`, or with `RV_Warning` when its code page cannot be converted.
BRV_EXPORT BRSDECOMPOSED BRSDECOMPOSEBRS(const char* text, uint32_t length);

/// The message as a NUL-terminated text for `BRSCOMPOSEDFREE`; `length` gets its size without the
/// NUL. Items are written last to first. Null on failure.
BRV_EXPORT char* BRSCOMPOSEBRS(BRSDECOMPOSED message, uint32_t* length);
BRV_EXPORT BOOL BRSCOMPOSEDFREE(char* text);

/// An empty message for `BRSDECOMPOSEDFREE`.
BRV_EXPORT BRSDECOMPOSED BRSNEWDECOMPOSED(uint16_t message_type);

/// A new message that names `creator`, has the source's header fields except those for routing,
/// and SHARES its items. Null on failure.
BRV_EXPORT BRSDECOMPOSED BRSNEWDECOMPOSEDCOPY(BRSDECOMPOSED source, const BRSCREATORAPP* creator,
                                              BOOL with_attachments);

/// Frees a message and lets go of its items. Returns 1.
BRV_EXPORT BOOL BRSDECOMPOSEDFREE(BRSDECOMPOSED message);

/// A new item, which the caller frees even after joining it to a message.
BRV_EXPORT BRSDECOMPOSEDITEM BRSNEWDECOMPOSEDITEM(uint16_t item_type);

/// Drops one reference; the last one frees the item. Returns 1.
BRV_EXPORT BOOL BRSDECOMPOSEDITEMFREE(BRSDECOMPOSEDITEM item);

/// Makes `item` the message's last, with a reference of its own. `RV_ListBroken` when it is
/// already.
BRV_EXPORT BOOL BRSDECOMPOSEDAPPENDJOINITEM(BRSDECOMPOSED message, BRSDECOMPOSEDITEM item);

/// Reads or changes a message's type, or reads an item's; 0 with `RV_Warning` for a null handle.
BRV_EXPORT uint16_t BRSMSGTYPE(BRSDECOMPOSED message);
BRV_EXPORT BOOL BRSCHANGEMSGTYPE(BRSDECOMPOSED message, uint16_t message_type);
BRV_EXPORT uint16_t BRSITEMTYPE(BRSDECOMPOSEDITEM item);

/// Append a field with a deep copy of `value`, whose type stands beside the keyword. `RV_Warning`
/// for a keyword that cannot be a field, and for a missing name, or a missing value that is no
/// text.
BRV_EXPORT BOOL BRSDECOMPOSEDAPPENDFIELD(BRSDECOMPOSED message, uint16_t keyword,
                                         const void* value);
BRV_EXPORT BOOL BRSDECOMPOSEDITEMAPPENDFIELD(BRSDECOMPOSEDITEM item, uint16_t keyword,
                                             const void* value);

/// Removes every header field with the keyword. Returns 1.
BRV_EXPORT BOOL BRSDECOMPOSEDSTRIPFIELDS(BRSDECOMPOSED message, uint16_t keyword);

/// Removes the header field whose value lies at that very address, if there is one. Returns 1.
BRV_EXPORT BOOL BRSDECOMPOSEDDELETEFIELD(BRSDECOMPOSED message, uint16_t keyword,
                                         const void* value);

/// Overwrites the number or date-time of the field that `BRSGETFIRSTITEMFIELD` finds. 0 without an
/// error when there is none; `RV_Warning` for a value of another kind.
BRV_EXPORT BOOL BRSDECOMPOSEDITEMCHANGEFIELD(BRSDECOMPOSEDITEM item, uint16_t keyword,
                                             const void* value);

/// The value of the first header field with `*keyword`, or of the next after `*cursor`. A find
/// moves the cursor, also for a field without a value, and replaces `kAnyKeyword` with its own.
BRV_EXPORT void* BRSGETFIRSTFIELDEX(BRSDECOMPOSED message, uint16_t* keyword, BRSFIELDNODE* cursor);
BRV_EXPORT void* BRSGETNEXTFIELDEX(BRSDECOMPOSED message, uint16_t* keyword, BRSFIELDNODE* cursor);

/// The same with the message's own cursor.
BRV_EXPORT void* BRSGETFIRSTFIELD(BRSDECOMPOSED message, uint16_t keyword);
BRV_EXPORT void* BRSGETNEXTFIELD(BRSDECOMPOSED message, uint16_t keyword);

/// The first item of a type, or of `kAnyItem`; it gains no reference.
BRV_EXPORT BRSDECOMPOSEDITEM BRSGETFIRSTITEM(BRSDECOMPOSED message, uint16_t item_type);
/// Steps to the following item, and returns it if it has that type.
BRV_EXPORT BRSDECOMPOSEDITEM BRSGETNEXTITEM(BRSDECOMPOSED message);

/// The value of the item's first field with the keyword.
BRV_EXPORT void* BRSGETFIRSTITEMFIELD(BRSDECOMPOSEDITEM item, uint16_t keyword);
/// The value of the directly following field, if it has the same keyword; else the walk is over.
BRV_EXPORT void* BRSGETNEXTITEMFIELD(BRSDECOMPOSEDITEM item);

/// Writes the virtual name of `user`'s database file into `kVirtualNameSize` bytes. The directory
/// decides. Only for a user whom it does not know is the attendee's address in the message's first
/// calendar item believed, and only for a file that exists in the users directory.
BRV_EXPORT BOOL BRSCREATEVIRTUALFILE(HDIRCONTEXT context, BRSDECOMPOSED message, char* name,
                                     const char* user);

namespace brevon {

using UniqueMessage = Unique<BRSDECOMPOSED, BRSDECOMPOSEDFREE>;
using UniqueItem = Unique<BRSDECOMPOSEDITEM, BRSDECOMPOSEDITEMFREE>;
using ComposedText = Unique<char*, BRSCOMPOSEDFREE>;

}  // namespace brevon
