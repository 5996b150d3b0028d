#include "platform/path.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/kernel/module_registry.h"
#include "platform/text.h"

namespace brevon {
namespace {

constexpr std::string_view kDrive = "C:";

/// The path with "." and ".." resolved and `separator` before each name; empty for the root.
std::string Normalise(std::string_view path, char separator) {
  std::string result;
  while (!path.empty()) {
    const std::string_view name = path.substr(0, path.find_first_of("\\/"));
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    if (name == "..") {
      if (!result.empty()) result.resize(result.rfind(separator));
    } else if (!name.empty() && name != ".") {
      result.append(1, separator).append(name);
    }
  }
  return result;
}

/// An environment variable's value; empty when it is not set.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

struct Site {
  Site() : given(Environment("BREVON_HOME")) {
    std::string path = given.empty() ? "site" : given;
    char current[PATH_MAX];
    if (path[0] != '/' && getcwd(current, sizeof current)) path = current + ("/" + path);
    directory = Normalise(path, '/');
  }

  std::string given;  ///< BREVON_HOME as it was when the site was chosen.
  std::string directory;
};

/// The account's name, or its number when the host knows no name for it.
std::string AccountName(uid_t account) {
  const passwd* entry = getpwuid(account);
  return entry ? entry->pw_name : std::to_string(account);
}

/// Why the site's directory cannot be this program's; empty when it can.
std::string DirectoryRefusal(const Site& site) {
  struct stat status {};
  if (stat(site.directory.c_str(), &status) != 0) {
    // A site that is not there yet is made by "brevon init".
    if (errno != ENOTDIR) return {};
  } else if (S_ISDIR(status.st_mode)) {
    if (status.st_uid == geteuid()) return {};
    // Whatever this program made there would be its account's alone, and closed to the owner.
    const std::string program(BaseName(kernel::FileOfAddress(nullptr)));
    return "The site " + site.directory + " belongs to the account " + AccountName(status.st_uid) +
           "; run " + program + " as that account.";
  }
  const std::string named = site.given.empty() ? "The site " + site.directory
                                               : "BREVON_HOME names \"" + site.given + "\", which";
  return named + " is not a directory.";
}

bool IsHostPath(std::string_view path) { return path.starts_with('/'); }

/// A path that is not a host path, without its drive; nothing when that is not the site's.
std::optional<std::string_view> WithinSite(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (path.size() < kDrive.size() || path[1] != ':') return path;
  if (ToUpper(path[0]) != kDrive[0]) return std::nullopt;
  return path.substr(kDrive.size());
}

std::string OnDrive(std::string_view site_path) {
  const std::string path = Normalise(site_path, '\\');
  return std::string(kDrive) + (path.empty() ? "\\" : path);
}

}  // namespace

const std::string& SiteDirectory() { return LibraryData<Site>().directory; }

std::string SiteRefusal() {
  const Site& site = LibraryData<Site>();
  // The libraries read both slashes as separators, so these would lead elsewhere than they say.
  if (site.given.find('\\') != std::string::npos) {
    return "BREVON_HOME names \"" + site.given +
           "\", but a backslash would separate names there: give the site a path without one.";
  }
  const std::string_view profile = Environment("BREVON_PROFILE");
  if (profile.find_first_of("\\/:") != std::string::npos || profile == "." || profile == "..") {
    return "BREVON_PROFILE names \"" + std::string(profile) +
           "\", but it takes the name of a file in the site alone, such as ROOMS.INI.";
  }
  return DirectoryRefusal(site);
}

std::string SiteAbsence() {
  struct stat status {};
  if (stat(SiteDirectory().c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return {};
  return "There is no site in " + SiteDirectory() +
         ". Set BREVON_HOME, or make one with \"brevon init\".";
}

bool SiteIsOpenToOthers() {
  constexpr mode_t kReadOrWriteByOthers = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
  struct stat site {};
  return stat(SiteDirectory().c_str(), &site) == 0 && (site.st_mode & kReadOrWriteByOthers);
}

std::string LibraryDirectory() {
  return std::string(DirectoryName(kernel::FileOfAddress(&ThisImage())));
}

std::optional<std::string> HostPath(std::string_view path) {
  if (IsHostPath(path)) {
    const std::string host = Normalise(path, '/');
    return host.empty() ? "/" : host;
  }
  const auto site_path = WithinSite(path);
  if (!site_path) return std::nullopt;
  return SiteDirectory() + Normalise(*site_path, '/');
}

std::string HostPathText(std::string_view path) {
  const std::optional<std::string> host_path = HostPath(path);
  return host_path ? Utf8ToAnsi(*host_path) : std::string(path);
}

std::optional<std::string> CanonicalPath(std::string_view path) {
  if (!IsHostPath(path)) {
    const auto site_path = WithinSite(path);
    return site_path ? std::optional(OnDrive(*site_path)) : std::nullopt;
  }
  std::string host = *HostPath(path);
  if (!(host + '/').starts_with(SiteDirectory() + '/')) return host;
  return OnDrive(host.substr(SiteDirectory().size()));
}

}  // namespace brevon

uint16_t GetWindowsDirectory(char* path, uint16_t size) {
  return brevon::CopyWholeText(brevon::TextBuffer(path, size), brevon::kDrive)
             ? brevon::kDrive.size()
             : 0;
}

uint16_t GetSystemDirectory(char* path, uint16_t size) { return GetWindowsDirectory(path, size); }
