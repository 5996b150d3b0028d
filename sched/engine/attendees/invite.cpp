// Planning a meeting: a new list, and adding and removing its attendees.
#include <algorithm>

#include "platform/text.h"
#include "sched/engine/attendees/list.h"

namespace brevon::sched {
namespace {

/// A mail address or full name tells namesakes apart only when both sides have one.
bool IsSamePerson(const Attendee& entry, std::string_view name, const char* mail_address,
                  const char* full_name) {
  return entry.name == name &&
         (!mail_address || entry.mail_address.empty() || entry.mail_address == mail_address) &&
         (!full_name || !entry.address.fullName || entry.full_name == full_name);
}

bool IsInvited(const Attendee& entry) {
  if (entry.pending == kMsgInvitation || entry.pending == kMsgDelegation) return true;
  if (!entry.record) return entry.pending == kMsgNone;
  return !entry.marked_removed() && entry.pending != kMsgCancellation;
}

void Invite(Attendee& entry, uint16_t options) {
  const bool as_delegate = options & kAddAsDelegate;
  entry.address.status = kStatusInvited;
  entry.address.state = as_delegate ? kStateDelegate : 0;
  entry.pending = as_delegate ? kMsgDelegation : kMsgInvitation;
}

Attendee* AlreadyInvited(const char* name) {
  Fail(RV_AlreadyInvited, name);
  return nullptr;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

SCHEDATTENDEELIST SCHEDNEWATTENDEELIST(SCHEDSESSION session, DBRECORD host,
                                       const char* originator) {
  if (!CheckHandle(session)) return nullptr;
  auto list = std::make_unique<AttendeeList>(
      *session, host,
      BRSADDRESS{.name = originator, .status = kStatusAccepted, .state = kStateOriginator});
  list->registered = true;
  return Publish(std::move(list));
}

SCHEDATTENDEE SCHEDADDATTENDEE(SCHEDATTENDEELIST list, const char* name, const char* mail_address,
                               const char* full_name, uint16_t options) {
  if (!CheckHandle(list) || !CheckHandle(name)) return nullptr;
  if (list->originator.name == name) return AlreadyInvited(name);
  if (!(options & kAddWithFullName)) full_name = nullptr;

  for (const auto& known : list->attendees) {
    if (!IsSamePerson(*known, name, mail_address, full_name)) continue;
    if (IsInvited(*known)) return AlreadyInvited(name);
    if (known->pending == kMsgCancellation) {
      known->pending = kMsgNone;
    } else {
      Invite(*known, options);
    }
    return known.get();
  }

  Attendee& entry = list->Append({.name = name});
  Invite(entry, options);
  entry.mail_address = TextOrEmpty(mail_address);
  if (full_name) entry.SetFullName(full_name);
  if (options & kAddWithoutLookUp) entry.properties |= kPropertyNoLookUp;
  return &entry;
}

BOOL SCHEDREMOVEATTENDEE(SCHEDATTENDEE entry) {
  if (!CheckHandle(entry)) return false;
  AttendeeList& list = entry->list;
  const auto place = std::ranges::find(list.attendees, entry, &std::unique_ptr<Attendee>::get);
  if (place == list.attendees.end()) return Fail(RV_ListBroken);

  if (!entry->record) {
    if (list.next > static_cast<size_t>(place - list.attendees.begin())) --list.next;
    list.attendees.erase(place);
    return true;
  }
  if (entry->marked_removed()) {
    entry->pending = kMsgNone;
  } else if (entry->address.status == kStatusDeclined) {
    entry->MarkRemoved(true);
  } else {
    entry->pending = kMsgCancellation;
  }
  entry->SetDetails({.kind = entry->address.kind});
  entry->reference = {};
  return true;
}
