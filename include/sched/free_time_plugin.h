// QWFT0002: the free/busy plug-in for users' database files.
//
// It reports the calendar entries that START within the range, whole. Then come the busy entries
// of the other sections that book time, cut to the range and split at midnight. A user whose file
// is missing, or is no user's file, is `kFbtUnavailable` with nothing recorded.
#pragma once

#include "sched/free_time.h"

/// Reads a file that is open already. The calendar record `marked`, if given, is reported with
/// `kBusyThisMeeting`. `RV_NotSchedulingFile` when the file has no calendar of `user`.
BRV_EXPORT FBTRESULT FBT2_ENUMERATEBUSYTIME(HWND owner, DBFILE file, const char* user,
                                            const OSDATETIME* from, const OSDATETIME* to,
                                            DBRECORD marked, FBTBUSYTIMEPROC callback,
                                            intptr_t data);
