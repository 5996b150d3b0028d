// Finding a meeting by its unique id, and going between it and its calendar record.
#include "platform/text.h"
#include "portdb/owners.h"
#include "sched/engine/session/session.h"
#include "sched/tables.h"

using namespace brevon;
using enum PersonField;

// Goes through the meetings with the wanted start until creation time and name match as well. The
// caller gets the record to close, or null if there is no such meeting.
DBRECORD SCHEDORIGINATORFROMUNIQUEEX(DBTABLE originators, const BRSUNIQUEID* unique) {
  const TableReadLock lock(originators);
  if (!lock) return DBRECORD_ERROR;
  const std::string_view name = TextOrEmpty(unique->name);
  if (name == kOptionsRecordName) return nullptr;  // That record is no meeting.

  Record found = FindRecord(originators, kOriginalStart, unique->original);
  for (; found; found = OpenRecord(originators, kOriginalStart, DBREC_NEXT)) {
    // The index is ordered by start, so the first record with another start ends the search.
    if (found.Get<OSDATETIME>(kOriginalStart) != unique->original) return nullptr;
    if (found.Get<OSDATETIME>(kCreated) == unique->created && found.GetText(kName) == name) break;
  }
  return found.release();
}

DBRECORD SCHEDORIGINATORFROMUNIQUE(SCHEDSESSION session, const BRSUNIQUEID* unique) {
  return SCHEDORIGINATORFROMUNIQUEEX(session->originators, unique);
}

DBRECORD SCHEDORIGINATORFROMHOSTREC(SCHEDSESSION, DBRECORD entry) {
  return OpenLinkedRecord(entry, kLinkToMeeting).release();
}

// The same link field is followed from the meeting's side, where it leads to the calendar record.
DBRECORD SCHEDHOSTRECFROMORIGINATOR(SCHEDSESSION, DBRECORD originator) {
  return OpenLinkedRecord(originator, kLinkToMeeting).release();
}

BOOL SCHEDCHECKUNIQUEEXCLUDE(DBRECORD entry, DBRECORD originator, BOOL* belongs) {
  const Record linked = OpenLinkedRecord(entry, kLinkToMeeting);
  *belongs = linked && linked.get() == originator;
  // An entry without a meeting sets `belongs` to false and is still a success.
  return !linked.failed();
}

BOOL SCHEDFILLUNIQUEFROMHOSTREC(DBRECORD entry, BRSUNIQUEID** unique) {
  const Record originator = OpenLinkedRecord(entry, kLinkToMeeting);
  if (originator.failed()) return false;
  // No meeting is a success too, shown by a null pointer in place of the caller's buffer.
  if (!originator) {
    *unique = nullptr;
    return true;
  }
  BRSUNIQUEID& id = **unique;
  id.original = originator.Get<OSDATETIME>(kOriginalStart);
  id.created = originator.Get<OSDATETIME>(kCreated);
  // The name is written through a const pointer, so the caller must have it point to
  // `kUniqueIdNameSize` writable characters.
  const std::span name(const_cast<char*>(id.name), kUniqueIdNameSize);
  return CopyWholeText(name, originator.GetText(kName)) || Fail(RV_BufferTooSmall);
}
