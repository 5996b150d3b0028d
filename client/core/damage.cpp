#include "client/core/damage.h"

#include "foundation/format.h"
#include "platform/path.h"
#include "portdb/file.h"
#include "services/ids/damaged_files.h"
#include "services/resources.h"

namespace brevon::client {
namespace {

/// The string that explains the pending error, or 0 when it says nothing about the file.
uint16_t ExplanationOf(const OSERRORINFO& error, RepairStage stage) {
  // Once rebuilt, a file that is still damaged is not sent to be repaired again.
  const uint16_t damaged =
      stage == RepairStage::kRebuilt ? ids::kFileBeyondRepair : ids::kUserFileDamaged;
  switch (error.rv) {
    case RV_IntegrityFailure:
      return damaged;
    case RV_ReadPastEOF:
      return ids::kFileCutShort;
    case RV_Warning:
      return stage == RepairStage::kUnreadable ? ids::kFileCutShort : 0;
    case RV_BadID:
      switch (TagFaultOf(error.number, error.number2)) {
        case UserFileTagFault::kBlank:
          return ids::kFileBlankAtStart;
        case UserFileTagFault::kForeign:
          return ids::kNotCalendarFile;
        case UserFileTagFault::kDamagedObject:
          return damaged;
      }
      return 0;
    default:
      return 0;
  }
}

/// A file of the site as it is found on this machine.
std::string HostPathText(const char* name) {
  const std::optional<std::string> host_path = HostPath(name);
  return host_path ? Utf8ToAnsi(*host_path) : name;
}

}  // namespace

std::optional<std::string> DamageOf(const char* name, const std::string& user, RepairStage stage) {
  const uint16_t explanation = ExplanationOf(*OSERRORGETERRORINFO(), stage);
  if (explanation == 0) return std::nullopt;
  return FormatPositional(SystemString(explanation), PackArgs(HostPathText(name), user));
}

std::string DamagedEntryTimes(const char* name, const std::string& user, const std::string& ids) {
  return FormatPositional(SystemString(ids::kEntryTimesDamaged),
                          PackArgs(HostPathText(name), user, ids));
}

}  // namespace brevon::client
