// A throw-away site with the system running on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/module.h"

namespace brevon::testing {

/// Makes an empty site with its users and tmp directories, points BREVON_HOME at it and starts the
/// modules, off-screen. The test program itself is the module `ThisModule()`. One exists at a time.
class Site {
 public:
  Site();
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;
  ~Site();

  /// Stops and starts the modules, as a new run of a program would: libraries read their settings
  /// again, and all handles are gone.
  void Restart() const;

  const std::string& directory() const { return directory_; }

  // Files by the paths that the libraries use, read and written behind the system's back.
  std::string Path(std::string_view path) const;
  bool Exists(std::string_view path) const;
  std::string Read(std::string_view path) const;
  void Write(std::string_view path, std::string_view content) const;  ///< Makes its directories.
  void Remove(std::string_view path) const;                           ///< A file or a whole tree.
  std::vector<std::string> List(std::string_view path) const;         ///< Sorted names.

 private:
  std::string directory_;
};

}  // namespace brevon::testing
