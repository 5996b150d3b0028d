// Store-and-forward sessions.
#include "platform/handle_table.h"
#include "services/forwarding.h"
#include "services/logon.h"
#include "services/mail/transport/errors.h"

namespace brevon::transport {
namespace {

struct Session {
  HXPORT transport;
  // Handed to the forwarding library as it is. The session does not own it, and closing the
  // session leaves it open.
  void* file;
  // Whose mail is forwarded, which need not be the user who is logged on.
  std::string user;
  bool locked = false;
};

auto& Sessions() { return LibraryData<HandleTable<HXPORTSESSION, Session>>(); }

/// Null, with the error recorded, for a handle that names nothing.
Session* FindSession(HXPORTSESSION handle) {
  Session* session = Sessions().Find(handle);
  if (!session) TransportFailure(kXportErrorBadRequest, "a closed session");
  return session;
}

/// The rights are checked now rather than at the open: messages can be stored while nobody is
/// logged on, to be forwarded later.
bool Forward(HXPORTSESSION handle, const char* direction) {
  const Session* session = FindSession(handle);
  if (!session) return false;
  const char* logged_on = directory::UserOf(session->transport);
  if (!logged_on) return TransportFailure(kXportErrorNotLoggedOn);

  directory::Entry owner;
  // Whoever is logged on must be allowed to read the mail file of the session's user. An unknown
  // user and a refused reader are reported alike.
  if (directory::FindEntry(session->user, owner) != kDirOk ||
      directory::AuthorizeReader(logged_on, owner.mail_file) != kDirOk) {
    return TransportFailure(kXportErrorSenderRefused, session->user);
  }
  // The function is bound by name but typed as `FORWARDINBOUND` for both directions, so the two
  // must keep the same signature.
  const auto forward = services::BindLate<decltype(&FORWARDINBOUND)>(kForwardingLibrary, direction);
  return forward && forward(session->transport, session->file, session->user.c_str());
}

}  // namespace
}  // namespace brevon::transport

using namespace brevon;
using namespace brevon::transport;

BOOL XPORTOPENSESSION(uint16_t, HXPORT transport, void* file, const char* user, uint16_t,
                      HXPORTSESSION* session) {
  *session = nullptr;
  // `transport` is not checked here: `Forward` finds out whether it is logged on.
  if (!file || !user) return TransportFailure(kXportErrorBadRequest, "a session without a file");
  *session = Sessions().Add(std::make_unique<Session>(Session{transport, file, user}));
  return *session || Fail(RV_OutOfLocalMemory, sizeof(Session));
}

// A handle that names nothing is recorded as an error by `FindSession`. A locked session can be
// closed too.
BOOL XPORTCLOSESESSION(HXPORTSESSION session) {
  return FindSession(session) && Sessions().Remove(session);
}

BOOL XPORTLOCKSESSION(HXPORTSESSION handle, BOOL lock) {
  Session* session = FindSession(handle);
  if (!session) return false;
  // Locking does not nest: a second lock fails until the first is released. Unlocking a session
  // that is not locked succeeds.
  if (lock && session->locked) return TransportFailure(kXportErrorSessionBusy);
  session->locked = lock;
  return true;
}

BOOL XPORTSENDNOW(HXPORTSESSION session, const uint16_t*) {
  return Forward(session, "FORWARDOUTBOUND");
}

BOOL XPORTRECEIVENOW(HXPORTSESSION session, const uint16_t*) {
  return Forward(session, "FORWARDINBOUND");
}
