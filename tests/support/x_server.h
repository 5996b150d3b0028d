// A real X server without a screen, and a real mouse and keyboard for it.
#pragma once

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/draw/surface.h"
#include "platform/geometry.h"
#include "platform/text.h"
#include "tests/support/process.h"
#include "tests/support/site.h"

namespace brevon::testing {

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

  /// Whether `program` is on the path.
  static bool Installed(const std::string& program) {
    return RunToEnd({"sh", "-c", "command -v \"$0\"", program}).status == 0;
  }

  /// Whether the programs that drive and show a real screen are installed.
  static bool Usable() { return Installed("Xvfb") && Installed("xdotool"); }

  /// Runs xdotool.
  static ProgramResult Do(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    return RunToEnd(arguments);
  }

  static void Click(POINT point) {
    Do({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"});
  }

  /// Starts pressing the left button at the first point, moving through the others a step at a
  /// time and letting go at the last; it writes "dragged" to `output` when it is done.
  static Child StartDrag(const std::vector<POINT>& path, const std::string& output) {
    std::vector<std::string> arguments{"sh", "-c", "xdotool \"$@\" && echo dragged", "xdotool"};
    for (const POINT point : path) {
      if (arguments.size() > 4) arguments.insert(arguments.end(), {"sleep", "0.02"});
      arguments.insert(arguments.end(),
                       {"mousemove", std::to_string(point.x), std::to_string(point.y)});
      if (arguments.size() == 7) arguments.insert(arguments.end(), {"mousedown", "1"});
    }
    arguments.insert(arguments.end(), {"mouseup", "1"});
    return Child::Program(arguments, output);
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

  /// What the screen shows, through xwd; empty when that fails or speaks a form that we do not read
  /// (we read the pixels of a 24-bit screen, lowest byte first).
  static Surface Screenshot(const Site& site) {
    const std::string file = site.Path("screen.xwd");
    if (RunToEnd({"sh", "-c", "exec xwd -root -silent > \"$0\"", file}).status != 0)
      return Surface();
    const std::string bytes = site.Read("screen.xwd");
    const auto field = [&](size_t index) -> uint32_t {
      const size_t at = index * 4;
      if (at + 4 > bytes.size()) return 0;
      const auto byte = [&](size_t i) { return static_cast<uint32_t>(uint8_t(bytes[at + i])); };
      return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    };
    constexpr size_t kPixmapWidth = 4, kPixmapHeight = 5, kByteOrder = 7, kBitsPerPixel = 11,
                     kBytesPerLine = 12, kColorCount = 19, kColorSize = 12;
    const int width = field(kPixmapWidth), height = field(kPixmapHeight);
    const size_t stride = field(kBytesPerLine);
    const size_t start = field(0) + field(kColorCount) * kColorSize;
    const size_t pixel_size = field(kBitsPerPixel) / 8;
    if (field(kByteOrder) != 0 || pixel_size < 3 || pixel_size > 4 ||
        start + stride * height > bytes.size()) {
      return Surface();
    }
    Surface screen({width, height});
    for (int y = 0; y < height; ++y) {
      const char* row = bytes.data() + start + y * stride;
      for (int x = 0; x < width; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + x * pixel_size, 3);
        screen.Row(y)[x] = pixel;
      }
    }
    return screen;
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
