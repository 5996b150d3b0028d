// The road of one mail through the agent.
#pragma once

#include "agent/engine/mail_list.h"
#include "sched/agent_client.h"

namespace brevon::agent {

/// What is to become of a mail. Without any of these, it goes to the next retry folder.
using MessageDisposition = uint16_t;
inline constexpr MessageDisposition DISP_DONE = 0x01;  ///< It is removed.
inline constexpr MessageDisposition DISP_NOT_REQUEST = 0x02;
inline constexpr MessageDisposition DISP_GIVE_UP = 0x04;  ///< It is kept, but not tried again.
inline constexpr MessageDisposition DISP_MALFORMED = 0x08;
inline constexpr MessageDisposition DISP_OTHER_MAIL = 0x10;   ///< It is for a person to read.
inline constexpr MessageDisposition DISP_INTERRUPTED = 0x20;  ///< It stays where it is.

/// Serves the mail's recipients, and arranges a retry or a notice for those who fail. It never
/// touches the mail itself. False when it is not served; the reason is recorded or was shown.
bool AGENTPROCESSMESSAGE(AGENTCYCLEKIND kind, const Envelope& envelope,
                         MessageDisposition& disposition);

}  // namespace brevon::agent
