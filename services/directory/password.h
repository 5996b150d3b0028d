// Password hashes. They are made from UTF-8, so that mkpasswd(1) makes the same ones.
#pragma once

#include <string>
#include <string_view>

namespace brevon::directory {

/// A salted hash by the host's preferred method; empty when none can be made.
std::string HashPassword(std::string_view password);

/// Nothing matches a text that is not a hash.
bool PasswordMatches(std::string_view password, const std::string& hash);

}  // namespace brevon::directory
