// Reading a list from its records, and writing it to them.
#include <algorithm>

#include "platform/owner.h"
#include "sched/engine/attendees/list.h"
#include "sched/engine/session/session.h"
#include "sched/engine/tables/records.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

using enum PersonField;

// The name points to the record's own text, so the record must stay open until an `Attendee` has
// been built from the result.
BRSADDRESS StoredAddress(RecordView record) {
  return {.name = record.GetText(kName).data(),
          .status = record.Get<uint16_t>(kStatus),
          .state = record.Get<uint16_t>(kState)};
}

/// Fills in what `StoredAddress` does not give.
void Load(Attendee& entry, RecordView record) {
  entry.properties = record.Get<uint16_t>(kProperties);
  // The property bit decides whether a full name is read at all, so the properties have to be
  // loaded before this.
  if (entry.properties & kPropertyFullName) entry.SetFullName(record.GetText(kFullName));
  entry.mail_address = record.GetText(kMailAddress);
  entry.serial_sent = record.Get<uint32_t>(kSerialSent);
  entry.serial_received = record.Get<uint32_t>(kSerialReceived);
}

// Follows the originator's links in their stored order, which becomes the order of the list. One
// record that cannot be opened gives up the whole load.
bool LoadAttendees(AttendeeList& list, DBRECORD originator) {
  Link link(DBLINKOPENFIRST(originator, kLinkToAttendee));
  for (; link; link.reset(DBLINKOPENNEXT(originator))) {
    Record record(DBLINKOPENDESTREC(link.get()));
    if (!record) return Fail(RV_Warning, "");
    Attendee& entry = list.Append(StoredAddress(record));
    Load(entry, record);
    // The handle moves into the entry last, since the two calls above still read from `record`.
    entry.record = std::move(record);
  }
  // The loop ends both after the last link and on an error; only this check tells a complete list
  // from a broken one.
  return !link.failed();
}

std::unique_ptr<AttendeeList> LoadList(Session& session, DBRECORD host, RecordView originator) {
  auto list = std::make_unique<AttendeeList>(session, host, StoredAddress(originator));
  Load(list->originator, originator);
  list->unique.original = originator.Get<OSDATETIME>(kOriginalStart);
  list->unique.created = originator.Get<OSDATETIME>(kCreated);
  // The originator's entry has no record yet. The handle still belongs to the caller, who must be
  // able to keep it if loading fails.
  return LoadAttendees(*list, originator.get()) ? std::move(list) : nullptr;
}

/// Puts only what differs, so that the record of an unchanged entry stays clean.
bool Update(const Attendee& entry) {
  const Record& record = entry.record;
  // An empty value is skipped and leaves the stored field as it was. For the rest, equal text is
  // not put again.
  const auto text = [&](PersonField field, const std::string& value) {
    return value.empty() || record.GetText(field) == value || record.Put(field, value);
  };
  // A serial of 4 over a stored 4 makes no `Put`, so it does not make the record dirty.
  const auto number = [&](PersonField field, uint32_t value) {
    return record.Get<uint32_t>(field) == value || record.Put(field, value);
  };
  // The chain stops at the first failed `Put`; fields before it may already be changed in the open
  // record.
  return text(kName, entry.name) && text(kMailAddress, entry.mail_address) &&
         text(kFullName, entry.full_name) && number(kState, entry.address.state) &&
         number(kStatus, entry.address.status) && number(kProperties, entry.properties) &&
         number(kSerialSent, entry.serial_sent) && number(kSerialReceived, entry.serial_received);
}

bool LinkAttendee(DBRECORD originator, DBRECORD attendee) {
  return DBLINKCREATE(originator, attendee, kLinkToAttendee, kLinkToMeeting);
}

bool LinkEntry(DBRECORD entry, DBRECORD originator) {
  return DBLINKCREATE(entry, originator, kLinkToMeeting, kLinkToMeeting);
}

/// One commit of a list. Unless it succeeds, the entries give up the records that it made, so that
/// the list can be committed again.
class ListWriter {
 public:
  explicit ListWriter(AttendeeList& list) : list_(list), originator_(list.originator) {}

  bool Run() {
    TableWriteLock lock(list_.session.originators);
    // Remembered because `LinkHost` overwrites it before the outcome of the commit is known.
    const DBRECORD linked_before = list_.linked_host;
    if (lock && lock.Finish(Write())) return true;
    // Without their records these entries count as new again, so a second attempt takes the
    // creating path for them instead of updating records of a failed commit.
    for (Attendee* entry : created_) entry->record.reset();
    list_.linked_host = linked_before;
    return false;
  }

 private:
  bool Write() {
    // A stored originator is brought up to date first, then its attendees, then the link from the
    // host. A new one is created first, since the links need its record, but is committed last.
    if (originator_.record) return UpdateOriginator() && WriteAttendees() && LinkHost();
    // Links that wait for the originator's commit are stored in the order of the list.
    return Create(originator_, list_.session.originators) &&
           originator_.record.Put(kOriginalStart, list_.unique.original) &&
           originator_.record.Put(kCreated, list_.unique.created) && WriteAttendees() &&
           LinkHost() && originator_.record.Commit();
  }

  bool Create(Attendee& entry, DBTABLE table) {
    // Noted before anything can fail, so that `Run` also resets an entry whose record was created
    // but could not be filled.
    created_.push_back(&entry);
    entry.record = CreateRecord(table);
    return entry.record && Update(entry);
  }

