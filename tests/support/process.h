// Other processes: copies of the test, and programs.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace brevon::testing {

/// A copy of this process that runs `body` and exits with its result; it is killed if it outlives
/// this object. It shares the files that are open at that moment, locks included, so open the
/// parent's afterwards. A test assertion in `body` is lost: return a status instead.
class Child {
 public:
  explicit Child(const std::function<int()>& body);
  Child(Child&& other) noexcept;
  Child& operator=(Child&&) = delete;
  ~Child();

  /// Runs a program, with its output and errors appended to the file `output` if one is named.
  static Child Program(const std::vector<std::string>& arguments, const std::string& output = "");

  /// The exit status, or 128 plus the signal that ended it.
  int Wait();
  void Signal(int signal) const;
  /// Kills it and waits. Returns as `Wait` does, for it may have ended before.
  int Kill();

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

inline constexpr int kKilled = 128 + 9;

/// Ends the calling process at once, as a kill would.
[[noreturn]] void Die();

/// Lets one process wait until another has come to some point. Made before the child.
class Gate {
 public:
  Gate();
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  ~Gate();

  /// Lets one `Pass` through.
  void Open() const;
  /// False when nobody opened it within a minute.
  bool Pass() const;

 private:
  int descriptor_;
};

struct ProgramResult {
  int status;
  std::string output;  ///< Standard output and standard error.
};

/// Polls until `done`, for up to a minute of the real clock, while another process gets on.
inline bool Eventually(const std::function<bool()>& done) {
  constexpr int kTries = 3000;
  constexpr useconds_t kPause = 20'000;  // A minute in all.
  // In real time: the system's clock may be frozen.
  for (int tries = 0; tries < kTries; ++tries) {
    if (done()) return true;
    usleep(kPause);
  }
  return false;
}

/// Runs a program to its end, in the environment of the test.
ProgramResult RunToEnd(const std::vector<std::string>& arguments);

/// The same, with its output and errors going to a terminal; its line ends are read as "\n". For
/// programs that print less than a terminal holds. Given `answer`, the program reads the terminal
/// too: each time its output stops after ": ", what `answer` returns is typed, with a line end.
ProgramResult RunOnTerminal(const std::vector<std::string>& arguments,
                            const std::function<std::string()>& answer = nullptr);

}  // namespace brevon::testing
