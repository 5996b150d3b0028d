// The report of what the agent has done since its start.
#include "agent/engine/agent.h"
#include "foundation/datetime_text.h"

namespace brevon::agent {

void AGENTREPORTSTATISTICS(bool log_only) {
  AGENTCONTEXT& agent = TheAgent();
  const Statistics& counts = agent.statistics;
  const uint16_t flags = log_only ? kLineLogged : kLineUnstamped;
  const auto put = [&](uint16_t id, const auto&... args) { Put(kLevelAlways, flags, id, args...); };

  // The heading stands at the margin and the counts one level in. ScopedValue puts the caller's
  // indentation back on every return, the early ones included.
  const ScopedValue indentation(agent.indentation, 0);
  PutEmptyLine(kLevelAlways, flags);
  put(ids::kStatistics);
  agent.indentation = 1;

  const OSDATETIME now = Now();
  int16_t days = 0, hours = 0, minutes = 0, seconds = 0;
  const std::string start = DateTimeText(counts.start, nullptr, kShortDate | kTimeWithSeconds);
  // Without a start time or a difference the report ends here, after its heading.
  if (start.empty() || !OSDIFFDATETIME(&counts.start, &now, &days, &hours, &minutes, &seconds)) {
    return;
  }
  put(ids::kRunningTime, start, days, hours, minutes, seconds);
  put(ids::kNewMessageCount, counts.new_messages, counts.new_recipients);
  put(ids::kRetriedCount, counts.retried_messages, counts.retried_recipients);
  put(ids::kRejectedCount, counts.non_requests, counts.malformed);
  put(ids::kReservedCount, 0);

  uint32_t sent = 0;
  uint16_t size = sizeof sent;
  const HXPORT transport = agent.session.transport.get();
  // Without a transport the query is skipped and 0 is reported as sent. When the query itself
  // fails, the report ends here, before the sent and foreign item counts.
  if (transport && !XPORTGETSESSIONINFO(transport, kXportItemSentCount, &size, &sent)) return;
  put(ids::kSentCount, sent);
  put(ids::kForeignItemCount, counts.foreign_items);
  PutEmptyLine(kLevelAlways, flags);
}

}  // namespace brevon::agent
