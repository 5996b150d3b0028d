// The VIM session that a logon brings along when the transport owns it.
#pragma once

#include "platform/module.h"
#include "platform/owner.h"
#include "services/vim.h"

namespace brevon::transport {

class OwnVimSession {
 public:
  OwnVimSession() = default;
  OwnVimSession(const OwnVimSession&) = delete;
  OwnVimSession& operator=(const OwnVimSession&) = delete;

  /// Loads the library and opens the session. False, with the error recorded and nothing held.
  bool Open(const char* container_path, const char* user, const char* password);

  /// Not the destructor's work: when the modules stop, the library is gone before this object.
  void Close();

  VIMSESSION get() const { return session_; }

 private:
  HINSTANCE library_;
  VIMSESSION session_{};
};

}  // namespace brevon::transport
