/*
 * Builds a temporary directory, points BREVON_HOME at it and keeps the modules running on it until
 * the destructor stops them and deletes the tree. The environment is prepared before Restart, so
 * that the first start of the modules already finds this directory and no display. The file
 * helpers turn their argument into a host path through Path and then work on the disk directly.
 */
#include "tests/support/site.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/path.h"

namespace brevon::testing {
namespace {

namespace fs = std::filesystem;

const ModuleDeclaration kModule({.name = "TEST"});

}  // namespace

Site::Site() : directory_(fs::temp_directory_path() / ("brevon-" + std::string(6, 'X'))) {
  // mkdtemp overwrites the six X's in place, so directory_ holds the real name from here on.
  if (!mkdtemp(directory_.data())) throw std::runtime_error("Cannot make " + directory_);
  fs::create_directory(directory_ + "/users");
  fs::create_directory(directory_ + "/tmp");
  setenv("BREVON_HOME", directory_.c_str(), true);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "BREVON_PROFILE", "BREVON_PASSWORD"})
    unsetenv(name);
  Restart();
}

Site::~Site() {
  StopModules();
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

void Site::Restart() const {
  StopModules();
  if (!StartModules()) throw std::runtime_error("The modules did not start");
}

std::string Site::Path(std::string_view path) const { return HostPath(path).value(); }

bool Site::Exists(std::string_view path) const { return fs::exists(Path(path)); }

std::string Site::Read(std::string_view path) const {
  std::ostringstream content;
  content << std::ifstream(Path(path), std::ios::binary).rdbuf();
  return content.str();
}

void Site::Write(std::string_view path, std::string_view content) const {
  fs::create_directories(fs::path(Path(path)).parent_path());
  std::ofstream(Path(path), std::ios::binary) << content;
}

void Site::Remove(std::string_view path) const { fs::remove_all(Path(path)); }

std::vector<std::string> Site::List(std::string_view path) const {
  std::vector<std::string> names;
  // With an error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(Path(path), missing))
    names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

}  // namespace brevon::testing
