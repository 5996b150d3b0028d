// QWPORTDB: links between records, also across tables and files.
//
// Each record holds its own end of a link, with a type that is a bit mask. An open link keeps its
// record open.
#pragma once

#include "portdb/types.h"

namespace brevon {
/// The mask that every link type matches.
inline constexpr int32_t kAnyLink = -1;
}  // namespace brevon

/// Links two records. A side whose type is 0, or whose file is open below level 3, gets no end.
/// `RV_LinkSelf`; `RV_LinkAlready` when a stored link of `type_a` joins them.
///
/// Between clean records the link is stored at once. Otherwise it is pending, and invisible to the
/// calls below, until a commit leaves both records clean. Meanwhile the caller may close a clean
/// one; closing a dirty one, or both, drops the link.
BRV_EXPORT BOOL DBLINKCREATE(DBRECORD a, DBRECORD b, int32_t type_a, int32_t type_b);

/// Opens the record's newest link whose type shares a bit with `mask`. Null, with no error, when
/// there is none; `DBLINK_ERROR` on failure.
BRV_EXPORT DBLINK DBLINKOPENFIRST(DBRECORD record, int32_t mask);

/// Opens the next older one. A record has one place in its links, which `DBLINKOPENFIRST` sets.
BRV_EXPORT DBLINK DBLINKOPENNEXT(DBRECORD record);

/// Frees the link's handle; the stored link stays.
BRV_EXPORT BOOL DBLINKCLOSE(DBLINK link);

/// Opens the record at the other end, and its file if need be; the caller closes the record. Null
/// when it is gone or its file cannot be opened; `DBRECORD_ERROR` on failure. The current index and
/// position of its table stay as they are.
BRV_EXPORT DBRECORD DBLINKOPENDESTREC(DBLINK link);
/// The same; with `no_prompt` the other file's password is never asked for.
BRV_EXPORT DBRECORD DBLINKOPENDESTRECEX(DBLINK link, BOOL no_prompt);

/// The type of this end, or -1.
BRV_EXPORT int32_t DBLINKTYPE(DBLINK link);
/// The unique id of this end.
BRV_EXPORT BOOL DBLINKGETUNIQ(DBLINK link, DBUNIQID* id);
/// 1 for every open link: pending links have no handles.
BRV_EXPORT BOOL DBLINKISCOMMITTED(DBLINK link);

/// 1 when both records hold an end of one link and the type of `a`'s is exactly `type`; 0; or -1.
BRV_EXPORT int16_t DBLINKEXISTS(DBRECORD a, DBRECORD b, int32_t type);

/// Whether the record has a link whose type shares a bit with `mask`.
BRV_EXPORT BOOL DBRECISLINKED(DBRECORD record, int32_t mask);

/// Deletes this end, and the other one if it can be reached. Needs level 3. Success CLOSES `link`.
BRV_EXPORT BOOL DBLINKDELETE(DBLINK link);

/// Deletes the newest link of `a` that matches `mask` and leads to the handle `b`, if there is one.
BRV_EXPORT BOOL DBLINKDELETELINKBETWEENRECORDS(DBRECORD a, DBRECORD b, int32_t mask);

/// Exchanges the places of two links of one record. Needs level 3.
BRV_EXPORT BOOL DBLINKSWAP(DBLINK first, DBLINK second);
