/*
 * Builds a new user or room database in one pass and deletes it again if any step fails. The file
 * is created empty, then reopened with owner access and filled under a write lock: the calendar,
 * originator, attendee and repeat tables first, then the section records that name them, and the
 * scheduling user and options after that. Ownership is handed over last, just before the commit.
 * The table names and types are shared constants, because the tables and the sections that
 * describe them have to agree.
 */
#include "client/core/user_file.h"

#include "foundation/file.h"
#include "portdb/access.h"
#include "portdb/owners.h"
#include "sched/brs.h"
#include "sched/options.h"
#include "sched/repeat.h"
#include "sched/tables.h"

namespace brevon::client {
namespace {

constexpr char kCalendarTable[] = "Calendar";
constexpr char kOriginatorTable[] = "__ORIGINATORS";
constexpr char kAttendeeTable[] = "__ATTENDEES";

// A table's type tags its records, and is the only one of its kind in the file.
constexpr uint32_t kSectionTableType = 0x0010;
// The same value serves as the section's kind and as the type of its first table; the attendee
// table takes the next number.
constexpr uint32_t kOriginatorTableType = kUserSection;
constexpr uint32_t kAttendeeTableType = kUserSection + 1;

// Fields are numbered by their place, so the spare ones keep the others where scheduling looks.
constexpr DBFIELDDEF kCalendarFields[] = {
    {2, "Spare 2", kTypeWord, 1},
    {3, "Local Mark", kTypeWord, 1},
    {4, "Scheduled", kTypeWord, 1},
    {5, "Spare 5", kTypeWord, 1},
    {6, "Start", kTypeDateTime | kFieldIndexed, 1},
    {7, "End", kTypeDateTime, 1},
    {8, "Text", kTypeText, 1},
    {9, "Repeats", kTypeWord, 1},
    {10, "Spare 10", kTypeWord, 1},
    {11, "Spare 11", kTypeWord, 1},
    {12, "Spare 12", kTypeWord, 1},
    {13, "Instance", kTypeLong, 1},
    {14, "Spare 14", kTypeWord, 1},
    {15, "Pencilled In", kTypeWord, 1},
    {16, "Warn", kTypeWord, 1},
};

constexpr DBFIELDDEF kSectionFields[] = {
    {2, "Table", kTypeText, 1},     {3, "Spare 3", kTypeWord, 1},
    {4, "Kind", kTypeLong, 1},      {5, "Order", kTypeLong | kFieldIndexed, 1},
    {6, "User", kTypeText, 1},      {7, "Spare 7", kTypeWord, 1},
    {8, "Spare 8", kTypeWord, 1},   {9, "Attendee Table", kTypeText, 1},
    {10, "Spare 10", kTypeWord, 1}, {11, "Flags", kTypeWord, 1},
};

bool CreateSections(DBFILE file) {
  const Table sections = CreateTable(file, kSectionTable, kSectionTableType, kSectionFields);
  // Writes one section record. The first field that cannot be stored stops it before the commit.
  const auto add = [&](int32_t order, SectionKind kind, const char* table, const char* attendees) {
    const Record section = CreateRecord(sections.get());
    return section && section.Put(SectionField::kOrder, order) &&
           section.Put(SectionField::kKind, kind) && section.Put(SectionField::kTable, table) &&
           section.Put(SectionField::kAttendeeTable, attendees) && section.Commit();
  };
  // The calendar section has no attendee table, so its name stays empty; the user section names
  // both scheduling tables.
  return sections && add(1, kCalendarSection, kCalendarTable, "") &&
         add(2, kUserSection, kOriginatorTable, kAttendeeTable);
}

bool CreateOptions(DBFILE file, const char* user) {
  // The session is needed only to create the options, and closes on return.
  const SchedulingSession session(SCHEDSTARTEXTENDED(nullptr, file, kCalendarItem, user, "", 0));
  return session && SCHEDCREATEOPTIONS(session.get());
}

bool Furnish(const char* name, const char* user) {
  const DatabaseFile owner(
      DBFILEOPEN(nullptr, name, kUserFileTags, nullptr, nullptr, DBACCESS_OWNER));
  if (!owner) return false;
  const DBFILE file = owner.get();
  // Declared after `owner`, so the lock is let go before the file closes.
  FileWriteLock lock(file);
  // The chain stops at the first failure, which leaves the lock uncommitted and the error in place
  // for the caller.
  return lock && CreateTable(file, kCalendarTable, kCalendarSection, kCalendarFields) &&
         SCHEDCREATESCHEDTABLES(file, kOriginatorTable, kOriginatorTableType, kAttendeeTable,
                                kAttendeeTableType) &&
         REPEATENGINE_CREATETABLE(file) && CreateSections(file) &&
         SCHEDSETSCHEDULINGUSER(file, user) && CreateOptions(file, user) &&
         DBACLSETOWNER(file, user, DBACCESS_WRITE) && lock.Commit() && DBFILECOMMIT(file);
}

}  // namespace

bool CreateUserFile(const char* name, const std::string& user) {
  if (OSDOESVIRTUALFILEEXIST(nullptr, nullptr, name)) return Fail(RV_FileExists, name);
  // Made without a directory context, so that whoever makes the file does not become an owner.
  if (!DBFILECREATE(nullptr, name, DBFILETAG_USER, DBACCESS_OWNER, nullptr, nullptr, false)) {
    return false;
  }
  // `Furnish` has closed its handle by the time it returns, so the deletion below does not meet a
  // file this code still holds open.
  if (Furnish(name, user.c_str())) return true;
  RemoveUserFile(name);
  return false;
}

void RemoveUserFile(const char* name) {
  // A copy, not a pointer: the deletion may record an error of its own, and the caller should see
  // the one that made the file useless.
  const OSERRORINFO error = *OSERRORGETERRORINFO();
  DBFILEDELETE(nullptr, nullptr, name);
  *OSERRORGETERRORINFO() = error;
}

}  // namespace brevon::client
