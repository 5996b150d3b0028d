// The mark that a repair which gave up on a file leaves beside it, so that nothing writes into it.

#include <filesystem>

#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"
#include "portdb/damage.h"
#include "portdb/file.h"
#include "portdb/owners.h"
#include "portdb/repair.h"
#include "services/net.h"

namespace brevon {
namespace {

constexpr char kMarkExtension[] = "BAD";

/// The host path of the mark beside the file `name`, a virtual file name.
std::optional<std::string> MarkOf(const char* name) {
  char mark[kVirtualNameSize] = "";
  CopyText(mark, name);
  if (!NETSETNAMEPART(mark, kNetExtension, kMarkExtension)) return std::nullopt;
  return HostPath(mark);
}

}  // namespace

bool RepairGaveUpOn(const char* name) {
  const std::optional<std::string> mark = MarkOf(name);
  std::error_code error;
  // Most files have no mark: for them this is one look-up that fails.
  return mark && std::filesystem::exists(*mark, error) && KeptCopyMatches(name);
}

bool FailWhereRepairGaveUp(const char* name, HXPORT transport, HDIRCONTEXT context) {
  if (!RepairGaveUpOn(name)) return false;
  // Opened at the lowest level only, to learn why it cannot be used: a file that does not open
  // keeps the reason that its open gives, and what is wrong with one that opens lies deeper, where
  // the repair met it.
  const DatabaseFile readable(DBFILEOPENEX(nullptr, name, kUserFileTags, transport, context,
                                           DBACCESS_LOWEST, DBOPEN_NO_TABLES));
  if (readable) Fail(RV_IntegrityFailure, name);
  return true;
}

}  // namespace brevon

bool brevon::portdb::MarkRepairGaveUp(const char* name, bool gave_up) {
  const std::optional<std::string> mark = MarkOf(name);
  const std::optional<std::string> file = HostPath(name);
  const std::optional<std::string> copy = HostPath(KeptCopyOf(name));
  if (!mark || !file || !copy) return Fail(RV_WriteFailure, name);
  if (!gave_up) {
    // A mark that stays says nothing of a rebuilt file, which no longer matches its copy.
    std::error_code error;
    std::filesystem::remove(*mark, error);
    return !error;
  }
  const std::string text = "A repair gave up on " + *file + ", and kept a copy of it as " + *copy +
                           ". While the file holds what that copy holds, no program writes into "
                           "it. Restore it from a backup.\n";
  return WriteWholeFile(mark->c_str(), AsBytes(text));
}
