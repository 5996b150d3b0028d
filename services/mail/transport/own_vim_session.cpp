#include "services/mail/transport/own_vim_session.h"

#include "services/mail/transport/errors.h"

namespace brevon::transport {

// Bound by name, so that a setting which hides ordinals from the agents does not matter here.
bool OwnVimSession::Open(const char* container_path, const char* user, const char* password) {
  library_ = LoadLibrary(kVimLibrary);
  if (!library_) return Fail(RV_ExecuteError, kVimLibrary, 0);
  Bind<decltype(&VIMINITIALIZE)>(library_, "VIMINITIALIZE")();
  const VIMSTATUS status = Bind<decltype(&VIMOPENSESSION)>(library_, "VIMOPENSESSION")(
      container_path, user, password, kVimVersion, kVimCharset1252, &session_);
  if (status == kVimOk) return true;
  Close();
  return TransportFailure(kXportErrorMailSystem, user, status);
}

void OwnVimSession::Close() {
  if (!library_) return;
  Bind<decltype(&VIMCLOSESESSION)>(library_, "VIMCLOSESESSION")(std::exchange(session_, {}));
  Bind<decltype(&VIMTERMINATE)>(library_, "VIMTERMINATE")();
  FreeLibrary(std::exchange(library_, nullptr));
}

}  // namespace brevon::transport
