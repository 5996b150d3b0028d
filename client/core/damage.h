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

/// Notes that the program reads `user`'s file `name`, a virtual file name. A command reads the
/// calendar of the user that it acts as, and damage that an error tells without naming its file is
/// told by the file noted last.
void NoteFileRead(const std::string& name, const std::string& user);

/// When `error` shows that a file is damaged: the sentence that `DescribeDamage` gives of the file
/// that it names, or else of the file noted last, with its user. Nothing for other errors, or where
/// no file is known.
std::optional<std::string> DamageNamedBy(const OSERRORINFO& error);

}  // namespace brevon::client
