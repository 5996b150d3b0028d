#include "client/core/damage.h"

#include "foundation/format.h"
#include "platform/path.h"
#include "services/ids/damaged_files.h"
#include "services/resources.h"

namespace brevon::client {

std::optional<std::string> DamageOf(const char* name, const std::string& user, RepairStage stage) {
  return DescribeDamage(*OSERRORGETERRORINFO(), name, user, stage);
}

std::string DamagedEntryTimes(const char* name, const std::string& user, const std::string& ids) {
  const std::optional<std::string> host_path = HostPath(name);
  return FormatPositional(
      SystemString(ids::kEntryTimesDamaged),
      PackArgs(host_path ? Utf8ToAnsi(*host_path) : std::string(name), user, ids));
}

}  // namespace brevon::client
