#include "client/core/damage.h"

namespace brevon::client {

std::optional<std::string> DamageOf(const char* name, const std::string& user, RepairStage stage) {
  return DescribeDamage(*OSERRORGETERRORINFO(), name, user, stage);
}

}  // namespace brevon::client
