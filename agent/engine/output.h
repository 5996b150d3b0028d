// The agent's lines: which are put out, and how they are built.
#pragma once

#include "agent/engine/context.h"
#include "sched/agent_client.h"
#include "services/ids/agent.h"

/// The `AGENTMESSAGEPROC` of both programs. It hands the line to the front end.
BRV_EXPORT void _AGENTDISPLAYMESSAGE(int16_t level, uint16_t flags, uint16_t string_id,
                                     ArgList args);

namespace brevon::agent {

inline constexpr uint16_t kLineUnstamped = kLineLogged | kLineShown;

/// A line of the system's string `string_id`, put out as `flags` and the output detail say.
template <Argument... T>
void Put(AGENTLEVEL level, uint16_t flags, uint16_t string_id, const T&... args) {
  _AGENTDISPLAYMESSAGE(level, flags, string_id, PackArgs(args...));
}

/// An ordinary line: stamped, logged and shown.
template <Argument... T>
void Say(AGENTLEVEL level, uint16_t string_id, const T&... args) {
  Put(level, kLineOrdinary, string_id, args...);
}

/// A line with nothing on it, to part what comes before from what follows.
inline void PutEmptyLine(AGENTLEVEL level, uint16_t flags) {
  Put(level, flags, ids::kPlainText, "");
}

/// Whether lines of this level are within the output detail.
inline bool IsWanted(int16_t level) { return level <= TheAgent().settings.output_detail; }

/// Moves the lines in, or out, for the life of the result.
inline ScopedValue<int> Indent(int levels = 1) {
  int& indentation = TheAgent().indentation;
  return {indentation, indentation + levels};
}

}  // namespace brevon::agent
