// The life of a list, and the calls that read it or set one of its members.
#include "sched/engine/attendees/list.h"

#include <algorithm>
#include <limits>

#include "platform/module.h"
#include "platform/text.h"
#include "sched/engine/attendees/status_pictures.h"
#include "sched/engine/session/session.h"
#include "sched/engine/tables/records.h"

namespace brevon::sched {
namespace {

struct LiveLists {
  /// A list that its caller never destroyed may have outlived its file, and its records with it.
  ~LiveLists() {
    for (const auto& list : lists) {
      list->locks_originator = false;
      (void)list->originator.record.release();
      for (const auto& entry : list->attendees) (void)entry->record.release();
    }
  }

  std::vector<std::unique_ptr<AttendeeList>> lists;
};

auto& Lists() { return LibraryData<LiveLists>().lists; }

/// The size of a double-NUL list with its final NUL.
size_t MeasureList(const char* names) {
  const char* end = names;
  while (*end) end += std::strlen(end) + 1;
  return end - names + 1;
}

}  // namespace

Attendee::Attendee(AttendeeList& owner, const BRSADDRESS& person)
    : list(owner), name(TextOrEmpty(person.name)) {
  address.name = name.c_str();
  address.status = person.status;
  address.state = person.state;
  // Names line up behind the widest picture, so it must be known before the first line is drawn.
  LibraryData<StatusPictures>().Get(StatusIndexOf(address));
}

void Attendee::MarkRemoved(bool mark) {
  properties = mark ? properties | kPropertyRemoved : properties & ~kPropertyRemoved;
}

void Attendee::SetFullName(std::string_view text) {
  full_name = text;
  address.fullName = full_name.c_str();
  properties |= kPropertyFullName;
}

void Attendee::SetDetails(DirectoryDetails found) {
  details = std::move(found);
  details.Describe(address);
}

AttendeeList::AttendeeList(Session& owner, DBRECORD host_record,
                           const BRSADDRESS& originator_address)
    : session(owner), host(host_record), originator(*this, originator_address) {
  unique.name = originator.address.name;
}

AttendeeList::~AttendeeList() {
  if (locks_originator) DBRECUNLOCK(originator.record.get());
}

bool AttendeeList::user_is_originator() const { return originator.name == session.user_name; }

Attendee& AttendeeList::Append(const BRSADDRESS& person) {
  return *attendees.emplace_back(std::make_unique<Attendee>(*this, person));
}

Attendee* AttendeeList::Find(std::string_view name, bool include_removed) {
  if (originator.name == name) return &originator;
  for (const auto& entry : attendees) {
    const bool gone = (entry->removed() && entry->record) || entry->pending == kMsgCancellation;
    if (entry->name == name && (include_removed || !gone)) return entry.get();
  }
  return nullptr;
}

AttendeeList* Publish(std::unique_ptr<AttendeeList> list) {
  return Lists().emplace_back(std::move(list)).get();
}

}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL SCHEDDESTROYATTENDEELIST(SCHEDATTENDEELIST list) {
  if (!std::erase_if(Lists(), [&](const auto& live) { return live.get() == list; })) {
    return Fail(RV_ListBroken);
  }
  if (Lists().empty()) LibraryData<StatusPictures>().Release();
  return true;
}

SCHEDATTENDEELIST SCHEDATTENDEELISTFROMHOSTREC(DBRECORD host) {
  const auto found = std::ranges::find_if(
      Lists(), [&](const auto& list) { return list->registered && list->host == host; });
  return found == Lists().end() ? nullptr : found->get();
}

SCHEDATTENDEE SCHEDGETORIGINATOR(SCHEDATTENDEELIST list, BOOL* user_is_originator) {
  if (!CheckHandle(list)) return nullptr;
  if (user_is_originator) *user_is_originator = list->user_is_originator();
  return &list->originator;
}

SCHEDATTENDEE SCHEDFIRSTATTENDEE(SCHEDATTENDEELIST list) {
  if (!CheckHandle(list)) return SCHEDATTENDEE_ERROR;
  list->next = 0;
  return SCHEDNEXTATTENDEE(list);
}

SCHEDATTENDEE SCHEDNEXTATTENDEE(SCHEDATTENDEELIST list) {
  if (!CheckHandle(list)) return SCHEDATTENDEE_ERROR;
  while (list->next < list->attendees.size()) {
    Attendee& entry = *list->attendees[list->next++];
    if (!entry.removed()) return &entry;
  }
  return nullptr;
}

SCHEDATTENDEE SCHEDFINDATTENDEE(SCHEDATTENDEELIST list, const char* name, BOOL include_removed) {
  return CheckHandle(list) ? list->Find(TextOrEmpty(name), include_removed) : SCHEDATTENDEE_ERROR;
}

BRSADDRESS* SCHEDGETATTENDEEDETAILS(SCHEDATTENDEE entry) {
  return IsObject(entry) ? &entry->address : FromParam<BRSADDRESS>(ToParam(entry));
}

BOOL SCHEDISTHISME(SCHEDATTENDEE entry) {
  return CheckHandle(entry) && entry->name == entry->list.session.user_name;
}

const BRSUNIQUEID* SCHEDGETATTENDEEUNIQUE(SCHEDATTENDEELIST list) {
  return CheckHandle(list) ? &list->unique : nullptr;
}

BOOL SCHEDSTAMPATTENDEEUNIQUE(SCHEDATTENDEELIST list, const OSDATETIME* original,
                              const OSDATETIME* created) {
  if (!CheckHandle(list)) return false;
  if (!list->originator.record) {
    list->unique.original = WithoutSeconds(*original);
    list->unique.created = *created;
  }
  return true;
}

BOOL SCHEDSETATTENDEELISTHOSTREC(SCHEDATTENDEELIST list, DBRECORD host) {
  if (!CheckHandle(list)) return false;
  list->host = host;
  return true;
}

BOOL SCHEDCONFIRMATTENDEES(SCHEDATTENDEELIST list) {
  if (!CheckHandle(list)) return false;
  list->confirmed = true;
  return true;
}

BOOL SCHEDSETATTACHFILELIST(SCHEDATTENDEELIST list, const char* files, int16_t size) {
  if (!CheckHandle(list)) return false;
  std::string copy;
  if (files && size != 0) {
    // Measured again, so that bytes without their terminators become a list all the same.
    const size_t given = size < 0 ? MeasureList(files) : size;
    copy = std::string(files, given) + '\0';
    copy.resize(MeasureList(copy.c_str()));
  }
  // The error display tells the size of the block, which is at most what 16 bits hold.
  constexpr uint16_t kMostBytes = std::numeric_limits<uint16_t>::max();
  if (copy.size() > kMostBytes) return Fail(RV_OutOfLocalMemory, kMostBytes);
  list->attached_files = std::move(copy);
  return true;
}

BOOL SCHEDGETATTACHFILELIST(SCHEDATTENDEELIST list, char* files, uint16_t size) {
  if (!CheckHandle(list)) return false;
  list->attached_files.copy(files, size);
  return true;
}

uint16_t SCHEDGETATTACHFILELISTLEN(SCHEDATTENDEELIST list) {
  return CheckHandle(list) ? list->attached_files.size() : 0;
}

BOOL SCHEDATTENDEERELINKHOST(uint16_t, uint16_t, uint16_t) { return false; }
