// The claim on a site's mailbox: one agent program at a time serves the agent of one profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace brevon::agent {

/// Held from its making to its end by the first program, `SOLOAGNT` or `BRVAGNT`, that makes it
/// for the profile. Make it after `AGENTINIT`, which names the profile.
class AgentClaim {
 public:
  /// Takes the claim for `program`, whose name a second copy is told.
  explicit AgentClaim(std::string_view program);

  /// The program that holds the claim when this one could not take it. Nothing when the claim is
  /// ours, and nothing either when it could not be made at all: that hinders no agent.
  const std::optional<std::string>& rival() const { return rival_; }

 private:
  UniqueFile file_;
  std::optional<std::string> rival_;
};

}  // namespace brevon::agent
