// The definitions of the originator and the attendee table.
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

/// Appends those of `fields` that the table does not have yet.
bool AddMissingFields(DBTABLE table, std::span<const DBFIELDDEF> fields) {
  while (!fields.empty() && DBFIELDEXISTS(table, fields.front().number)) fields = fields.subspan(1);
  const auto count = static_cast<uint16_t>(fields.size());
  return count == 0 || DBFIELDCREATEINDIRECT(table, fields.data(), count) == count;
}

}  // namespace

bool UpgradeTables(DBTABLE originators, DBTABLE attendees) {
  const uint16_t newest = WordOf(kFullName);
  if (DBFIELDEXISTS(originators, newest) && DBFIELDEXISTS(attendees, newest)) return true;
  TableWriteLock lock(originators);
  return lock && AddMissingFields(originators, kOriginatorFields) &&
         AddMissingFields(attendees, kAttendeeFields) && lock.Commit();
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
