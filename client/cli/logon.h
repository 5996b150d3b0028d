// Finding a user in the directory, and acting as them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/address_book.h"

namespace brevon::client {

/// False, with the error recorded, when `brevon init` has not made the site.
bool RequireSite();

/// The one entry for a name as it was typed; nothing, with the error recorded, otherwise.
std::optional<directory::Entry> FindUser(const std::string& typed);

/// Runs `action` while the user is logged on. Their password is asked for if they have one and
/// none is given.
bool AsUser(const std::string& typed, const std::function<bool(HXPORT)>& action,
            std::optional<std::string> password = std::nullopt);

}  // namespace brevon::client
