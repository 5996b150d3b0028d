// The agent's beginning and end.
#include "agent/engine/agent.h"
#include "foundation/error_display.h"
#include "foundation/instance.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::agent {

AGENTCONTEXT& NewAgent(FrontEnd& front_end, bool is_add_in) {
  // Destroys any earlier context and builds the new one in the same storage, so state from a
  // previous agent does not carry over.
  return LibraryData<std::optional<AGENTCONTEXT>>().emplace(AGENTCONTEXT{front_end, is_add_in});
}

// `NewAgent` must have run before, as the optional is dereferenced without a test.
AGENTCONTEXT& TheAgent() { return *LibraryData<std::optional<AGENTCONTEXT>>(); }

bool AGENTINIT() {
  AGENTCONTEXT& agent = TheAgent();
  const bool add_in = agent.is_add_in;
  // The chain stops at the first failure. Starting the instance comes last, so a text that fails
  // to load leaves no instance to stop, and the callbacks are registered only once all has
  // succeeded.
  const bool started = LoadSystemString(ids::kAgentCaption, agent.caption) &&
                       LoadSystemString(add_in ? ids::kAddInLinePrefix : ids::kTimestampFormat,
                                        agent.timestamp_text) &&
                       LoadSystemString(add_in ? ids::kAddInIndentation : ids::kWindowIndentation,
                                        agent.indentation_unit) &&
                       LoadSystemString(ids::kPrivateProfile, agent.profile) &&
                       ISOLATEINSTANCESTART(agent.previous_instance.value, agent.instance);
  if (!started) return false;

  agent.statistics.start = Now();
  OSERRORREGISTERCALLBACK(0, AGENT_ONFATALERROR);
  UIERRORREGISTERCALLBACK(agent.window.value, AGENT_ONERROR);
  ReadOutputDetail();
  agent.settings.prefix_all_levels = NumberSetting("DisplayAllMsgTypes", 0) != 0;
  return true;
}

// The callbacks are withdrawn before the instance stops, in the reverse of the order in which
// `AGENTINIT` set them up.
void AGENTEXIT() {
  TheAgent().claim.reset();
  UIERRORUNREGISTERCALLBACK(0);
  OSERRORREGISTERCALLBACK(0, nullptr);
  ISOLATEINSTANCESTOP(TheAgent().instance);
}

}  // namespace brevon::agent
