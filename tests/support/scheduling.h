// Users with calendars, and the items of their meetings. Benchmarks use this header too.
// Link client_core and QWMAIL, and declare a `DatabaseClient` first.
#pragma once

#include <string>
#include <vector>

#include "client/core/user_file.h"
#include "sched/attendees.h"
#include "sched/brs_fields.h"
#include "sched/options.h"
#include "sched/tables.h"
#include "services/net.h"
#include "tests/support/database.h"
#include "tests/support/post_office.h"

namespace brevon::testing {

/// The virtual name of the file that the directory gives a user.
inline std::string UserFileName(const std::string& user) {
  const DirectoryContext context(DIROPENCONTEXT(nullptr));
  char name[kVirtualNameSize];
  RequireDatabase(NETMAKENAME(context.get(), user.c_str(), name), "name a user's file");
  return name;
}

/// Makes the file of a user or a room who is in the directory.
inline void MakeUserFile(const std::string& user) {
  RequireDatabase(client::CreateUserFile(UserFileName(user).c_str(), user), "make a user's file");
}

inline void AddUserWithFile(const std::string& name, const std::string& agent = {}) {
  AddUser(name, agent);
  MakeUserFile(name);
}

/// A logon to the transport, as somebody without a password.
class MailLogon {
 public:
  explicit MailLogon(const std::string& name) {
    HXPORT transport;
    RequirePostOffice(XPORTSTART() && XPORTLOGON(nullptr, nullptr, name.c_str(), "", 0) &&
                          XPORTGETHANDLE(nullptr, &transport),
                      "log on", name);
    transport_ = transport;
  }
  MailLogon(const MailLogon&) = delete;
  MailLogon& operator=(const MailLogon&) = delete;
  ~MailLogon() {
    XPORTLOGOFFHANDLE(transport_);
    XPORTSTOP();
  }

  HXPORT get() const { return transport_; }

 private:
  HXPORT transport_;
};

/// A user who is logged on, with their file open and a scheduling session on it.
class UserAtWork {
 public:
  explicit UserAtWork(const std::string& user)
      : logon_(user),
        context_(DIROPENCONTEXT(logon_.get())),
        file_(DBFILEOPEN(nullptr, UserFileName(user).c_str(), kUserFileTags, logon_.get(),
                         context_.get(), DBACCESS_OWNER)) {
    RequireDatabase(static_cast<bool>(file_), "open a user's file");
    calendar_.reset(SCHEDITEMTABLEFROMFILE(file(), kCalendarItem, user.c_str()));
    session_.reset(SCHEDSTARTEXTENDED(transport(), file(), kCalendarItem, user.c_str(), "Test", 2));
    RequireDatabase(calendar_ && session_, "start a scheduling session");
  }

  HXPORT transport() const { return logon_.get(); }
  HDIRCONTEXT context() const { return context_.get(); }
  DBFILE file() const { return file_.get(); }
  DBTABLE calendar() const { return calendar_.get(); }
  SCHEDSESSION session() const { return session_.get(); }

  /// Stores an appointment that is no meeting.
  Record AddEntry(const OSDATETIME& start, int16_t minutes, std::string_view text = "Busy",
                  bool warn_of_conflicts = true) const {
    using enum CalendarField;
    OSDATETIME end = start;
    Record entry = CreateRecord(calendar());
    RequireDatabase(OSADJUSTDATETIME(&end, 0, 0, 0, 0, minutes, 0, 0) && entry &&
                        entry.Put(kStart, start) && entry.Put(kEnd, end) &&
                        entry.Put(kText, text) &&
                        entry.Put(kWarnOfConflicts, uint16_t{warn_of_conflicts}) && entry.Commit(),
                    "add an entry");
    return entry;
  }

  /// The starts of all entries, in order.
  std::vector<OSDATETIME> Starts() const {
    std::vector<OSDATETIME> starts;
    for (int32_t n = 1; const Record entry = OpenRecord(calendar(), CalendarField::kStart, n);
         ++n) {
      starts.push_back(entry.Get<OSDATETIME>(CalendarField::kStart));
    }
    return starts;
  }

  /// Sets which messages an agent applies: any of `SCHEDATTENDEEOPTION`.
  void SetAttendeeOptions(uint16_t options) const {
    RequireDatabase(SCHEDLOCKOPTIONS(session()) == DBLOCK_LOCKED &&
                        SCHEDSETATTENDEEOPTIONS(session(), options) &&
                        SCHEDUNLOCKANDCOMMITOPTIONS(session(), true),
                    "set a user's options");
  }

 private:
  MailLogon logon_;
  DirectoryContext context_;
  DatabaseFile file_;
  Table calendar_;
  SchedulingSession session_;
};

/// The item of a calendar entry, before it is sent.
inline UniqueItem CalendarItem(const OSDATETIME& start, uint16_t minutes,
                               std::string_view text = "Budget") {
  UniqueItem item(BRSNEWDECOMPOSEDITEM(kCalendarItem));
  AppendField<BRS_BODY>(item.get(), text);
  AppendField<BRS_EVENTDATETIME>(item.get(), start);
  AppendField<BRS_EVENTDURATION>(item.get(), minutes);
  return item;
}

/// Adds what sending adds: the meeting's id, a stage, the originator and then `attendees`.
inline void AddMeeting(BRSDECOMPOSEDITEM item, const BRSUNIQUEID& unique, uint16_t stage,
                       const std::vector<BRSADDRESS>& attendees) {
  AppendField<BRS_EVENTUNIQUEID>(item, unique);
  AppendField<BRS_MSGSTAGE>(item, stage);
  AppendField<BRS_EVENTATTENDEE>(
      item, {.name = unique.name, .status = kStatusAccepted, .state = kStateOriginator});
  for (const BRSADDRESS& attendee : attendees) AppendField<BRS_EVENTATTENDEE>(item, attendee);
}

/// A message from `sender` that shares `item`.
inline UniqueMessage MessageWith(SCHEDMESSAGETYPE type, const char* sender,
                                 BRSDECOMPOSEDITEM item) {
  UniqueMessage message(BRSNEWDECOMPOSED(type));
  AppendField<BRS_SENDER>(message.get(), {.name = sender});
  BRSDECOMPOSEDAPPENDJOINITEM(message.get(), item);
  return message;
}

}  // namespace brevon::testing
