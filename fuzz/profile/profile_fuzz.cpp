// The profile cache on any file: every key that it lists can be read and is a key's name.
#include "foundation/profile.h"
#include "fuzz/support/target.h"
#include "platform/text.h"
#include "tests/support/site.h"

using namespace brevon;
using testing::Require;

BREVON_FUZZ_TARGET(input) {
  static const testing::Site site;
  constexpr char kFile[] = "FUZZ.INI";
  constexpr char kAbsent[] = "\n";  // No value holds a line end.
  site.Write(kFile, AsText(input));
  site.Restart();

  char keys[512];
  const int16_t used =
      OSGETPROFILESTRING("S", nullptr, "", keys, sizeof keys, kFile, kProfilePrivate);
  Require(used >= 0 && used <= int{sizeof keys});
  if (used == sizeof keys) return;  // The last name may be cut.
  for (const char* key = keys; key < keys + used; key += std::strlen(key) + 1) {
    Require(*key != '\0' && !IsBlank(*key) && !std::strpbrk(key, "[=;\r\n"));
    char value[16];
    const size_t length =
        OSGETPROFILESTRING("s", key, kAbsent, value, sizeof value, kFile, kProfilePrivate);
    Require(length == std::strlen(value) && !std::strpbrk(value, "\r\n"));
    OSGETPROFILEINT("s", key, 0, kFile, kProfilePrivate);
  }
}