  bool UpdateOriginator() {
    const DBRECORD record = originator_.record.get();
    return Update(originator_) && (!DBRECISDIRTY(record) || DBRECCOMMITWITHLOCK(record));
  }

  bool WriteAttendees() {
    // Stops at the first entry that fails, which makes `Run` give up the commit. New and stored
    // entries may be mixed in one list.
    return std::ranges::all_of(list_.attendees, [&](const auto& entry) {
      return entry->record ? UpdateAttendee(*entry) : CreateAttendee(*entry);
    });
  }

  bool CreateAttendee(Attendee& entry) {
    // The entry's record must exist before it can be linked, and it is committed once its link has
    // been made.
    return Create(entry, list_.session.attendees) &&
           LinkAttendee(originator_.record.get(), entry.record.get()) && entry.record.Commit();
  }

  static bool UpdateAttendee(const Attendee& entry) {
    const DBRECORD record = entry.record.get();
    if (!LockAnew(record)) return false;
    // Set up only after the lock was obtained, so a failed `LockAnew` unlocks nothing, while each
    // later way out gives the lock back.
    const ScopeExit unlock([&] { DBRECUNLOCK(record); });
    return Update(entry) && (!DBRECISDIRTY(record) || DBRECCOMMIT(record));
  }

  /// A link to a host with uncommitted changes is invisible until the host's commit.
  bool LinkHost() {
    const DBRECORD host = list_.host;
    const DBRECORD originator = originator_.record.get();
    // Without a host there is nothing to link, and a link that is already visible must not be made
    // twice.
    if (!host || DBRECISLINKED(originator, kLinkToMeeting)) return true;
    // The link was made earlier and the host is still dirty, so it is only waiting. If the host is
    // clean and the test above found no link, the pending one is gone and is made anew below.
    if (host == list_.linked_host && DBRECISDIRTY(host)) return true;
    list_.linked_host = host;
    return LinkEntry(host, originator);
  }

  AttendeeList& list_;
  Attendee& originator_;
  std::vector<Attendee*> created_;
};

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

SCHEDATTENDEELIST SCHEDBUILDATTENDEELIST(SCHEDSESSION session, DBRECORD host, DBRECORD originator,
                                         BOOL registered) {
  if (!CheckHandle(session)) return SCHEDATTENDEELIST_ERROR;
  const TableReadLock lock(session->originators);
  if (!lock || DBRECLOCK(originator) != DBLOCK_LOCKED) {
    Fail(RV_Warning, "");
    return SCHEDATTENDEELIST_ERROR;
  }
  auto list = LoadList(*session, host, originator);
  if (!list) {
    // The list does not own the record yet, so the lock taken above has to be released by hand
    // here, and the caller keeps the handle.
    DBRECUNLOCK(originator);
    return SCHEDATTENDEELIST_ERROR;
  }
  // From here on the list owns the originator's handle, and `locks_originator` notes that the lock
  // taken above goes with it.
  list->originator.record.reset(originator);
  list->locks_originator = true;
  list->registered = registered;
  return Publish(std::move(list));
}

BOOL SCHEDCOMMITATTENDEECHANGES(SCHEDATTENDEELIST list, uint16_t) {
  return CheckHandle(list) && ListWriter(*list).Run();
}

BOOL SCHEDREPEATATTENDEELIST(SCHEDATTENDEELIST list, SCHEDSESSION session, DBRECORD instance) {
  if (!CheckHandle(list) || !CheckHandle(session) || !CheckHandle(instance)) return false;
  TableWriteLock lock(list->session.attendees);
  if (!lock) return false;
  const Record originator(DBRECCOPY(session->originators, list->originator.record.get(), 0));
  const auto start = RecordView(instance).Get<OSDATETIME>(CalendarField::kStart);
  // The copy would otherwise keep the original start of the source meeting. Seconds are dropped,
  // so 14:30:25 is stored as 14:30:00; `SCHEDFINDREPEATENTITY` cuts its search time the same way.
  if (!originator || !originator.Put(kOriginalStart, WithoutSeconds(start))) return false;
  for (const auto& entry : list->attendees) {
    const Record copy(DBRECCOPY(session->attendees, entry->record.get(), 0));
    if (!copy || !LinkAttendee(originator.get(), copy.get()) || !copy.Commit()) return false;
  }
  // The originator is committed only after all the attendees' copies and the host's link, and the
  // lock's commit closes the whole. The early returns above leave without it.
  return LinkEntry(instance, originator.get()) && originator.Commit() && lock.Commit();
}

DBRECORD SCHEDFINDREPEATENTITY(SCHEDATTENDEELIST list, BOOL later, const OSDATETIME* start,
                               BOOL* create) {
  *create = true;
  if (!CheckHandle(list)) return DBRECORD_ERROR;
  // A list that was never stored can have no stored instances, so the caller is told to create
  // one.
  if (!list->originator.record) return nullptr;
  BRSUNIQUEID unique = list->unique;
  // An instance shares the list's unique id except for the original start, so replacing that one
  // part names the wanted instance.
  unique.original = WithoutSeconds(*start);
  Record originator(SCHEDORIGINATORFROMUNIQUE(&list->session, &unique));
  // Hands on the very value that the lookup gave, which lets the caller tell an error handle from
  // null. `*create` is still true here.
  if (!originator) return originator.release();
  *create = !later;
  return SCHEDHOSTRECFROMORIGINATOR(&list->session, originator.get());
}
