// Who may speak for whom. A message names its sender, but only the mail system vouches for one.
#pragma once

#include "agent/engine/request.h"

namespace brevon::agent {

enum class Verdict {
  kGenuine,
  kForged,    ///< A line has said so.
  kUnproven,  ///< The directory failed, and its error is recorded.
};

/// A message is genuine when its mail comes from an agent, or from its sender; a reply must then
/// come from the one whose answer it carries, too.
Verdict CheckSender(const Request& request);

}  // namespace brevon::agent
