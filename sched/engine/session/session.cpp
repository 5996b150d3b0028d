/*
 * Makes and ends the session object that the other scheduling calls work on, and lets its user
 * force a transfer of forwarded mail. A session either borrows the caller's tables or opens the
 * user's own from the file. In both cases the tables are upgraded before the options record is
 * looked up, and a session that fails on the way is freed and never handed out. One that is handed
 * out belongs to the caller until `SCHEDSTOP`.
 */
#include "sched/engine/session/session.h"

#include <memory>

#include "foundation/profile.h"
#include "platform/text.h"
#include "portdb/damage.h"
#include "sched/engine/library.h"
#include "sched/engine/tables/upgrade.h"
#include "sched/message_box.h"
#include "sched/options.h"
#include "sched/repeat.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

std::unique_ptr<Session> NewSession(HXPORT transport, DBFILE file, const char* user_name,
                                    const char* creator_name, uint16_t creator_number) {
  auto session = std::make_unique<Session>();
  session->transport = transport;
  session->file = file;
  session->user_name = TextOrEmpty(user_name);
  session->creator_name = TextOrEmpty(creator_name);
  session->creator_number = creator_number;
  return session;
}

// The owner closes the table along with the session, while `member` is the plain handle that the
// engine reads, whoever owns the table.
bool Adopt(DBTABLE table, Table& owner, DBTABLE& member) {
  owner.reset(table);
  member = table;
  return static_cast<bool>(owner);
}

/// The series table of `user`'s file, which every user's file has from its making: where it is
/// missing, the file is damaged, as where the user's other tables are.
DBTABLE OpenRepeats(DBFILE file, const char* user) {
  // Only the expected error is replaced by the report of a damaged file; any other stays as it was
  // recorded.
  const ExpectedError missing(RV_Failure);
  const DBTABLE table = REPEATENGINE_OPENTABLE(file);
  if (!table && missing.Take()) FailMissingTable(user);
  return table;
}

/// Whether `user`'s file has the user's inbox, which naming the user gave it: where it is missing,
/// the file is damaged as where the user's other tables are, and one who may only write records
/// could file no message in it.
bool HasInbox(DBFILE file, const char* user) {
  const Table inbox(MSGOPENTABLE(file, user, kInboundBox));
  // A box that is not there and one that could not be opened both give false, but only the first
  // is reported as damage.
  if (!inbox && !inbox.failed()) FailMissingTable(user);
  return static_cast<bool>(inbox);
}

// Stops at the first table that cannot be had. Those opened before it already belong to the
// session and are closed with it.
bool OpenTables(Session& session, uint16_t item_type) {
  const DBFILE file = session.file;
  const char* user = session.user_name.c_str();
  return Adopt(SCHEDORIGINATORFROMFILE(file, item_type, user), session.owned_originators,
               session.originators) &&
         Adopt(SCHEDATTENDEEFROMFILE(file, item_type, user), session.owned_attendees,
               session.attendees) &&
         Adopt(OpenRepeats(file, user), session.owned_repeats, session.repeats) &&
         HasInbox(file, user);
}

// The upgrade goes first because it can add the very fields by which the options record is found
// and read.
bool ReadyTables(Session& session) {
  return UpgradeTables(session.originators, session.attendees) && SCHEDOPENOPTIONS(&session);
}

// The profile setting decides; where there is none, the answer is yes for a stand-alone or remote
// transport.
bool StoresAndForwards() {
  const bool by_default = XPORTQUERYFEATURE(kXportStandAlone) || XPORTQUERYFEATURE(kXportRemote);
  return OSGETPROFILEINT("Scheduling", "StoreAndForward", by_default,
                         TheLibrary().private_profile.c_str(), kProfilePrivateThenShared) != 0;
}

// Runs one transfer with the forwarding session locked. A session that does not forward has
// nothing to move, which is a success.
BOOL Force(const Session& session, decltype(&XPORTSENDNOW) transfer, uint16_t option) {
  if (!session.forwarding) return true;
  const HXPORTSESSION forwarding = session.forwarding.get();
  if (!XPORTLOCKSESSION(forwarding, true)) return false;
  // Made only once the lock is held, so it never undoes a lock that failed; it then unlocks
  // however the transfer ends.
  const ScopeExit unlock([&] { XPORTLOCKSESSION(forwarding, false); });
  return transfer(forwarding, &option);
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

SCHEDSESSION SCHEDSTART(uint16_t transport_value, HXPORT transport, DBFILE file,
                        DBTABLE originators, DBTABLE attendees, const char* user_name,
                        const char* creator_name, uint16_t creator_number) {
  auto session = NewSession(transport, file, user_name, creator_name, creator_number);
  // The tables are not put into the session's owners, so ending the session leaves them open. The
  // flag also makes `Mailing` look up agents quietly.
  session->caller_owns_tables = true;
  session->originators = originators;
  session->attendees = attendees;
  if (!ReadyTables(*session)) return nullptr;
  if (StoresAndForwards()) {
    HXPORTSESSION forwarding;
    // Opened last, when the tables are known to be usable; a failure here still frees the whole
    // session.
    if (!XPORTOPENSESSION(transport_value, transport, file, session->user_name.c_str(),
                          kXportSendAndReceive, &forwarding)) {
      return nullptr;
    }
    session->forwarding.reset(forwarding);
  }
  return session.release();
}

SCHEDSESSION SCHEDSTARTEXTENDED(HXPORT transport, DBFILE file, uint16_t item_type,
                                const char* user_name, const char* creator_name,
                                uint16_t creator_number) {
  auto session = NewSession(transport, file, user_name, creator_name, creator_number);
  BOOL logged_on = false;
  const char* transport_user = nullptr;
  if (!XPORTGETUSER(transport, &logged_on, 0, 0, &transport_user)) return nullptr;
  session->transport_user = TextOrEmpty(transport_user);
  // Without a file the session has neither tables nor an options record, and the options read as
  // their defaults.
  if (file && !(OpenTables(*session, item_type) && ReadyTables(*session))) return nullptr;
  return session.release();
}

BOOL SCHEDSTOP(SCHEDSESSION session) {
  // The members let go of the owned tables, the options record and the forwarding session; a null
  // session is left at that.
  delete session;
  return false;
}

BOOL SCHEDFORCESEND(SCHEDSESSION session, uint16_t option) {
  return Force(*session, XPORTSENDNOW, option);
}

BOOL SCHEDFORCERECEIVE(SCHEDSESSION session, uint16_t option) {
  return Force(*session, XPORTRECEIVENOW, option);
}
