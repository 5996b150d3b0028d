// QWSHDENG: serving one recipient of a scheduling message, for an unattended agent.
#pragma once

#include "platform/args.h"
#include "sched/brs.h"
#include "sched/message_box.h"
#include "services/contexts.h"

/// How much a line matters; it is put out when its level is not above the agent's output detail.
enum AGENTLEVEL : int16_t {
  kLevelIndent = -2,  ///< These two are no lines: they change the indentation of those to come.
  kLevelOutdent = -1,
  kLevelAlways = 0,
  kLevelError = 1,
  kLevelWarning = 2,
  kLevelProgress = 3,
  kLevelDiagnostic = 4,
};

// Where and how a line is put out.
inline constexpr uint16_t kLineStamped = 0x0001;
inline constexpr uint16_t kLineLogged = 0x0002;
inline constexpr uint16_t kLineForced = 0x0004;  ///< Shown and stamped, whatever its level.
inline constexpr uint16_t kLineShown = 0x0008;
inline constexpr uint16_t kLineOrdinary = kLineStamped | kLineLogged | kLineShown;

/// Puts out the system's string `string_id`, formatted with `args`, which may come from a mail.
using AGENTMESSAGEPROC = void (*)(int16_t level, uint16_t flags, uint16_t string_id, ArgList args);

enum AGENTCYCLEKIND : uint16_t { kCycleNewMail = 0, kCycleRetry = 1, kCycleFinalRetry = 2 };

enum AGENTCLIENTRESULT : int16_t {
  kClientFailed = 0,
  kClientServed = 1,
  kClientNotified = 2,  ///< In the final retry, by a mail notice alone: the file cannot be used.
};

/// Serves `recipient`: as their attendee options say, the message is applied to their calendar and
/// answered, or filed as `record` in their inbound box; and a mail notice is sent if they want one
/// or have no file. A message whose sender has no say in the meeting is filed, never applied.
///
/// `item` is the message's first, `sender` its `BRS_SENDER`, and `response` its `BRS_RESPONSE` or
/// null. The message, the item and `record` are left as they came. Nothing prompts; progress goes
/// to `report`. `kClientFailed` leaves the error recorded, except after a failed notice, which was
/// reported, and for `kOptionsUnavailable`.
BRV_EXPORT AGENTCLIENTRESULT AGENTCLIENTPROCESS(HXPORT transport, HDIRCONTEXT context,
                                                const BRSCREATORAPP* creator, BRSDECOMPOSED message,
                                                BRSDECOMPOSEDITEM item, const BRSADDRESS* recipient,
                                                const BRSADDRESS* sender, const char* response,
                                                const MSGBOXRECORD* record, int16_t output_detail,
                                                AGENTMESSAGEPROC report, uint16_t cycle);
