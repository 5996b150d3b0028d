// QWSHDENG: mail that waits for the commit of what it tells.
//
//     MailHold hold(session);
//     TableWriteLock lock(entries);
//     ...                             // SCHEDGROUPREQUEST, SCHEDPROCESSGROUPREQUEST, item calls
//     return lock.Commit() && hold.Send();
//
// Nobody is to hear of a change that the sender's own file does not hold.
#pragma once

#include <string>
#include <vector>

#include "sched/session.h"

namespace brevon {

/// While it lasts, what the session's calls would mail through the transport waits in the session,
/// to go once the caller's commit has succeeded, or nowhere. Holds nest, and only the outermost one
/// sends or drops anything, as with locks: take it before the outermost write lock. A session that
/// stores and forwards writes its outbound box within the caller's transaction instead.
class [[nodiscard]] MailHold {
 public:
  BRV_VISIBLE explicit MailHold(SCHEDSESSION session);
  MailHold(const MailHold&) = delete;
  MailHold& operator=(const MailHold&) = delete;
  /// Drops what is held, unless an outer hold lasts.
  BRV_VISIBLE ~MailHold();

  /// Sends what is held, in the order in which it was mailed; of an inner hold, leaves it to the
  /// outer one. The first mail that fails ends the hold, with its error recorded, and the rest are
  /// dropped: whatever mailed them must be done again.
  BRV_VISIBLE bool Send();

  /// After a `Send` that failed: the names of the people whom the failed mail and those dropped
  /// after it were for, each once, in the order in which they were mailed.
  const std::vector<std::string>& Unsent() const { return unsent_; }

 private:
  void End();

  SCHEDSESSION session_;
  bool lasts_ = true;
  std::vector<std::string> unsent_;
};

}  // namespace brevon
