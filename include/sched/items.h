// QWSHDENG: carrying out the items of received messages, whatever their type.
//
// Only `kCalendarItem` has an engine (sched/calendar.h); any other type fails with `RV_BadParms`.
// `table` comes from `SCHEDITEMTABLEFROMFILE`. A change is stored whole or not at all.
#pragma once

#include "foundation/memory.h"
#include "portdb/types.h"
#include "sched/brs.h"
#include "sched/session.h"

struct SCHEDPREPROCESSINFO;

/// Travels with a change, down to `CALENG_REPEATCALLBACK`. The caller sets the first and the last
/// member. Without a context or a request, only the calendar changes.
struct CALENGCONTEXT {
  SCHEDPREPROCESSINFO* request;  ///< The preprocessed message that is being carried out.
  BOOL deferred;                 ///< `deferredRecord` conflicts, and waits to be given up.
  DBRECORD deferredRecord;
  BOOL* conflict;  ///< If given, set to 1 when an entry was given up or refused for a conflict.
};

/// Makes the item's entry, or all of its series, and processes the request as accepted; instances
/// that conflict are then declined and deleted. Returns the first record, or null. The request's
/// list is gone afterwards, and its `entry` is the result, WITHOUT an open of its own.
BRV_EXPORT DBRECORD SCHEDAPPLYITEM(SCHEDSESSION session, DBTABLE table, uint16_t item_type,
                                   BRSDECOMPOSEDITEM item, uint16_t pencilled,
                                   CALENGCONTEXT* context);

/// Moves `record`, which must not be locked, to the item's time. After a conflict the request has
/// been processed as declined, and an attendee's record is deleted.
BRV_EXPORT BOOL SCHEDUPDATEITEM(SCHEDSESSION session, DBTABLE table, DBRECORD record,
                                uint16_t item_type, BRSDECOMPOSEDITEM item, uint16_t pencilled,
                                CALENGCONTEXT* context);

/// Deletes `record`, and no other instance of its series. The handle stays open.
BRV_EXPORT BOOL SCHEDREMOVEITEM(SCHEDSESSION session, DBTABLE table, DBRECORD record,
                                uint16_t item_type, BRSDECOMPOSEDITEM item, CALENGCONTEXT* context);

/// Says whether `record` has another time than the item.
BRV_EXPORT BOOL SCHEDCOMPAREITEM(SCHEDSESSION session, DBTABLE table, DBRECORD record,
                                 uint16_t item_type, BRSDECOMPOSEDITEM item, BOOL* differs);

/// The text and the subject of a mail about an item, in a block of `heap` that the caller frees;
/// null on failure. All texts but `sender` may be null.
BRV_EXPORT char* SCHEDMAKEITEMTEXT(OSFARHEAP heap, uint16_t item_type, uint16_t message_type,
                                   BRSDECOMPOSEDITEM item, const char* sender,
                                   const char* original_sender, const char* response,
                                   const char* second_response);
BRV_EXPORT char* SCHEDMAKEITEMSUBJECT(OSFARHEAP heap, uint16_t item_type, uint16_t message_type,
                                      const char* sender);
