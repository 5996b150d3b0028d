// What follows when recipients could not be served: another try, or word to the sender.
#pragma once

#include <string>
#include <vector>

#include "agent/engine/request.h"
#include "sched/agent_client.h"

namespace brevon::agent {

/// The recipients who failed for one reason.
struct Destination {
  std::string reason;
  std::vector<std::string> recipients;
};

/// The failures of one message, grouped by reason in the order of their first appearance.
class DestinationList {
 public:
  /// Adds the recipient to the reason's group, which it opens if no reason is the same.
  void AGENTADDDESTINATION(const std::string& reason, const std::string& recipient);
  /// Whether the recipient has failed for any reason; names are compared ignoring case.
  bool Contains(std::string_view recipient) const;

  bool empty() const { return destinations_.empty(); }
  auto begin() const { return destinations_.begin(); }
  auto end() const { return destinations_.end(); }

 private:
  std::vector<Destination> destinations_;
};

/// Mails the request to this agent again, for the failed recipients alone: into the retry folder
/// after the place of `kind` or, through the transport, as new mail.
bool AGENTREQUEUEFAILED(AGENTCYCLEKIND kind, const Request& request,
                        const DestinationList& failures);

/// Sends a notice for each reason: to the sender's agent, or else as plain mail to the sender.
/// Fails for a request that is a notice itself.
bool AGENTSENDNONDELIVERY(const Request& request, const DestinationList& failures);

}  // namespace brevon::agent
