// QWFT0002: the plug-in's entries, which find and open a user's file.
#include <list>

#include "platform/module.h"
#include "portdb/damage.h"
#include "portdb/owners.h"
#include "sched/brs.h"
#include "sched/free_time_plugin.h"
#include "sched/message_box.h"
#include "sched/plugin/busy_time.h"
#include "sched/repeat.h"
#include "sched/tables.h"
#include "services/directory.h"
#include "services/ids/general.h"
#include "services/net.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

struct Cache : FreeTimeCache {
  HXPORT transport;
  HDIRCONTEXT context;
};

/// The library owns them, since QWFREE may stop without flushing.
std::list<Cache>& Caches() { return LibraryData<std::list<Cache>>(); }

/// Whether `user`'s file has the tables that every program which opens it as the user's needs,
/// of which the busy time reads only some: where one is missing, the file is told as those
/// programs tell it, and its busy time is not served from what is left of it.
bool HasUserTables(DBFILE file, const char* user) {
  const Table originators(SCHEDORIGINATORFROMFILE(file, kCalendarItem, user));
  const Table attendees(originators ? SCHEDATTENDEEFROMFILE(file, kCalendarItem, user) : nullptr);
  if (!attendees) return false;
  // Every user's file has the series table from its making.
  const ExpectedError missing(RV_Failure);
  const Table repeats(REPEATENGINE_OPENTABLE(file));
  if (!repeats && missing.Take()) FailMissingTable(user);
  if (!repeats) return false;
  // And the inbox, from the naming of its user.
  const Table inbox(MSGOPENTABLE(file, user, kInboundBox));
  if (!inbox && !inbox.failed()) FailMissingTable(user);
  return static_cast<bool>(inbox);
}

FBTRESULT EnumerateFile(const Cache& cache, const char* name, const BusyQuery& query) {
  const ExpectedError no_name(RV_NoNamedFile);
  const ExpectedError no_file(RV_NoFile);
  const ExpectedError other_kind(RV_BadID);
  const ExpectedError bad_path(RV_BadPath);
  // A file that a repair gave up on, and that no longer lists, is told as every program tells it,
  // even where what the busy time needs of it can still be read.
  const bool given_up = FailWhereRepairGaveUp(name, cache.transport, cache.context);
  const DatabaseFile file(given_up ? nullptr
                                   : DBFILEOPENEX(query.owner, name, kUserFileTags, cache.transport,
                                                  cache.context, DBACCESS_LOWEST,
                                                  DBOPEN_REFERENCED | DBOPEN_NO_TABLES));
  if (file && HasUserTables(file.get(), query.user)) return EnumerateBusyTime(file.get(), query);
  // A file that is there but is no user's file stays pending: it says why the user has no busy
  // time, which the caller is to tell.
  if (OSERRORGETERRORVALUE() == RV_BadID) return kFbtUnavailable;
  return no_name.Take() || no_file.Take() ? kFbtUnavailable : kFbtNotServed;
}

BOOL LibMain(HINSTANCE) {
  std::string caption;
  return (RESOURCEGETHANDLE() || Fail(RV_Failure)) && LoadSystemString(ids::kCaption, caption);
}

const ModuleDeclaration kModule({.name = "QWFT0002", .start = LibMain});

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

FBTCACHE FBTCACHEINIT(HXPORT transport, HDIRCONTEXT context) {
  return &Caches().emplace_back(Cache{{}, transport, context});
}

BOOL FBTCACHEFLUSH(FBTCACHE handle) {
  Caches().remove_if([&](const Cache& cache) { return &cache == handle; });
  return true;
}

int16_t FBTUIHANDLEERROR(HWND, OSERRORINFO*, UIMESSAGEFUNC, const char*, uint16_t) { return 0; }

FBTRESULT FBTENUMERATEBUSYTIME(HWND owner, FBTCACHE handle, uint16_t, const char* user,
                               const OSDATETIME* from, const OSDATETIME* to,
                               const BRSUNIQUEID* meeting, FBTBUSYTIMEPROC callback,
                               intptr_t data) {
  const auto& cache = static_cast<const Cache&>(*handle);
  char name[kVirtualNameSize];
  if (!NETMAKENAME(cache.context, user, name)) return kFbtNotServed;
  return EnumerateFile(cache, name, {owner, user, *from, *to, meeting, nullptr, callback, data});
}

FBTRESULT FBTENUMERATEBUSYTIMEFROMREF(HWND owner, FBTCACHE handle, uint16_t, const char* user,
                                      const void* part_a, const void* part_b,
                                      const OSDATETIME* from, const OSDATETIME* to,
                                      const BRSUNIQUEID* meeting, FBTBUSYTIMEPROC callback,
                                      intptr_t data) {
  const auto& cache = static_cast<const Cache&>(*handle);
  const auto read = [&](DIRATTRIBUTENUMBER attribute, char(&text)[kVirtualNameSize]) {
    const DIRRESULT result =
        DIRGETATTRIBUTE(cache.context, part_a, part_b, attribute, text, sizeof text, nullptr);
    if (result != kDirOk) text[0] = '\0';
    return result != kDirFailed;
  };
  char location[kVirtualNameSize];
  char file[kVirtualNameSize];
  char name[kVirtualNameSize];
  const bool named = read(kDirAttrLocation, location) && read(kDirAttrFile, file) &&
                     (file[0] || Fail(RV_NoNamedFile, user)) &&
                     NETMAKEUSERFILENAME(cache.context, name, location, file);
  if (!named) return kFbtNotServed;
  return EnumerateFile(cache, name, {owner, user, *from, *to, meeting, nullptr, callback, data});
}

FBTRESULT FBT2_ENUMERATEBUSYTIME(HWND owner, DBFILE file, const char* user, const OSDATETIME* from,
                                 const OSDATETIME* to, DBRECORD marked, FBTBUSYTIMEPROC callback,
                                 intptr_t data) {
  return EnumerateBusyTime(file, {owner, user, *from, *to, nullptr, marked, callback, data});
}
