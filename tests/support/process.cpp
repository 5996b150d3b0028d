/*
 * Forks the process to run a function, or a program that `Execute` puts in the copy's place. A
 * `Child` holds the process id until `Wait` has collected the status, and its destructor kills
 * what is still running. `RunToEnd` and `RunOnTerminal` build on it and gather the output through
 * a memory file or a pseudoterminal. A `Gate` made before the fork is shared, because the copy
 * inherits its descriptor.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace brevon::testing {
namespace {

constexpr int kNotRunnable = 127;
constexpr int kPatienceMilliseconds = 60'000;

/// Reads from `input`, or from nothing when it is negative.
int Execute(const std::vector<std::string>& arguments, int output, int input = -1) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The copies that `dup2` makes stay open across the exec, while the descriptors opened with
  // O_CLOEXEC close.
  dup2(input >= 0 ? input : open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
  if (output >= 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
  }
  // Returns only on failure, and the message then goes to the redirected standard error.
  execvp(argv[0], argv.data());
  std::perror(argv[0]);
  return kNotRunnable;
}

}  // namespace

Child::Child(const std::function<int()>& body) {
  // Text still buffered here would be copied by the fork and written twice.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("Cannot fork");
  if (pid_ > 0) return;

  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The child must never return into the test that made it.
  const int status = [&]() noexcept { return body(); }();
  std::fflush(nullptr);
  // Skips exit handlers and static destructors, which belong to the parent, and need not flush,
  // hence the flush above.
  std::_Exit(status);
}

Child::Child(Child&& other) noexcept : pid_(std::exchange(other.pid_, 0)) {}

Child::~Child() { Kill(); }

Child Child::Program(const std::vector<std::string>& arguments, const std::string& output) {
  return Child([&] {
    return Execute(arguments,
                   open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  });
}

int Child::Wait() {
  int status = 0;
  // Zero marks a child that was moved from or already waited for, so a second call returns -1 and
  // `Signal` does nothing.
  if (pid_ == 0 || waitpid(std::exchange(pid_, 0), &status, 0) < 0) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void Child::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

int Child::Kill() {
  Signal(SIGKILL);
  return Wait();
}

void Die() {
  raise(SIGKILL);
  std::abort();
}

// As a semaphore, each read takes one from the count: two calls of `Open` let two of `Pass`
// through.
Gate::Gate() : descriptor_(eventfd(0, EFD_SEMAPHORE | EFD_CLOEXEC)) {}
Gate::~Gate() { close(descriptor_); }

void Gate::Open() const { eventfd_write(descriptor_, 1); }

bool Gate::Pass() const {
  pollfd event{.fd = descriptor_, .events = POLLIN};
  eventfd_t count;
  return poll(&event, 1, kPatienceMilliseconds) == 1 && eventfd_read(descriptor_, &count) == 0;
}

ProgramResult RunToEnd(const std::vector<std::string>& arguments) {
  const int output = memfd_create("output", MFD_CLOEXEC);
  ProgramResult result{.status = Child([&] { return Execute(arguments, output); }).Wait()};
  result.output.resize(lseek(output, 0, SEEK_END));
  // Reads from offset 0, whatever the file position that the child's writes share.
  result.output.resize(pread(output, result.output.data(), result.output.size(), 0));
  close(output);
  return result;
}

ProgramResult RunOnTerminal(const std::vector<std::string>& arguments,
                            const std::function<std::string()>& answer) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    throw std::runtime_error("Cannot open a terminal");
  }
  // Open before the program starts, so that the terminal hangs up only once the program has ended.
  const int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
  Child program([&] { return Execute(arguments, screen, answer ? screen : -1); });
  // With this copy left open, the terminal would not hang up at the program's end, and the loop
  // would run into its timeout.
  close(screen);
  ProgramResult result{};
  if (answer) {
    char buffer[4096];
    pollfd event{.fd = terminal, .events = POLLIN};
    for (ssize_t size; poll(&event, 1, kPatienceMilliseconds) == 1 &&
                       (size = read(terminal, buffer, sizeof buffer)) > 0;) {
      result.output.append(buffer, size);
      // A question waits for its answer with nothing after it.
      if (!result.output.ends_with(": ")) continue;
      const std::string typed = answer() + "\n";
      if (write(terminal, typed.data(), typed.size()) < 0) break;
    }
    // No events means that the poll timed out: a program silent for a minute is killed, and its
    // status becomes 137.
    if (event.revents == 0) program.Kill();
  }
  result.status = program.Wait();
  // What the program wrote waits in the terminal until it is read, after the program has ended.
  fcntl(terminal, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (ssize_t size; (size = read(terminal, buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, size);
  }
  close(terminal);
  // Drops the carriage return that the terminal puts before a line end: "a\r\nb" becomes "a\nb".
  for (size_t at; (at = result.output.find("\r\n")) != std::string::npos;)
    result.output.erase(at, 1);
  return result;
}

}  // namespace brevon::testing
