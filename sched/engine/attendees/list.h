// Attendee lists and their entries.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "portdb/owners.h"
#include "sched/attendees.h"
#include "sched/engine/attendees/directory.h"

namespace brevon::sched {

/// One person of a meeting. It never moves, because `address` points into it.
struct Attendee {
  /// Takes the name, status and state of `person`.
  Attendee(AttendeeList& owner, const BRSADDRESS& person);
  Attendee(const Attendee&) = delete;
  Attendee& operator=(const Attendee&) = delete;

  bool marked_removed() const { return properties & kPropertyRemoved; }
  /// Removed, and nothing is left to send.
  bool removed() const { return marked_removed() && pending == kMsgNone; }
  /// Still gets the meeting's messages.
  bool takes_part() const { return !removed() && address.status != kStatusDeclined; }

  void MarkRemoved(bool mark);
  void SetFullName(std::string_view text);
  void SetDetails(DirectoryDetails found);

  AttendeeList& list;
  const std::string name;
  BRSADDRESS address{};      ///< Its texts are `name`, `full_name` and those of `details`.
  std::string mail_address;  ///< Empty: mail goes to the name.
  SCHEDMESSAGETYPE pending = kMsgNone;
  uint32_t serial_sent = 0;
  uint32_t serial_received = 0;
  uint16_t properties = 0;
  brevon::Record record;  ///< Empty until the entry is stored.

  std::string full_name;
  DirectoryDetails details;
  DirectoryReference reference;
};

struct AttendeeList {
  AttendeeList(Session& owner, DBRECORD host_record, const BRSADDRESS& originator_address);
  ~AttendeeList();

  bool user_is_originator() const;
  Attendee& Append(const BRSADDRESS& person);
  /// See `SCHEDFINDATTENDEE`.
  Attendee* Find(std::string_view name, bool include_removed);

  Session& session;
  DBRECORD host;
  Attendee originator;
  std::vector<std::unique_ptr<Attendee>> attendees;  ///< The removed ones too.
  BRSUNIQUEID unique{};
  std::string attached_files;  ///< With all their NULs; empty when there are none.
  bool confirmed = false;

  bool registered = false;
  bool locks_originator = false;
  DBRECORD linked_host = nullptr;  ///< A link to this one was made, and may still be pending.
  size_t next = 0;                 ///< Where `SCHEDNEXTATTENDEE` goes on.
};

/// Hands a finished list to the library, which keeps it until `SCHEDDESTROYATTENDEELIST`.
AttendeeList* Publish(std::unique_ptr<AttendeeList> list);

/// Takes over who attends, and with which status, from a received item. The user's own status
/// stays.
void MergeAttendees(AttendeeList& list, BRSDECOMPOSEDITEM item);

// The exports check a list or an entry as the database checks its own handles.
using brevon::CheckHandle;

}  // namespace brevon::sched
