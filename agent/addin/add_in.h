// BRVAGNT: the agent as an add-in task of a host, which times it and keeps its log.
#pragma once

#include "platform/types.h"

namespace brevon::agent {

// The program's own strings, by which the host knows it.
inline constexpr uint16_t kTaskName = 13056;
inline constexpr uint16_t kTaskVersion = 13057;
inline constexpr uint16_t kHostLineFormat = 13058;

/// Runs the agent until the host ends it. Returns 0, or 1 when it could not start.
uint16_t AGENTADDINMAIN();

}  // namespace brevon::agent
