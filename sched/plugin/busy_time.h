// Reading the busy periods out of an open file.
#pragma once

#include "sched/free_time.h"

namespace brevon::sched {

struct BusyQuery {
  HWND owner;
  const char* user;
  OSDATETIME from;
  OSDATETIME to;
  // At most one of these two names what is to be reported as `kBusyThisMeeting`.
  const BRSUNIQUEID* meeting;
  DBRECORD marked;
  FBTBUSYTIMEPROC callback;
  intptr_t data;
};

/// `kFbtServed`, or else `kFbtNotServed`.
FBTRESULT EnumerateBusyTime(DBFILE file, const BusyQuery& query);

}  // namespace brevon::sched
