// The section table: which tables of a file are whose.
#include <optional>

#include "platform/text.h"
#include "portdb/damage.h"
#include "sched/brs.h"
#include "sched/engine/tables/records.h"
#include "sched/message_box.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

using enum SectionField;

/// The names of one user's tables.
struct UserTables {
  std::string items;
  std::string originators;
  std::string attendees;
};

uint32_t KindFor(uint16_t item_type) {
  constexpr uint32_t kKinds[] = {0, kCalendarSection, kSecondItemSection, kThirdItemSection};
  // Item types 1 to 3 have a kind; 0 and anything past the table give 0.
  return item_type < std::size(kKinds) ? kKinds[item_type] : 0;
}

/// A table that the file must have; if it has not, `user`'s file is damaged.
Table OpenRequired(DBFILE file, const char* name, const char* user) {
  Table table = OpenTable(file, name);
  // A failed open ends up here as well as a missing table.
  if (!table) FailMissingTable(user);
  return table;
}

/// The person's name in "Ann Lee/Sales" or "Ann Lee @ Home"; empty for a plain name.
std::string_view PersonalPart(std::string_view name) {
  const size_t end = name.find_first_of("/@");
  if (end == name.npos) return {};
  name = name.substr(0, end);
  // Drops the blanks before the mark: "Ann Lee @ Home" is cut to "Ann Lee " and then to "Ann Lee".
  // If nothing but blanks is left, npos + 1 wraps to 0 and the result is empty.
  return name.substr(0, name.find_last_not_of(" \t") + 1);
}

/// Sets `found` to the tables of the first user with a section of `kind` whose name `matches`.
bool Search(DBTABLE sections, uint32_t kind, auto matches, std::optional<UserTables>& found) {
  // The item table of the current group, once its section of `kind` has gone by; user sections
  // count only after that.
  std::optional<std::string> items;
  Record section = OpenRecord(sections, kOrder, DBREC_FIRST);
  for (; section; section = OpenRecord(sections, kOrder, DBREC_NEXT)) {
    const auto this_kind = section.Get<uint32_t>(kKind);
    if (this_kind == kEndOfGroup) {
      // Without this a user section in the next group would be paired with this group's item
      // table.
      items.reset();
    } else if (this_kind == kind) {
      items = section.GetText(kTable);
    } else if (this_kind == kUserSection && items && matches(section.GetText(kUser))) {
      found = {*items, std::string(section.GetText(kTable)),
               std::string(section.GetText(kAttendeeTable))};
      break;
    }
  }
  // The loop ends alike on a failed read and at the end of the table. Finding nobody is a success
  // with `found` left empty.
  return !section.failed();
}

// Looks for the full name first and only then for the first user whose name begins with the
// personal part, so "Ann Lee/Sales" can also find "Ann Lee/Home". The table returned is the
// caller's to close.
DBTABLE OpenUserTable(DBFILE file, uint16_t item_type, const char* user,
                      std::string UserTables::*which, bool report_stranger) {
  const FileReadLock lock(file);
  if (!lock) return DBTABLE_ERROR;
  Table sections = OpenRequired(file, kSectionTable, user);
  if (!sections) return sections.release();

  const std::string_view person = PersonalPart(user);
  const auto is_user = [&](std::string_view name) { return EqualIgnoringCase(name, user); };
  const auto begins_with_person = [&](std::string_view name) {
    return EqualIgnoringCase(name.substr(0, person.size()), person);
  };
  const uint32_t kind = KindFor(item_type);
  std::optional<UserTables> found;
  // The test for an empty `person` matters: every name begins with an empty text, so a plain name
  // would match the first user there is.
  if (!Search(sections.get(), kind, is_user, found) ||
      (!found && !person.empty() && !Search(sections.get(), kind, begins_with_person, found))) {
    return DBTABLE_ERROR;
  }
  if (found) return OpenRequired(file, ((*found).*which).c_str(), user).release();
  // Null is returned either way; the flag only decides whether an error is recorded with it.
  if (report_stranger) Fail(RV_NotSchedulingFile, user);
  return nullptr;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

DBTABLE SCHEDITEMTABLEFROMFILE(DBFILE file, uint16_t item_type, const char* user) {
  return OpenUserTable(file, item_type, user, &UserTables::items, false);
}

DBTABLE SCHEDORIGINATORFROMFILE(DBFILE file, uint16_t item_type, const char* user) {
  return OpenUserTable(file, item_type, user, &UserTables::originators, true);
}

DBTABLE SCHEDATTENDEEFROMFILE(DBFILE file, uint16_t item_type, const char* user) {
  // An unknown user is reported only if the name has a personal part: "Ann Lee/Sales" is, a plain
  // "Ann Lee" just gives null.
  return OpenUserTable(file, item_type, user, &UserTables::attendees, !PersonalPart(user).empty());
}

// Puts `user` into each user section that is not marked as included, then adds the message boxes,
// all under one write lock.
BOOL SCHEDSETSCHEDULINGUSER(DBFILE file, const char* user) {
  FileWriteLock lock(file);
  const Table sections = lock ? OpenRequired(file, kSectionTable, user) : Table();
  if (!sections) return false;
  // Positions count from 1, and the first one without a record is the end of the table; the
  // success path leaves from there.
  for (int32_t position = 1;; ++position) {
    const Record section = OpenRecord(sections.get(), kOrder, position);
    if (section.failed()) return false;
    if (!section) return MSGADDMESSAGEBOXES(file, user, DBTABLETYPE_MSGBOX) && lock.Commit();
    const bool is_own = section.Get<uint32_t>(kKind) == kUserSection &&
                        !(section.Get<uint16_t>(kFlags) & kSectionIncluded);
    // A section that this handle cannot lock stops the whole change, and the file lock is then
    // never committed.
    if (is_own && !(LockAnew(section.get()) && section.Put(kUser, user) && section.Commit())) {
      return false;
    }
  }
}
