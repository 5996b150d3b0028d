// Links from a calendar entry to the files that are attached to it.
#include "platform/path.h"
#include "platform/text_list.h"
#include "portdb/file_reference.h"
#include "portdb/owners.h"
#include "sched/request.h"
#include "services/net.h"

namespace brevon::sched {
namespace {

constexpr int32_t kLinkToFile = 1;

bool LinkFile(DBFILE file, DBRECORD record, const char* path) {
  char name[kVirtualNameSize];
  if (!NETMAKENAME(nullptr, path, name)) return false;
  const Record reference(DBFILEADDFILEREFERENCE(file, name));
  return reference && reference.Lock() && reference.Put(kReferenceDescription, BaseName(path)) &&
         reference.Commit() && DBLINKCREATE(reference.get(), record, kLinkToFile, kLinkToFile);
}

}  // namespace
}  // namespace brevon::sched

BOOL SCHEDLINKFILESTOITEM(DBTABLE table, DBRECORD record, const char* files) {
  for (const char* path : brevon::TextsIn(files)) {
    if (!brevon::sched::LinkFile(DBGETFILEFROMTABLE(table), record, path)) return false;
  }
  return true;
}
