#include "services/directory/password.h"

#include <crypt.h>

#include <memory>

#include "platform/text.h"

namespace brevon::directory {
namespace {

std::string Hash(std::string_view password, const char* setting) {
  const auto work = std::make_unique<crypt_data>();
  return std::string(
      TextOrEmpty(crypt_rn(AnsiToUtf8(password).c_str(), setting, work.get(), sizeof *work)));
}

}  // namespace

std::string HashPassword(std::string_view password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting)) return {};
  return Hash(password, setting);
}

bool PasswordMatches(std::string_view password, const std::string& hash) {
  const std::string tried = Hash(password, hash.c_str());
  if (tried.empty() || tried.size() != hash.size()) return false;
  // No early exit: the time taken must not tell how much was right.
  int difference = 0;
  for (size_t i = 0; i < hash.size(); ++i) difference |= tried[i] ^ hash[i];
  return difference == 0;
}

}  // namespace brevon::directory
