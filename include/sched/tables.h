// QWSHDENG: where a user's file keeps its meetings. docs/user-file.md shows the whole file.
//
// A calendar record that is a meeting is linked to an originator record, which holds the meeting's
// unique id and is linked to one record for each attendee. Records and tables that a call returns
// are the caller's to close; null means "none", and `..._ERROR` a failure.
#pragma once

#include "portdb/types.h"
#include "sched/brs_values.h"
#include "sched/calendar_fields.h"
#include "sched/session.h"

namespace brevon {

/// The fields of both the originator and the attendee table.
enum class PersonField : uint16_t {
  kName = 2,
  kMailAddress = 3,
  kState = 4,  ///< This and the next two are `uint32_t`, of which the low word counts.
  kStatus = 5,
  kProperties = 6,
  kSerialSent = 7,      ///< `uint32_t`: the stage of the last message that this person sent.
  kSerialReceived = 8,  ///< `uint32_t`: the highest stage received from this person.
  kOriginalStart = 9,   ///< With `kCreated` and `kName`, the unique id. For originators only.
  kCreated = 10,
  kFullName = 11,
};

/// The name in the record of the originator table that holds the user's options.
inline constexpr char kOptionsRecordName[] = "__OPTIONS__KEY";

// Link types.
inline constexpr int32_t kLinkToMeeting = 8;    ///< Both ways between entry and originator.
inline constexpr int32_t kLinkToAttendee = 16;  ///< Its other end is a `kLinkToMeeting`.

/// Lists the file's sections, each followed by the record that says whose it is.
inline constexpr char kSectionTable[] = "__SECTIONS";

enum class SectionField : uint16_t {
  kTable = 2,  ///< The section's table; for `kUserSection`, the user's originator table.
  kKind = 4,   ///< A `SectionKind`.
  kOrder = 5,  ///< Indexed.
  kUser = 6,   ///< This and the next are for `kUserSection`.
  kAttendeeTable = 9,
  kFlags = 11,
};

enum SectionKind : uint32_t {
  kCalendarSection = 256,
  kSecondItemSection = 768,
  kThirdItemSection = 1280,
  kUserSection = 2048,       ///< Names the user of the item section before it.
  kEndOfGroup = 0xFEFFFFFC,  ///< The sections before it belong to no user after it.
};

// Section flags.
inline constexpr uint16_t kSectionIncluded = 0x0008;  ///< It is somebody else's.
inline constexpr uint16_t kSectionBooksTime = 0x0040;

/// The fields of an entry in a section that books time, other than a calendar.
enum class BookingField : uint16_t {
  kStart = 6,
  kEnd = 7,    ///< Indexed.
  kBusy = 14,  ///< `uint16_t`
};

/// The room that `SCHEDFILLUNIQUEFROMHOSTREC` needs for a name.
inline constexpr size_t kUniqueIdNameSize = 256;

}  // namespace brevon

/// Creates both tables, or neither. Needs level 4.
BRV_EXPORT BOOL SCHEDCREATESCHEDTABLES(DBFILE file, const char* originator_table,
                                       uint32_t originator_type, const char* attendee_table,
                                       uint32_t attendee_type);

/// The table that holds `user`'s items of a type. The name matches in any case; failing that, its
/// part before a "/" or "@" matches the beginning of a user's name. A file that lacks its section
/// table, or a table named there, gives null with `RV_IntegrityFailure`.
BRV_EXPORT DBTABLE SCHEDITEMTABLEFROMFILE(DBFILE file, uint16_t item_type, const char* user);
/// The same for the user's originator table; an unknown user is `RV_NotSchedulingFile`.
BRV_EXPORT DBTABLE SCHEDORIGINATORFROMFILE(DBFILE file, uint16_t item_type, const char* user);
/// And for the attendee table, where only a name with a "/" or "@" records that error.
BRV_EXPORT DBTABLE SCHEDATTENDEEFROMFILE(DBFILE file, uint16_t item_type, const char* user);

/// Makes the file's own sections `user`'s, and gives that name its message boxes.
BRV_EXPORT BOOL SCHEDSETSCHEDULINGUSER(DBFILE file, const char* user);

/// The originator record of the meeting with exactly this id.
BRV_EXPORT DBRECORD SCHEDORIGINATORFROMUNIQUEEX(DBTABLE originators, const BRSUNIQUEID* unique);
BRV_EXPORT DBRECORD SCHEDORIGINATORFROMUNIQUE(SCHEDSESSION session, const BRSUNIQUEID* unique);

/// From a calendar record to its originator record, and back. The session may be null.
BRV_EXPORT DBRECORD SCHEDORIGINATORFROMHOSTREC(SCHEDSESSION session, DBRECORD entry);
BRV_EXPORT DBRECORD SCHEDHOSTRECFROMORIGINATOR(SCHEDSESSION session, DBRECORD originator);

/// Says whether the calendar record belongs to that originator record.
BRV_EXPORT BOOL SCHEDCHECKUNIQUEEXCLUDE(DBRECORD entry, DBRECORD originator, BOOL* belongs);

/// Fills `**unique`, whose name points at `kUniqueIdNameSize` writable bytes, with the id of the
/// calendar record's meeting. For a record that is no meeting, `*unique` becomes null.
BRV_EXPORT BOOL SCHEDFILLUNIQUEFROMHOSTREC(DBRECORD entry, BRSUNIQUEID** unique);
