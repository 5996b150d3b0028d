// QWSHDENG: scheduling sessions. Every scheduling operation on a user's file runs in one.
#pragma once

#include "platform/owner.h"
#include "portdb/types.h"
#include "services/contexts.h"

namespace brevon::sched {
struct Session;
}

/// Binds a user's file, its scheduling tables and the mail transport. The file, and any table that
/// the caller gave, must stay open until the session is stopped.
using SCHEDSESSION = brevon::sched::Session*;

/// Starts a session on tables that the caller has open; it has no repeat table. `creator_name` and
/// `creator_number` identify the program in the messages sent. With `StoreAndForward` in section
/// `Scheduling` (default: whether the transport is stand-alone or remote) mail goes into the user's
/// outbound box, and `transport_value` is handed to `XPORTOPENSESSION`. Null on failure.
BRV_EXPORT SCHEDSESSION SCHEDSTART(uint16_t transport_value, HXPORT transport, DBFILE file,
                                   DBTABLE originators, DBTABLE attendees, const char* user_name,
                                   const char* creator_name, uint16_t creator_number);

/// Starts a session that opens the user's tables for items of `item_type` itself, and sends its
/// mail at once, or when a hold ends (sched/mail_hold.h). Without a `file` it serves only for mail.
/// Null on failure.
BRV_EXPORT SCHEDSESSION SCHEDSTARTEXTENDED(HXPORT transport, DBFILE file, uint16_t item_type,
                                           const char* user_name, const char* creator_name,
                                           uint16_t creator_number);

/// Ends the session and closes what it opened; never the file. ALWAYS returns 0.
BRV_EXPORT BOOL SCHEDSTOP(SCHEDSESSION session);

/// Make the transport empty the outbound box, or fill the inbound one, now. A session that does not
/// store and forward has nothing to do and gives 1.
BRV_EXPORT BOOL SCHEDFORCESEND(SCHEDSESSION session, uint16_t option);
BRV_EXPORT BOOL SCHEDFORCERECEIVE(SCHEDSESSION session, uint16_t option);

namespace brevon {
using SchedulingSession = Unique<SCHEDSESSION, SCHEDSTOP>;
}
