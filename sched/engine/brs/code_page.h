// Brings the strings of a message that is being parsed into the local code page.
#pragma once

#include <string>

#include "charset/session.h"
#include "foundation/locale.h"

namespace brevon::sched {

/// Whatever fails here records `RV_Warning`.
class CodePageConverter {
 public:
  /// The strings to come are in this code page. 0 names none, and changes nothing.
  bool Declare(uint16_t code_page);

  bool ToLocal(std::string& text);

 private:
  static constexpr uint16_t kAssumedCodePage = 1252;

  bool OpenSessions();

  const uint16_t local_ = OSGETCODEPAGE();
  uint16_t declared_ = kAssumedCodePage;
  UniqueStrSession local_session_;
  UniqueStrSession unicode_session_;
  UniqueStrSession declared_session_;
};

}  // namespace brevon::sched
