// A real X server without a screen, and a real mouse and keyboard for it.
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/text.h"
#include "tests/support/process.h"
#include "tests/support/site.h"

namespace brevon::testing {

/// Polls until `done`, for up to a minute of the real clock.
inline bool Eventually(const std::function<bool()>& done) {
  // In real time: the system's clock may be frozen.
  for (int tries = 0; tries < 3000; ++tries) {
    if (done()) return true;
    usleep(20'000);
  }
  return false;
}

/// Runs Xvfb and points DISPLAY at it.
class XServer {
 public:
  explicit XServer(const Site& site)
      : server_(Child::Program(
            {"sh", "-c",
             "exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>\"$0\"",
             site.Path("display")},
            site.Path("xvfb.log"))) {
    Eventually([&] { return site.Read("display").ends_with('\n'); });
    setenv("DISPLAY", (':' + std::string(Trim(site.Read("display")))).c_str(), true);
  }
  ~XServer() {
    unsetenv("DISPLAY");
    server_.Signal(SIGTERM);  // So that it removes its socket.
    server_.Wait();
  }

  /// Runs xdotool.
  static ProgramResult Do(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return RunToEnd(arguments);
  }

  static void Click(POINT point) {
    Do({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"});
  }

  /// Where the visible window whose title matches lies; nothing when there is none.
  static std::optional<RECT> Find(const std::string& title) {
    const std::string output =
        Do({"search", "--onlyvisible", "--name", title, "getwindowgeometry", "--shell"}).output;
    const auto number = [&](std::string_view key) {
      return std::atoi(&output[output.find(key) + key.size()]);
    };
    if (output.find("\nHEIGHT=") == std::string::npos) return std::nullopt;
    return RECT::At({number("\nX="), number("\nY=")}, {number("\nWIDTH="), number("\nHEIGHT=")});
  }

  /// Waits for that window; empty when it never comes.
  static RECT Await(const std::string& title) {
    std::optional<RECT> rect;
    Eventually([&] { return (rect = Find(title)).has_value(); });
    return rect.value_or(RECT{});
  }

 private:
  Child server_;
};

}  // namespace brevon::testing
