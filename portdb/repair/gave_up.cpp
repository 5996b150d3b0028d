// The mark that a repair which gave up on a file leaves beside it, so that nothing writes into it.

#include <filesystem>
#include <fstream>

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

/// The line of the mark that says the file still listed when the repair gave up, and was left in
/// use. A mark without it says that the file no longer lists, as every mark once did.
constexpr char kStillListsLine[] = "The file still lists, and is left in use.";

/// What the mark beside the file `name` says; nothing where there is no mark.
enum class Mark : uint8_t { kNone, kStillLists, kNoLongerLists };

Mark MarkBeside(const char* name) {
  const std::optional<std::string> mark = MarkOf(name);
  std::error_code error;
  // Most files have no mark: for them this is one look-up that fails.
  if (!mark || !std::filesystem::exists(*mark, error)) return Mark::kNone;
  std::ifstream text(*mark);
  for (std::string line; std::getline(text, line);) {
    if (line == kStillListsLine) return Mark::kStillLists;
  }
  return Mark::kNoLongerLists;
}

/// Whether the mark beside `name` says that a repair gave up on it and found that it no longer
/// lists, and the file still holds what its kept copy holds: nothing writes into it then.
bool NoLongerListsSinceRepair(const char* name) {
  return MarkBeside(name) == Mark::kNoLongerLists && KeptCopyMatches(name);
}

}  // namespace

bool RepairGaveUpOn(const char* name) {
  // A file left in use changes as it is used, and stays one that a repair gave up on; any other
  // counts only while it holds its copy, so that one restored from a backup is told anew.
  switch (MarkBeside(name)) {
    case Mark::kNone:
      return false;
    case Mark::kStillLists:
      return true;
    case Mark::kNoLongerLists:
      return KeptCopyMatches(name);
  }
  return false;
}

bool FailWhereRepairGaveUp(const char* name, HXPORT transport, HDIRCONTEXT context) {
  if (!NoLongerListsSinceRepair(name)) return false;
  // Opened at the lowest level only, to learn why it cannot be used: a file that does not open
  // keeps the reason that its open gives, and what is wrong with one that opens lies deeper, where
  // the repair met it.
  const DatabaseFile readable(DBFILEOPENEX(nullptr, name, kUserFileTags, transport, context,
                                           DBACCESS_LOWEST, DBOPEN_NO_TABLES));
  if (readable) Fail(RV_IntegrityFailure, name);
  return true;
}

}  // namespace brevon

bool brevon::portdb::MarkRepairGaveUp(const char* name, bool gave_up, bool still_lists) {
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
  const std::string text =
      "A repair gave up on " + *file + ", and kept a copy of it as " + *copy + ".\n" +
      (still_lists ? std::string(kStillListsLine) + "\n"
                   : "While the file holds what that copy holds, no program writes into it. "
                     "Restore it from a backup.\n");
  return WriteWholeFile(mark->c_str(), AsBytes(text));
}
