// Opening a calendar, and reading its entries.
#include "client/core/calendar.h"

#include <algorithm>

#include "client/core/damage.h"
#include "client/core/refusal.h"
#include "platform/path.h"
#include "sched/calendar.h"
#include "sched/options.h"
#include "sched/repeat.h"
#include "sched/tables.h"
#include "services/net.h"
#include "services/transport.h"

namespace brevon::client {
namespace {

// Builds a calendar in stages: the user and file name are settled first, then one routine opens
// the file, the scheduling session and the two tables, which the later calls share. Reading walks
// the entries by start under one lock, sets aside those with impossible times, and gathers each
// remaining entry's people through record links. Failure travels as an empty or false result, with
// the reason left in the pending error. Damage sentences are made from that pending error, so they
// must be built before another call replaces it.
constexpr char kCreatorName[] = "Brevon";
/// From 8 on, a program is known to count the stages of its replies, so stale ones are noticed.
constexpr uint16_t kCreatorNumber = 8;

Standing StandingOf(const Record& attendee) {
  const uint32_t state = attendee.Get<uint32_t>(PersonField::kState);
  // The delegated flag outranks the pencilled-in one, and both outrank the status: with the
  // delegated flag set and the status accepted, the result is `kDelegated`.
  if (state & kStateDelegated) return Standing::kDelegated;
  if (state & kStatePencilledIn) return Standing::kPencilledIn;
  switch (attendee.Get<uint32_t>(PersonField::kStatus)) {
    case kStatusAccepted:
      return Standing::kAccepted;
    case kStatusDeclined:
      return Standing::kDeclined;
    default:
      return Standing::kNoAnswer;
  }
}

/// From the records, since an attendee list would lock the meeting against the agent.
bool ReadParticipants(DBRECORD entry, std::vector<Participant>& participants) {
  const Record originator(SCHEDORIGINATORFROMHOSTREC(nullptr, entry));
  // An entry without an originator is no failure and gives an empty list. Returning here also
  // keeps the sort below from stepping past the beginning of an empty vector.
  if (!originator) return !originator.failed();
  participants.push_back(
      {std::string(originator.GetText(PersonField::kName)), Standing::kOrganiser});
  Link link(DBLINKOPENFIRST(originator.get(), kLinkToAttendee));
  for (; link; link.reset(DBLINKOPENNEXT(originator.get()))) {
    const Record attendee(DBLINKOPENDESTREC(link.get()));
    if (attendee.failed()) return false;
    // A link whose attendee record is absent is skipped like a removed attendee; only a failed
    // read ends the whole call.
    if (!attendee || attendee.Get<uint32_t>(PersonField::kProperties) & kPropertyRemoved) continue;
    participants.push_back(
        {std::string(attendee.GetText(PersonField::kName)), StandingOf(attendee)});
  }
  // Sorting from the second element keeps the organiser first, which relies on the caller passing
  // an empty vector.
  std::sort(participants.begin() + 1, participants.end(), [](const auto& a, const auto& b) {
    return lstrcmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  // The loop stops both at the last link and at a failed step, and only this test tells them
  // apart.
  return !link.failed();
}

/// For a period that `IsPossibleEntry` admits.
uint32_t MinutesBetween(const OSDATETIME& start, const OSDATETIME& end) {
  const auto minute_of = [](const OSDATETIME& time) {
    // Counting whole days makes periods across midnight come out right: 23:30 to 00:15 the next
    // day is 1440 + 15 - 1410 = 45. Seconds play no part.
    return int64_t{DayNumber(time)} * kMinutesPerDay + time.hour * kMinutesPerHour + time.minute;
  };
  // An end before the start would give a negative difference, which this cast would turn into a
  // huge count, so callers check the times first.
  return static_cast<uint32_t>(minute_of(end) - minute_of(start));
}

bool HasPossibleTimes(const Record& entry) {
  return IsPossibleEntry(entry.Get<OSDATETIME>(CalendarField::kStart),
                         entry.Get<OSDATETIME>(CalendarField::kEnd));
}

}  // namespace

std::optional<Calendar> Calendar::Open(HXPORT transport) {
  BOOL logged_on = false;
  const char* user = "";
  if (!XPORTGETUSER(transport, &logged_on, 0, 0, &user)) return std::nullopt;
  if (!logged_on) {
    Refuse("Nobody is logged on.");
    return std::nullopt;
  }
  Calendar calendar;
  calendar.user_ = user;
  // The context is used to open the file, so the calendar keeps it; as `directory_` is declared
  // before `file_`, it is destroyed after it.
  calendar.directory_.reset(DIROPENCONTEXT(transport));
  const HDIRCONTEXT context = calendar.directory_.get();
  char name[kVirtualNameSize];
  if (!context || !NETMAKENAME(context, user, name)) return std::nullopt;
  if (!calendar.OpenFile(name, transport, context)) {
    // An error that is not about damage stays pending as it was.
    if (const auto damage = DamageOf(name, calendar.user_)) Restate(*damage);
    return std::nullopt;
  }
  return calendar;
}

// The caller's context is not stored, so `directory_` stays empty here.
std::optional<Calendar> Calendar::OpenUnattended(const char* name, const std::string& user,
                                                 HDIRCONTEXT context) {
  Calendar calendar;
  calendar.user_ = user;
  if (!calendar.OpenFile(name, nullptr, context)) return std::nullopt;
  return calendar;
}

bool Calendar::OpenFile(const char* name, HXPORT transport, HDIRCONTEXT context) {
  const char* user = user_.c_str();
  name_ = name;
  // Noted before the file is opened, so that damage met while opening it can already be told as
  // this file's.
  NoteFileRead(name_, user_);
  if (FailWhereRepairGaveUp(name, transport, context)) return false;
  file_.reset(DBFILEOPEN(nullptr, name, kUserFileTags, transport, context, DBACCESS_OWNER));
  const DBFILE file = file_.get();
  if (!file) return false;
  session_.reset(
      SCHEDSTARTEXTENDED(transport, file, kCalendarItem, user, kCreatorName, kCreatorNumber));
  if (!session_) return false;
  entries_.reset(SCHEDITEMTABLEFROMFILE(file, kCalendarItem, user));
  repeats_.reset(REPEATENGINE_OPENTABLE(file));
  // On failure some members may already be filled; both callers then drop the whole calendar.
  return entries_ && repeats_;
}

bool Calendar::ApplyRequestsUnasked() {
  constexpr uint16_t kAll =
      kAutoInvitations | kAutoAcceptances | kAutoDeclines | kAutoDelegatedReplies | kAutoProposals |
      kAutoUpdates | kAutoReschedules | kAutoCancellations | kAutoConfirmations | kAutoEverything;
  const SCHEDSESSION session = session_.get();
  if (SCHEDLOCKOPTIONS(session) != DBLOCK_LOCKED) return Fail(RV_RecordLocked);
  const bool set = SCHEDSETATTENDEEOPTIONS(session, kAll);
  // The unlock comes first in the expression so that it runs even when setting the options failed.
  // It is handed `set`, and the second test still makes the result false in that case.
  return SCHEDUNLOCKANDCOMMITOPTIONS(session, set) && set;
}

std::optional<Listing> Calendar::Entries() const {
  const DBTABLE table = entries_.get();
  // Held for the whole walk, so that stepping to the next record follows one unchanging order.
  const TableReadLock lock(table);
  if (!lock) return std::nullopt;
  Listing listing;
  Record record = OpenRecord(table, CalendarField::kStart, DBREC_FIRST);
  for (; record; record = OpenRecord(table, CalendarField::kStart, DBREC_NEXT)) {
    // This must come before the minutes are computed, which need possible times. The walk goes on,
    // so one bad entry does not hide the others.
    if (!HasPossibleTimes(record)) {
      listing.damaged.push_back(record.id().sequence);
      continue;
    }
    const auto start = record.Get<OSDATETIME>(CalendarField::kStart);
    Entry& entry = listing.entries.emplace_back(
        Entry{.id = record.id().sequence,
              .start = start,
              .minutes = MinutesBetween(start, record.Get<OSDATETIME>(CalendarField::kEnd)),
              .text = std::string(record.GetText(CalendarField::kText))});
    // Unlike impossible times, unreadable participants give up the whole listing.
    if (!ReadParticipants(record.get(), entry.participants)) return std::nullopt;
  }
  if (record.failed()) return std::nullopt;
  return listing;
}

std::string Calendar::DamagedTimes(const std::vector<EntryId>& damaged, bool rebuilt) const {
  std::string ids;
  // Ids 7 and 12 become "7, 12".
  for (const EntryId id : damaged) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  return DescribeDamagedTimes(name_.c_str(), user_, ids, rebuilt);
}

bool Calendar::RefuseDamaged(const std::vector<EntryId>& damaged) const {
  return Restate(DamagedTimes(damaged));
}

bool Calendar::NameDamagedObject() const {
  const OSERRORINFO& error = *OSERRORGETERRORINFO();
  if (!IsDamageError(error)) return false;
  // Damage that names another file is told by that file; most name none, or the user.
  const std::string_view named = TextIn(error.text);
  const bool names_file = !NamesUser(error, user_);
  // Host paths are compared, so two spellings of one file count as the same. An error that names
  // the user, or nothing, passes on to the description below.
  if (names_file && !named.empty() && HostPath(named) != HostPath(name_)) return false;
  const std::optional<std::string> damage = DamageOf(name_.c_str(), user_);
  return damage && Restate(*damage);
}

std::optional<std::string> Calendar::Resolve(const std::string& name) const {
  char resolved[256];
  const DIRRESULT found = DIRRESOLVENAME(directory_.get(), name.c_str(), 0, resolved,
                                         sizeof resolved, nullptr, nullptr);
  if (found == kDirOk) return resolved;
  if (found == kDirAmbiguous) {
    Refuse("Several people go by the name \"%s\".", name);
  } else {
    Refuse("The directory has nobody called \"%s\". %s", name, WhereNamesAre());
  }
  return std::nullopt;
}

Record Calendar::FindEntry(EntryId id) const {
  // The search may land on a later record: with entries 4 and 7, asking for 5 finds 7, so the id
  // is compared before the record is used.
  Record entry = FindRecord(entries_.get(), kUniqueIdField, DBUNIQID{id, 0}, kFindAtOrAfter);
  if (entry && entry.id().sequence == id) {
    if (HasPossibleTimes(entry)) return entry;
    // A damaged entry is refused with its own sentence instead of being called missing; either way
    // the caller gets an empty record.
    RefuseDamaged({id});
    return {};
  }
  Refuse("The calendar of %s has no entry %lu.", user_, id);
  return {};
}

}  // namespace brevon::client
