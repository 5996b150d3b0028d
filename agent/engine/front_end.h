// What the engine needs of the program around it.
#pragma once

#include <string>

namespace brevon::agent {

/// The most characters of a line, whatever a front end puts before it.
inline constexpr size_t kMaxLineLength = 1023;

/// A line that has passed the output detail. It may have no place to go at all.
struct OutputLine {
  std::string margin;  ///< The indentation, then the level's prefix.
  std::string text;    ///< Formatted, and without control characters.
  bool stamped;        ///< It asks for a timestamp, and is not indented.
  bool logged;
  bool shown;
  bool forced;  ///< It says what the agent is doing now, and is shown whatever its level.
};

enum class SuspendReason { kPostOfficeDown = 2, kSettingsChanged = 3 };

/// The defaults suit a program that keeps no log file and never suspends its session.
class FrontEnd {
 public:
  /// Shows or logs the line, as its flags ask.
  virtual void PutLine(const OutputLine& line) = 0;

  /// Called before each recipient, to let other work through. True, with the state `AGENT_QUIT`,
  /// when the program is to end. The engine must not be stopped from here.
  virtual bool AGENTPUMPMESSAGE() = 0;

  /// The session was suspended and is to be reopened, now or later, by `AGENTRESTART`.
  virtual bool AGENTARMRESTART(SuspendReason) { return true; }
  /// It has been reopened.
  virtual void AGENTRESTARTED() {}

  /// `first` is true at the engine's start, and false at a change of day.
  virtual bool AGENTOPENLOGFILE(bool /*first*/) { return true; }
  /// Closing a closed log does nothing.
  virtual void AGENTCLOSELOGFILE() {}

 protected:
  ~FrontEnd() = default;
};

}  // namespace brevon::agent
