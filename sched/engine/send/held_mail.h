// Mail that waits until the change that it tells of is committed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/text_list.h"
#include "services/transport.h"

namespace brevon::sched {

struct Session;

/// One mail as `XPORTSENDMESSAGE` takes it, with copies of all but the attached files, which must
/// last until it is sent.
struct HeldMail {
  std::string from;
  TextList to;
  std::string subject;
  std::string text;
  std::string data;
  std::optional<std::string> data_name;
  TextList files;
  TextList aliases;
  std::vector<std::string> people;  ///< Whom it tells, by their names; an agent's mail its users.

  bool Send(HXPORT transport) const;
};

/// What a session's calls have mailed while a `MailHold` lasts on it.
struct HeldMails {
  int holds = 0;  ///< The holds that last.
  std::vector<HeldMail> mails;
};

/// Sends the mail, or holds it while the session has a hold.
bool Post(Session& session, HeldMail mail);

}  // namespace brevon::sched
