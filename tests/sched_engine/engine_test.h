// Ann at work on her own file.
#pragma once

#include "sched/engine/attendees/list.h"
#include "sched/engine/session/session.h"
#include "tests/support/client.h"
#include "tests/support/scheduling.h"

namespace brevon::testing {

// Plan and FindMeeting share these defaults, so a meeting planned without dates is also found
// without them.
inline constexpr OSDATETIME kCreated = At(1996, 3, 1, 8, 15, 42);
inline constexpr OSDATETIME kNine = At(1996, 3, 4, 9);

class EngineTest : public SiteTest {
 protected:
  // The file has to exist before Ann can start work, which is why ann_ is optional and filled in
  // here.
  EngineTest() {
    AddUserWithFile("Ann");
    ann_.emplace("Ann");
  }
  // Runs while Ann's session is still open. A test must take every error it provokes and close its
  // records before it ends, or it fails here.
  ~EngineTest() override {
    EXPECT_EQ(TakeError(), RV_Success);
    for (const DBTABLE table : {ann_->calendar(), session()->attendees, session()->repeats}) {
      EXPECT_EQ(DBTABLENOOFOPENRECS(table), 0u);
    }
    EXPECT_EQ(DBTABLENOOFOPENRECS(session()->originators), 1u) << "only the options";
  }

  SCHEDSESSION session() const { return ann_->session(); }

  /// A meeting that is not stored yet.
  OwnedAttendeeList Plan(DBRECORD host, std::initializer_list<const char*> attendees,
                         const char* originator = "Ann", const OSDATETIME& created = kCreated,
                         const OSDATETIME& start = kNine) const {
    OwnedAttendeeList list(SCHEDNEWATTENDEELIST(session(), host, originator));
    SCHEDSTAMPATTENDEEUNIQUE(list.get(), &start, &created);
    for (const char* name : attendees) {
      EXPECT_TRUE(SCHEDADDATTENDEE(list.get(), name, nullptr, nullptr, 0));
    }
    return list;
  }

  // The parameters put start before created, the reverse of BRSUNIQUEID and of Plan.
  Record FindMeeting(const char* originator = "Ann", const OSDATETIME& start = kNine,
                     const OSDATETIME& created = kCreated) const {
    const BRSUNIQUEID unique{originator, created, start};
    return Record(SCHEDORIGINATORFROMUNIQUE(session(), &unique));
  }

  // The originator record is handed over for good, so callers have to move it in.
  OwnedAttendeeList Load(Record originator, DBRECORD host = nullptr) const {
    return OwnedAttendeeList(SCHEDBUILDATTENDEELIST(session(), host, originator.release(), false));
  }

  // Declared before ann_, so it is destroyed after her session has closed.
  DatabaseClient client_;
  std::optional<UserAtWork> ann_;
};

inline std::vector<std::string> Names(const OwnedAttendeeList& list) {
  std::vector<std::string> names;
  // The next call takes the list and not the entry, so the list keeps the position and two walks
  // of one list would disturb each other.
  for (auto* entry = SCHEDFIRSTATTENDEE(list.get()); entry; entry = SCHEDNEXTATTENDEE(list.get())) {
    names.push_back(SCHEDGETATTENDEEDETAILS(entry)->name);
  }
  return names;
}

// The name must be in the list, as the result is dereferenced unchecked. The reference is good
// only while the list lives.
inline sched::Attendee& Person(const OwnedAttendeeList& list, const char* name) {
  return *SCHEDFINDATTENDEE(list.get(), name, true);
}

}  // namespace brevon::testing
