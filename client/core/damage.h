// Saying why a user's file cannot be used, in words that send a person to what mends it.
#pragma once

#include <optional>
#include <string>

#include "portdb/damage.h"

namespace brevon::client {

/// When the pending error shows that `user`'s file `name`, a virtual file name, is damaged: a
/// sentence that names the file by its host path and says what to do. Nothing for other errors.
std::optional<std::string> DamageOf(const char* name, const std::string& user,
                                    RepairStage stage = RepairStage::kNotTried);

}  // namespace brevon::client
