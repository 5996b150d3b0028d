// Starting other programs.

#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/owner.h"
#include "platform/path.h"
#include "platform/text.h"

namespace brevon::window {
namespace {

struct StartedPrograms {
  /// Lets the host forget those that have ended.
  void Reap() {
    std::erase_if(processes, [](pid_t process) { return waitpid(process, nullptr, WNOHANG) != 0; });
  }

  std::vector<pid_t> processes;
};

void AppendWords(std::string_view text, std::vector<std::string>& words) {
  bool quoted = false;
  bool in_word = false;
  for (const char c : text) {
    if (IsBlank(c) && !quoted) {
      in_word = false;
      continue;
    }
    if (!std::exchange(in_word, true)) words.emplace_back();
    c == '"' ? void(quoted = !quoted) : words.back().push_back(c);
  }
}

bool Exists(std::string_view path) {
  return access(HostPath(path).value_or("").c_str(), F_OK) == 0;
}

uint16_t ResultOf(int error, const std::string& program) {
  switch (error) {
    case 0:
      return kShellStarted;
    case ENOENT:
      return DirectoryName(program).empty() || Exists(DirectoryName(program)) ? kShellFileNotFound
                                                                              : kShellPathNotFound;
    case ENOTDIR:
      return kShellPathNotFound;
    case EACCES:
      return kShellAccessDenied;
    case ENOEXEC:
      return kShellBadFormat;
    default:
      return kShellOutOfMemory;
  }
}

int Spawn(std::vector<std::string>& words, const std::optional<std::string>& directory) {
  std::vector<char*> arguments;
  arguments.reserve(words.size() + 1);
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const ScopeExit destroy([&] { posix_spawn_file_actions_destroy(&actions); });
  if (directory) posix_spawn_file_actions_addchdir_np(&actions, directory->c_str());

  StartedPrograms& started = LibraryData<StartedPrograms>();
  started.Reap();
  pid_t process;
  const int error =
      posix_spawnp(&process, arguments[0], &actions, nullptr, arguments.data(), environ);
  if (error == 0) started.processes.push_back(process);
  return error;
}

}  // namespace
}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

uint16_t ShellExecute(HWND, const char*, const char* file, const char* parameters,
                      const char* directory, int) {
  std::vector<std::string> words;
  Exists(TextOrEmpty(file)) ? void(words.emplace_back(file))
                            : AppendWords(TextOrEmpty(file), words);
  if (words.empty() || words[0].empty()) return kShellFileNotFound;
  AppendWords(TextOrEmpty(parameters), words);

  std::string& program = words[0];
  if (BaseName(program) != program || Exists(program)) program = HostPath(program).value_or("");
  return program.empty() ? kShellPathNotFound
                         : ResultOf(Spawn(words, HostPath(TextOrEmpty(directory))), program);
}
