// The messages that a received one calls for.
#pragma once

#include "sched/engine/attendees/list.h"
#include "sched/request.h"

namespace brevon::sched {

/// The user's answer to a request; see `SCHEDPROCESSGROUPREQUEST`.
struct Reply {
  HWND owner;
  uint16_t kind;  ///< A `SCHEDREPLY`.
  const char* response;
  const char* to_delegate;
  const char* second_response;
};

/// Answers `asker` in the name of `user`, and hands the request on to a delegate.
bool SendReply(const SCHEDPREPROCESSINFO& request, Attendee& user, const BRSADDRESS& asker,
               const Reply& reply);

/// Sends what is pending once the originator has entered a reply, with that reply's item.
bool SendFollowUp(const SCHEDPREPROCESSINFO& reply, const char* response, bool resend, bool notify);

}  // namespace brevon::sched
