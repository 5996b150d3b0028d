// The definitions of the originator and the attendee table.
#include <algorithm>
#include <span>

#include "portdb/owners.h"
#include "sched/engine/tables/upgrade.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

using enum PersonField;

/// The originator's name is a fixed text of this many elements, which its index covers.
constexpr uint16_t kOriginatorNameLength = 80;

constexpr DBFIELDDEF Define(PersonField field, const char* name, DBTYPEWORD type,
                            uint16_t count = 1) {
  return {WordOf(field), name, type, count};
}

constexpr DBFIELDDEF kOriginatorFields[] = {
    Define(kName, "Originator Name", kTypeText | kFieldIndexed, kOriginatorNameLength),
    Define(kMailAddress, "Originator Mail Address", kTypeText),
    Define(kState, "Originator State", kTypeLong),
    Define(kStatus, "Originator Status", kTypeLong),
    Define(kProperties, "Originator Properties", kTypeLong),
    Define(kSerialSent, "Serial Sent", kTypeLong),
    Define(kSerialReceived, "Serial Received", kTypeLong),
    Define(kOriginalStart, "Original DateTime", kTypeDateTime | kFieldIndexed),
    Define(kCreated, "Create DateTime", kTypeDateTime),
    Define(kFullName, "Originator Address Book", kTypeText),
};

constexpr DBFIELDDEF kAttendeeFields[] = {
    Define(kName, "Attendee Name", kTypeText),
    Define(kMailAddress, "Attendee Mail Address", kTypeText),
    Define(kState, "Attendee State", kTypeLong),
    Define(kStatus, "Attendee Status", kTypeLong),
    Define(kProperties, "Attendee Properties", kTypeLong),
    Define(kSerialSent, "Serial Sent", kTypeLong),
    Define(kSerialReceived, "Serial Received", kTypeLong),
    Define(kOriginalStart, "Original Datetime", kTypeDateTime),
    Define(kCreated, "Create DateTime", kTypeDateTime),
    Define(kFullName, "Attendee Address Book", kTypeText),
};

constexpr uint16_t kUniqueIdOrder[] = {WordOf(kCreated), WordOf(kName), 0};

/// Those of `fields` that the table does not have yet. Fields are numbered by their place, so
/// they are the last ones.
std::span<const DBFIELDDEF> MissingFields(DBTABLE table, std::span<const DBFIELDDEF> fields) {
  while (!fields.empty() && DBFIELDEXISTS(table, fields.front().number)) fields = fields.subspan(1);
  return fields;
}

bool AddFields(DBTABLE table, std::span<const DBFIELDDEF> fields) {
  const auto count = static_cast<uint16_t>(fields.size());
  return count == 0 || DBFIELDCREATEINDIRECT(table, fields.data(), count) == count;
}

/// An index made with its field holds none of the records already there, and any change to one of
/// them would then fail; so the meetings' index is built anew, ordered as in a new table.
bool IndexOlderOriginators(DBTABLE originators, std::span<const DBFIELDDEF> added) {
  const uint16_t indexed = WordOf(kOriginalStart);
  const bool adds_index =
      std::ranges::any_of(added, [&](const DBFIELDDEF& field) { return field.number == indexed; });
  return !adds_index || DBINDEXCHANGESECONDARY(originators, indexed, kUniqueIdOrder);
}

}  // namespace

bool UpgradeTables(DBTABLE originators, DBTABLE attendees) {
  const uint16_t newest = WordOf(kFullName);
  if (DBFIELDEXISTS(originators, newest) && DBFIELDEXISTS(attendees, newest)) return true;
  TableWriteLock lock(originators);
  if (!lock) return false;
  const auto missing = MissingFields(originators, kOriginatorFields);
  return AddFields(originators, missing) && IndexOlderOriginators(originators, missing) &&
         (missing.empty() || KeepOlderOptionsUnset(originators, missing.front().number)) &&
         AddFields(attendees, MissingFields(attendees, kAttendeeFields)) && lock.Commit();
}

}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL SCHEDCREATESCHEDTABLES(DBFILE file, const char* originator_table, uint32_t originator_type,
                            const char* attendee_table, uint32_t attendee_type) {
  FileWriteLock lock(file);
  if (!lock) return false;
  const Table originators = CreateTable(file, originator_table, originator_type, kOriginatorFields);
  return originators &&
         DBINDEXSETSECONDARY(originators.get(), WordOf(kOriginalStart), kUniqueIdOrder) &&
         CreateTable(file, attendee_table, attendee_type, kAttendeeFields) && lock.Commit();
}
