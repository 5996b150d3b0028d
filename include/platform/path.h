// The site, and how the libraries' paths map to the host's.
//
// The site is the directory that BREVON_HOME names (default ./site). To the libraries it is drive
// C:, the current directory and the Windows directory. Both slashes separate, ".." never leads
// above C:\, and a path that starts with "/" is a host path. Names are case-sensitive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace brevon {

/// The size of a path buffer, its NUL included. A longer path is an error and is never cut.
inline constexpr size_t kMaxPath = 128;

/// The site's absolute host path.
BRV_VISIBLE const std::string& SiteDirectory();

/// Why this program may not work on the site, as a sentence for its user; empty when it may. It
/// refuses a BREVON_HOME with a backslash, a BREVON_PROFILE that is more than a file's name, a site
/// that is no directory, and a site that belongs to another account.
BRV_VISIBLE std::string SiteRefusal();

/// Why there is no site to work on, as a sentence for its user; empty when its directory is there.
BRV_VISIBLE std::string SiteAbsence();

/// Whether accounts other than its owner may read or write the site's directory.
BRV_VISIBLE bool SiteIsOpenToOthers();

/// The host directory of our own libraries, where their data files lie too.
BRV_VISIBLE std::string LibraryDirectory();

/// The one spelling of a path: "C:\users\ann.brv" inside the site, else a plain host path. Nothing
/// for an empty path or another drive.
BRV_VISIBLE std::optional<std::string> CanonicalPath(std::string_view path);

/// The absolute host path. Nothing for an empty path or another drive.
BRV_VISIBLE std::optional<std::string> HostPath(std::string_view path);

/// The host path as a message in the code page of the libraries shows it to a person; the path as
/// given when it has none.
BRV_VISIBLE std::string HostPathText(std::string_view path);

/// What follows the last separator.
constexpr std::string_view BaseName(std::string_view path) {
  return path.substr(path.find_last_of("\\/:") + 1);
}

/// What precedes the last separator; empty when there is none.
constexpr std::string_view DirectoryName(std::string_view path) {
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator);
}

}  // namespace brevon

/// Both give "C:", to which callers add a backslash and a name. They return its length.
BRV_EXPORT uint16_t GetWindowsDirectory(char* path, uint16_t size);
BRV_EXPORT uint16_t GetSystemDirectory(char* path, uint16_t size);
