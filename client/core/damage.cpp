#include "client/core/damage.h"

#include "platform/path.h"
#include "platform/text.h"

namespace brevon::client {
namespace {

struct FileRead {
  std::string name;
  std::string user;
};

std::optional<FileRead> last_file_read;

}  // namespace

std::optional<std::string> DamageOf(const char* name, const std::string& user, RepairStage stage) {
  return DescribeDamage(*OSERRORGETERRORINFO(), name, user, stage);
}

void NoteFileRead(const std::string& name, const std::string& user) {
  last_file_read = FileRead{name, user};
}

std::optional<std::string> DamageNamedBy(const OSERRORINFO& error) {
  if (!IsDamageError(error)) return std::nullopt;
  const std::optional<FileRead>& read = last_file_read;
  if (NamesFile(error)) {
    const std::string named(TextIn(error.text));
    const std::optional<std::string> path = HostPath(named);
    if (!path) return std::nullopt;
    // The file that the command read is told with its user.
    if (read && HostPath(read->name) == path)
      return DescribeDamage(error, read->name.c_str(), read->user);
    return DescribeDamage(error, named.c_str(), "");
  }
  // An error that names a user names that user's file; most name nothing.
  if (!read || (NamesUser(error, {}) && !NamesUser(error, read->user))) return std::nullopt;
  return DescribeDamage(error, read->name.c_str(), read->user);
}

}  // namespace brevon::client
